// Deleting folders and wrappers from a project offers to delete their disk folder or file; what is
// deleted never lies outside the project folder, whatever symbolic links the folder holds. Also the
// model wrapper's hold on its model and the closing check of a project's models.

#include "tests/model/project/ProjectFixture.h"

#include <QFileInfo>

namespace projecttest {
namespace {

class ProjectDeleteTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        Project = NewProjectIn(QStringLiteral("Work/Demo"));
        Root = Project->GetPath();
        Outside = testsupport::TempPath(QStringLiteral("Outside"));
        testsupport::WriteFile(Outside + QStringLiteral("/keep.txt"), "keep");
        testsupport::WriteFile(Outside + QStringLiteral("/Inner/keep.txt"), "keep");
    }
    void Link(const QString& target, const QString& link) { ASSERT_TRUE(QFile::link(target, link)); }
    void DeleteAnsweringYes(IQuilBase* object)
    {
        Ui().PushAnswer(rtl::mrYes);
        object->Delete();
    }

    com::Ptr<TProject> Project;
    QString Root;
    QString Outside;
};

TEST_F(ProjectDeleteTest, AFolderTreeIsDeletedOnYesAndKeptOnNo)
{
    const auto kept = NewFolder(Project.get(), QStringLiteral("Kept"));
    NewFile(kept.get(), QStringLiteral("a.txt"));
    Ui().PushAnswer(rtl::mrNo);
    kept->Delete();
    EXPECT_EQ(Project->GetFolders()->GetCount(), 0) << "the project folder goes in every case";
    EXPECT_TRUE(QFileInfo(Root + QStringLiteral("/Kept/a.txt")).isFile());
    ASSERT_EQ(Ui().Asked().size(), 1u);
    EXPECT_EQ(Ui().Asked()[0].text,
              QStringLiteral("Would you like to delete folder\n\r\"%1\"\n\rand all it's "
                             "subfolder from File System?")
                  .arg(Root + QStringLiteral("/Kept")));

    const auto gone = NewFolder(Project.get(), QStringLiteral("Gone"));
    NewFolder(gone.get(), QStringLiteral("Sub"));
    NewFile(gone.get(), QStringLiteral("b.txt"));
    DeleteAnsweringYes(gone.get());
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("/Gone")));

    // Without a disk folder nothing is asked.
    Ui().ClearAsked();
    Project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Virtual"))->Delete();
    EXPECT_TRUE(Ui().Asked().empty());
}

TEST_F(ProjectDeleteTest, AFolderThatIsALinkLosesTheLinkNotWhatItPointsTo)
{
    const auto linked = Project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Linked"));
    Link(Outside, Root + QStringLiteral("/Linked"));
    DeleteAnsweringYes(linked.get());
    EXPECT_FALSE(QFileInfo(Root + QStringLiteral("/Linked")).isSymLink());
    EXPECT_TRUE(QFileInfo(Outside + QStringLiteral("/keep.txt")).isFile());
    EXPECT_TRUE(QFileInfo(Outside + QStringLiteral("/Inner/keep.txt")).isFile());
}

TEST_F(ProjectDeleteTest, NothingBehindALinkedParentFolderIsDeleted)
{
    // Models is a link out of the project: everything below it lies elsewhere.
    const auto models = Project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Models"));
    Link(Outside, Root + QStringLiteral("/Models"));
    const auto inner = models->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Inner"));
    const auto file = models->CreateNewObject(ProjectObjectType::FileWrapper, QStringLiteral("keep.txt"));

    DeleteAnsweringYes(inner.get());
    DeleteAnsweringYes(file.get());
    EXPECT_TRUE(QFileInfo(Outside + QStringLiteral("/Inner/keep.txt")).isFile());
    EXPECT_TRUE(QFileInfo(Outside + QStringLiteral("/keep.txt")).isFile());
    // Both failures are reported, and both entries left the project.
    const auto asked = Ui().Asked();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].text, QStringLiteral("Error during delete folder."));
    EXPECT_EQ(asked[3].text, QStringLiteral("Error during delete file."));
    EXPECT_EQ(com::Query<IProjectFolderBase>(models)->GetFolders()->GetCount(), 0);
    EXPECT_EQ(com::Query<IProjectFolderBase>(models)->GetFileWrappers()->GetCount(), 0);
}

TEST_F(ProjectDeleteTest, AFileIsDeletedOnYesAndALinkedFileOnlyLosesItsLink)
{
    const auto plain = NewFile(Project.get(), QStringLiteral("plain.txt"));
    DeleteAnsweringYes(plain.get());
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("/plain.txt")));
    EXPECT_EQ(Project->GetFileWrappers()->GetCount(), 0);

    const auto linked =
        Project->CreateNewObject(ProjectObjectType::FileWrapper, QStringLiteral("linked.txt"));
    Link(Outside + QStringLiteral("/keep.txt"), Root + QStringLiteral("/linked.txt"));
    DeleteAnsweringYes(linked.get());
    EXPECT_FALSE(QFileInfo(Root + QStringLiteral("/linked.txt")).isSymLink());
    EXPECT_EQ(testsupport::ReadFile(Outside + QStringLiteral("/keep.txt")), QByteArray("keep"));

    const auto kept = NewFile(Project.get(), QStringLiteral("kept.txt"));
    Ui().PushAnswer(rtl::mrNo);
    kept->Delete();
    EXPECT_TRUE(QFileInfo(Root + QStringLiteral("/kept.txt")).isFile());
}

TEST_F(ProjectDeleteTest, ADeletedModelWrapperClosesItsModelFirst)
{
    const auto model = NewModel();
    model->SetName(QStringLiteral("Sales"));
    model->SetStorageParams(com::Ptr<IStorageModelParams>(new modelroottest::TRTStorageParams).get());
    model->GetStorageParams()->SetFileName(Root + QStringLiteral("/Sales.zxp"));
    testsupport::WriteFile(Root + QStringLiteral("/Sales.zxp"), "<x/>");
    const auto wrapper = AddModelToFolder(Project.get(), Project.get(), model.get());
    EXPECT_EQ(wrapper->GetModel(), com::Query<IQuilBase>(model));
    EXPECT_EQ(com::Query<IProjectModelWrapper>(model->GetProjectModelWrapper()),
              com::Query<IProjectModelWrapper>(wrapper));

    Ui().PushAnswer(rtl::mrNo);
    wrapper->Delete();
    EXPECT_FALSE(wrapper->GetModel());
    EXPECT_FALSE(model->GetProjectModelWrapper());
    EXPECT_EQ(Project->GetModelWrappers()->GetCount(), 0);
    EXPECT_TRUE(QFileInfo(Root + QStringLiteral("/Sales.zxp")).isFile());
}

TEST_F(ProjectDeleteTest, AModelWrapperShowsItsModelsNameAndKeepsItsFileName)
{
    const auto wrapper = com::Query<IProjectModelWrapperEx>(
        Project->CreateNewObject(ProjectObjectType::ModelWrapper, QStringLiteral("Closed")));
    wrapper->SetModelFileName(QStringLiteral("Sales.zxp"));
    wrapper->SetModelObjectType(ProjectModelType::Logical);
    EXPECT_EQ(wrapper->GetName(), QStringLiteral("Closed"));
    const auto model = NewModel();
    model->SetName(QStringLiteral("Sales"));
    wrapper->SetModel(model.get());
    EXPECT_EQ(wrapper->GetName(), QStringLiteral("Sales"));
    model->SetName(QStringLiteral("Sales 2"));
    EXPECT_EQ(wrapper->GetName(), QStringLiteral("Sales 2"));
    EXPECT_EQ(wrapper->FindObjectById(model->GetId()), com::Query<IQuilBase>(model));
    wrapper->SetModel(nullptr);

    // Reading a file clears every stored property the file lacks, except the model file name.
    const auto ao = com::Query<IQuilAO>(wrapper);
    const auto properties = ao->GetMemberList()->GetPropertyList();
    const auto extended = com::Query<IQuilBaseSerializableExtended>(wrapper);
    for (int i = 0; i < properties->GetCount(); ++i) {
        const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (property->HasAttribute(1) && !property->HasAttribute(31))
            extended->ClearPropertyValue(property.get());
    }
    EXPECT_EQ(wrapper->GetModelFileName(), QStringLiteral("Sales.zxp"));
    EXPECT_EQ(wrapper->GetModelObjectType(), 0);
    EXPECT_TRUE(wrapper->GetName().isEmpty());

    // A path given to the wrapper leaves only its file name.
    wrapper->SetFilePath(QStringLiteral("C:\\Work\\../Other.zxl"));
    EXPECT_EQ(wrapper->GetModelFileName(), QStringLiteral("Other.zxl"));
}

bool AskAnswer(IQuilBase* model);
std::vector<QString>& AskedModels()
{
    static std::vector<QString> names;
    return names;
}
bool AskAnswer(IQuilBase* model)
{
    AskedModels().push_back(model->GetName());
    return model->GetName() != QStringLiteral("B");
}

TEST_F(ProjectDeleteTest, ClosingAsksForEachModifiedOpenModelUntilOneForbidsIt)
{
    AskedModels().clear();
    ProjectServices().AskSaveModifiedModel = &AskAnswer;
    const auto sub = Project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Sub"));
    const auto open = [&](IQuilBase* holder, const char* name, bool modified) {
        const auto model = NewModel();
        model->SetName(QString::fromLatin1(name));
        model->SetStateFlag(modified ? 1 : 0);
        const auto wrapper = com::Query<IProjectModelWrapperEx>(
            holder->CreateNewObject(ProjectObjectType::ModelWrapper, QString::fromLatin1(name)));
        wrapper->SetModel(model.get());
        return wrapper;
    };
    const auto a = open(Project.get(), "A", true);
    open(Project.get(), "Unchanged", false);
    const auto b = open(sub.get(), "B", true);
    const auto c = open(sub.get(), "C", true);
    EXPECT_FALSE(AskSaveProjectModels(Project.get()));
    EXPECT_EQ(AskedModels(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));

    AskedModels().clear();
    b->SetModel(nullptr);
    EXPECT_TRUE(AskSaveProjectModels(Project.get()));
    EXPECT_EQ(AskedModels(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    for (const auto& wrapper : {a, c})
        wrapper->SetModel(nullptr);
}

} // namespace
} // namespace projecttest
