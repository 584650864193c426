#pragma once
// Runs the built program in a folder of the test's own, without a display, and collects what it
// wrote and how it ended.

#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace programrun {

// The program built beside the tests: ZMR_EXE names it, else it lies in bin/ of the build tree.
inline QString ZmrExecutable()
{
    const QByteArray fromEnvironment = qgetenv("ZMR_EXE");
    if (!fromEnvironment.isEmpty()) return QFile::decodeName(fromEnvironment);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/zmr"));
}

struct TRun {
    int ExitCode = -1;
    bool Crashed = true;
    QString Output;
    QString Errors;
};

// With serve set, this thread's event loop keeps running meanwhile (for servers of this process
// that the program talks to). A run that does not end within three minutes is killed and counts as
// crashed.
inline TRun RunProgram(const QStringList& arguments, const QString& folder, bool serve = false)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QString::fromLatin1(registry::kRegistryFolderVariable));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(ZmrExecutable(), arguments);
    TRun run;
    QElapsedTimer timer;
    timer.start();
    bool finished = false;
    while (!finished && timer.elapsed() < 180000) {
        if (serve) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        finished = process.waitForFinished(serve ? 20 : 180000);
    }
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Crashed = process.exitStatus() != QProcess::NormalExit;
    run.ExitCode = process.exitCode();
    run.Output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace programrun
