// The built program started for automation clients ("-Embedding") on a private bus: a client
// reaches the automation object by its member names, gets the objects it hands out, and the
// program ends when its last client has gone.

#include "app/AutomationApp.h"
#include "platform/automation/DispatchBus.h"
#include "platform/com/Dispatch.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using programrun::RunProgram;
using programrun::ZmrExecutable;

const QString kService = QString::fromLatin1(kAutomationServiceName);
const QString kApp = QString::fromLatin1(kAutomationObjectPath);

QDBusMessage Invoke(const QDBusConnection& bus, const QString& path, const QString& member, int flags,
                    const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, path, QLatin1String(automation::kDispatchInterface), QStringLiteral("Invoke"));
    QVariantList wrapped;
    for (const QVariant& argument : arguments)
        wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
    call << member << flags << QVariant::fromValue(wrapped);
    return bus.call(call, QDBus::Block, 60000);
}

QVariant Result(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (reply.arguments().isEmpty()) return QVariant();
    return reply.arguments().front().value<QDBusVariant>().variant();
}

QString PathOf(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

TEST(ZmrAutomation, ClientsDriveTheProgramByMemberNameUntilTheLastOneLeaves)
{
    ASSERT_TRUE(QFileInfo(ZmrExecutable()).isExecutable()) << ZmrExecutable().toStdString();
    const QString folder = testsupport::TempPath(QStringLiteral("work"));
    QDir().mkpath(folder);
    // The first ordinary start sets the installation up.
    const programrun::TRun setup = RunProgram({}, folder);
    ASSERT_EQ(setup.ExitCode, 0) << setup.Errors.toStdString();

    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    server.setProcessEnvironment(environment);
    server.setWorkingDirectory(folder);
    server.start(ZmrExecutable(), {QStringLiteral("-Embedding")});
    ASSERT_TRUE(server.waitForStarted());

    QDBusConnection client = bus.Connect(QStringLiteral("automation-client"));
    ASSERT_TRUE(client.isConnected());
    QElapsedTimer timer;
    timer.start();
    while (!client.interface()->isServiceRegistered(kService).value() && timer.elapsed() < 120000 &&
           server.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(client.interface()->isServiceRegistered(kService).value())
        << server.readAllStandardError().toStdString();

    EXPECT_FALSE(Result(Invoke(client, kApp, QStringLiteral("WinUserName"), DISPATCH_PROPERTYGET))
                     .toString()
                     .isEmpty());
    EXPECT_GT(Result(Invoke(client, kApp, QStringLiteral("MaxWorkSpaceWidth"), DISPATCH_PROPERTYGET)).toInt(),
              0);
    EXPECT_GT(
        Result(Invoke(client, kApp, QStringLiteral("MaxWorkspaceHeight"), DISPATCH_PROPERTYGET)).toInt(), 0);
    EXPECT_EQ(Result(Invoke(client, kApp, QStringLiteral("Visible"), DISPATCH_PROPERTYGET)).toBool(), false);
    Result(Invoke(client, kApp, QStringLiteral("Hello"), DISPATCH_METHOD));

    // A name no configuration has gives no object, not an error.
    EXPECT_EQ(PathOf(Result(Invoke(client, kApp, QStringLiteral("GetConfig"), DISPATCH_METHOD,
                                   {QStringLiteral("No Such Configuration")}))),
              QStringLiteral("/"));
    const QDBusMessage notAGuid = Invoke(client, kApp, QStringLiteral("GetSelectedOTPFolder"),
                                         DISPATCH_METHOD, {QStringLiteral("not a guid")});
    EXPECT_EQ(notAGuid.errorName(), QLatin1String(automation::kErrorAutomation));
    EXPECT_EQ(notAGuid.errorMessage(), QStringLiteral("'not a guid' is not a valid GUID value"));
    // Opening a file that is not there never raises: no model.
    EXPECT_EQ(PathOf(Result(Invoke(client, kApp, QStringLiteral("OpenModelFromFile"), DISPATCH_METHOD,
                                   {folder + QStringLiteral("/missing.zxp")}))),
              QStringLiteral("/"));

    // Objects handed out are driven through their own paths.
    const QString application =
        PathOf(Result(Invoke(client, kApp, QStringLiteral("Application"), DISPATCH_PROPERTYGET)));
    ASSERT_TRUE(application.startsWith(kApp + QStringLiteral("/Object/"))) << application.toStdString();
    EXPECT_EQ(Result(Invoke(client, application, QStringLiteral("WinUserName"), DISPATCH_PROPERTYGET)),
              Result(Invoke(client, kApp, QStringLiteral("WinUserName"), DISPATCH_PROPERTYGET)));
    EXPECT_EQ(
        Result(Invoke(client, kApp, QStringLiteral("ConvertMMToPixelsX"), DISPATCH_METHOD, {254})),
        Result(Invoke(client, application, QStringLiteral("ConvertMMToPixelsX"), DISPATCH_METHOD, {254})));
    const QString models =
        PathOf(Result(Invoke(client, kApp, QStringLiteral("Models"), DISPATCH_PROPERTYGET)));
    EXPECT_EQ(Result(Invoke(client, models, QStringLiteral("CountModels"), DISPATCH_PROPERTYGET)).toInt(), 0);
    EXPECT_NE(PathOf(Result(Invoke(client, kApp, QStringLiteral("System"), DISPATCH_PROPERTYGET))),
              QStringLiteral("/"));
    EXPECT_NE(PathOf(Result(Invoke(client, kApp, QStringLiteral("ApplicationConfig"), DISPATCH_PROPERTYGET))),
              QStringLiteral("/"));

    // The last client leaving ends the program.
    client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("automation-client"));
    ASSERT_TRUE(server.waitForFinished(60000)) << "the program did not end with its last client";
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();

    // Every start lets the bus start the program for a client.
    const QString activation = testsupport::ReadFile(
        QDir(testsupport::HomeDir()).filePath(QStringLiteral("data/dbus-1/services/org.zmr.ZMR.service")));
    EXPECT_TRUE(activation.contains(QStringLiteral("Name=org.zmr.ZMR\n"))) << activation.toStdString();
    EXPECT_TRUE(activation.contains(QStringLiteral("\" -Embedding\n"))) << activation.toStdString();
}

} // namespace
