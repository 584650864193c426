// The model root: its lists and slots, the title and categories a model definition brings, the
// standard working sets, names and default names, the index of all objects, the modified state
// under version control, file state, transactions, naming-convention files and window messages.

#include "ModelRootFixtures.h"

#include "core/ObjectManager.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/HistoryManager.h"
#include "model/LinkObject.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

using namespace modelroottest;

namespace {

com::Ptr<IQuilBase> NewChild(TModel* model, std::int32_t type, const QString& name)
{
    auto child = model->CreateNewObjectByFactory(type, QByteArray(), false, true);
    if (child && !name.isNull()) child->SetName(name);
    return child;
}

QStringList ListNames(IQuilList* lists)
{
    QStringList names;
    for (int i = 0; i < lists->GetCount(); ++i)
        names << com::Query<IQuilList>(com::Query<IInterfaceList>(lists)->Get(i))->GetName();
    return names;
}

} // namespace

TEST_F(ModelRootTest, ConstructionFilesTheOwnedListsInOrderAndReservesTheSlots)
{
    const auto model = NewModel(false, false);
    EXPECT_EQ(ListNames(com::Query<IQuilList>(model->GetOwnedLists()).get()),
              QStringList({"WorkSpaces", "Categories", "ToDoItems", "NoteLines", "Notes", "Verificators",
                           "Verificators2", "CodeGenerators", "Convertors", "ReportConfigs",
                           "DefaultDataSources", "Images", "Rectangles", "Ellipses", "SimpleTexts",
                           "LabelQuadrangles", "LabelEllipses", "WorkingSets"}));
    EXPECT_EQ(model->GetOwnedObjects()->GetCount(), 2);
    EXPECT_EQ(model->GetNotOwnedObjects()->GetCount(), 2);
    EXPECT_FALSE(model->GetModelTitle());
    EXPECT_FALSE(model->GetCategoriesObject());
    EXPECT_EQ(model->GetAllObjects()->GetName(), "AllObjects");
    EXPECT_EQ(model->GetModelDefId(), com::NullGuid);
}

TEST_F(ModelRootTest, EachModelHasItsOwnSenderKeyAndBlockedHistory)
{
    const auto a = NewModel(false, false);
    const auto b = NewModel(false, false);
    EXPECT_NE(a->GetSenderKey(), com::NullGuid);
    EXPECT_NE(a->GetSenderKey(), b->GetSenderKey());
    EXPECT_EQ(a->GetMessageSender().get(), GlobalObjectManager->GetMessageSender(a->GetSenderKey()).get());
    EXPECT_EQ(a->QueryMessageSender().get(), GlobalObjectManager->GetLockManager(a->GetSenderKey()).get());
    const auto history = a->GetHistoryManager();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->IsBusy()) << "a model records nothing until it is loaded or unblocked";
    a->ConsolidateReferences();
    EXPECT_FALSE(history->IsBusy());
}

TEST_F(ModelRootTest, AReleasedModelTakesItsSenderAndLockManagerAlong)
{
    GUID key;
    com::Ptr<IMessageSender> sender;
    com::Ptr<ILockManager> locks;
    {
        auto model = Create<TRTModel>(nullptr, QByteArray());
        key = model->GetSenderKey();
        sender = model->GetMessageSender();
        locks = model->QueryMessageSender();
        com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
    }
    // Asked again, the object manager makes new ones: it kept nothing of the released model.
    EXPECT_NE(GlobalObjectManager->GetMessageSender(key).get(), sender.get());
    EXPECT_NE(GlobalObjectManager->GetLockManager(key).get(), locks.get());
    GlobalObjectManager->RemoveMessageSender(key);
    GlobalObjectManager->RemoveLockManager(key);
}

TEST_F(ModelRootTest, ModelDefinitionBringsTitleCategoriesAndDefaults)
{
    const auto model = NewModel(false, false);
    model->SetName(QStringLiteral("X"));
    EXPECT_EQ(model->GetName(), "X");
    model->SetModelDef(Def.get());

    EXPECT_EQ(model->GetModelDefId(), Def->Id);
    const auto title = com::Query<IModelTitle>(model->GetModelTitle());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetModelName(), "X");
    EXPECT_EQ(com::Query<IQuilAO>(title)->GetScriptClassName(), "ModelTitleTestDB");
    const auto categories = model->GetCategoriesObject();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->GetObjectType(), kCategoriesObjectType);
    EXPECT_TRUE(model->GetAllObjects()->GetById(title->GetId()));
    EXPECT_TRUE(model->GetAllObjects()->GetById(categories->GetId()));

    // The name now lives in the title.
    model->SetName(QStringLiteral("Y"));
    EXPECT_EQ(title->GetModelName(), "Y");
    EXPECT_EQ(model->GetName(), "Y");

    // A verificator, a working set and a default code generator.
    ASSERT_EQ(model->GetVerificators2()->GetCount(), 1);
    EXPECT_EQ(NamesOf(model->GetWorkingSets().get()), QStringList({"All Objects"}));
    auto* verificator = dynamic_cast<TRTVerificator2*>(model->GetVerificators2()->Get(0).get());
    ASSERT_TRUE(verificator);
    EXPECT_EQ(verificator->WorkingSetName, "All Objects");
    ASSERT_EQ(model->GetCodeGenerators()->GetCount(), 1);
    EXPECT_EQ(model->GetDefaultCodeGenerator()->GetId(), model->GetCodeGenerators()->Get(0)->GetId());

    // A second definition keeps the objects that exist.
    model->SetModelDef(Def.get());
    EXPECT_EQ(model->GetModelTitle()->GetId(), title->GetId());
    EXPECT_EQ(model->GetCodeGenerators()->GetCount(), 1);
    EXPECT_EQ(model->GetVerificators2()->GetCount(), 1);

    model->SetModelDef(nullptr);
    EXPECT_EQ(model->GetModelDefId(), com::NullGuid);
}

TEST_F(ModelRootTest, NewModelGetsTheThreeWorkingSetsAndDefaultStorage)
{
    const com::Ptr<TRTApplication> app(new TRTApplication);
    app->DefaultFileName = QStringLiteral("/tmp/default.zxp");
    auto model = Create<TRTModel>(nullptr, QByteArray());
    Models.push_back(model);
    model->NewId();
    model->SetApplication(app.get());
    model->SetModelDef(Def.get());
    model->InitNewObject();
    EXPECT_EQ(NamesOf(model->GetWorkingSets().get()),
              QStringList({"All Objects", "Excel Import - Export", "CSV Import - Export"}));
    EXPECT_EQ(model->GetFilePath(), "/tmp/default.zxp");
}

TEST_F(ModelRootTest, LoadedModelCompletesTheStandardWorkingSets)
{
    struct Case {
        QStringList existing;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{}, {"All Objects", "Excel Import - Export", "CSV Import - Export"}},
        {{"Mine"}, {"Mine", "Excel Import - Export", "CSV Import - Export"}},
        {{"A", "B"}, {"A", "B", "CSV Import - Export"}},
        {{"A", "B", "C"}, {"A", "B", "C"}},
        {{"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        const auto model = NewModel(false, false);
        NewChild(model.get(), ModelObjectType::Verificator2, QStringLiteral("V"));
        for (const auto& name : c.existing)
            NewChild(model.get(), ModelObjectType::WorkingSet, name);
        model->ConsolidateReferences();
        EXPECT_EQ(NamesOf(model->GetWorkingSets().get()), c.expected) << c.existing.join(',').toStdString();
        auto* verificator = dynamic_cast<TRTVerificator2*>(model->GetVerificators2()->Get(0).get());
        EXPECT_EQ(verificator->WorkingSetName, c.existing.isEmpty() ? QString("All Objects") : QString())
            << "only a working set the model had to create is given to the verificator";
    }
}

TEST_F(ModelRootTest, LoadingTakesTheHighestCategoryAndToDoNumbers)
{
    const auto model = NewModel(false, false);
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Category4"));
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Category12"));
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Archive"));
    NewChild(model.get(), ModelObjectType::ToDo, QStringLiteral("ToDo3"));
    model->ConsolidateReferences();
    EXPECT_EQ(model->GetLastCategoryNumber(), 12);
    EXPECT_EQ(model->GetLastToDoNumber(), 3);
}

TEST_F(ModelRootTest, FileNameOrUnsavedAndFilePath)
{
    const auto model = NewModel();
    EXPECT_EQ(model->GetFileNameOrUnsaved(), "Unsaved Model");
    EXPECT_EQ(model->GetFilePath(), "");
    const com::Ptr<TRTStorageParams> params(new TRTStorageParams);
    model->SetStorageParams(params.get());
    EXPECT_EQ(model->GetFileNameOrUnsaved(), "Unsaved Model");
    EXPECT_EQ(model->GetFilePath(), "");
    params->FileName = QStringLiteral("/data/sales.zxp");
    EXPECT_EQ(model->GetFileNameOrUnsaved(), "/data/sales.zxp");
    EXPECT_EQ(model->GetFilePath(), "/data/sales.zxp");
}

TEST_F(ModelRootTest, DisplayCaptionShowsTheTitleVersion)
{
    const auto model = NewModel();
    model->SetName(QStringLiteral("Sales"));
    EXPECT_EQ(model->GetDisplayCaption(), "Sales");
    com::Query<IModelTitle>(model->GetModelTitle())->SetVersion(QStringLiteral("2"));
    EXPECT_EQ(model->GetDisplayCaption(), "Sales (2)");
}

TEST_F(ModelRootTest, DefaultNamesOfChildren)
{
    const auto model = NewModel();
    EXPECT_EQ(NewChild(model.get(), ModelObjectType::NoteLine, QString())->GetName(), "")
        << "note lines are never named";
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Category1"));
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Category7"));
    NewChild(model.get(), ModelObjectType::Category, QStringLiteral("Archive"));
    const auto category = NewChild(model.get(), ModelObjectType::Category, QString());
    EXPECT_EQ(model->GenerateChildName(category.get()), "Category8");
    // The counter keeps rising even though the list did not change.
    EXPECT_EQ(model->GenerateChildName(category.get()), "Category9");
    const auto note = NewChild(model.get(), ModelObjectType::Note, QString());
    EXPECT_EQ(model->GenerateChildName(note.get()), "Note1");
    // A key object counts on its own.
    EXPECT_EQ(model->GenerateNameWithKey(category.get(), model->GetCategories().get(), note.get()),
              "Category8");
}

TEST_F(ModelRootTest, AdjustNewNameTakesTheFirstFreeNumber)
{
    struct Case {
        QStringList categories;
        std::int32_t type;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{"Category1", "Category2"}, ModelObjectType::Category, "Category3"},
        {{"Category2"}, ModelObjectType::Category, "Category1"},
        {{}, ModelObjectType::Category, "Category1"},
        {{"Category1"}, ModelObjectType::ToDo, "Category1"}, // the to-do list is empty
        {{"Category1"}, ModelObjectType::Note, "Category"},  // other types keep the name
    };
    for (const auto& c : cases) {
        const auto model = NewModel(false, false);
        for (const auto& name : c.categories)
            NewChild(model.get(), ModelObjectType::Category, name);
        EXPECT_EQ(model->AdjustNewName(QStringLiteral("Category"), c.type), c.expected)
            << c.categories.join(',').toStdString() << " type " << c.type;
    }
}

TEST_F(ModelRootTest, IndexOfAllObjects)
{
    const auto model = NewModel();
    const auto note = NewChild(model.get(), ModelObjectType::Note, QStringLiteral("N"));
    model->RegisterObject(note.get());
    EXPECT_EQ(model->GetAllObjects()->IndexOfId(note->GetId()), model->GetAllObjects()->GetCount() - 1);

    const auto temp = model->CreateNewObjectByFactory(ModelObjectType::Note, QByteArray(), true, false);
    model->RegisterObject(temp.get());
    EXPECT_LT(model->GetAllObjects()->IndexOfId(temp->GetId()), 0) << "temporary objects are not indexed";

    // The model definition's objects are found when the model has none of that id.
    const com::Ptr<TRTNote> packageObject = Create<TRTNote>(nullptr, QByteArray());
    packageObject->NewId();
    Def->Objects[packageObject->GetId()] = com::Ptr<IQuilBase>(static_cast<IQuilBase*>(packageObject.get()));
    EXPECT_EQ(model->FindObjectById(packageObject->GetId())->GetId(), packageObject->GetId());
    // An unindexed object of the tree is still found.
    const auto image = NewChild(model.get(), ModelObjectType::Image, QStringLiteral("I"));
    EXPECT_EQ(model->FindObjectById(image->GetId())->GetName(), "I");

    // An indexed object that takes another id is found under it through the index, not under the old one.
    const GUID oldId = note->GetId();
    note->SetId(com::CreateGuid());
    EXPECT_TRUE(com::SameObject(model->GetAllObjects()->GetById(note->GetId()).get(), note.get()));
    EXPECT_LT(model->GetAllObjects()->IndexOfId(oldId), 0);
    const GUID beforeNew = note->GetId();
    note->NewId();
    EXPECT_TRUE(model->GetAllObjects()->GetById(note->GetId()));
    EXPECT_FALSE(model->GetAllObjects()->GetById(beforeNew));

    // Removal takes an object out of the index.
    note->Delete();
    EXPECT_LT(model->GetAllObjects()->IndexOfId(note->GetId()), 0);
    Def->Objects.clear();
    com::Query<_IQuilBaseInternal>(packageObject)->ReleaseTree();
}

TEST_F(ModelRootTest, CheckOwnershipReportsAnIndexedObjectOutsideTheTree)
{
    auto previous = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    auto& port = static_cast<rtl::ScriptedUiPort&>(rtl::Ui());
    const auto model = NewModel();
    const auto other = NewModel(false, false);
    const auto stranger = NewChild(other.get(), ModelObjectType::Note, QStringLiteral("Lost"));
    model->CheckOwnership();
    EXPECT_TRUE(port.Asked().empty()) << "a sound model raises nothing";
    model->RegisterObject(stranger.get());
    model->CheckOwnership();
    ASSERT_EQ(port.Asked().size(), 1u);
    EXPECT_EQ(port.Asked()[0].type, rtl::MsgDlgType::Warning);
    EXPECT_EQ(port.Asked()[0].buttons, rtl::MsgDlgButtons(rtl::mbOK));
    EXPECT_TRUE(port.Asked()[0].text.startsWith("Object \"Lost\" of class \""));
    EXPECT_TRUE(port.Asked()[0].text.endsWith("\" exists in model, but has not been found."));
    model->UnregisterObject(stranger.get());
    rtl::SetUiPort(std::move(previous));
}

TEST_F(ModelRootTest, VersionControlHidesTheModifiedStateAndMarksTheWrapper)
{
    const auto model = NewModel();
    const com::Ptr<TRTProject> project(new TRTProject);
    const com::Ptr<TRTModelWrapper> wrapper(new TRTModelWrapper);
    model->SetStateFlag(1);
    EXPECT_EQ(model->GetStateFlag(), 1);
    model->SetProject(project.get());
    model->SetProjectModelWrapper(wrapper.get());
    wrapper->LockState = 3;
    EXPECT_EQ(model->GetStateFlag(), 1) << "the project is not under version control";
    project->VersionControl = true;
    EXPECT_TRUE(model->IsHeldByVersionControl());
    EXPECT_EQ(model->GetStateFlag(), 0);
    wrapper->LockState = 0;
    EXPECT_EQ(model->GetStateFlag(), 1);
    model->SetStateFlag(0);
    EXPECT_EQ(wrapper->FileState, 4);
    model->SetProjectModelWrapper(nullptr);
    model->SetProject(nullptr);
}

TEST_F(ModelRootTest, ModifiedStateChangeIsBroadcastInATransaction)
{
    const auto model = NewModel();
    Listen(model.get());
    model->SetStateFlag(1);
    ASSERT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{14, 22, 15}));
    EXPECT_EQ(Sink->Messages[1].ObjectType, model->GetObjectType());
    EXPECT_EQ(Sink->Messages[0].TransactionId, Sink->Messages[2].TransactionId);
    EXPECT_NE(Sink->Messages[0].TransactionId, com::NullGuid);
    model->SetStateFlag(1);
    EXPECT_EQ(Sink->Messages.size(), 3u) << "no change, no message";
}

TEST_F(ModelRootTest, FileStateComesFromTheWrapperAndIsWrittenToTheModel)
{
    const auto model = NewModel();
    model->SetFileState(2);
    model->SetLockState(1);
    model->SetVersion(QStringLiteral("7"));
    EXPECT_EQ(model->GetFileState(), 2);
    EXPECT_EQ(model->GetLockState(), 1);
    EXPECT_EQ(model->GetVersion(), "7");
    const com::Ptr<TRTModelWrapper> wrapper(new TRTModelWrapper);
    wrapper->FileState = 5;
    wrapper->LockState = 3;
    wrapper->Version = QStringLiteral("9");
    model->SetProjectModelWrapper(wrapper.get());
    EXPECT_EQ(model->GetFileState(), 5);
    EXPECT_EQ(model->GetLockState(), 3);
    EXPECT_EQ(model->GetVersion(), "9");
    model->SetFileState(1);
    EXPECT_EQ(wrapper->FileState, 5) << "setters write the model's own fields";
    model->SetProjectModelWrapper(nullptr);
    EXPECT_EQ(model->GetFileState(), 1);
}

TEST_F(ModelRootTest, DeleteLetsTheProjectWrapperGo)
{
    const auto model = NewModel();
    const com::Ptr<TRTModelWrapper> wrapper(new TRTModelWrapper);
    const com::Ptr<TRTProject> project(new TRTProject);
    model->SetProject(project.get());
    model->SetProjectModelWrapper(wrapper.get());
    model->Delete();
    EXPECT_EQ(wrapper->Released, 1);
    EXPECT_FALSE(model->HasProject());
    EXPECT_FALSE(model->GetProjectModelWrapper());
}

TEST_F(ModelRootTest, TransactionsOpenAndCloseWithTheSameId)
{
    const auto model = NewModel();
    Listen(model.get());
    const GUID id = model->BeginTransaction(QStringLiteral("Edit"));
    model->EndTransaction(id);
    ASSERT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{14, 15}));
    EXPECT_EQ(Sink->Messages[0].TransactionId, id);
    EXPECT_EQ(Sink->Messages[1].TransactionId, id);
}

namespace {

class TRTConvention : public com::Object<INamingConvention> {
public:
    com::Ptr<INCCaptionNameSynchronizer> GetCaptionNameSynchronizer(INamingConventionSupport*) override
    {
        return nullptr;
    }
};

int gLoads = 0;
com::Ptr<INamingConvention> LoadKnownConvention(const QString& fileName)
{
    ++gLoads;
    if (!fileName.endsWith(".znc")) return nullptr;
    return com::Ptr<INamingConvention>(new TRTConvention);
}

} // namespace

TEST_F(ModelRootTest, NamingConventionFile)
{
    gLoads = 0;
    ModelServices().LoadNamingConvention = &LoadKnownConvention;
    const auto model = NewModel();
    model->SetName(QStringLiteral("Shop"));
    model->SetNamingConvFile(QStringLiteral("rules.znc"));
    EXPECT_TRUE(model->GetNamingConvention());
    model->SetNamingConvFile(QStringLiteral("rules.znc"));
    EXPECT_EQ(gLoads, 1) << "the same name is not loaded again";
    model->SetNamingConvFile(QString());
    EXPECT_FALSE(model->GetNamingConvention());

    const int before = GlobalLog->GetCount();
    model->SetNamingConvFile(QStringLiteral("missing.txt"));
    EXPECT_FALSE(model->GetNamingConvention());
    EXPECT_EQ(model->GetNamingConvFile(), "missing.txt") << "the file name stays set";
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before), "Naming conventions have not been loaded.");
    EXPECT_EQ(GlobalLog->GetLongText(before),
              "File \"missing.txt\" with naming convention definition linked to "
              "model \"Shop\" has not been found.");
    EXPECT_EQ(GlobalLog->GetMessageType(before), 3);
}

namespace {

struct ModelPosted {
    std::uint32_t Message;
    std::uintptr_t WParam;
    IModel* Model;
};
std::vector<ModelPosted> gModelPosted;
void ModelRecordPost(std::uint32_t message, std::uintptr_t wParam, IModel* model)
{
    gModelPosted.push_back({message, wParam, model});
}

} // namespace

TEST_F(ModelRootTest, RefreshPostsWindowMessages)
{
    gModelPosted.clear();
    ModelServices().PostToMainWindow = &ModelRecordPost;
    const auto model = NewModel();
    model->RefreshModel();
    const GUID workSpace = com::Guid("{6A000000-0000-0000-0000-0000000000AA}");
    model->RefreshWorkspace(workSpace);
    model->RefreshAllWorkspaces();
    ASSERT_EQ(gModelPosted.size(), 3u);
    EXPECT_EQ(gModelPosted[0].Message, 1151u);
    EXPECT_EQ(gModelPosted[0].WParam, 0u);
    EXPECT_EQ(gModelPosted[0].Model, static_cast<IModel*>(model.get()));
    EXPECT_EQ(gModelPosted[1].Message, 1147u);
    EXPECT_EQ(gModelPosted[2].Message, 1147u);
    // The receiver owns the copies.
    const auto* first = reinterpret_cast<const GUID*>(gModelPosted[1].WParam);
    const auto* second = reinterpret_cast<const GUID*>(gModelPosted[2].WParam);
    EXPECT_EQ(*first, workSpace);
    EXPECT_EQ(*second, com::NullGuid);
    delete first;
    delete second;
}

TEST_F(ModelRootTest, CodeGeneratorsFollowTheObjectsOfTheModel)
{
    const auto model = NewModel();
    auto* generator = dynamic_cast<TRTCodeGenerator*>(model->GetCodeGenerators()->Get(0).get());
    ASSERT_TRUE(generator);
    generator->Seen.clear();
    const auto note = NewChild(model.get(), ModelObjectType::Note, QString());
    note->SetName(QStringLiteral("N"));
    note->Delete();
    ASSERT_FALSE(generator->Seen.isEmpty());
    EXPECT_TRUE(generator->Seen.first().startsWith("created "));
    EXPECT_EQ(generator->Seen.last(), "removed N");
}

TEST_F(ModelRootTest, NewWorkSpaceIsFiledAndAnnounced)
{
    const auto model = NewModel();
    Listen(model.get());
    const auto workSpace = model->AddWorkSpace(QStringLiteral("Main"));
    ASSERT_TRUE(workSpace);
    EXPECT_EQ(model->GetWorkSpaceCount(), 1);
    EXPECT_EQ(model->GetWorkSpaces()->Get(0)->GetName(), "Main");
    bool announced = false;
    for (const auto& m : Sink->Messages)
        announced |= m.Kind == ObjectMessageKind::Created && m.ObjectId == workSpace->GetId();
    EXPECT_TRUE(announced);
}

TEST_F(ModelRootTest, RemovalLeavesTheApplicationsOpenModels)
{
    const com::Ptr<TRTApplication> app(new TRTApplication);
    const auto model = NewModel();
    model->SetApplication(app.get());
    app->Open.push_back({model->GetSenderKey(), model.get()});
    static_cast<IQuilBase*>(model.get())->Remove(nullptr);
    EXPECT_EQ(app->Removed, 1);
    EXPECT_TRUE(app->Open.empty());
    EXPECT_FALSE(model->GetHistoryManager());
    model->SetApplication(nullptr);
}

TEST_F(ModelRootTest, ModelLockStatesAndMessages)
{
    const auto model = NewModel();
    Listen(model.get());
    const GUID object = com::Guid("{6A000000-0000-0000-0000-0000000000B1}");
    EXPECT_EQ(model->UnlockModel(), 1) << "not locked";
    EXPECT_TRUE(Sink->Messages.empty());

    EXPECT_EQ(model->LockObjectById(object), 0);
    EXPECT_EQ(model->LockObjectById(object), 2);
    EXPECT_EQ(model->GetModelLockState(), 2);
    EXPECT_EQ(model->LockModel(), 2) << "objects are locked";
    EXPECT_FALSE(model->GetLockFlag());
    EXPECT_EQ(model->UnlockObjectById(object), 0);
    EXPECT_EQ(model->UnlockObjectById(object), 2);

    EXPECT_EQ(model->LockModel(), 0);
    EXPECT_TRUE(model->GetLockFlag());
    EXPECT_EQ(model->GetModelLockState(), 1);
    EXPECT_EQ(model->LockObjectById(object), 1);
    EXPECT_EQ(model->UnlockModel(), 0);
    EXPECT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{19, 20}));
}

TEST_F(ModelRootTest, ScriptLockIsAnnouncedInATransaction)
{
    const auto model = NewModel();
    Listen(model.get());
    EXPECT_TRUE(model->Lock());
    EXPECT_NE(model->QueryMessageSender()->GetObjectLockKind(model->GetId()), 0);
    EXPECT_TRUE(model->UnLock());
    EXPECT_EQ(model->QueryMessageSender()->GetObjectLockKind(model->GetId()), 0);
    EXPECT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{14, 19, 15, 14, 20, 15}));
}

TEST_F(ModelRootTest, ChangedCategoryRefreshesTheCategoriesObject)
{
    const auto model = NewModel();
    const auto category = NewChild(model.get(), ModelObjectType::Category, QStringLiteral("C"));
    Listen(model.get());
    category->NotifyRootKind(ObjectMessageKind::Changed);
    const GUID categoriesId = model->GetCategoriesObject()->GetId();
    ASSERT_EQ(Sink->Messages.size(), 2u);
    EXPECT_EQ(Sink->Messages[0].ObjectId, categoriesId) << "the hook runs before the broadcast";
    EXPECT_EQ(Sink->Messages[0].Kind, ObjectMessageKind::Changed);
    EXPECT_EQ(Sink->Messages[1].ObjectId, category->GetId());
}

namespace {

class TModelRTNoteLineLink : public TLinkObject {
public:
    TModelRTNoteLineLink(IQuilBase* owner, const QByteArray& name) : TLinkObject(owner, name)
    {
        ++modelroottest::LiveObjects();
    }
    ~TModelRTNoteLineLink() override { --modelroottest::LiveObjects(); }
    std::int32_t GetObjectType() override { return ModelObjectType::NoteLine; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Line"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

const TBaseClass* LinkNoteLines(std::int32_t type)
{
    if (type == ModelObjectType::NoteLine) return &BaseClassOf<TModelRTNoteLineLink>();
    if (type == ModelObjectType::Note) return &BaseClassOf<TRTNote>();
    return nullptr;
}

} // namespace

TEST_F(ModelRootTest, BrokenNoteLinesAreDeleted)
{
    const auto model = NewModel(false, false);
    ModelServices().CommonObjectClass = &LinkNoteLines;
    const auto note = NewChild(model.get(), ModelObjectType::Note, QStringLiteral("N"));
    const auto other = NewChild(model.get(), ModelObjectType::Note, QStringLiteral("M"));
    const auto whole = NewChild(model.get(), ModelObjectType::NoteLine, QStringLiteral("whole"));
    const auto halfA = NewChild(model.get(), ModelObjectType::NoteLine, QStringLiteral("half"));
    const auto none = NewChild(model.get(), ModelObjectType::NoteLine, QStringLiteral("none"));
    com::Query<IQuilLinkObject>(whole)->SetO1(note.get());
    com::Query<IQuilLinkObject>(whole)->SetO2(other.get());
    com::Query<IQuilLinkObject>(halfA)->SetO1(note.get());
    model->DeleteBrokenNoteLines();
    EXPECT_EQ(NamesOf(model->GetNoteLines().get()), QStringList({"whole"}));
    com::Query<IQuilLinkObject>(whole)->SetO1(nullptr);
    com::Query<IQuilLinkObject>(whole)->SetO2(nullptr);
}

TEST_F(ModelRootTest, AttachingTheDefinitionForLoadingCreatesNoDefaults)
{
    const auto model = NewModel(false, false);
    model->AttachModelDef(Def.get());
    EXPECT_EQ(model->GetModelDef().get(), static_cast<IModelDef*>(Def.get()));
    EXPECT_EQ(model->GetModelDefId(), Def->Id);
    EXPECT_FALSE(model->GetModelTitle());
    EXPECT_FALSE(model->GetCategoriesObject());
    EXPECT_EQ(model->GetVerificators2()->GetCount(), 0);
    EXPECT_EQ(model->GetWorkingSets()->GetCount(), 0);
    EXPECT_EQ(model->GetCodeGenerators()->GetCount(), 0);
}

TEST_F(ModelRootTest, NewWorkSpaceIsADiagramOfTheTestKind)
{
    const auto model = NewModel();
    const auto workSpace = model->NewWorkSpaceWithUndo(QStringLiteral("Main"));
    EXPECT_TRUE(com::Query<IWorkSpace>(workSpace));
    EXPECT_TRUE(com::Query<IWorkSpaceRecursive>(workSpace));
    EXPECT_EQ(model->GetWorkSpace(0)->GetId(), workSpace->GetId());
    EXPECT_EQ(model->FindWorkSpaceById(workSpace->GetId())->GetName(), "Main");
}
