// The application object: model classes, opening and saving models by extension, the open-model
// list, recent models, repeat placements and the restart question.

#include "app/QuilApplication.h"

#include "tests/app/AppModelFixtures.h"

#include "app/Version.h"
#include "app/config/Config.h"
#include "core/QuilList.h"
#include "packages/PackageManagerIntf.h"

#include "core/QuilException.h"
#include "model/Model.h"
#include "model/persistence/ModelFileServices.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectServices.h"
#include "physical/PERIntf.h"
#include "platform/rtl/UiPort.h"
#include "tests/model/ModelRootFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using modelroottest::TRTModel;

// A package manager that only answers its list of model definitions.
class TModelDefsOnlyManager : public com::Object<IPackageManager> {
public:
    com::Ptr<IQuilList> GetPackages() override { return nullptr; }
    com::Ptr<IMessageSender> GetMessageSender() override { return nullptr; }
    com::Ptr<IQuilList> GetModelDefs() override { return com::Ptr<IQuilList>(Defs.get()); }
    com::Ptr<TQuilList> Defs = Create<TQuilList>();
};

using apptest::FindTestModelDef;
using apptest::NewTestModel;

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class QuilApplicationTest : public modelroottest::ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        auto port = std::make_unique<rtl::ScriptedUiPort>();
        UiPort = port.get();
        OldPort = rtl::SetUiPort(std::move(port));
        Folder = testsupport::TempPath(QStringLiteral("app-models"));
        QDir().mkpath(Folder);
        App = CreateQuilApplication();
        apptest::TestModelDef() = Def.get();
        ModelFileServices().FindModelDef = &FindTestModelDef;
        App->RegisterModelClass(6600, &NewTestModel);
    }
    void TearDown() override
    {
        for (int i = 0; i < App->GetModels()->GetCount(); ++i)
            if (const auto model = com::Query<_IQuilBaseInternal>(App->GetModels()->GetModel(i).get()))
                Released.push_back(model);
        FreeQuilApplication();
        ModelFileServices().FindModelDef = nullptr;
        apptest::TestModelDef() = nullptr;
        for (const auto& model : Released)
            model->ReleaseTree();
        Released.clear();
        rtl::SetUiPort(std::move(OldPort));
        ModelRootTest::TearDown();
    }
    // A saved model file of the test kind, not left open.
    QString SavedModel(const QString& name)
    {
        const auto model = App->CreateModel(6600, Def.get(), QByteArray(), true, true);
        model->SetName(QStringLiteral("Saved"));
        const QString path = QDir(Folder).filePath(name);
        EXPECT_TRUE(App->SaveModelToFile(model.get(), path));
        com::Query<_IQuilBaseInternal>(model.get())->ReleaseTree();
        return path;
    }

    rtl::ScriptedUiPort* UiPort = nullptr;
    std::unique_ptr<rtl::UiPort> OldPort;
    QString Folder;
    TQuilApplication* App = nullptr;
    std::vector<com::Ptr<_IQuilBaseInternal>> Released;
};

TEST_F(QuilApplicationTest, CreateModelFilesNonTemporaryModelsAndRefusesUnknownTypes)
{
    const auto temp = App->CreateModel(6600, Def.get(), QByteArray(), true, true);
    EXPECT_EQ(App->GetModels()->GetCount(), 0);
    const auto model = App->CreateModel(6600, Def.get(), QByteArray(), false, true);
    EXPECT_EQ(App->GetModels()->GetCount(), 1);
    EXPECT_TRUE(dynamic_cast<TModel*>(model->AsObject())->GetApplication());
    EXPECT_THROW(App->CreateModel(4242, nullptr, QByteArray(), false, true), EQuilException);
    com::Query<_IQuilBaseInternal>(temp.get())->ReleaseTree();
}

TEST_F(QuilApplicationTest, PhysicalModelsAreTheModelsOfType2001)
{
    const auto model = App->CreateModel(2001, nullptr, QByteArray(), true, false);
    EXPECT_TRUE(com::Query<IPERModel>(model.get()));
    EXPECT_EQ(model->GetObjectType(), 2001);
    com::Query<_IQuilBaseInternal>(model.get())->ReleaseTree();
}

TEST_F(QuilApplicationTest, FreeingTheApplicationReleasesTheWholeTreeOfEachOpenModel)
{
    const int before = modelroottest::LiveObjects();
    {
        const auto model = App->CreateModel(6600, Def.get(), QByteArray(), false, true);
        ASSERT_TRUE(model->CreateNewObject(ModelObjectType::Note, QString()));
    }
    EXPECT_GT(modelroottest::LiveObjects(), before);
    FreeQuilApplication();
    EXPECT_EQ(modelroottest::LiveObjects(), before);
    App = CreateQuilApplication();
}

TEST_F(QuilApplicationTest, ModelFilesAreReadByExtensionAndRegisteredAsOpen)
{
    const QString path = SavedModel(QStringLiteral("first.zxp"));
    const auto lint = testsupport::XmlLint(path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    // The extension test ignores case; ".xml" is XML too.
    const QString upper = QDir(Folder).filePath(QStringLiteral("UPPER.ZXP"));
    const QString xml = QDir(Folder).filePath(QStringLiteral("plain.xml"));
    ASSERT_TRUE(QFile::copy(path, upper));
    ASSERT_TRUE(QFile::copy(path, xml));

    for (const QString& file : {path, upper, xml}) {
        SCOPED_TRACE(file.toStdString());
        const auto model = App->OpenModelFile(file, 0, false);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetName(), QStringLiteral("Saved"));
        EXPECT_EQ(com::Query<IQuilRootBase>(model.get())->GetStateFlag(), 0);
        EXPECT_EQ(dynamic_cast<TModel*>(model->AsObject())->GetStorageParams()->GetFileName(), file);
    }
    EXPECT_EQ(App->GetModels()->GetCount(), 3);
    EXPECT_TRUE(
        App->IsModelOpen(path.toUpper().replace(QStringLiteral("FIRST.ZXP"), QStringLiteral("first.zxp"))));
    EXPECT_TRUE(App->IsModelOpen(QDir(Folder).filePath(QStringLiteral("upper.zxp"))));
    EXPECT_FALSE(App->IsModelOpen(QDir(Folder).filePath(QStringLiteral("other.zxp"))));
}

TEST_F(QuilApplicationTest, OpeningAnOpenModelAgainAsksFirst)
{
    const QString path = SavedModel(QStringLiteral("again.zxp"));
    ASSERT_TRUE(App->OpenModelFile(path, 0, false));

    UiPort->PushAnswer(rtl::mrNo);
    EXPECT_FALSE(App->OpenModelFile(path, 0, false));
    ASSERT_EQ(UiPort->Asked().size(), 1u);
    EXPECT_EQ(UiPort->Asked()[0].text,
              QStringLiteral("Model \"%1\" is already open. Do you wish to open it again?").arg(path));
    EXPECT_EQ(App->GetModels()->GetCount(), 1);

    UiPort->PushAnswer(rtl::mrYes);
    EXPECT_TRUE(App->OpenModelFile(path, 0, false));
    EXPECT_EQ(App->GetModels()->GetCount(), 2);
}

TEST_F(QuilApplicationTest, DecliningANewerFileLeavesNoModelOpen)
{
    const QString path = SavedModel(QStringLiteral("newer.zxp"));
    QString text = ReadText(path);
    static const QRegularExpression version(QStringLiteral("InternalVersion=\"[^\"]*\""));
    ASSERT_TRUE(text.contains(version));
    text.replace(version, QStringLiteral("InternalVersion=\"99.0\""));
    WriteText(path, text);

    UiPort->PushAnswer(rtl::mrNo);
    EXPECT_FALSE(App->OpenModelFile(path, 0, false));
    EXPECT_EQ(App->GetModels()->GetCount(), 0);
    EXPECT_EQ(UiPort->Asked().size(), 1u);
}

TEST_F(QuilApplicationTest, UnreadableFilesGiveClearErrorsAndOpenModelNeverRaises)
{
    for (const char* name : {"missing.zxp", "missing.zbp"}) {
        const QString missing = QDir(Folder).filePath(QString::fromLatin1(name));
        try {
            App->LoadModelFromFile(missing, 0, true);
            ADD_FAILURE() << name << ": a missing file must raise";
        } catch (const EQuilException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("File \"%1\" has not been loaded").arg(missing));
        }
        EXPECT_FALSE(App->OpenModel(missing, false));
    }
    // A binary file that is no model: the format error, naming the file.
    const QString binary = QDir(Folder).filePath(QStringLiteral("model.zbp"));
    WriteText(binary, QStringLiteral("not a model"));
    try {
        App->LoadModelFromFile(binary, 0, true);
        ADD_FAILURE() << "a binary file that is no model must raise";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Input can't be processed!"));
        EXPECT_EQ(e.Code, 1020);
        EXPECT_TRUE(e.Details.contains(binary)) << e.Details.toStdString();
    }
    EXPECT_FALSE(App->OpenModel(binary, false));
    // Every extension that is not XML is read as a binary file.
    const QString other = QDir(Folder).filePath(QStringLiteral("model.bin"));
    WriteText(other, QStringLiteral("\x0c"));
    EXPECT_THROW(App->LoadModelFromFile(other, 0, true), EQuilException);

    const QString broken = QDir(Folder).filePath(QStringLiteral("broken.zxp"));
    WriteText(broken, QStringLiteral("<Model><unclosed>"));
    EXPECT_FALSE(App->OpenModel(broken, false));
    // Other extensions are not model files: nothing happens.
    EXPECT_FALSE(App->OpenModelFile(QDir(Folder).filePath(QStringLiteral("notes.txt")), 0, false));
    EXPECT_EQ(App->GetModels()->GetCount(), 0);
}

TEST_F(QuilApplicationTest, BinaryModelFilesAreSavedAndOpenedByTheirExtension)
{
    const QString path = SavedModel(QStringLiteral("saved.zbl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(1), QByteArray(1, 12)) << "a binary file starts with its header";
    file.close();
    // The extension test ignores case.
    const QString upper = QDir(Folder).filePath(QStringLiteral("UPPER.ZBP"));
    ASSERT_TRUE(QFile::copy(path, upper));
    for (const QString& name : {path, upper}) {
        SCOPED_TRACE(name.toStdString());
        const auto model = App->OpenModelFile(name, 0, false);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetName(), QStringLiteral("Saved"));
        EXPECT_EQ(com::Query<IQuilRootBase>(model.get())->GetStateFlag(), 0);
        EXPECT_EQ(dynamic_cast<TModel*>(model->AsObject())->GetStorageParams()->GetFileName(), name);
        EXPECT_TRUE(App->IsModelOpen(name));
    }
    EXPECT_EQ(App->GetModels()->GetCount(), 2);

    // Saved again under an upper-case binary extension, it is binary again.
    const QString again = QDir(Folder).filePath(QStringLiteral("again.ZBP"));
    EXPECT_TRUE(App->SaveModelToFile(com::Query<IQuilBase>(App->GetModels()->GetModel(0)).get(), again));
    QFile copy(again);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.read(1), QByteArray(1, 12));
}

TEST_F(QuilApplicationTest, RecentModelsOpenAutoOpenEntriesOrAll)
{
    const QString a = SavedModel(QStringLiteral("a.zxp"));
    const QString b = SavedModel(QStringLiteral("b.zxp"));
    const QString ini = QDir(Folder).filePath(QStringLiteral("recentFiles.ini"));
    WriteText(ini, QStringLiteral("[File1]\nFileName=%1\nAutoOpen=1\n"
                                  "[File2]\nFileName=%2\nAutoOpen=0\n"
                                  "[File3]\nFileName=   \nAutoOpen=1\n"
                                  "[File4]\nFileName=%3\nAutoOpen=1\n")
                       .arg(a, b, QDir(Folder).filePath(QStringLiteral("gone.zxp"))));
    App->GetRecentModels().LoadFromIni(ini);
    ASSERT_EQ(App->GetRecentModels().Items().size(), 3u); // the blank entry is skipped

    App->LoadRecentModels(false);
    EXPECT_EQ(App->GetModels()->GetCount(), 1);
    EXPECT_TRUE(App->IsModelOpen(a));
    App->LoadRecentModels(true);
    EXPECT_EQ(App->GetModels()->GetCount(), 3);
    EXPECT_TRUE(App->IsModelOpen(b));
}

TEST_F(QuilApplicationTest, SmallRegistries)
{
    // Repeated placements of one object under one key move 30 further each time.
    const auto model = App->CreateModel(6600, Def.get(), QByteArray(), false, true);
    const GUID key = com::Guid("{6A000000-0000-0000-0000-0000000000AA}");
    const GUID other = com::Guid("{6A000000-0000-0000-0000-0000000000BB}");
    EXPECT_EQ(App->GetRepeatPlacement(model.get(), key), QPoint(30, 30));
    EXPECT_EQ(App->GetRepeatPlacement(model.get(), key), QPoint(60, 60));
    EXPECT_EQ(App->GetRepeatPlacement(model.get(), other), QPoint(30, 30));
    App->ResetRepeatPlacements();
    EXPECT_EQ(App->GetRepeatPlacement(model.get(), key), QPoint(30, 30));

    EXPECT_TRUE(App->RegisterCustomObjectType(2999));
    EXPECT_FALSE(App->RegisterCustomObjectType(2999));
    EXPECT_TRUE(App->IsCustomObjectType(2999));
    EXPECT_FALSE(App->IsCustomObjectType(3000));
    EXPECT_TRUE(App->IsDatabaseDefType(2022));
    EXPECT_FALSE(App->IsDatabaseDefType(2001));

    // An empty question restarts without asking; No to a question leaves the flag alone.
    UiPort->PushAnswer(rtl::mrNo);
    App->AskRestart(QStringLiteral("Restart now?"));
    EXPECT_FALSE(App->GetRestartOnExit());
    App->AskRestart(QString());
    EXPECT_TRUE(App->GetRestartOnExit());
    EXPECT_EQ(UiPort->Asked().size(), 1u);

    // 254 tenths of a millimetre are one inch.
    EXPECT_GT(App->ConvertMMToPixelsX(254), 0);
    EXPECT_EQ(App->ConvertMMToPixelsX(-254), App->ConvertMMToPixelsX(254));
    EXPECT_GT(App->MaxWorkspaceWidth(), 25000);
}

TEST_F(QuilApplicationTest, TheApplicationMakesAndReadsProjects)
{
    ASSERT_TRUE(ProjectServices().SVNClientPath) << "the client folder setting is the application's";
    const auto made = App->CreateNewObjectInternal(ProjectObjectType::Project, false, true);
    const auto project = com::Query<IProjectEx>(made);
    ASSERT_TRUE(project);
    project->SetName(QStringLiteral("Demo"));
    project->SetPath(Folder);
    project->CreateNewObject(ProjectObjectType::Folder, QStringLiteral("Models"));
    ASSERT_TRUE(SaveProjectFile(project.get()));

    const auto loaded = LoadProjectFile(QDir(Folder).filePath(QStringLiteral("Demo.zxj")),
                                        static_cast<IQuilBaseSerializable*>(App));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFolders()->GetCount(), 1);
    EXPECT_EQ(loaded->GetPath(), Folder);

    // Both are open projects of the application (it lets them go when it goes); a temporary one
    // is not.
    const auto temporary = App->CreateNewObjectInternal(ProjectObjectType::Project, true, false);
    const auto projects = App->GetProjects();
    ASSERT_EQ(projects->GetCount(), 2);
    EXPECT_EQ(com::Identity(projects->Get(0).get()), com::Identity(made.get()));
    EXPECT_EQ(com::Identity(projects->Get(1).get()), com::Identity(loaded.get()));
    com::Query<_IQuilBaseInternal>(temporary)->ReleaseTree();
}

TEST_F(QuilApplicationTest, TheFactoryMakesTheApplicationSettingsAndIdsFallBackToModelDefinitions)
{
    for (const std::int32_t type :
         {ApplicationObjectType::ApplicationConfig, ApplicationObjectType::ApplicationServerConfig}) {
        SCOPED_TRACE(type);
        const auto config = App->CreateNewObjectInternal(type, false, true);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->GetObjectType(), type);
        EXPECT_TRUE(com::Query<IConfig>(config));
        EXPECT_EQ(com::Identity(App->GetConfigByType(type).get()), com::Identity(config.get()));
    }
    EXPECT_THROW(App->CreateNewObjectInternal(1009, false, true), EQuilException);

    // An id that no open model knows is looked up among the package manager's model definitions.
    const com::Ptr<TModelDefsOnlyManager> manager(new TModelDefsOnlyManager);
    // Any model object serves as a definition the list holds.
    const auto definition = Create<modelroottest::TRTNote>(nullptr, QByteArray());
    definition->NewId();
    manager->Defs->Add(static_cast<IQuilBase*>(definition.get()));
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    EXPECT_EQ(com::Identity(App->FindObjectById(definition->GetId()).get()),
              com::Identity(static_cast<IQuilBase*>(definition.get())));
    EXPECT_FALSE(App->FindObjectById(com::CreateGuid()));
    PackageManager = nullptr;
    manager->Defs->Clear();
}

TEST_F(QuilApplicationTest, ModelFilesCarryTheProductVersionAsFourNumbers)
{
    const QString path = SavedModel(QStringLiteral("versioned.zxp"));
    const QString text = ReadText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("ProductVersion=\"%1\"").arg(ZmrVersion())))
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("ProductVersion=\"\\d+\\.\\d+\\.\\d+\\.\\d+\""))
                    .match(text)
                    .hasMatch());
}

} // namespace
