#pragma once
// The database definitions the program ships (resources/Packages/System), loaded once for the run as
// start-up loads them: a copy of the folder beside a user package, the package manager over it, the
// physical structure registered, then every definition read completely, then its package's contents.

#include "physical/PERDatabaseDef.h"
#include "physical/PERModel.h"
#include "tests/support/FolderPackageManager.h"
#include "tests/support/SilentUi.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dbdefstest {

constexpr int kDefinitionCount = 42;

struct LogLine {
    int Type = 0; // the message type: 3 Warning, 4 Error, 5 Fatal Error
    QString Text; // short and long text
};

struct Shipped {
    com::Ptr<testsupport::TFolderPackageManager> Manager;
    // Every physical database definition the packages hold, read completely.
    std::vector<TPERDatabaseDef*> Definitions;
    // The entries of the permission catalogues that were still ids after the definitions were read
    // on demand, before anything else loaded their packages.
    int UnresolvedOnDemand = 0;
    // Every message of the application log from loading to the last definition read.
    std::vector<LogLine> Messages;
};

// Loads package folders as start-up does, with the physical structure registered, reads every
// database definition completely and then its package's contents; the manager becomes the global
// package manager.
Shipped LoadShippedPackages(const QString& systemFolder, const QString& userFolder);

// The folder of the shipped system packages in the source tree.
QString SourceFolder();
// The package files of that folder (names only), root package included.
QStringList PackageFiles();
// Loads once per process; later calls answer the same.
Shipped& ShippedDefinitions();
// The shipped definition with that id; nil when none has it.
TPERDatabaseDef* DefinitionWithId(const QString& id);

// A new physical model on the definition, made as the application makes one: its script class is the
// model class followed by the definition's abbreviation. Released with the guard.
class TNewModel {
public:
    explicit TNewModel(TPERDatabaseDef* definition);
    ~TNewModel();
    TNewModel(const TNewModel&) = delete;
    TNewModel& operator=(const TNewModel&) = delete;
    TPERModel* operator->() const { return FModel.get(); }

private:
    com::Ptr<TPERModel> FModel;
};

using testsupport::SilentUi;

} // namespace dbdefstest
