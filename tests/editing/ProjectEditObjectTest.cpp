// The edit objects of projects and project folders on the editing framework: the project reaches
// them through the registered factories; their commits keep the version-control registration and
// the disk folders in step.

#include "tests/model/project/ProjectFixture.h"

#include "core/QuilException.h"
#include "editing/EditObjectRegistration.h"
#include "editing/objects/EditObjectIntf.h"
#include "model/ModelBaseServices.h"

#include <QFileInfo>

namespace projecttest {
namespace {

class ProjectEditTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        InstallEditObjectFactories();
    }
    void TearDown() override
    {
        for (const auto& edit : Edits)
            edit->Close();
        Edits.clear();
        UninstallEditObjectFactories();
        ProjectTest::TearDown();
    }
    com::Ptr<IQuilEditSingleObject> EditOf(TProject* project, const GUID& id)
    {
        const auto edit = com::Query<IQuilEditSingleObject>(project->CreateEditObject(id));
        if (edit) Edits.push_back(com::Ptr<IQuilEditObject>(edit.get()));
        return edit;
    }
    void Commit(TProject* project, std::int32_t vcsType)
    {
        const auto edit = EditOf(project, project->GetId());
        ASSERT_TRUE(edit);
        edit->EnsureOpen();
        com::Query<IProjectEx>(edit->GetWorkingCopy())->SetVCSType(vcsType);
        edit->Commit();
        EXPECT_EQ(project->GetVCSType(), vcsType);
    }

    std::vector<com::Ptr<IQuilEditObject>> Edits;
};

TEST_F(ProjectEditTest, SwitchingVersionControlOnRegistersOnceAndOffUnregisters)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    Commit(project.get(), VCSType::Subversion);
    EXPECT_EQ(Recorded().Added, 1);
    EXPECT_EQ(Recorded().Repositories.size(), 1u);
    EXPECT_TRUE(project->GetProvider());
    EXPECT_EQ(project->GetStateFlag(), 1);

    // No change of the type touches neither the provider nor the list.
    const auto provider = project->GetProvider();
    project->SetStateFlag(0);
    Commit(project.get(), VCSType::Subversion);
    EXPECT_EQ(Recorded().Added, 1);
    EXPECT_EQ(Recorded().Removed, 0);
    EXPECT_EQ(project->GetProvider(), provider);
    EXPECT_EQ(project->GetStateFlag(), 1);

    Commit(project.get(), VCSType::None);
    EXPECT_TRUE(Recorded().Repositories.empty()) << "switched off, the project stays registered nowhere";
    EXPECT_EQ(Recorded().Added, 1);
    EXPECT_FALSE(project->GetProvider());

    Commit(project.get(), VCSType::Subversion);
    EXPECT_EQ(Recorded().Repositories.size(), 1u);
}

std::int32_t TenUndoSteps()
{
    return 10;
}

TEST_F(ProjectEditTest, ACommitIsOneUndoStepOfTheProject)
{
    ModelBaseServices().GetUndoSteps = &TenUndoSteps;
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    project->SetUserName(QStringLiteral("alice"));
    const auto edit = EditOf(project.get(), project->GetId());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Project"));
    const auto copy = com::Query<IProjectEx>(edit->GetWorkingCopy());
    EXPECT_EQ(copy->GetUserName(), QStringLiteral("alice"));
    edit->EnsureOpen();
    copy->SetUserName(QStringLiteral("bob"));
    copy->SetPassword(QStringLiteral("pw"));
    EXPECT_EQ(project->GetUserName(), QStringLiteral("alice")) << "the form edits the copy only";
    edit->Commit();
    EXPECT_EQ(project->GetUserName(), QStringLiteral("bob"));
    EXPECT_EQ(project->GetPassword(), QStringLiteral("pw"));
    const auto history = com::Query<_IQuilBaseInternal>(project)->GetHistoryManager();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->CanUndo());
    EXPECT_EQ(history->GetSnapshotCount(), 1);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo change in form \"Project Properties\""));
    EXPECT_FALSE(project->CreateEditObject(com::CreateGuid()));
    ModelBaseServices().GetUndoSteps = nullptr;
}

TEST_F(ProjectEditTest, RenamingAFolderMovesItsDiskFolderInsideTheProjectOnly)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const QString root = project->GetPath();
    const auto folder = NewFolder(project.get(), QStringLiteral("Models"));
    testsupport::WriteFile(root + QStringLiteral("/Models/a.txt"), "a");

    const auto rename = [&](const QString& name) {
        const auto edit = EditOf(project.get(), folder->GetId());
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Folder"));
        edit->EnsureOpen();
        edit->GetWorkingCopy()->SetName(name);
        edit->Commit();
    };
    rename(QStringLiteral("Data"));
    EXPECT_EQ(folder->GetName(), QStringLiteral("Data"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Data/a.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Models")));

    // Letter case alone is a new name.
    rename(QStringLiteral("data"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/data/a.txt")).isFile());

    // Without a disk folder the new one is made.
    QDir(root + QStringLiteral("/data")).removeRecursively();
    rename(QStringLiteral("Reports"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Reports")).isDir());

    // A name that leaves the project is refused before anything changes.
    EXPECT_THROW(rename(QStringLiteral("../Reports")), EQuilException);
    EXPECT_EQ(folder->GetName(), QStringLiteral("Reports"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Reports")).isDir());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path() + QStringLiteral("/Reports")));
}

} // namespace
} // namespace projecttest
