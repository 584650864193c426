// The project file: a project with folders, files and models written into its folder, checked with
// xmllint, read back to the same tree and written again to the same text; the disk mirrors the tree;
// names from a file that would lead out of the project folder are refused; saving keeps the previous
// file when it fails and follows the project's name.

#include "tests/model/project/ProjectFixture.h"

#include "core/QuilException.h"
#include "model/persistence/ModelFileServices.h"
#include "tests/support/XmlLint.h"
#include <ostream>

#include <QFileInfo>
#include <QRegularExpression>

namespace projecttest {
namespace {

// A physical model kind on the test model root.
class TPhysicalTestModel : public modelroottest::TRTModel {
public:
    using TRTModel::TRTModel;
    std::int32_t GetObjectType() override { return ProjectModelType::Physical; }
};

class ProjectFileTest : public ProjectTest {
protected:
    com::Ptr<TModel> NewPhysicalModel(const QString& name)
    {
        const auto model = Create<TPhysicalTestModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->SetModelDef(Def.get());
        model->InitNewObject();
        model->SetName(name);
        model->SetStorageParams(com::Ptr<IStorageModelParams>(new modelroottest::TRTStorageParams).get());
        Models.push_back(com::Ptr<modelroottest::TRTModel>(model.get()));
        return com::Ptr<TModel>(model.get());
    }

    // Demo with Models/Old, Reports, a file at the top, a file in Old and a model in Models.
    com::Ptr<TProject> NewSampleProject(const QString& folder)
    {
        const auto project = NewProjectIn(folder);
        project->SetVCSType(0);
        project->SetUserName(QStringLiteral("alice"));
        project->SetWorkingDir(QStringLiteral("[Project Root]"));
        project->SetSVNServerPath(QStringLiteral("svn://example.invalid/repo"));
        project->SetSVNNoAuthCache(true);
        const auto models = NewFolder(project.get(), QStringLiteral("Models"));
        const auto old = NewFolder(models.get(), QStringLiteral("Old"));
        NewFolder(project.get(), QStringLiteral("Reports"));
        NewFile(project.get(), QStringLiteral("readme.txt"));
        NewFile(old.get(), QStringLiteral("notes.txt"));
        const auto model = NewPhysicalModel(QStringLiteral("Sales"));
        AddModelToFolder(project.get(), models.get(), model.get());
        // The model is closed again, as after reading the file.
        model->Delete();
        return project;
    }

    QString Save(IProjectEx* project)
    {
        EXPECT_TRUE(SaveProjectFile(project));
        const QString fileName = project->GetFileName();
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return ReadText(fileName);
    }
};

// Every folder, file and model of a holder as "kind:tree path" lines, in list order.
void Describe(IProjectFolderBase* holder, const QString& prefix, QStringList& lines)
{
    const auto each = [](IQuilList* list, auto&& visit) {
        for (int i = 0; i < list->GetCount(); ++i)
            visit(com::Query<IQuilBase>(list->Get(i)).get());
    };
    each(holder->GetFileWrappers().get(),
         [&](IQuilBase* file) { lines << QStringLiteral("file:%1/%2").arg(prefix, file->GetName()); });
    each(holder->GetModelWrappers().get(), [&](IQuilBase* item) {
        const auto wrapper = com::Query<IProjectModelWrapperEx>(item);
        lines << QStringLiteral("model:%1/%2=%3 (%4)")
                     .arg(prefix, item->GetName(), wrapper->GetModelFileName())
                     .arg(wrapper->GetModelObjectType());
    });
    each(holder->GetFolders().get(), [&](IQuilBase* item) {
        lines << QStringLiteral("folder:%1/%2").arg(prefix, item->GetName());
        Describe(com::Query<IProjectFolderBase>(item).get(), prefix + QLatin1Char('/') + item->GetName(),
                 lines);
    });
}

QStringList Describe(IProjectEx* project)
{
    QStringList lines;
    Describe(project, QString(), lines);
    return lines;
}

TEST_F(ProjectFileTest, AProjectIsWrittenMirroredOnDiskAndReadBackIdentically)
{
    const auto project = NewSampleProject(QStringLiteral("Work/Demo"));
    const QString first = Save(project.get());
    const QString root = testsupport::TempPath(QStringLiteral("Work/Demo"));
    EXPECT_EQ(project->GetFileName(), root + QStringLiteral("/Demo.zxj"));
    EXPECT_EQ(project->GetStateFlag(), 0);

    const QStringList tree = Describe(project.get());
    EXPECT_EQ(tree,
              (QStringList{QStringLiteral("file:/readme.txt"), QStringLiteral("folder:/Models"),
                           QStringLiteral("model:/Models/Sales=Sales.zxp (2001)"),
                           QStringLiteral("folder:/Models/Old"), QStringLiteral("file:/Models/Old/notes.txt"),
                           QStringLiteral("folder:/Reports")}));
    // The disk mirrors the tree.
    for (const char* folder : {"Models", "Models/Old", "Reports"})
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    for (const char* file : {"readme.txt", "Models/Old/notes.txt", "Models/Sales.zxp"})
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(file)).isFile()) << file;

    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Describe(loaded.get()), tree);
    EXPECT_EQ(loaded->GetPath(), root);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("Demo"));
    EXPECT_EQ(loaded->GetId(), project->GetId());
    EXPECT_EQ(loaded->GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(loaded->GetWorkingDir(), QStringLiteral("[Project Root]"));
    EXPECT_EQ(loaded->GetSVNServerPath(), QStringLiteral("svn://example.invalid/repo"));
    EXPECT_TRUE(loaded->GetSVNNoAuthCache());
    EXPECT_FALSE(loaded->GetSVNNonInteractive());
    const auto notes = loaded->FindFileWrapper(root + QStringLiteral("/Models/Old/notes.txt"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->GetName(), QStringLiteral("notes.txt"));

    // Written again from what was read: the same text.
    EXPECT_EQ(Save(loaded.get()), first);
}

TEST_F(ProjectFileTest, TheFileHoldsTheStoredPropertiesInClassOrderAndLeavesEmptyListsOut)
{
    const auto project = NewProjectIn(QStringLiteral("Plain"));
    NewFile(project.get(), QStringLiteral("a.txt"));
    const QString text = Save(project.get());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<Project [^>]*ObjectType=\"90\""))));
    EXPECT_TRUE(text.contains(QStringLiteral("Version=\"1.20\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("InternalVersion")));
    EXPECT_FALSE(text.contains(QStringLiteral("ProductVersion")));
    // Path comes from where the file lies; the client folder is the application's.
    EXPECT_FALSE(text.contains(QStringLiteral("<Path>")));
    EXPECT_FALSE(text.contains(QStringLiteral("SVNClientPath")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Folders")));
    EXPECT_FALSE(text.contains(QStringLiteral("<ModelWrappers")));
    QStringList order;
    for (const char* name :
         {"<VCSType>", "<UserName", "<EncryptedPassword", "<WorkingDir", "<SVNServerPath",
          "<SVNNonInteractive>", "<SVNNoAuthCache>", "<MarkAsReadOnlyModelLocked>", "<FileWrappers>"})
        EXPECT_GE(text.indexOf(QLatin1String(name)), 0) << name;
    int last = -1;
    for (const char* name :
         {"<VCSType>", "<SVNNonInteractive>", "<MarkAsReadOnlyModelLocked>", "<FileWrappers>"}) {
        const int at = static_cast<int>(text.indexOf(QLatin1String(name)));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // A wrapper's path is found again through its name, never stored.
    EXPECT_FALSE(text.contains(QStringLiteral("<FilePath")));
}

bool FormattedSetting()
{
    return true;
}

TEST_F(ProjectFileTest, TheFormattedXmlSettingLaysTheFileOutInLines)
{
    const auto project = NewSampleProject(QStringLiteral("Formatted"));
    const QString plain = Save(project.get());
    EXPECT_FALSE(plain.contains(QStringLiteral("\r\n\t")));
    ModelFileServices().FormattedXML = &FormattedSetting;
    const QString formatted = Save(project.get());
    ModelFileServices().FormattedXML = nullptr;
    EXPECT_TRUE(formatted.contains(QStringLiteral("\r\n\t<Name>Demo</Name>"))) << formatted.toStdString();
    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Describe(loaded.get()), Describe(project.get()));
}

TEST_F(ProjectFileTest, AModelAddedToAFolderIsSavedThereUnderAFileNameMadeOfItsName)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const auto models = NewFolder(project.get(), QStringLiteral("Models"));
    const auto model = NewPhysicalModel(QStringLiteral("Sales:2024"));
    model->SetStateFlag(1);

    const auto wrapper = AddModelToFolder(project.get(), models.get(), model.get());
    const QString expected = models->GetPath() + QStringLiteral("/Sales_2024.zxp");
    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_EQ(model->GetFilePath(), expected);
    EXPECT_EQ(model->GetStateFlag(), 0);
    EXPECT_EQ(wrapper->GetModelFileName(), QStringLiteral("Sales_2024.zxp"));
    EXPECT_EQ(wrapper->GetFullPath(), expected);
    EXPECT_EQ(wrapper->GetModelObjectType(), ProjectModelType::Physical);
    EXPECT_EQ(model->GetProject(), com::Query<IQuilBase>(project));
    EXPECT_EQ(models->GetModelWrappers()->GetCount(), 1);

    // The name is taken: the next number goes before the extension.
    const auto second = NewPhysicalModel(QStringLiteral("Sales:2024"));
    EXPECT_EQ(AddModelToFolder(project.get(), models.get(), second.get())->GetModelFileName(),
              QStringLiteral("Sales_20241.zxp"));
    EXPECT_TRUE(QFileInfo(models->GetPath() + QStringLiteral("/Sales_20241.zxp")).isFile());

    // A model that has a file keeps it: only the file name is taken, nothing is saved.
    const auto saved = NewPhysicalModel(QStringLiteral("Stock"));
    saved->GetStorageParams()->SetFileName(models->GetPath() + QStringLiteral("/stock-v2.zxp"));
    EXPECT_EQ(AddModelToFolder(project.get(), models.get(), saved.get())->GetModelFileName(),
              QStringLiteral("stock-v2.zxp"));
    EXPECT_FALSE(QFileInfo::exists(models->GetPath() + QStringLiteral("/stock-v2.zxp")));
}

// Names read from a file become folder and file names below the project folder.
struct UnsafeName {
    const char* Element; // the element whose text is replaced
    const char* Safe;
    const char* Unsafe;
};

// Names the case in test listings.
void PrintTo(const UnsafeName& name, std::ostream* out)
{
    *out << name.Element << '=' << name.Unsafe;
}

class ProjectFileNameTest : public ProjectFileTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(ProjectFileNameTest, ANameThatLeavesTheProjectFolderIsRefusedWithTheName)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    const auto folder = NewFolder(project.get(), QStringLiteral("Models"));
    NewFile(folder.get(), QStringLiteral("notes.txt"));
    const auto model = NewPhysicalModel(QStringLiteral("Sales"));
    AddModelToFolder(project.get(), folder.get(), model.get());
    model->Delete();
    ASSERT_TRUE(SaveProjectFile(project.get()));

    const auto& name = GetParam();
    const QString element = QLatin1String(name.Element);
    QString text = ReadText(project->GetFileName());
    const QString safe = QStringLiteral("<%1>%2</%1>").arg(element, QLatin1String(name.Safe));
    ASSERT_TRUE(text.contains(safe)) << safe.toStdString();
    text.replace(safe, QStringLiteral("<%1>%2</%1>").arg(element, QString::fromUtf8(name.Unsafe)));
    const QString fileName =
        testsupport::TempPath(QStringLiteral("Work/Demo")) + QStringLiteral("/Other.zxj");
    WriteText(fileName, text);

    try {
        Load(fileName);
        FAIL() << "the name " << name.Unsafe << " was accepted";
    } catch (const EQuilException& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(name.Unsafe))) << e.Message().toStdString();
    }
    EXPECT_TRUE(Recorded().Repositories.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ProjectNames, ProjectFileNameTest,
    ::testing::Values(UnsafeName{"Name", "Models", ".."}, UnsafeName{"Name", "Models", "../../outside"},
                      UnsafeName{"Name", "Models", "/etc"}, UnsafeName{"Name", "Models", "a\\..\\..\\b"},
                      UnsafeName{"Name", "Models", ""}, UnsafeName{"Name", "notes.txt", "../notes.txt"},
                      UnsafeName{"Name", "notes.txt", "C:notes.txt"}, UnsafeName{"Name", "Demo", "../Demo"},
                      UnsafeName{"ModelFileName", "Sales.zxp", "../../Sales.zxp"},
                      UnsafeName{"ModelFileName", "Sales.zxp", "/tmp/Sales.zxp"}));

TEST_F(ProjectFileTest, ASaveThatFailsKeepsThePreviousFileAndTheProjectModified)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    ASSERT_TRUE(SaveProjectFile(project.get()));
    const QString fileName = project->GetFileName();
    const QByteArray before = testsupport::ReadFile(fileName);

    NewFolder(project.get(), QStringLiteral("Models"));
    project->SetStateFlag(1);
    QFile::setPermissions(fileName, QFileDevice::ReadOwner);
    EXPECT_FALSE(SaveProjectFile(project.get()));
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(testsupport::ReadFile(fileName), before);
    EXPECT_EQ(project->GetFileName(), fileName);
    EXPECT_EQ(project->GetStateFlag(), 1);
    ASSERT_EQ(Ui().Asked().size(), 1u);
    EXPECT_TRUE(Ui().Asked()[0].text.contains(QStringLiteral("File is read only.")));
    // Nothing but the file itself lies in the folder: no temporary file is left behind.
    EXPECT_EQ(QDir(project->GetPath()).entryList(QDir::Files), QStringList{QStringLiteral("Demo.zxj")});
}

TEST_F(ProjectFileTest, TheFileFollowsTheProjectsName)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    ASSERT_TRUE(SaveProjectFile(project.get()));
    const QString root = project->GetPath();

    project->SetName(QStringLiteral("Demo2"));
    ASSERT_TRUE(SaveProjectFile(project.get()));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Demo2.zxj")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Demo.zxj")));

    // A copy under another name is read as the project of its name; the next save leaves it alone.
    QFile::copy(root + QStringLiteral("/Demo2.zxj"), root + QStringLiteral("/Copy.zxj"));
    const auto loaded = Load(root + QStringLiteral("/Copy.zxj"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFileName(), root + QStringLiteral("/Demo2.zxj"));
    ASSERT_TRUE(SaveProjectFile(loaded.get()));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Copy.zxj")).isFile());

    // A project name that is no file name is refused before anything is written.
    project->SetName(QStringLiteral("../Escape"));
    EXPECT_THROW(SaveProjectFile(project.get()), EQuilException);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(root).path() + QStringLiteral("/Escape.zxj")));
}

TEST_F(ProjectFileTest, AStoredFilePathOfAnOlderFileIsReadAsAFileNameOnly)
{
    const auto project = NewProjectIn(QStringLiteral("Work/Demo"));
    NewFile(project.get(), QStringLiteral("a.txt"));
    const auto wrapper = com::Query<IProjectModelWrapperEx>(
        project->CreateNewObject(ProjectObjectType::ModelWrapper, QStringLiteral("Sales")));
    wrapper->SetModelFileName(QStringLiteral("Sales.zxp"));
    ASSERT_TRUE(SaveProjectFile(project.get()));
    QString text = ReadText(project->GetFileName());
    text.replace(QStringLiteral("<Name>a.txt</Name>"),
                 QStringLiteral("<Name>a.txt</Name><FilePath>/etc/passwd</FilePath>"));
    text.replace(QStringLiteral("<Name>Sales</Name>"),
                 QStringLiteral("<Name>Sales</Name><FilePath>/elsewhere/Other.zxp</FilePath>"));
    WriteText(project->GetFileName(), text);

    const auto loaded = Load(project->GetFileName());
    ASSERT_TRUE(loaded);
    const QString root = loaded->GetPath();
    EXPECT_EQ(com::Query<IProjectFileBaseWrapper>(loaded->GetFileWrappers()->Get(0))->GetFullPath(),
              root + QStringLiteral("/a.txt"));
    EXPECT_EQ(com::Query<IProjectFileBaseWrapper>(loaded->GetModelWrappers()->Get(0))->GetFullPath(),
              root + QStringLiteral("/Sales.zxp"));
}

TEST_F(ProjectFileTest, AFileThatCannotBeReadGivesNoProject)
{
    const QString fileName = testsupport::TempPath(QStringLiteral("Broken.zxj"));
    WriteText(fileName, QStringLiteral("<Project ObjectType=\"90\"><Name>x</Project>"));
    EXPECT_FALSE(Load(fileName));
    ASSERT_EQ(Ui().Asked().size(), 1u);
    EXPECT_TRUE(Ui().Asked()[0].text.contains(fileName));
}

} // namespace
} // namespace projecttest
