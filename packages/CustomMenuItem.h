#pragma once
// One macro as the user menu sees it: its entry's name and caption, the script and function a click
// runs, and the macro. Asked for IModelVisibilitySupport, an item hands out its macro's, so an item
// is visible exactly where its macro is.

#include "platform/com/Object.h"

#include <QString>

struct IPackageMacro;

struct ICustomMenuItem : virtual IUnknown {
    ZMR_INTERFACE("{91831970-A676-423B-82C8-07D55A4046D7}")
    virtual QString GetName() = 0;
    virtual QString GetCaption() = 0;
    virtual QString GetScriptName() = 0;
    virtual QString GetMethodName() = 0;
    virtual com::Ptr<IPackageMacro> GetMacro() = 0;
    virtual void SetName(const QString& value) = 0;
    virtual void SetCaption(const QString& value) = 0;
    virtual void SetScriptName(const QString& value) = 0;
    virtual void SetMethodName(const QString& value) = 0;
    virtual void SetMacro(IPackageMacro* value) = 0;
};

class TCustomMenuItem : public com::Object<ICustomMenuItem> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override;

    QString GetName() override { return FName; }
    QString GetCaption() override { return FCaption; }
    QString GetScriptName() override { return FScriptName; }
    QString GetMethodName() override { return FMethodName; }
    com::Ptr<IPackageMacro> GetMacro() override;
    void SetName(const QString& value) override { FName = value; }
    void SetCaption(const QString& value) override { FCaption = value; }
    void SetScriptName(const QString& value) override { FScriptName = value; }
    void SetMethodName(const QString& value) override { FMethodName = value; }
    void SetMacro(IPackageMacro* value) override;

private:
    QString FName;
    QString FCaption;
    QString FScriptName;
    QString FMethodName;
    com::Ptr<IPackageMacro> FMacro;
};
