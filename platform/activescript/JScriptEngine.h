#pragma once
// The JScript engine: ECMAScript 5.1 (with the later additions Duktape offers) run by a Duktape heap
// of its own, behind IActiveScript and IActiveScriptParse32.

#include "platform/activescript/ActiveScript.h"

namespace activescript {

constexpr CLSID CLSID_JScript = com::Guid("{F414C260-6AC0-11CF-B6D1-00AA00BBBB58}");

// A new engine in the uninitialized state.
com::Ptr<IActiveScript> NewJScriptEngine();

} // namespace activescript
