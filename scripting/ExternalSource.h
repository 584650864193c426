#pragma once
// External sources: the script code behind a member that a package defines (the package script,
// the function in it and the script language). The members hold them through these interfaces;
// the sources themselves (TQuilAOExternalSource and its kinds) are in QuilAOExternalSource.h.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

struct IExternalSource : virtual IUnknown {
    ZMR_INTERFACE("{C7FBFF6B-8080-491C-B242-4FD5A0AACF87}")
    // Copies the language, the function (through dest's SetSource) and the script name into dest.
    virtual void AssignTo(IExternalSource* dest) = 0;
    virtual void Prepare() = 0;
    // Names that scripts add with "AddInterface"; nothing else reads them.
    virtual QStringList& GetInterfaceNames() = 0;
};

struct IQuilAOExternalSource : virtual IExternalSource {
    ZMR_INTERFACE("{38458404-4704-4602-8095-309C5FC1981D}")
    // Runs the package function for object at level; raises what the script run raises. Callers
    // run it only when GetFunctionName is not empty.
    virtual void Execute(IDispatch* object, std::int32_t level, VARIANT& result, DISPPARAMS& arguments) = 0;
    virtual void SetLanguage(const QByteArray& language) = 0;
    virtual QByteArray GetLanguage() = 0;
    // "Script.Function" sets both names; a text without a full stop only the function.
    virtual void SetSource(const QByteArray& text) = 0;
    virtual QByteArray GetFunctionName() = 0;
    virtual void SetScriptName(const QByteArray& name) = 0;
    virtual QByteArray GetScriptName() = 0;
};
