#include "app/Global.h"

#include "core/PathMacros.h"

TGlobal* GlobalObject = nullptr;

TGlobal::TGlobal() : FConfig(std::make_unique<TConfig>())
{
    auto driver = std::make_shared<TXMLDriver>();
    driver->SetFolder(
        ExpandPathMacros(QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs/")));
    FConfig->SetDriver(std::move(driver));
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
