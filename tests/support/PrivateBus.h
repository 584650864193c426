#pragma once
// A D-Bus daemon of the test's own, so tests never touch the user's session bus; and calls that
// wait for their reply while the event loop keeps serving objects of the same process.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace testsupport {

class PrivateBus {
public:
    PrivateBus()
    {
        FDaemon.setProgram(QStringLiteral("dbus-daemon"));
        FDaemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        FDaemon.start();
        if (!FDaemon.waitForStarted(10000)) {
            ADD_FAILURE() << "dbus-daemon cannot be started (package dbus-daemon)";
            return;
        }
        while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(10000)) {
        }
        FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
        if (FAddress.isEmpty()) ADD_FAILURE() << "dbus-daemon printed no address";
    }
    ~PrivateBus()
    {
        FDaemon.kill();
        FDaemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString Address() const { return FAddress; }
    // A new connection to the bus under its own connection name.
    QDBusConnection Connect(const QString& name) const
    {
        return QDBusConnection::connectToBus(FAddress, name);
    }

private:
    QProcess FDaemon;
    QString FAddress;
};

// Sends a call and runs the event loop until its reply comes (10 s at most).
inline QDBusMessage CallAndServe(const QDBusConnection& connection, const QDBusMessage& call)
{
    QDBusPendingCall pending = connection.asyncCall(call, 10000);
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(11000, &loop, &QEventLoop::quit);
    if (!pending.isFinished()) loop.exec();
    return pending.reply();
}

} // namespace testsupport
