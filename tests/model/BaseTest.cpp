#include "ModelTestClasses.h"

#include "model/BaseClassesException.h"
#include "model/Consolidator.h"
#include "model/QuilListOfLists.h"

#include "core/QuilListProxy.h"
#include "platform/com/Guid.h"

#include <QDate>

using namespace modeltest;

namespace {

QStringList ListNames(IInterfaceList* lists)
{
    QStringList names;
    for (int i = 0; i < lists->GetCount(); ++i)
        names << com::Query<IQuilList>(lists->Get(i))->GetName();
    return names;
}

QString WideProperty(IQuilBase* object, const char* name)
{
    QuilAOVariant value;
    com::Query<IQuilAO>(object)->GetPropertyValueByName(QString::fromLatin1(name), value);
    return value.WideValue.isEmpty() ? QString::fromLatin1(value.AnsiValue) : value.WideValue;
}

// Releases the tree at the end of a test, so every test leaves nothing behind.
struct TreeGuard {
    explicit TreeGuard(IQuilBase* root) : Root(root) {}
    ~TreeGuard() { com::Query<_IQuilBaseInternal>(Root)->ReleaseTree(); }
    com::Ptr<IQuilBase> Root;
};

} // namespace

TEST_F(ModelTest, NewObjectHasItsListsSerialAndNullId)
{
    // Class definitions draw serials of their own when they are made (and go with the last object
    // of their class): keep one object of each class alive.
    const auto warmModel = Create<TTestModel>(nullptr, QByteArray());
    const auto warmNote = Create<TTestNote>(TBase::EmptyTag{});
    const auto first = Create<TTestModel>(nullptr, QByteArray());
    const auto empty = Create<TTestNote>(TBase::EmptyTag{});
    const auto model = Create<TTestModel>(nullptr, QByteArray());
    EXPECT_EQ(model->GetSerial(), first->GetSerial() + 1);
    EXPECT_EQ(empty->GetSerial(), 0);
    EXPECT_FALSE(empty->GetOwnedLists());
    EXPECT_TRUE(model->GetId().isNull());
    EXPECT_FALSE(model->GetModifiedFlag());
    EXPECT_EQ(model->GetHistoryAction(), 0);
    EXPECT_GE(model->GetRandomTag(), 0);
    EXPECT_LT(model->GetRandomTag(), 1000);
    EXPECT_EQ(com::Query<IQuilList>(model->GetOwnedLists())->GetName(), "List Of Lists Owned");
    EXPECT_EQ(com::Query<IQuilList>(model->GetNotOwnedLists())->GetName(), "List of Lists Not Owned");
    EXPECT_EQ(com::Query<IQuilList>(model->GetOwnedObjects())->GetName(), "List of Owned Objects");
    EXPECT_EQ(com::Query<IQuilList>(model->GetNotOwnedObjects())->GetName(), "List of Not Owned Objects");
    EXPECT_EQ(ListNames(model->GetNotOwnedLists().get()), QStringList{"IgnoreListWorkingSet"});
}

TEST_F(ModelTest, StarScriptClassNamesCompleteTheFactoryKey)
{
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {{"*", "TestEntity"},
                 {"*X", "TestEntityX"},
                 {"A*X", "TestEntityX"},
                 {"", "TestEntity"},
                 {"TestEntity", "TestEntity"}};
    for (const auto& c : cases) {
        const auto entity = Create<TTestEntity>(nullptr, QByteArray(c.given));
        EXPECT_EQ(entity->GetScriptClassName(), c.expected) << c.given;
    }
}

TEST_F(ModelTest, ModelDefinitionAbbrevNamesTheClassesOfItsObjects)
{
    struct Def : com::Object<IModelDef> {
        GUID GetId() override { return com::NullGuid; }
        QByteArray GetAbbrev() override { return "PG"; }
    };
    const auto model = NewModel();
    TreeGuard guard(model.get());
    model->ModelDef = new Def;
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    EXPECT_EQ(com::Query<IQuilAO>(entity)->GetScriptClassName(), "TestEntityPG");
}

TEST_F(ModelTest, ChildrenGoIntoTheListsTheTemplateGives)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    EXPECT_EQ(ListNames(model->GetOwnedLists().get()), (QStringList{"Entities", "Notes"}));

    const auto entity = model->CreateNewObject(modeltest::kEntityType, QString());
    const auto internal = com::Query<_IQuilBaseInternal>(entity);
    EXPECT_EQ(ListNames(internal->GetOwnedLists().get()), QStringList{"Attributes"});
    EXPECT_EQ(ListNames(internal->GetNotOwnedLists().get()),
              (QStringList{"IgnoreListWorkingSet", "Watchers"}));

    const auto entities = model->GetListProperty("Entities");
    ASSERT_TRUE(entities);
    // Scripts reach the same list through the list property.
    QuilAOVariant value;
    model->GetPropertyValueByName("Entities", value);
    ASSERT_EQ(value.Type, QuilAOType::Dispatch);
    EXPECT_EQ(com::Identity(com::Query<IQuilListProxy>(value.DispatchValue)->GetList().get()),
              com::Identity(entities.get()));
    ASSERT_EQ(entities->GetCount(), 1);
    EXPECT_EQ(com::Identity(entities->Get(0).get()), com::Identity(entity.get()));
    EXPECT_EQ(com::Identity(entity->GetOwner().get()), com::Identity(model.get()));
    EXPECT_TRUE(internal->IsFoundInOwner());
    EXPECT_EQ(com::Identity(entity->GetOwnerList().get()), com::Identity(entities.get()));
    // The child takes its owner's history manager.
    EXPECT_EQ(internal->GetHistoryManager().get(), static_cast<IHistoryManager*>(History.get()));
}

TEST_F(ModelTest, NewObjectsGetUniqueDefaultNamesAndAnnounceThemselves)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto e1 = model->CreateNewObject(modeltest::kEntityType, QString());
    const auto e2 = model->CreateNewObject(modeltest::kEntityType, QString());
    const auto named = model->CreateNewObject(modeltest::kEntityType, "  Orders  ");
    const auto a1 = com::Query<IQuilBase>(e1)->CreateNewObject(kAttributeType, QString());
    EXPECT_EQ(e1->GetName(), "Entity1");
    EXPECT_EQ(e2->GetName(), "Entity2");
    EXPECT_EQ(named->GetName(), "Orders");
    EXPECT_EQ(a1->GetName(), "Attribute1");

    ASSERT_EQ(model->Messages.size(), 4u);
    for (const modeltest::Message& m : model->Messages)
        EXPECT_EQ(m.Kind, 6);
    EXPECT_EQ(model->Messages[3].ObjectId, a1->GetId());
    EXPECT_EQ(model->Messages[3].OwnerId, e1->GetId());
    EXPECT_EQ(model->Messages[3].ObjectType, kAttributeType);
    // The creation climbs the owner chain to the root before the object is named.
    EXPECT_EQ(model->Created.size(), 4);
}

TEST_F(ModelTest, FindObjectByIdReachesTheWholeOwnedTree)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    const auto attribute = entity->CreateNewObject(kAttributeType, "Id");
    EXPECT_EQ(com::Identity(model->FindObjectById(model->GetId()).get()), com::Identity(model.get()));
    EXPECT_EQ(com::Identity(model->FindObjectById(attribute->GetId()).get()), com::Identity(attribute.get()));
    EXPECT_FALSE(model->FindObjectById(com::CreateGuid()));
    EXPECT_FALSE(entity->FindObjectById(model->GetId()));
    EXPECT_GT(model->GetTreeInstanceSize(), model->GetInstanceSize());
}

TEST_F(ModelTest, TemporaryObjectsAreNotFiledAndMakeTemporaryChildren)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto temp = model->CreateNewObjectInternal(modeltest::kEntityType, true, true);
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 0);
    const auto child = temp->CreateNewObject(kAttributeType, "A");
    EXPECT_TRUE(com::Query<_IQuilBaseInternal>(child)->IsTempObj());
    EXPECT_EQ(com::Query<_IQuilBaseInternal>(temp)->GetListProperty("Attributes")->GetCount(), 0);
    com::Query<_IQuilBaseInternal>(temp)->ReleaseTree();
}

TEST_F(ModelTest, ObjectsForLoadingAreNeitherFiledNorDefaulted)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto loaded =
        com::Query<IQuilBase>(model->CreateObjectForLoading(modeltest::kEntityType, QByteArray()));
    EXPECT_FALSE(com::Query<_IQuilBaseInternal>(loaded)->IsTempObj());
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 0);
    EXPECT_EQ(WideProperty(loaded.get(), "Note"), "");
    model->AddLoadedChild(loaded.get());
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 1);
}

TEST_F(ModelTest, CannotCreateAnUnknownType)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    try {
        model->CreateNewObject(9999, QString());
        FAIL() << "no exception";
    } catch (const EQuilCreateInternalObjectException& e) {
        EXPECT_EQ(e.ErrorText, "New object can't be created!");
        EXPECT_EQ(e.Details, "Object of class TTestModel can't create object of type 9999");
        EXPECT_EQ(e.Code, 1000);
    }
}

TEST_F(ModelTest, DefaultsWithTheNamePlaceholderWaitForTheFirstName)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "  Orders ");
    EXPECT_EQ(WideProperty(entity.get(), "Comment"), "Orders comment");
    EXPECT_EQ(WideProperty(entity.get(), "Note"), "by alice");
    // Only wide-text defaults are resolved.
    EXPECT_EQ(WideProperty(entity.get(), "Code"), "E<%Name%>");
    entity->SetName("Invoices");
    EXPECT_EQ(WideProperty(entity.get(), "Comment"), "Orders comment");
}

TEST_F(ModelTest, OutsideAModelDefaultsAreWrittenAsTheyStand)
{
    const auto entity = Create<TTestEntity>(nullptr, QByteArray());
    entity->ApplyDefaultValues();
    entity->SetName("Orders");
    EXPECT_EQ(WideProperty(entity.get(), "Comment"), "<%Name%> comment");
    EXPECT_EQ(WideProperty(entity.get(), "Note"), "by <%Author%>");
}

TEST_F(ModelTest, AttributeFortyNineDefaultsComeFromPackageTemplates)
{
    static QStringList asked;
    static IModel* seenModel = nullptr;
    asked.clear();
    ModelBaseServices().FindDefaultTemplate = [](std::int32_t type, const QString& property,
                                                 IModel* model) -> std::optional<TDefaultTemplateValue> {
        asked << property;
        seenModel = model;
        if (type == modeltest::kEntityType && property == "Remark")
            return TDefaultTemplateValue{"<%OwnerName%>!", false};
        return std::nullopt;
    };
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    // Only the wide-text property without default and with attribute 49 asks the templates.
    EXPECT_EQ(asked, QStringList{"Remark"});
    EXPECT_EQ(seenModel, static_cast<IModel*>(model.get()));
    EXPECT_EQ(WideProperty(entity.get(), "Remark"), "Shop!");
    EXPECT_EQ(WideProperty(entity.get(), "Plain"), "");
}

TEST_F(ModelTest, ResolvesApplicationVariables)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = com::Query<IAppVarSupport>(model->CreateNewObject(modeltest::kEntityType, "Orders"));
    const QString year = QString::number(QDate::currentDate().year());
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"<%Year%>-<%Unknown%>", year + "-<%Unknown%>"},
        {"<%year%>", year},
        {"<%Author%>/<%OwnerName%>/<%OwnerCaption%>", "alice/Shop/Shop"},
        {"<%Name%> and <%Comment%>", "Orders and Orders comment"},
        {"<%Code%>", "<%Code%>"}, // a property, but not wide text
        {"abc<%Name", "INVALID EXPRESSION"},
        {"x<%a<%b%>c%>y", "x<%a<%b%>c%>y"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entity->ResolveAppVars(c.text), c.expected) << c.text;

    QStringList names;
    entity->GetAppVarNames(names);
    EXPECT_EQ(names, (QStringList{"Date", "Year", "UniqueNumber", "Author", "Time", "DateTime", "OwnerName",
                                  "OwnerCaption"}));
}

TEST_F(ModelTest, UniqueNumberFollowsTheLargestTrailingNumber)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto first = com::Query<IAppVarSupport>(model->CreateNewObject(modeltest::kEntityType, "Solo"));
    EXPECT_EQ(first->ResolveAppVars("<%UniqueNumber%>"), "1");
    model->CreateNewObject(modeltest::kEntityType, "Orders7");
    EXPECT_EQ(first->ResolveAppVars("<%UniqueNumber%>"), "8");
    const auto orphan = Create<TTestEntity>(nullptr, QByteArray());
    EXPECT_EQ(orphan->ResolveAppVars("<%UniqueNumber%>"), "");
}

TEST_F(ModelTest, QualifiedNameJoinsTheOwnerChain)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = com::Query<IQuilBaseNaming>(model->CreateNewObject(modeltest::kEntityType, "Orders"));
    EXPECT_EQ(entity->GetQualifiedName(), "TTestModel+ShopTTestEntity+Orders");
}

TEST_F(ModelTest, BeforeChangeRecordsAndMarksTheRoot)
{
    static std::int32_t undoSteps = 0;
    ModelBaseServices().GetUndoSteps = [] { return undoSteps; };
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");

    // Undo on, no step open: recorded, but the root is not marked.
    undoSteps = 5;
    entity->BeforeChange(2);
    EXPECT_EQ(History->Calls, QStringList{"RecordChange Orders"});
    EXPECT_TRUE(entity->GetModifiedFlag());
    EXPECT_EQ(entity->GetHistoryAction(), 2);
    EXPECT_EQ(model->GetStateFlag(), 0);

    // Inside a step the root is marked.
    History->Recording = true;
    entity->BeforeChange(0);
    EXPECT_EQ(model->GetStateFlag(), 1);

    // A busy manager records nothing.
    model->SetStateFlag(0);
    History->Busy = true;
    History->Calls.clear();
    entity->BeforeChange(2);
    entity->BeforeChangeWithId(2, com::CreateGuid());
    EXPECT_TRUE(History->Calls.isEmpty());
    EXPECT_FALSE(entity->AsObject()->CanRecordHistory());
    History->Busy = false;
    EXPECT_TRUE(entity->AsObject()->CanRecordHistory());
}

TEST_F(ModelTest, TemporaryObjectsRecordNothingButStillMarkARootWithoutHistory)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    const auto internal = com::Query<_IQuilBaseInternal>(entity);
    internal->SetTempObj(true);
    internal->SetHistoryManager(nullptr);
    model->SetHistoryManager(nullptr);
    History->Calls.clear();
    entity->BeforeChange(2);
    EXPECT_TRUE(History->Calls.isEmpty());
    EXPECT_FALSE(entity->GetModifiedFlag());
    EXPECT_EQ(model->GetStateFlag(), 1);
}

TEST_F(ModelTest, RemoveOwnedObjectRecordsAModifyActionFirst)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    const auto stranger = Create<TTestEntity>(nullptr, QByteArray());
    History->Calls.clear();
    model->RemoveOwnedObject(stranger.get());
    EXPECT_EQ(History->Calls, QStringList{"RecordChange Shop"});
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 1);
    model->RemoveOwnedObject(entity.get());
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 0);
    com::Query<_IQuilBaseInternal>(entity)->ReleaseTree();
}

// Names made where no class provides a proper one used to be error texts ("Error 9", "Error 7",
// "Abstract Error DefaultObjectName ..."); they must never become object names.
TEST_F(ModelTest, NoErrorTextBecomesAName)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto note = model->CreateNewObject(modeltest::kNoteType, QString());
    EXPECT_EQ(note->GetName(), "NewObject1");
    EXPECT_TRUE(note->GetDefaultObjectName().startsWith("Abstract Error DefaultObjectName "));

    const auto orphan = Create<TTestEntity>(nullptr, QByteArray());
    EXPECT_EQ(orphan->GenerateNameInRoot(orphan.get()), "");
    EXPECT_EQ(orphan->GenerateNameInRoot(nullptr), "");
    EXPECT_EQ(orphan->GenerateNameFromBase(""), "NewObject");
    orphan->SetName("Kept");
    orphan->ResetNameToDefault();
    EXPECT_EQ(orphan->GetName(), "Kept");
}

TEST_F(ModelTest, ResetNameToDefaultRegeneratesTheName)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    com::Query<IQuilBaseDefaultName>(entity)->ResetNameToDefault();
    EXPECT_EQ(entity->GetName(), "Entity1");
    EXPECT_TRUE(static_cast<TBase*>(entity->AsObject())->IsDefaultName());
    entity->SetName("Entity1x");
    EXPECT_FALSE(static_cast<TBase*>(entity->AsObject())->IsDefaultName());
}

TEST_F(ModelTest, EditStateTransitions)
{
    using Op = void (IQuilBaseEditable::*)();
    const struct {
        const char* name;
        Op op;
        std::uint8_t next[6];
    } table[] = {
        {"MarkAdded", &IQuilBaseEditable::MarkAdded, {1, 1, 1, 0, 1, 1}},
        {"MarkDeleted", &IQuilBaseEditable::MarkDeleted, {3, 5, 3, 3, 4, 5}},
        {"MarkModified", &IQuilBaseEditable::MarkModified, {2, 1, 2, 3, 4, 5}},
        {"MarkRemoved", &IQuilBaseEditable::MarkRemoved, {4, 4, 4, 4, 4, 4}},
        {"MarkDiscarded", &IQuilBaseEditable::MarkDiscarded, {5, 5, 5, 5, 5, 5}},
        {"MarkUnchanged", &IQuilBaseEditable::MarkUnchanged, {0, 0, 0, 0, 0, 0}},
    };
    const auto entity = Create<TTestEntity>(nullptr, QByteArray());
    IQuilBaseEditable* editable = entity.get();
    for (const auto& row : table)
        for (std::uint8_t from = 0; from < 6; ++from) {
            editable->SetEditState(from);
            (editable->*row.op)();
            EXPECT_EQ(editable->GetEditState(), row.next[from]) << row.name << " from " << int(from);
        }
    const bool kept[] = {true, false, true, false, false, true};
    for (std::uint8_t state = 0; state < 6; ++state) {
        editable->SetEditState(state);
        EXPECT_EQ(editable->IsKeptState(), kept[state]) << int(state);
    }
}

TEST_F(ModelTest, PendingReferencesGoToAConsolidatorMadeOnFirstUse)
{
    const auto entity = Create<TTestEntity>(nullptr, QByteArray());
    EXPECT_FALSE(entity->GetConsolidator());
    const GUID id = com::CreateGuid();
    entity->AddPendingReference("ParentEntity", id);
    const auto consolidator = entity->GetConsolidator();
    ASSERT_TRUE(consolidator);
    EXPECT_EQ(consolidator->Count(), 1);
    EXPECT_EQ(consolidator->IndexOf("PARENTENTITY"), 0);
    EXPECT_EQ(consolidator->GetId(0), id);
    EXPECT_EQ(consolidator->IndexOf("Other"), -1);
    EXPECT_THROW(consolidator->GetName(1), rtl::EListError);
}

TEST_F(ModelTest, ReleaseTreeFreesEveryObjectOfTheTree)
{
    const int before = modeltest::LiveObjects();
    {
        const auto model = NewModel();
        for (int e = 0; e < 3; ++e) {
            const auto entity = model->CreateNewObject(modeltest::kEntityType, QString());
            for (int a = 0; a < 3; ++a) {
                const auto attribute = entity->CreateNewObject(kAttributeType, QString());
                // A reference across the tree: the entity's not-owned list holds an attribute.
                com::Query<_IQuilBaseInternal>(entity)->GetListProperty("Watchers")->Add(attribute.get());
            }
        }
        EXPECT_EQ(modeltest::LiveObjects(), before + 13);
        EXPECT_EQ(model->CollectObjects()->GetCount(), 13);
        model->ReleaseTree();
    }
    EXPECT_EQ(modeltest::LiveObjects(), before);
}

namespace {

// An entity whose stored object properties hold a child, one of them through handlers that raise, as
// with an object in a state its class does not expect.
class TBrokenEntityFactory : public TTestEntityFactory {
    ZMR_QUILAO_FACTORY(TBrokenEntityFactory, TTestEntityFactory, "BrokenEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TBrokenEntity : public TTestEntity {
public:
    using TTestEntity::TTestEntity;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TBrokenEntityFactory::StaticClass();
    }
    com::Ptr<IQuilBase> Child;
};

void TBrokenEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    const auto raise = [](TQuilAOFactory*, TQuilAO*, QuilAOVariant&) {
        throw EQuilException(QStringLiteral("unreadable"));
    };
    r.Property("Broken", "{3A000000-0000-0000-0000-0000000000B1}", QuilAOType::Dispatch, raise,
               [](TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {
                   throw EQuilException(QStringLiteral("unwritable"));
               })
        .Attributes({1, 4});
    r.Property("BrokenChild", "{3A000000-0000-0000-0000-0000000000B2}", QuilAOType::Dispatch, raise)
        .Attributes({1});
    r.Property("Child", "{3A000000-0000-0000-0000-0000000000B3}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(
                       com::Query<IDispatch>(dynamic_cast<TBrokenEntity*>(object)->Child).get());
               })
        .Attributes({1});
}

} // namespace

TEST_F(ModelTest, ReleaseTreeGoesOnPastPropertiesWhoseHandlersRaise)
{
    const int before = LiveObjects();
    {
        const auto model = NewModel();
        const auto entity =
            model->CreateObjectOfClass(BaseClassOf<TBrokenEntity>(), false, true, QByteArray());
        // The child holds its owner: only the release of the tree breaks the ring.
        dynamic_cast<TBrokenEntity*>(entity->AsObject())->Child =
            entity->CreateNewObject(kAttributeType, QStringLiteral("Id"));
        EXPECT_EQ(LiveObjects(), before + 3);
        model->ReleaseTree();
    }
    EXPECT_EQ(LiveObjects(), before);
}

TEST_F(ModelTest, RemoveTakesTheObjectOutOfItsOwnerAndFreesIt)
{
    const int before = modeltest::LiveObjects();
    const auto model = NewModel();
    {
        const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
        entity->CreateNewObject(kAttributeType, "Id");
        entity->Remove(nullptr);
        // Removed, not destroyed: undo may still bring it back.
        EXPECT_EQ(com::Query<_IQuilBaseInternal>(entity)->GetDeleteState(), 1);
        EXPECT_FALSE(entity->GetOwner());
        EXPECT_FALSE(model->FindObjectById(entity->GetId()));
    }
    EXPECT_EQ(modeltest::LiveObjects(), before + 1);
    model->ReleaseTree();
}

TEST_F(ModelTest, DuplicateMakesAnUnfiledObjectOfTheSameClass)
{
    const auto model = NewModel();
    TreeGuard guard(model.get());
    const auto entity = model->CreateNewObject(modeltest::kEntityType, "Orders");
    const auto copy = com::Query<_IQuilBaseInternal>(entity)->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetClassNameStr(), "TTestEntity");
    EXPECT_EQ(com::Identity(copy->GetOwner().get()), com::Identity(model.get()));
    EXPECT_EQ(model->GetListProperty("Entities")->GetCount(), 1);
    EXPECT_TRUE(com::Query<_IQuilBaseInternal>(copy)->GetListProperty("Attributes"));
    com::Query<_IQuilBaseInternal>(copy)->ReleaseTree();
}
