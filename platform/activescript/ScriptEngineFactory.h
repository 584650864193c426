#pragma once
// Script languages by program id, and the engines that run them.

#include "platform/activescript/ActiveScript.h"

#include <QString>

namespace activescript {

// The class id of a script language by its program id ("JScript", "VBScript"; letter case does
// not matter); CO_E_CLASSSTRING for a name that is no script language.
HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);

// A new engine of the language class; REGDB_E_CLASSNOTREG for a class with no engine here
// (VBScript until its interpreter exists, and any unknown class).
HRESULT CreateScriptEngine(const CLSID& clsid, IActiveScript** engine);

// Both steps: a new engine of the language named by its program id.
HRESULT CreateScriptEngine(const QString& progId, IActiveScript** engine);

} // namespace activescript
