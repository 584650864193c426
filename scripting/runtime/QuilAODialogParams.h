#pragma once
// The script object "DialogParams": the arguments of System.ShowMessageDialogScript.

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TQuilAODialogParamsFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TQuilAODialogParamsFactory, TQuilAOScriptingFactory, "QuilAODialogParams")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilAODialogParams : public TQuilAOScripting {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilAODialogParamsFactory::StaticClass();
    }

    std::int32_t DialogIndex = 0;
    QString Caption;
    QString Msg;
    std::int32_t Buttons = 0;
    std::int32_t DlgType = 0;
    QString HyperLink;
    QString HyperLinkCaption;
    QByteArray ScriptName;
};
