#include "scripting/runtime/QuilAOSystem.h"

#include "platform/rtl/CodePage.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOManager.h"
#include "scripting/ThreadSaveDialogs.h"
#include "scripting/runtime/QuilAODialogParams.h"
#include "scripting/runtime/QuilAOLog.h"
#include "scripting/runtime/TextStream.h"

#include <QFileInfo>

#include <atomic>

namespace {

std::atomic<std::int32_t> g_systemCount{0};

TQuilAOSystem* SystemOf(rScriptingParams& call)
{
    return dynamic_cast<TQuilAOSystem*>(call.Object);
}

[[noreturn]] void NotAvailable(const QString& what)
{
    throw QuilAO_Exception(QStringLiteral("%1 is not available in this version.").arg(what));
}

template <class T> com::Ptr<IDispatch> NewObject()
{
    return Create<T>()->GetDispatch();
}

struct TClassEntry {
    const char* Name;
    com::Ptr<IDispatch> (*Make)(); // none: the class is not available yet
};

const TClassEntry kClasses[] = {
    {"Log", &NewObject<TQuilAOLog>},
    {"TextStream", &NewObject<TTextStream>},
    {"ReverseEngineering", nullptr},
    {"ReportRegistrar", nullptr},
    {"ImagePNG", nullptr},
    {"PERWindowManager", nullptr},
    {"OpenDialog", nullptr},
    {"SaveDialog", nullptr},
    {"SelectFolderDialog", nullptr},
    {"StringList", nullptr},
    {"FileComparator", nullptr},
    {"DialogParams", &NewObject<TQuilAODialogParams>},
    {"CSVFile", nullptr},
};

com::Ptr<IDispatch> FromHook(com::Ptr<IDispatch> (*hook)(), const QString& name)
{
    if (!hook) NotAvailable(QStringLiteral("Interface \"%1\"").arg(name));
    return hook();
}

} // namespace

TQuilAOSystemServices& QuilAOSystemServices()
{
    static TQuilAOSystemServices services;
    return services;
}

TQuilAOSystem::TQuilAOSystem() : FNumber(++g_systemCount) {}

TQuilAOSystem::~TQuilAOSystem()
{
    FInterfaces.clear();
    // Newest first.
    while (!FCreated.empty())
        FCreated.pop_back();
}

void* TQuilAOSystem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOSystem>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

void TQuilAOSystem::GetNamedItem(std::int32_t index, QString& name, com::Ptr<IUnknown>& item, bool& global)
{
    const TRegisteredInterface& entry = FInterfaces.at(static_cast<std::size_t>(index));
    name = rtl::FromAnsi(entry.Name);
    item = com::Ptr<IUnknown>(entry.Intf.get());
    global = entry.Flag != 0;
}

com::Ptr<IDispatch> TQuilAOSystem::CreateObject(const QString& className)
{
    for (const TClassEntry& entry : kClasses) {
        if (className != QLatin1String(entry.Name)) continue;
        if (!entry.Make) NotAvailable(QStringLiteral("Class \"%1\"").arg(className));
        com::Ptr<IDispatch> object = entry.Make();
        FCreated.push_back(object);
        return object;
    }
    throw QuilAO_Exception(QStringLiteral("Can't create object of Class \"%1\"!").arg(className));
}

com::Ptr<IDispatch> TQuilAOSystem::GetInterfaceByName(const QString& interfaceName)
{
    if (interfaceName == QLatin1String("PackageManager")) {
        const com::Ptr<IUnknown> manager =
            GlobalQuilAOManager ? GlobalQuilAOManager->GetPackageManager() : nullptr;
        if (!manager) NotAvailable(QStringLiteral("Interface \"%1\"").arg(interfaceName));
        return com::Query<IDispatch>(manager);
    }
    const TQuilAOSystemServices& services = QuilAOSystemServices();
    if (interfaceName == QLatin1String("Application"))
        return FromHook(services.GetApplication, interfaceName);
    if (interfaceName == QLatin1String("REManager")) return FromHook(services.GetREManager, interfaceName);
    if (interfaceName == QLatin1String("Model")) return FromHook(services.GetActiveModel, interfaceName);
    throw QuilAO_Exception(QStringLiteral("Interface \"%1\" does not exist.").arg(interfaceName));
}

void TQuilAOSystem::RegisterInterface(IDispatch* object, const QString& name)
{
    const QByteArray key = rtl::ToAnsi(name);
    for (TRegisteredInterface& entry : FInterfaces) {
        if (entry.Name != key) continue;
        entry.Intf = object;
        entry.Flag = 0;
        return;
    }
    FInterfaces.push_back({key, com::Ptr<IDispatch>(object), 0});
}

std::uint16_t TQuilAOSystem::ButtonsOfMask(std::int32_t mask)
{
    std::uint16_t buttons = 0;
    for (int bit = 0; bit <= 10 && mask != 0; ++bit, mask /= 2)
        if (mask % 2 == 1) buttons |= static_cast<std::uint16_t>(1u << bit);
    return buttons;
}

std::int32_t TQuilAOSystem::ShowMessageDialog(std::int32_t, const QString&, const QString& msg,
                                              std::int32_t dlgType, std::int32_t buttons)
{
    // The box has no caption of its own yet, nor remembered answers per dialog index.
    return ThreadSafeMessageDlg(msg, static_cast<rtl::MsgDlgType>(static_cast<std::uint8_t>(dlgType)),
                                ButtonsOfMask(buttons), 0);
}

com::Ptr<IDispatch> CreateQuilAOSystem()
{
    return Create<TQuilAOSystem>()->GetDispatch();
}

// --- members ---

namespace {

QString Text(rScriptingParams& call, int index)
{
    return QuilAOVariantText(call.Params[static_cast<std::size_t>(index)]);
}

void CreateObjectHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAODispatchValue(SystemOf(call)->CreateObject(Text(call, 0)).get());
}

void GetInterfaceHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAODispatchValue(SystemOf(call)->GetInterfaceByName(Text(call, 0)).get());
}

void ShowMessageDialogHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOIntegerValue(TQuilAOSystem::ShowMessageDialog(call.Params[0].IntValue, Text(call, 1),
                                                                 Text(call, 2), call.Params[3].IntValue,
                                                                 call.Params[4].IntValue));
}

void ShowMessageDialogScriptHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    auto* params = dynamic_cast<TQuilAODialogParams*>(call.Params[0].DispatchValue.get());
    if (!params) throw QuilAO_Exception(QStringLiteral("Interface not supported"));
    // The hyperlink and the script name need the script variant of the box, which is not built yet.
    result = QuilAOIntegerValue(TQuilAOSystem::ShowMessageDialog(
        params->DialogIndex, params->Caption, params->Msg, params->DlgType, params->Buttons));
}

void FileExistsHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const QFileInfo info(Text(call, 0));
    result = QuilAOBooleanValue(info.exists() && !info.isDir());
}

template <const char* What> void NotAvailableHandler(TQuilAOFactory*, rScriptingParams&, QuilAOVariant&)
{
    NotAvailable(QString::fromLatin1(What));
}

template <const char* What> void NotAvailableProcedure(TQuilAOFactory*, rScriptingParams&)
{
    NotAvailable(QString::fromLatin1(What));
}

constexpr char kLoadZMR2Model[] = "LoadZMR2Model";
constexpr char kLoadZMR2BinModel[] = "LoadZMR2BinModel";
constexpr char kCreateForm[] = "CreateForm";
constexpr char kRefreshModel[] = "RefreshModel";

} // namespace

void TQuilAOSystemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("CreateObject", "{96BEE2AB-11E4-421F-A0C8-D6629F3761E1}", &CreateObjectHandler)
        .Param("ClassName", String);
    r.Function("GetInterface", "{4DD896E5-3ECC-40BD-B194-FF03E580E1B7}", &GetInterfaceHandler)
        .Param("InterfaceName", String);
    r.Function("ShowMessageDialog", "{95B90128-847C-491D-BD8F-677359DAEFD0}", &ShowMessageDialogHandler)
        .Param("DialogIndex", Integer)
        .Param("DialogCaption", WideString)
        .Param("Msg", WideString)
        .Param("DlgType", Integer)
        .Param("Buttons", Integer);
    r.Function("LoadZMR2Model", "{93F950FE-B56F-46EB-A8D4-32CF44B3C48C}",
               &NotAvailableHandler<kLoadZMR2Model>)
        .Param("FileName", WideString);
    r.Function("LoadZMR2BinModel", "{A23A8873-7F6B-4012-A031-852DEB578768}",
               &NotAvailableHandler<kLoadZMR2BinModel>)
        .Param("FileName", WideString);
    r.Function("FileExists", "{F35C0B6F-2EDB-4241-A8FA-E55A12F301BF}", &FileExistsHandler)
        .Param("FileName", WideString);
    r.Function("CreateForm", "{210DE485-D414-46DD-BAC6-066AA003F5A3}", &NotAvailableHandler<kCreateForm>);
    r.Function("CreateForm", "{B389A3C8-1359-48EC-8F89-D3E0F8675C58}", &NotAvailableHandler<kCreateForm>)
        .Param("AName", WideString);
    r.Function("CreateForm", "{63DFA2B3-823F-49D0-8470-DF30868CA644}", &NotAvailableHandler<kCreateForm>)
        .Param("AName", WideString)
        .Param("ACaption", WideString);
    r.Function("CreateForm", "{536AAD3C-17D3-4E72-80E0-AE789F71C644}", &NotAvailableHandler<kCreateForm>)
        .Param("AName", WideString)
        .Param("ACaption", WideString)
        .Param("AWidth", Integer);
    r.Function("CreateForm", "{F08B086F-0289-41AD-9FCC-4AFC4275933D}", &NotAvailableHandler<kCreateForm>)
        .Param("AName", WideString)
        .Param("ACaption", WideString)
        .Param("AWidth", Integer)
        .Param("AHeight", Integer);
    r.Function("ShowMessageDialogScript", "{58BF088F-0EAD-4250-BA8B-C57FFC77716D}",
               &ShowMessageDialogScriptHandler)
        .Param("DlgParams", Dispatch);
    r.Procedure("RegisterInterface", "{854D3AF8-E726-40DA-8A62-03306E51C52C}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    SystemOf(call)->RegisterInterface(call.Params[0].DispatchValue.get(), Text(call, 1));
                })
        .Param("Interface", Dispatch)
        .Param("Name", String);
    r.Procedure("RefreshModel", "{AD81B959-8AAF-4F18-BFB4-964E6D2138DB}",
                &NotAvailableProcedure<kRefreshModel>)
        .Param("AModel", Dispatch);
}
