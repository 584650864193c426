#pragma once
// The database definitions the program ships (resources/Packages/System), loaded once for the run as
// start-up loads them: a copy of the folder beside a user package, the package manager over it, the
// physical structure registered, then every definition read completely, then its package's contents.

#include "packages/PackageManagerXML.h"
#include "physical/PERDatabaseDef.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dbdefstest {

constexpr int kDefinitionCount = 42;

class TShippedManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

struct LogLine {
    int Type = 0; // the message type: 3 Warning, 4 Error, 5 Fatal Error
    QString Text; // short and long text
};

struct Shipped {
    TShippedManager* Manager = nullptr;
    // Every physical database definition the packages hold, read completely.
    std::vector<TPERDatabaseDef*> Definitions;
    // The entries of the permission catalogues that were still ids after the definitions were read
    // on demand, before anything else loaded their packages.
    int UnresolvedOnDemand = 0;
    // Every message of the application log from loading to the last definition read.
    std::vector<LogLine> Messages;
};

// The folder of the shipped system packages in the source tree.
QString SourceFolder();
// The package files of that folder (names only), root package included.
QStringList PackageFiles();
// Loads once per process; later calls answer the same.
Shipped& ShippedDefinitions();
// The shipped definition with that id; nil when none has it.
TPERDatabaseDef* DefinitionWithId(const QString& id);

} // namespace dbdefstest
