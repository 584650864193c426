// The project object: its children and names, its paths and working folder, the password it keeps
// sealed, the Subversion client folder that only the application decides, and its registration
// with the version-control manager.

#include "tests/model/project/ProjectFixture.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "core/SixBitEncoding.h"

#include <QFileInfo>

namespace projecttest {
namespace {

TEST_F(ProjectTest, ChildrenAreFiledByTypeAndNamedPerList)
{
    const auto project = NewProjectIn(QStringLiteral("Kids"));
    const auto folder = project->CreateNewObject(ProjectObjectType::Folder, QString());
    const auto file = project->CreateNewObject(ProjectObjectType::FileWrapper, QStringLiteral("a.txt"));
    const auto model = project->CreateNewObject(ProjectObjectType::ModelWrapper, QStringLiteral("M"));
    EXPECT_EQ(project->GetFolders()->Get(0)->GetId(), folder->GetId());
    EXPECT_EQ(project->GetFileWrappers()->Get(0)->GetId(), file->GetId());
    EXPECT_EQ(project->GetModelWrappers()->Get(0)->GetId(), model->GetId());
    EXPECT_EQ(folder->GetName(), QStringLiteral("Folder1"));
    EXPECT_EQ(project->CreateNewObject(ProjectObjectType::Folder, QString())->GetName(),
              QStringLiteral("Folder2"));
    // Sub-folders count per folder.
    EXPECT_EQ(folder->CreateNewObject(ProjectObjectType::Folder, QString())->GetName(),
              QStringLiteral("Folder1"));
    // Files and models get no default name from a folder.
    EXPECT_TRUE(folder->CreateNewObject(ProjectObjectType::FileWrapper, QString())->GetName().isEmpty());

    EXPECT_EQ(project->AdjustNewName(QStringLiteral("Misc"), ProjectObjectType::Folder),
              QStringLiteral("Misc1"));
    project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Misc1"));
    EXPECT_EQ(project->AdjustNewName(QStringLiteral("Misc"), ProjectObjectType::Folder),
              QStringLiteral("Misc2"));
    EXPECT_EQ(folder->AdjustNewName(QStringLiteral("Misc"), ProjectObjectType::Folder),
              QStringLiteral("Misc1"));

    EXPECT_ANY_THROW(project->CreateNewObjectInternal(1001, false, false));
    EXPECT_ANY_THROW(folder->CreateNewObjectInternal(90, false, false));
}

TEST_F(ProjectTest, PathsOfTheTreeMirrorTheDisk)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const QString root = project->GetPath();
    const auto models = NewFolder(project.get(), QStringLiteral("Models"));
    const auto old = NewFolder(models.get(), QStringLiteral("Old"));
    const auto notes = com::Query<IProjectFileBaseWrapper>(NewFile(old.get(), QStringLiteral("notes.txt")));

    EXPECT_EQ(notes->GetFullPath(), root + QStringLiteral("/Models/Old/notes.txt"));
    EXPECT_EQ(com::Query<IProjectFileState>(notes)->GetFilePath(), notes->GetFullPath());
    EXPECT_EQ(old->GetPath(), root + QStringLiteral("/Models/Old"));
    EXPECT_EQ(old->GetTreePath(), QStringLiteral("/Models/Old"));
    EXPECT_EQ(project->FindFolderByPath(root + QStringLiteral("//Models/Old/"))->GetId(), old->GetId());
    EXPECT_EQ(project->FindFolderByPath(root + QLatin1Char('/'))->GetId(), project->GetId());
    EXPECT_FALSE(project->FindFolderByPath(root + QStringLiteral("/Models/New")));
    EXPECT_EQ(project->FindFileWrapper(root + QStringLiteral("/Models/Old/notes.txt"))->GetId(),
              notes->GetId());
    EXPECT_FALSE(project->FindFileWrapper(root + QStringLiteral("/notes.txt")));

    // Stored paths have one separator between parts and none at the end.
    project->SetPath(QStringLiteral("/work//Demo/"));
    EXPECT_EQ(project->GetPath(), QStringLiteral("/work/Demo"));
    project->SetPath(QStringLiteral("C:\\Work\\\\Demo\\"));
    EXPECT_EQ(project->GetPath(), QStringLiteral("C:/Work/Demo"));
}

TEST_F(ProjectTest, TheWorkingFolderIsKeptRelativeAndDecidesWhatIsUnderVersionControl)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const QString root = project->GetPath();
    const QString parent = QFileInfo(root).path();
    struct Case {
        QString Stored;
        QString AfterOpen;
        QString Full;
    };
    const Case cases[] = {
        {root, QStringLiteral("[Project Root]"), root},
        {root + QStringLiteral("/Sub"), QStringLiteral("Sub"), root + QStringLiteral("/Sub")},
        {parent, QStringLiteral("../"), root + QStringLiteral("/../")},
        {QStringLiteral("//server/share"), QStringLiteral("//server/share"),
         QStringLiteral("//server/share")},
    };
    for (const auto& c : cases) {
        project->SetWorkingDir(c.Stored);
        project->AfterOpen();
        EXPECT_EQ(project->GetWorkingDir(), c.AfterOpen) << c.Stored.toStdString();
        EXPECT_EQ(project->GetWorkingDirFull(), c.Full) << c.Stored.toStdString();
    }

    project->SetWorkingDir(QStringLiteral("[Project Root]"));
    EXPECT_FALSE(project->IsUnderVersionControl()) << "type 0 is never under version control";
    project->SetVCSType(VCSType::Subversion);
    EXPECT_TRUE(project->IsUnderVersionControl());
    const auto folder = NewFolder(project.get(), QStringLiteral("Models"));
    const auto file = com::Query<IProjectFileBaseWrapper>(NewFile(folder.get(), QStringLiteral("a.txt")));
    EXPECT_TRUE(folder->IsUnderVersionControl());
    EXPECT_TRUE(file->IsUnderVersionControl());
    project->SetWorkingDir(QStringLiteral("Sub"));
    EXPECT_FALSE(project->IsUnderVersionControl()) << "the project folder lies outside the working folder";
    EXPECT_FALSE(folder->IsUnderVersionControl());
    project->SetVCSType(VCSType::None);
}

TEST_F(ProjectTest, TheSvnClientFolderComesOnlyFromTheApplicationSettings)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    ASSERT_TRUE(SaveProjectFile(project.get()));
    EXPECT_FALSE(ReadText(project->GetFileName()).contains(QStringLiteral("SVNClientPath")));

    // A shared project file that names a program folder of its own.
    QString text = ReadText(project->GetFileName());
    text.replace(QStringLiteral("<SVNServerPath"),
                 QStringLiteral("<SVNClientPath>/tmp/attacker/bin</SVNClientPath><SVNServerPath"));
    WriteText(project->GetFileName(), text);
    const int logged = GlobalLog->GetCount();
    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    const QString client = testsupport::TempPath(QStringLiteral("svn/bin"));
    EXPECT_EQ(loaded->GetSVNClientPath(), client);
    // The setting's folder does not exist: a warning, and the project opens all the same.
    ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
    EXPECT_EQ(GlobalLog->GetShortText(logged),
              QStringLiteral("SVN Client Path \"%1\" doesn't exist.").arg(client));
    QDir().mkpath(client);
    loaded->AfterOpen();
    EXPECT_EQ(GlobalLog->GetCount(), logged + 1);

    QuilAOVariant value;
    com::Query<IQuilAO>(loaded)->GetPropertyValueByName(QStringLiteral("SVNClientPath"), value);
    EXPECT_EQ(QuilAOVariantText(value), testsupport::TempPath(QStringLiteral("svn/bin")));

    // Without the setting there is no client folder at all.
    ProjectServices().SVNClientPath = nullptr;
    EXPECT_TRUE(loaded->GetSVNClientPath().isEmpty());
}

TEST_F(ProjectTest, ThePasswordIsStoredSealedAndReadBack)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const QString password = QStringLiteral("s3cret-Pässword");
    project->SetPassword(password);
    ASSERT_TRUE(SaveProjectFile(project.get()));
    const QString text = ReadText(project->GetFileName());
    EXPECT_FALSE(text.contains(password));
    EXPECT_FALSE(text.contains(SixBitEncode(password.toUtf8())));
    EXPECT_FALSE(text.contains(SixBitEncodeWide(password)));
    const QString sealed = project->GetEncryptedPassword();
    EXPECT_FALSE(sealed.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("<EncryptedPassword>")));

    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPassword(), password);

    // Changed or foreign text opens to no password; an empty password is stored empty.
    loaded->SetEncryptedPassword(sealed.left(sealed.size() - 4) + QStringLiteral("AAAA"));
    EXPECT_TRUE(loaded->GetPassword().isEmpty());
    loaded->SetEncryptedPassword(QStringLiteral("not sealed"));
    EXPECT_TRUE(loaded->GetPassword().isEmpty());
    EXPECT_TRUE(loaded->GetEncryptedPassword().isEmpty());
    loaded->SetEncryptedPassword(QString());
    EXPECT_TRUE(loaded->GetPassword().isEmpty());
}

TEST_F(ProjectTest, ASubversionProjectIsRegisteredOnceWhenRead)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    project->SetVCSType(VCSType::Subversion);
    ASSERT_TRUE(SaveProjectFile(project.get()));
    EXPECT_EQ(Recorded().Added, 0) << "setting the type alone registers nothing";

    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Recorded().Added, 1);
    ASSERT_EQ(Recorded().Repositories.size(), 1u);
    EXPECT_EQ(Recorded().Repositories[0], com::Identity(loaded.get()));
    const auto provider = com::Query<IVCSBaseRepository>(loaded)->GetProvider();
    ASSERT_TRUE(provider);
    ASSERT_EQ(Recorded().Providers.size(), 1u);
    EXPECT_EQ(com::Identity(Recorded().Providers[0]->Options.get()), com::Identity(loaded.get()));

    // Released: off the list again.
    com::Query<_IQuilBaseInternal>(loaded)->ReleaseTree();
    EXPECT_TRUE(Recorded().Repositories.empty());
}

} // namespace
} // namespace projecttest
