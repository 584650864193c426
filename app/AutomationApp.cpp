#include "app/AutomationApp.h"

#include "app/QuilApplication.h"
#include "app/config/ConfigManager.h"
#include "core/QuilList.h"
#include "model/ModelBaseServices.h"
#include "model/ModelServices.h"
#include "platform/automation/DispatchBus.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/runtime/QuilAOSystem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace {

enum class Kind { Method, Get, GetPut };

struct Member {
    const char* name;
    DISPID id;
    Kind kind;
    int params;
};

// Clients bind by these names, spelling included.
constexpr Member kMembers[] = {
    {"Hello", 201, Kind::Method, 0},
    {"Application", 202, Kind::Get, 0},
    {"System", 203, Kind::Get, 0},
    {"REManager", 204, Kind::Get, 0},
    {"ActiveModel", 205, Kind::Get, 0},
    {"Visible", 206, Kind::GetPut, 0},
    {"ActiveWorspace", 207, Kind::Get, 0},
    {"ApplicationConfig", 208, Kind::Get, 0},
    {"WindowManager", 209, Kind::Get, 0},
    {"MaxWorkspaceHeight", 210, Kind::Get, 0},
    {"MaxWorkSpaceWidth", 211, Kind::Get, 0},
    {"WinUserName", 212, Kind::Get, 0},
    {"Models", 213, Kind::Get, 0},
    {"Projects", 214, Kind::Get, 0},
    {"Galleries", 215, Kind::Get, 0},
    {"ConvertMMToPixelsX", 216, Kind::Method, 1},
    {"ConvertMMToPixelsY", 217, Kind::Method, 1},
    {"GetConfig", 218, Kind::Method, 1},
    {"GetSelectedOTPFolder", 219, Kind::Method, 1},
    {"NewModel", 220, Kind::Method, 4},
    {"OpenModelFromFile", 221, Kind::Method, 1},
    {"SaveModelToFile", 222, Kind::Method, 2},
};

const Member* FindMember(DISPID id)
{
    for (const Member& member : kMembers)
        if (member.id == id) return &member;
    return nullptr;
}

TQuilApplication& App()
{
    TQuilApplication* application = QuilApplication();
    if (!application) throw rtl::Exception(QStringLiteral("The application object is not available."));
    return *application;
}

template <class T> com::Ptr<IDispatch> AsDispatch(const com::Ptr<T>& object)
{
    return object ? com::Query<IDispatch>(object.get()) : com::Ptr<IDispatch>();
}

// A positional argument as the member declares it; rtl::EConvertError when it does not convert.
QString TextArgument(const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR:
    case VT_STRING_ARG:
        return value.bstrVal;
    case VT_ANSI_STRING:
        return rtl::FromAnsi(value.ansiVal);
    default:
        throw rtl::EConvertError(
            QStringLiteral("A text is expected, not %1.").arg(com::VarTypeName(value.vt)));
    }
}

com::Ptr<IDispatch> ObjectArgument(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return nullptr;
    case VT_DISPATCH:
        return value.pdispVal;
    case VT_UNKNOWN:
        return com::Query<IDispatch>(value.punkVal.get());
    default:
        throw rtl::EConvertError(
            QStringLiteral("An object is expected, not %1.").arg(com::VarTypeName(value.vt)));
    }
}

VARIANT_BOOL BoolArgument(const VARIANT& value)
{
    if (value.vt == VT_BOOL) return value.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
    return com::VariantToInt32(value) ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

void TApp::Initialize()
{
    com::AutoObject::Initialize();
    if (const auto create = ScriptEngineServices().CreateSystemObject) System = create();
}

void* TApp::GetInterface(const IID& iid)
{
    if (iid == IID_OF(IApp)) return static_cast<IApp*>(this);
    return com::AutoObject::GetInterface(iid);
}

template <class Fn> HRESULT TApp::Safe(Fn&& fn)
{
    try {
        fn();
        return S_OK;
    } catch (const rtl::Exception& e) {
        FLastError = e.Message();
    } catch (const std::exception& e) {
        FLastError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        FLastError = QStringLiteral("Unexpected failure.");
    }
    return E_FAIL;
}

HRESULT TApp::GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID, DISPID* dispIds)
{
    if (!names || !dispIds || count == 0) return E_INVALIDARG;
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    for (const Member& member : kMembers) {
        if (names[0].compare(QLatin1String(member.name), Qt::CaseInsensitive) == 0) {
            dispIds[0] = member.id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT TApp::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params,
                     VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t*)
{
    const Member* member = FindMember(dispId);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (put ? member->kind != Kind::GetPut
            : (member->kind == Kind::Method ? !(flags & DISPATCH_METHOD)
                                            : !(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))))
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none;
    if (!params) params = &none;
    const std::uint32_t positional = params->cArgs - params->cNamedArgs;
    if (put ? params->cArgs != 1 : positional != static_cast<std::uint32_t>(member->params))
        return DISP_E_BADPARAMCOUNT;
    const auto arg = [params](int i) -> const VARIANT& {
        return params->rgvarg[params->cArgs - 1 - static_cast<std::uint32_t>(i)];
    };
    VARIANT local;
    VARIANT& out = result ? *result : local;
    out.Clear();
    FLastError.clear();

    HRESULT hr = S_OK;
    com::Ptr<IDispatch> object;
    try {
        switch (dispId) {
        case 201:
            hr = Hello();
            break;
        case 202:
            hr = Get_Application(object);
            break;
        case 203:
            hr = Get_System(object);
            break;
        case 204:
            hr = Get_REManager(object);
            break;
        case 205:
            hr = Get_ActiveModel(object);
            break;
        case 206:
            if (put) {
                hr = Set_Visible(BoolArgument(params->rgvarg[0]));
            } else {
                VARIANT_BOOL visible = VARIANT_FALSE;
                hr = Get_Visible(visible);
                out = VARIANT::Bool(visible != VARIANT_FALSE);
            }
            break;
        case 207:
            hr = Get_ActiveWorspace(object);
            break;
        case 208:
            hr = Get_ApplicationConfig(object);
            break;
        case 209:
            hr = Get_WindowManager(object);
            break;
        case 210:
        case 211: {
            std::int32_t value = 0;
            hr = dispId == 210 ? Get_MaxWorkspaceHeight(value) : Get_MaxWorkSpaceWidth(value);
            out = VARIANT::I4(value);
            break;
        }
        case 212: {
            QString name;
            hr = Get_WinUserName(name);
            out = VARIANT::Bstr(name);
            break;
        }
        case 213:
            hr = Get_Models(object);
            break;
        case 214:
            hr = Get_Projects(object);
            break;
        case 215:
            hr = Get_Galleries(object);
            break;
        case 216:
        case 217: {
            std::int32_t value = 0;
            const std::int32_t given = com::VariantToInt32(arg(0));
            hr = dispId == 216 ? ConvertMMToPixelsX(given, value) : ConvertMMToPixelsY(given, value);
            out = VARIANT::I4(value);
            break;
        }
        case 218:
            hr = GetConfig(TextArgument(arg(0)), object);
            break;
        case 219:
            hr = GetSelectedOTPFolder(TextArgument(arg(0)), object);
            break;
        case 220:
            hr = NewModel(com::VariantToInt32(arg(0)), ObjectArgument(arg(1)).get(), BoolArgument(arg(2)),
                          BoolArgument(arg(3)), object);
            break;
        case 221:
            hr = OpenModelFromFile(TextArgument(arg(0)), object);
            break;
        case 222: {
            VARIANT_BOOL saved = VARIANT_FALSE;
            hr = SaveModelToFile(ObjectArgument(arg(0)).get(), TextArgument(arg(1)), saved);
            out = VARIANT::Bool(saved != VARIANT_FALSE);
            break;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    } catch (const rtl::EConvertError& e) {
        if (excepInfo) excepInfo->bstrDescription = e.Message();
        return DISP_E_TYPEMISMATCH;
    }
    if (Failed(hr)) {
        out.Clear();
        if (excepInfo) {
            excepInfo->bstrSource = QStringLiteral("ZMR.App");
            excepInfo->bstrDescription = FLastError;
            excepInfo->scode = hr;
        }
        return DISP_E_EXCEPTION;
    }
    if (member->kind != Kind::GetPut && out.vt == VT_EMPTY && dispId != 201 && dispId != 210 && dispId != 211)
        out = VARIANT::Dispatch(object.get());
    return S_OK;
}

HRESULT TApp::Hello()
{
    return Safe([] {
        rtl::Ui().MessageDlg(
            {QStringLiteral("Brinn Data Voruriz Test"), rtl::MsgDlgType::Warning, rtl::mbOK, 0});
    });
}

HRESULT TApp::Get_Application(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] { value = com::Query<IDispatch>(static_cast<IQuilApplication*>(&App())); });
}

HRESULT TApp::Get_System(com::Ptr<IDispatch>& value)
{
    value = System;
    return S_OK;
}

HRESULT TApp::Get_REManager(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] {
        if (const auto hook = QuilAOSystemServices().GetREManager) value = hook();
    });
}

HRESULT TApp::Get_Visible(VARIANT_BOOL& value)
{
    // Without a main window there is nothing to show.
    value = VARIANT_FALSE;
    return S_OK;
}

HRESULT TApp::Set_Visible(VARIANT_BOOL)
{
    return S_OK;
}

HRESULT TApp::Get_ActiveModel(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] {
        if (const auto hook = QuilAOSystemServices().GetActiveModel) value = hook();
    });
}

HRESULT TApp::Get_ActiveWorspace(com::Ptr<IDispatch>& value)
{
    // No window shows a workspace without the main window.
    value = nullptr;
    return S_OK;
}

HRESULT TApp::Get_ApplicationConfig(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] { value = AsDispatch(ApplicationConfig()); });
}

HRESULT TApp::Get_WindowManager(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return S_OK;
}

HRESULT TApp::Get_MaxWorkspaceHeight(std::int32_t& value)
{
    value = 0;
    return Safe([&] { value = App().MaxWorkspaceHeight(); });
}

HRESULT TApp::Get_MaxWorkSpaceWidth(std::int32_t& value)
{
    value = 0;
    return Safe([&] { value = App().MaxWorkspaceWidth(); });
}

HRESULT TApp::Get_WinUserName(QString& value)
{
    value.clear();
    return Safe([&] { value = App().GetWinUserName(); });
}

HRESULT TApp::Get_Models(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] { value = AsDispatch(App().GetModels()); });
}

HRESULT TApp::Get_Projects(com::Ptr<IDispatch>& value)
{
    // The application keeps no open projects yet: an empty list, as scripts see it.
    value = nullptr;
    return Safe([&] { value = AsDispatch(com::Ptr<TQuilList>(Create<TQuilList>())); });
}

HRESULT TApp::Get_Galleries(com::Ptr<IDispatch>& value)
{
    value = nullptr;
    return Safe([&] { value = AsDispatch(com::Ptr<TQuilList>(Create<TQuilList>())); });
}

HRESULT TApp::ConvertMMToPixelsX(std::int32_t value, std::int32_t& result)
{
    result = 0;
    return Safe([&] { result = App().ConvertMMToPixelsX(value); });
}

HRESULT TApp::ConvertMMToPixelsY(std::int32_t value, std::int32_t& result)
{
    result = 0;
    return Safe([&] { result = App().ConvertMMToPixelsY(value); });
}

HRESULT TApp::GetConfig(const QString& configName, com::Ptr<IDispatch>& result)
{
    result = nullptr;
    return Safe([&] { result = AsDispatch(App().GetConfig(configName)); });
}

HRESULT TApp::GetSelectedOTPFolder(const QString& modelDefId, com::Ptr<IDispatch>& result)
{
    result = nullptr;
    return Safe([&] {
        QUuid id;
        if (!com::TryParseGuid(modelDefId, id))
            throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(modelDefId));
        // No object-type selection folders in this version.
        App();
    });
}

HRESULT TApp::NewModel(std::int32_t objectType, IDispatch* modelDef, VARIANT_BOOL temporary,
                       VARIANT_BOOL initialize, com::Ptr<IDispatch>& result)
{
    result = nullptr;
    return Safe([&] {
        const auto definition = com::Query<IModelDef>(modelDef);
        const auto model = App().CreateModel(objectType, definition.get(), QByteArray(),
                                             temporary != VARIANT_FALSE, initialize != VARIANT_FALSE);
        if (const auto m = com::Query<IModel>(model.get())) m->SetModelDef(definition.get());
        result = AsDispatch(model);
    });
}

HRESULT TApp::OpenModelFromFile(const QString& fileName, com::Ptr<IDispatch>& result)
{
    result = nullptr;
    return Safe([&] { result = AsDispatch(App().OpenModelFromFile(fileName)); });
}

HRESULT TApp::SaveModelToFile(IDispatch* model, const QString& fileName, VARIANT_BOOL& result)
{
    result = VARIANT_FALSE;
    return Safe([&] {
        const auto object = com::Query<IQuilBase>(model);
        if (!object) throw rtl::Exception(QStringLiteral("No model to save."));
        result = App().SaveModelToFile(object.get(), fileName) ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

int RunAutomationServer()
{
    automation::DispatchBus server(QDBusConnection::sessionBus(), QString::fromLatin1(kAutomationObjectPath),
                                   [] { return com::Ptr<IDispatch>(com::NewAuto<TApp>()); });
    QString error;
    if (!server.Start(QString::fromLatin1(kAutomationServiceName), &error)) {
        std::fprintf(stderr, "The automation server cannot start: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    QObject::connect(&server, &automation::DispatchBus::LastClientGone, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    return QCoreApplication::exec();
}

bool RegisterAutomationClass()
{
    const QString program = QCoreApplication::applicationFilePath();
    // The activation line is split by the bus daemon: a path it would split differently is left out.
    if (program.isEmpty() || program.contains(QLatin1Char('"')) || program.contains(QLatin1Char('\\')) ||
        program.contains(QLatin1Char('\n')))
        return false;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/dbus-1/services");
    const QString path =
        folder + QLatin1Char('/') + QLatin1String(kAutomationServiceName) + QStringLiteral(".service");
    const QByteArray text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=\"%2\" -Embedding\n")
                                .arg(QLatin1String(kAutomationServiceName), program)
                                .toUtf8();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text) return true;
    current.close();
    if (!QDir().mkpath(folder)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    return file.commit();
}
