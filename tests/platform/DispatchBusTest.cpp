// Automation objects driven over a private D-Bus daemon: a client reaches its own root object,
// the objects it hands out, and nothing of another client's.

#include "platform/automation/DispatchBus.h"
#include "platform/com/AutoObject.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <memory>

using namespace automation;
using testsupport::CallAndServe;

namespace {

int g_alive = 0;

// Members: Name (get/put), Add(a, b), Child (one object, the same each time), Echo(x), Fail,
// Nothing.
class TTestObject : public com::AutoObject {
public:
    TTestObject() { ++g_alive; }
    ~TTestObject() override { --g_alive; }

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID, DISPID* ids) override
    {
        static const QStringList members = {QStringLiteral("Name"),  QStringLiteral("Add"),
                                            QStringLiteral("Child"), QStringLiteral("Echo"),
                                            QStringLiteral("Fail"),  QStringLiteral("Nothing")};
        if (count != 1) return DISP_E_UNKNOWNNAME;
        const qsizetype index = members.indexOf(names[0]);
        if (index < 0) return DISP_E_UNKNOWNNAME;
        ids[0] = static_cast<DISPID>(index + 1);
        return S_OK;
    }

    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, std::uint32_t*) override
    {
        const auto arg = [params](std::uint32_t i) -> VARIANT& {
            return params->rgvarg[params->cArgs - 1 - i];
        };
        switch (id) {
        case 1:
            if (flags == DISPATCH_PROPERTYPUT) {
                if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                    return DISP_E_PARAMNOTFOUND;
                Name = params->rgvarg[0].bstrVal;
                return S_OK;
            }
            *result = VARIANT::Bstr(Name);
            return S_OK;
        case 2:
            if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
            *result = VARIANT::I4(com::VariantToInt32(arg(0)) + com::VariantToInt32(arg(1)));
            return S_OK;
        case 3:
            if (!FChild) FChild = com::Ptr<IDispatch>(com::NewAuto<TTestObject>());
            *result = VARIANT::Dispatch(FChild.get());
            return S_OK;
        case 4:
            if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            *result = arg(0);
            return S_OK;
        case 5:
            exception->bstrDescription = QStringLiteral("The member failed on purpose.");
            return DISP_E_EXCEPTION;
        case 6:
            result->Clear();
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    QString Name = QStringLiteral("root");

private:
    com::Ptr<IDispatch> FChild;
};

const QString kRoot = QStringLiteral("/App");

class DispatchBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_alive = 0;
        ASSERT_FALSE(Bus.Address().isEmpty());
        Server = std::make_unique<DispatchBus>(Bus.Connect(QStringLiteral("server")), kRoot, [] {
            return com::Ptr<IDispatch>(com::NewAuto<TTestObject>());
        });
        QString error;
        ASSERT_TRUE(Server->Start(QStringLiteral("org.zmr.ZMR.Test"), &error)) << error.toStdString();
        Client = Bus.Connect(QStringLiteral("client"));
        ASSERT_TRUE(Client.isConnected());
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
        Server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        EXPECT_EQ(g_alive, 0);
    }

    static QDBusMessage Call(const QDBusConnection& connection, const QString& path, const QString& member,
                             int flags, const QVariantList& arguments = {})
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.zmr.ZMR.Test"), path,
                                           QLatin1String(kDispatchInterface), QStringLiteral("Invoke"));
        QVariantList wrapped;
        for (const QVariant& argument : arguments)
            wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
        call << member << flags << QVariant::fromValue(wrapped);
        return CallAndServe(connection, call);
    }
    QDBusMessage Call(const QString& path, const QString& member, int flags,
                      const QVariantList& arguments = {})
    {
        return Call(Client, path, member, flags, arguments);
    }
    static QVariant Result(const QDBusMessage& reply)
    {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (reply.arguments().isEmpty()) return QVariant();
        return reply.arguments().front().value<QDBusVariant>().variant();
    }
    static QString PathOf(const QVariant& value) { return value.value<QDBusObjectPath>().path(); }
    QDBusMessage Release(const QString& path)
    {
        return CallAndServe(Client, QDBusMessage::createMethodCall(QStringLiteral("org.zmr.ZMR.Test"), path,
                                                                   QLatin1String(kDispatchInterface),
                                                                   QStringLiteral("Release")));
    }

    testsupport::PrivateBus Bus;
    std::unique_ptr<DispatchBus> Server;
    QDBusConnection Client{QString()};
};

TEST_F(DispatchBusTest, PropertiesAndMethodsOfTheRootAreReachedByName)
{
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYGET)).toString(),
              QStringLiteral("root"));
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYPUT, {QStringLiteral("renamed")}))
                  .value<QDBusObjectPath>()
                  .path(),
              QStringLiteral("/"));
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYGET)).toString(),
              QStringLiteral("renamed"));
    // Arguments keep their order; wide integers that fit are passed as plain integers.
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Add"), DISPATCH_METHOD, {40, qlonglong(2)})).toInt(), 42);
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Echo"), DISPATCH_METHOD, {2.5})).toDouble(), 2.5);
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Echo"), DISPATCH_METHOD, {true})).toBool(), true);
    EXPECT_EQ(PathOf(Result(Call(kRoot, QStringLiteral("Nothing"), DISPATCH_METHOD))), QStringLiteral("/"));
    EXPECT_EQ(Server->ClientCount(), 1);
}

TEST_F(DispatchBusTest, HandedOutObjectsKeepTheirPathAndTravelBackAsArguments)
{
    const QString child = PathOf(Result(Call(kRoot, QStringLiteral("Child"), DISPATCH_PROPERTYGET)));
    EXPECT_TRUE(child.startsWith(kRoot + QStringLiteral("/Object/"))) << child.toStdString();
    EXPECT_EQ(PathOf(Result(Call(kRoot, QStringLiteral("Child"), DISPATCH_PROPERTYGET))), child);
    EXPECT_EQ(Result(Call(child, QStringLiteral("Name"), DISPATCH_PROPERTYGET)).toString(),
              QStringLiteral("root"));
    EXPECT_EQ(PathOf(Result(Call(kRoot, QStringLiteral("Echo"), DISPATCH_METHOD,
                                 {QVariant::fromValue(QDBusObjectPath(child))}))),
              child);
    EXPECT_EQ(PathOf(Result(Call(kRoot, QStringLiteral("Echo"), DISPATCH_METHOD,
                                 {QVariant::fromValue(QDBusObjectPath(kRoot))}))),
              kRoot);
    EXPECT_EQ(Server->ObjectCount(), 1);

    EXPECT_EQ(Release(child).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Server->ObjectCount(), 0);
    EXPECT_EQ(Call(child, QStringLiteral("Name"), DISPATCH_PROPERTYGET).errorName(),
              QLatin1String(kErrorUnknownObject));
}

TEST_F(DispatchBusTest, FailuresReachTheClientAsErrorsWithTheirText)
{
    struct Case {
        QString path;
        QString member;
        int flags;
        QVariantList arguments;
        QString errorName;
        QString errorText;
    };
    const std::vector<Case> cases = {
        {kRoot,
         QStringLiteral("Missing"),
         DISPATCH_METHOD,
         {},
         QLatin1String(kErrorUnknownMember),
         QStringLiteral("Unknown name: Missing")},
        {kRoot,
         QStringLiteral("Fail"),
         DISPATCH_METHOD,
         {},
         QLatin1String(kErrorAutomation),
         QStringLiteral("The member failed on purpose.")},
        {kRoot, QStringLiteral("Add"), DISPATCH_METHOD, {1}, QLatin1String(kErrorAutomation), QString()},
        {kRoot,
         QStringLiteral("Name"),
         64,
         {},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
         QString()},
        {kRoot,
         QStringLiteral("Name"),
         DISPATCH_PROPERTYPUT,
         {},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
         QString()},
        {kRoot,
         QStringLiteral("Echo"),
         DISPATCH_METHOD,
         {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/App/Object/99")))},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
         QString()},
        {kRoot,
         QStringLiteral("Echo"),
         DISPATCH_METHOD,
         {QStringList{QStringLiteral("a")}},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
         QString()},
        {QStringLiteral("/App/Object/1"),
         QStringLiteral("Name"),
         DISPATCH_PROPERTYGET,
         {},
         QLatin1String(kErrorUnknownObject),
         QString()},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = Call(c.path, c.member, c.flags, c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.member.toStdString();
        EXPECT_EQ(reply.errorName(), c.errorName) << c.member.toStdString();
        if (!c.errorText.isEmpty()) {
            EXPECT_EQ(reply.errorMessage(), c.errorText);
        }
    }
}

TEST_F(DispatchBusTest, EachClientHasItsOwnRootAndCannotReachAnotherClientsObjects)
{
    QDBusConnection other = Bus.Connect(QStringLiteral("other"));
    ASSERT_TRUE(other.isConnected());
    Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYPUT, {QStringLiteral("first")});
    EXPECT_EQ(Result(Call(other, kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYGET)).toString(),
              QStringLiteral("root"));
    const QString child = PathOf(Result(Call(kRoot, QStringLiteral("Child"), DISPATCH_PROPERTYGET)));
    EXPECT_EQ(Call(other, child, QStringLiteral("Name"), DISPATCH_PROPERTYGET).errorName(),
              QLatin1String(kErrorUnknownObject));
    EXPECT_EQ(Server->ClientCount(), 2);
}

TEST_F(DispatchBusTest, AClientLeavingTheBusReleasesItsObjectsAndTheLastOneIsAnnounced)
{
    int gone = 0;
    QEventLoop loop;
    QObject::connect(Server.get(), &DispatchBus::LastClientGone, &loop, [&] {
        ++gone;
        loop.quit();
    });
    Call(kRoot, QStringLiteral("Child"), DISPATCH_PROPERTYGET);
    EXPECT_EQ(g_alive, 2);
    Client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(Server->ClientCount(), 0);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(DispatchBusTest, ReleasingTheRootEndsTheClientsSession)
{
    Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYPUT, {QStringLiteral("first")});
    EXPECT_EQ(Release(kRoot).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Server->ClientCount(), 0);
    EXPECT_EQ(Result(Call(kRoot, QStringLiteral("Name"), DISPATCH_PROPERTYGET)).toString(),
              QStringLiteral("root"));
}

TEST_F(DispatchBusTest, ATakenBusNameIsReported)
{
    DispatchBus second(Bus.Connect(QStringLiteral("other")), QStringLiteral("/Second"), nullptr);
    QString error;
    EXPECT_FALSE(second.Start(QStringLiteral("org.zmr.ZMR.Test"), &error));
    EXPECT_EQ(error, QStringLiteral("The bus name org.zmr.ZMR.Test is already taken."));
}

} // namespace
