#pragma once
// The running installation's name and number. The start-up code sets them once the installation
// entry is known; the path macros read them on every expansion, from any thread.

#include <QString>

struct TCurrentInstallation {
    QString Name;
    int Number = 0;
};

TCurrentInstallation CurrentInstallation();
void SetCurrentInstallation(const TCurrentInstallation& installation);
