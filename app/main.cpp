#include "app/Version.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("ZMR %s\n", ZmrVersion().toUtf8().constData());
    return 0;
}
