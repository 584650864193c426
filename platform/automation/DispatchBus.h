#pragma once
// Automation objects offered to other programs on a D-Bus bus.
//
// Each client (a unique bus name) gets its own root object, made by the factory on its first call
// to the root path. Every object a call hands out is exported under "<root>/Object/<n>" for that
// client only; the same object keeps its path. A client's objects are released when it calls
// Release on them or leaves the bus.
//
// Interface "org.zmr.ZMR.Dispatch" on the root and on every handed-out object:
//   Invoke(s member, i flags, av arguments) -> v result
//     flags: 1 method, 2 property get, 4 property put (as the dispatch flags); arguments in their
//     natural order. Object arguments and results travel as object paths; "/" stands for no object
//     and for no value.
//   Release()
// Calls from another user than the server's own are refused.

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QDBusServiceWatcher;

namespace automation {

inline constexpr char kDispatchInterface[] = "org.zmr.ZMR.Dispatch";
inline constexpr char kErrorUnknownObject[] = "org.zmr.ZMR.Error.UnknownObject";
inline constexpr char kErrorUnknownMember[] = "org.zmr.ZMR.Error.UnknownMember";
inline constexpr char kErrorAutomation[] = "org.zmr.ZMR.Error.Automation";
inline constexpr char kErrorAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";

class DispatchBus : public QDBusVirtualObject {
    Q_OBJECT
public:
    using RootFactory = std::function<com::Ptr<IDispatch>()>;

    DispatchBus(const QDBusConnection& connection, QString rootPath, RootFactory factory,
                QObject* parent = nullptr);
    ~DispatchBus() override;

    // Registers the root path (with the paths below it) and, when given, the bus name. False with
    // the reason when either is taken or the bus cannot be reached.
    bool Start(const QString& serviceName, QString* error);
    void Stop();

    int ClientCount() const { return static_cast<int>(FClients.size()); }
    int ObjectCount() const;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

signals:
    // The last client left after at least one had called.
    void LastClientGone();

private:
    struct Client {
        com::Ptr<IDispatch> Root;
        std::map<QString, com::Ptr<IDispatch>> Objects;
        std::map<IUnknown*, QString> PathsByIdentity;
    };

    QDBusMessage Dispatch(const QDBusMessage& message);
    QDBusMessage Invoke(Client& client, IDispatch* target, const QDBusMessage& message);
    bool SenderAllowed(const QString& sender);
    Client& ClientOf(const QString& sender);
    void DropClient(const QString& sender);
    void ReleaseObject(Client& client, const QString& path);
    QString ExportObject(Client& client, IDispatch* object);
    bool ToVariant(Client& client, const QVariant& value, VARIANT& out, QString& error);
    bool FromVariant(Client& client, const VARIANT& value, QVariant& out, QString& error);

    QDBusConnection FConnection;
    QString FRootPath;
    QString FServiceName;
    RootFactory FFactory;
    QDBusServiceWatcher* FWatcher = nullptr;
    std::map<QString, std::unique_ptr<Client>> FClients;
    std::set<QString> FAllowed;
    quint64 FNextObject = 0;
    bool FRegistered = false;
};

} // namespace automation
