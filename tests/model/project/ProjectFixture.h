#pragma once
// Projects in a temporary project folder: an application double that makes projects (object type
// 90), a version-control manager double that records the repository list, a Subversion provider
// double, the application's Subversion client setting, and scripted answers to every question.

#include "tests/model/ModelRootFixtures.h"

#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectFileWrapper.h"
#include "model/project/ProjectServices.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Object.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace projecttest {

// The application as the project file reader and the edit objects use it: it makes projects.
class TTestApplication : public TBase {
public:
    TTestApplication() : TBase(nullptr, QByteArray()) {}
    QString GetObjectTypeName() override { return QStringLiteral("Application"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType != ProjectObjectType::Project) RaiseCannotCreateInternal(objectType);
        const auto project = NewProject(Self(), factoryName, temp, init);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(project.get()));
    }
};

class TTestProvider : public com::Object<IVCSBaseProvider> {
public:
    void SetOptionsSource(IUnknown* options) override { Options = options; }
    com::Ptr<IUnknown> Options;
};

// What the doubles of the version-control manager saw.
struct VCSRecord {
    std::vector<IUnknown*> Repositories;
    int Added = 0;
    int Removed = 0;
    std::vector<com::Ptr<TTestProvider>> Providers;
};
VCSRecord& Recorded();

class ProjectTest : public modelroottest::ModelRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    rtl::ScriptedUiPort& Ui() { return static_cast<rtl::ScriptedUiPort&>(rtl::Ui()); }

    // A project named name in a fresh folder (made on disk) below the test's home.
    com::Ptr<TProject> NewProjectIn(const QString& folder, const QString& name = QStringLiteral("Demo"));
    // Keeps a project read by the test, so it is released with the others.
    com::Ptr<IProjectEx> Keep(const com::Ptr<IProjectEx>& project);
    com::Ptr<IProjectEx> Load(const QString& fileName);
    // A folder made in holder, with its disk folder.
    com::Ptr<TProjectFolder> NewFolder(IQuilBase* holder, const QString& name);
    // A file wrapper named name in holder, with a file of that name on disk.
    com::Ptr<IQuilBase> NewFile(IQuilBase* holder, const QString& name, const QByteArray& bytes = "text");

    com::Ptr<TTestApplication> Application;
    std::vector<com::Ptr<IQuilBase>> Projects;

private:
    std::unique_ptr<rtl::UiPort> FPreviousUi;
};

QString ReadText(const QString& fileName);
void WriteText(const QString& fileName, const QString& text);

} // namespace projecttest
