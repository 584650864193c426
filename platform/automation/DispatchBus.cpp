#include "platform/automation/DispatchBus.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

#include <limits>
#include <vector>

namespace automation {

namespace {

const QString kNoObject = QStringLiteral("/");

QDBusMessage Error(const QDBusMessage& message, const char* name, const QString& text)
{
    return message.createErrorReply(QString::fromLatin1(name), text);
}

// A D-Bus argument as a plain value: variants unwrapped, arrays of variants as variant lists.
QVariant Plain(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        return Plain(value.value<QDBusVariant>().variant());
    return value;
}

QVariantList ArgumentList(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        QVariantList list;
        argument >> list;
        return list;
    }
    return value.toList();
}

bool IsInteger(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

DispatchBus::DispatchBus(const QDBusConnection& connection, QString rootPath, RootFactory factory,
                         QObject* parent)
    : QDBusVirtualObject(parent), FConnection(connection), FRootPath(std::move(rootPath)),
      FFactory(std::move(factory))
{
    FWatcher = new QDBusServiceWatcher(this);
    FWatcher->setConnection(FConnection);
    FWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(FWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& service) { DropClient(service); });
}

DispatchBus::~DispatchBus()
{
    Stop();
}

bool DispatchBus::Start(const QString& serviceName, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (!FConnection.isConnected()) {
        const QString reason = FConnection.lastError().message();
        return fail(reason.isEmpty() ? QStringLiteral("The bus cannot be reached.") : reason);
    }
    if (!FConnection.registerVirtualObject(FRootPath, this, QDBusConnection::SubPath))
        return fail(QStringLiteral("The object path %1 is already in use.").arg(FRootPath));
    FRegistered = true;
    if (!serviceName.isEmpty()) {
        QDBusConnectionInterface* bus = FConnection.interface();
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus ? bus->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement)
                : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
        if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
            Stop();
            return fail(QStringLiteral("The bus name %1 is already taken.").arg(serviceName));
        }
        FServiceName = serviceName;
    }
    return true;
}

void DispatchBus::Stop()
{
    if (!FServiceName.isEmpty()) {
        if (QDBusConnectionInterface* bus = FConnection.interface()) bus->unregisterService(FServiceName);
        FServiceName.clear();
    }
    if (FRegistered) {
        FConnection.unregisterObject(FRootPath, QDBusConnection::UnregisterTree);
        FRegistered = false;
    }
    // Objects are released before the clients' roots, as the clients would have done.
    while (!FClients.empty()) {
        auto node = FClients.extract(FClients.begin());
        node.mapped()->Objects.clear();
        node.mapped()->PathsByIdentity.clear();
        node.mapped()->Root = nullptr;
    }
}

int DispatchBus::ObjectCount() const
{
    int count = 0;
    for (const auto& [sender, client] : FClients)
        count += static_cast<int>(client->Objects.size());
    return count;
}

QString DispatchBus::introspect(const QString&) const
{
    return QStringLiteral("<interface name=\"%1\">\n"
                          "  <method name=\"Invoke\">\n"
                          "    <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
                          "    <arg name=\"flags\" type=\"i\" direction=\"in\"/>\n"
                          "    <arg name=\"arguments\" type=\"av\" direction=\"in\"/>\n"
                          "    <arg name=\"result\" type=\"v\" direction=\"out\"/>\n"
                          "  </method>\n"
                          "  <method name=\"Release\"/>\n"
                          "</interface>\n")
        .arg(QLatin1String(kDispatchInterface));
}

bool DispatchBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(kDispatchInterface))
        return false;
    if (message.member() != QLatin1String("Invoke") && message.member() != QLatin1String("Release"))
        return false;
    QDBusMessage reply;
    if (!SenderAllowed(message.service())) {
        reply = Error(message, kErrorAccessDenied,
                      QStringLiteral("Only programs of the user running ZMR may drive it."));
    } else {
        reply = Dispatch(message);
    }
    connection.send(reply);
    return true;
}

bool DispatchBus::SenderAllowed(const QString& sender)
{
    if (FAllowed.count(sender)) return true;
    QDBusConnectionInterface* bus = FConnection.interface();
    const QDBusReply<uint> uid = bus ? bus->serviceUid(sender) : QDBusReply<uint>();
    const bool allowed = uid.isValid() && uid.value() == static_cast<uint>(::geteuid());
    // Only senders that are let in are remembered, until they leave the bus.
    if (allowed) {
        FAllowed.insert(sender);
        FWatcher->addWatchedService(sender);
    }
    return allowed;
}

DispatchBus::Client& DispatchBus::ClientOf(const QString& sender)
{
    auto found = FClients.find(sender);
    if (found != FClients.end()) return *found->second;
    auto client = std::make_unique<Client>();
    Client& result = *client;
    FClients.emplace(sender, std::move(client));
    FWatcher->addWatchedService(sender);
    return result;
}

void DispatchBus::DropClient(const QString& sender)
{
    FAllowed.erase(sender);
    FWatcher->removeWatchedService(sender);
    auto found = FClients.find(sender);
    if (found == FClients.end()) return;
    std::unique_ptr<Client> client = std::move(found->second);
    FClients.erase(found);
    client->Objects.clear();
    client->PathsByIdentity.clear();
    client->Root = nullptr;
    if (FClients.empty()) emit LastClientGone();
}

QDBusMessage DispatchBus::Dispatch(const QDBusMessage& message)
{
    const QString path = message.path();
    const QString sender = message.service();
    const bool root = path == FRootPath;
    if (message.member() == QLatin1String("Release")) {
        if (root) {
            DropClient(sender);
        } else {
            const auto found = FClients.find(sender);
            if (found == FClients.end() || !found->second->Objects.count(path))
                return Error(message, kErrorUnknownObject, QStringLiteral("No object at %1.").arg(path));
            ReleaseObject(*found->second, path);
        }
        return message.createReply();
    }
    if (message.signature() != QLatin1String("siav"))
        return message.createErrorReply(QDBusError::InvalidArgs,
                                        QStringLiteral("Invoke takes a member name, flags and arguments."));
    com::Ptr<IDispatch> target;
    Client* client = nullptr;
    if (root) {
        client = &ClientOf(sender);
        if (!client->Root) {
            try {
                client->Root = FFactory ? FFactory() : nullptr;
            } catch (const std::exception& e) {
                DropClient(sender);
                return Error(message, kErrorAutomation, QString::fromLocal8Bit(e.what()));
            }
            if (!client->Root) {
                DropClient(sender);
                return Error(message, kErrorAutomation,
                             QStringLiteral("The application object is not available."));
            }
        }
        target = client->Root;
    } else {
        const auto found = FClients.find(sender);
        if (found != FClients.end()) {
            client = found->second.get();
            const auto object = client->Objects.find(path);
            if (object != client->Objects.end()) target = object->second;
        }
        if (!target) return Error(message, kErrorUnknownObject, QStringLiteral("No object at %1.").arg(path));
    }
    return Invoke(*client, target.get(), message);
}

QDBusMessage DispatchBus::Invoke(Client& client, IDispatch* target, const QDBusMessage& message)
{
    const QVariantList in = message.arguments();
    const QString member = in.value(0).toString();
    const int flags = in.value(1).toInt();
    const QVariantList arguments = ArgumentList(in.value(2));
    const std::uint16_t known = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
    if (flags <= 0 || (flags & ~known) != 0 ||
        ((flags & DISPATCH_PROPERTYPUT) && (flags != DISPATCH_PROPERTYPUT || arguments.isEmpty())))
        return message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("Invalid invoke flags %1 for %2.").arg(flags).arg(member));

    DISPID id = DISPID_UNKNOWN;
    if (member.isEmpty() || Failed(target->GetIDsOfNames(IID(), &member, 1, 0, &id)))
        return Error(message, kErrorUnknownMember, QStringLiteral("Unknown name: %1").arg(member));

    // Dispatch order: the last argument first.
    std::vector<VARIANT> values(static_cast<std::size_t>(arguments.size()));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString error;
        VARIANT& slot = values[static_cast<std::size_t>(arguments.size() - 1 - i)];
        if (!ToVariant(client, arguments.at(i), slot, error))
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("Argument %1 of %2: %3").arg(i + 1).arg(member, error));
    }
    DISPPARAMS params;
    DISPID putId = DISPID_PROPERTYPUT;
    params.rgvarg = values.empty() ? nullptr : values.data();
    params.cArgs = static_cast<std::uint32_t>(values.size());
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    EXCEPINFO exception;
    std::uint32_t argError = 0;
    HRESULT hr = E_FAIL;
    QString failure;
    try {
        hr = target->Invoke(id, IID(), 0, static_cast<std::uint16_t>(flags), &params, &result, &exception,
                            &argError);
    } catch (const rtl::Exception& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected failure.");
    }
    if (failure.isEmpty() && Failed(hr)) {
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        failure = !exception.bstrDescription.isEmpty()
                      ? exception.bstrDescription
                      : QStringLiteral("%1 failed (0x%2).")
                            .arg(member)
                            .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'));
    }
    if (!failure.isEmpty()) return Error(message, kErrorAutomation, failure);

    QVariant out;
    QString error;
    if (!FromVariant(client, result, out, error)) return Error(message, kErrorAutomation, error);
    return message.createReply(QVariant::fromValue(QDBusVariant(out)));
}

void DispatchBus::ReleaseObject(Client& client, const QString& path)
{
    const auto found = client.Objects.find(path);
    if (found == client.Objects.end()) return;
    com::Ptr<IDispatch> object = std::move(found->second);
    client.Objects.erase(found);
    for (auto it = client.PathsByIdentity.begin(); it != client.PathsByIdentity.end(); ++it) {
        if (it->second == path) {
            client.PathsByIdentity.erase(it);
            break;
        }
    }
    object = nullptr;
}

QString DispatchBus::ExportObject(Client& client, IDispatch* object)
{
    if (!object) return kNoObject;
    if (object == client.Root.get() || com::Identity(object) == com::Identity(client.Root.get()))
        return FRootPath;
    IUnknown* identity = com::Identity(object);
    const auto known = client.PathsByIdentity.find(identity);
    if (known != client.PathsByIdentity.end()) return known->second;
    const QString path = QStringLiteral("%1/Object/%2").arg(FRootPath).arg(++FNextObject);
    client.Objects.emplace(path, com::Ptr<IDispatch>(object));
    client.PathsByIdentity.emplace(identity, path);
    return path;
}

bool DispatchBus::ToVariant(Client& client, const QVariant& given, VARIANT& out, QString& error)
{
    const QVariant value = Plain(given);
    const int type = value.metaType().id();
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        const QString path = value.value<QDBusObjectPath>().path();
        if (path == kNoObject) {
            out = VARIANT::Dispatch(nullptr);
            return true;
        }
        if (path == FRootPath && client.Root) {
            out = VARIANT::Dispatch(client.Root.get());
            return true;
        }
        const auto found = client.Objects.find(path);
        if (found == client.Objects.end()) {
            error = QStringLiteral("no object at %1").arg(path);
            return false;
        }
        out = VARIANT::Dispatch(found->second.get());
        return true;
    }
    if (type == QMetaType::Bool) {
        out = VARIANT::Bool(value.toBool());
        return true;
    }
    if (IsInteger(type)) {
        bool exact = false;
        if (type == QMetaType::ULongLong) {
            const qulonglong number = value.toULongLong();
            if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
                error = QStringLiteral("the number is too large");
                return false;
            }
        }
        const qlonglong number = value.toLongLong(&exact);
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            out = VARIANT::I4(static_cast<std::int32_t>(number));
        } else {
            out = VARIANT();
            out.vt = VT_I8;
            out.llVal = number;
        }
        return true;
    }
    if (type == QMetaType::Double) {
        out = VARIANT::R8(value.toDouble());
        return true;
    }
    if (type == QMetaType::QString) {
        out = VARIANT::Bstr(value.toString());
        return true;
    }
    error = QStringLiteral("values of type %1 are not supported").arg(QString::fromLatin1(value.typeName()));
    return false;
}

bool DispatchBus::FromVariant(Client& client, const VARIANT& value, QVariant& out, QString& error)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
        out = QVariant::fromValue(QDBusObjectPath(kNoObject));
        return true;
    case VT_I1:
        out = static_cast<int>(value.cVal);
        return true;
    case VT_UI1:
        out = static_cast<int>(value.bVal);
        return true;
    case VT_I2:
        out = static_cast<int>(value.iVal);
        return true;
    case VT_UI2:
        out = static_cast<int>(value.uiVal);
        return true;
    case VT_I4:
    case VT_INT:
        out = static_cast<int>(value.lVal);
        return true;
    case VT_UI4:
    case VT_UINT:
        out = static_cast<uint>(value.ulVal);
        return true;
    case VT_I8:
        out = static_cast<qlonglong>(value.llVal);
        return true;
    case VT_UI8:
        out = static_cast<qulonglong>(value.ullVal);
        return true;
    case VT_R4:
        out = static_cast<double>(value.fltVal);
        return true;
    case VT_R8:
    case VT_DATE:
        out = value.dblVal;
        return true;
    case VT_CY:
        out = static_cast<double>(value.cyVal.int64) / 10000.0;
        return true;
    case VT_BOOL:
        out = value.boolVal != 0;
        return true;
    case VT_BSTR:
    case VT_STRING_ARG:
        out = value.bstrVal.isNull() ? QString(QLatin1String("")) : value.bstrVal;
        return true;
    case VT_ANSI_STRING:
        out = rtl::FromAnsi(value.ansiVal);
        return true;
    case VT_DISPATCH:
        out = QVariant::fromValue(QDBusObjectPath(ExportObject(client, value.pdispVal.get())));
        return true;
    case VT_UNKNOWN: {
        const com::Ptr<IDispatch> object = com::Query<IDispatch>(value.punkVal.get());
        out = QVariant::fromValue(QDBusObjectPath(ExportObject(client, object.get())));
        return true;
    }
    default:
        error = QStringLiteral("Results of type %1 cannot be passed on.").arg(com::VarTypeName(value.vt));
        return false;
    }
}

} // namespace automation
