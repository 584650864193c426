#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // A headless run must not need a display, so the kind of application is chosen first.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (IsHeadlessStart(arguments)) {
        QCoreApplication application(argc, argv);
        return RunZmr(application);
    }
    QApplication application(argc, argv);
    return RunZmr(application);
}
