#include "app/Global.h"

#include "app/config/XMLDriver.h"
#include "core/PathMacros.h"

TGlobal* GlobalObject = nullptr;

TGlobal::TGlobal()
{
    com::Ptr<TXMLDriver> driver(new TXMLDriver);
    driver->SetFolder(
        ExpandPathMacros(QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs\\")));
    FConfig = std::make_unique<TConfigStore>(com::Ptr<IConfigDriver>(driver));
    FConfig->AddAlias(QStringLiteral("Root"), QString(), TAType::Machine);
}

TGlobal::~TGlobal() = default;

void CreateGlobalObject()
{
    if (!GlobalObject) GlobalObject = new TGlobal;
}

void FreeGlobalObject()
{
    delete GlobalObject;
    GlobalObject = nullptr;
}
