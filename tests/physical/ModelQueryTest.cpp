// The physical model's services for forms and diagrams: the names display mode of a new model,
// refreshed shapes after object messages, the qualified objects of a schema, the shapes that use a
// domain or type, the navigation lists of edit forms and the edit object of an object.

#include "TableFixture.h"

#include "core/MessageSender.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/EditObjectFactories.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERMigrationSettings.h"
#include "physical/PERUserIntf.h"
#include "physical/PERWorkSpaceIntf.h"
#include "platform/com/Object.h"

using namespace phystest;

namespace {

class TQueryMessageSink : public com::Object<IQuilEditObjectsEventSink> {
public:
    void ObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID&, std::int32_t,
                       std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, kind});
    }
    bool Has(const GUID& id, std::uint8_t kind) const
    {
        return std::any_of(Messages.begin(), Messages.end(),
                           [&](const auto& m) { return m.first == id && m.second == kind; });
    }
    std::vector<std::pair<GUID, std::uint8_t>> Messages;
};

class PhysicalModelQueryTest : public PhysicalTest {
protected:
    void TearDown() override
    {
        for (const auto& [point, cookie] : Advised)
            point->Unadvise(cookie);
        Advised.clear();
        PERModelServices().NamesDisplayMode = nullptr;
        PhysicalTest::TearDown();
    }

    void Listen(TPERModel* model)
    {
        const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
        ASSERT_TRUE(container);
        com::Ptr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point), S_OK);
        std::uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), cookie), S_OK);
        Advised.push_back({point, cookie});
    }

    static com::Ptr<IWorkSpace> Diagram(TPERModel* model)
    {
        return com::Query<IWorkSpace>(model->NewWorkSpace(QString()));
    }

    com::Ptr<TQueryMessageSink> Sink{new TQueryMessageSink};
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> Advised;
};

TEST_F(PhysicalModelQueryTest, ANewModelTakesTheNamesDisplayModeOfItsConfiguration)
{
    const struct {
        std::int32_t Mode;
        std::int32_t RootInteger;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}};
    for (const auto& c : cases) {
        static std::int32_t mode = 0;
        mode = c.Mode;
        PERModelServices().NamesDisplayMode = [] { return mode; };
        EXPECT_EQ(NewModel()->GetRootInteger(), c.RootInteger) << c.Mode;
    }
    PERModelServices().NamesDisplayMode = nullptr;
    const std::int32_t untouched = NewModel()->GetRootInteger();
    PERModelServices().NamesDisplayMode = [] { return 0; };
    EXPECT_EQ(NewModel()->GetRootInteger(), untouched);
}

TEST_F(PhysicalModelQueryTest, ChangesOfColumnsKeysAndRelationshipsRefreshWhatShowsThem)
{
    const auto model = NewModel();
    const auto parent = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    AddKeyColumns(PrimaryKeyOf(parent.get()).get(), {QStringLiteral("ID")});
    const auto child = NewTable(model.get(), QStringLiteral("C"), {});
    const auto relation = Relate(model.get(), parent.get(), child.get(), false);
    const auto workSpace = Diagram(model.get());
    const auto first = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, parent.get());
    const auto second = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, parent.get());
    const auto childShape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, child.get());
    const auto line =
        workSpace->NewWorkSpaceLineOfType(PERObjectType::LineRelation, first.get(), childShape.get());
    line->SetParentBase(relation.get());
    Listen(model.get());

    com::Query<IQuilBase>(Column(parent.get(), QStringLiteral("ID")))
        ->NotifyRootKind(ObjectMessageKind::Changed);
    EXPECT_TRUE(Sink->Has(first->GetId(), ObjectMessageKind::Changed));
    EXPECT_TRUE(Sink->Has(second->GetId(), ObjectMessageKind::Changed));
    EXPECT_FALSE(Sink->Has(childShape->GetId(), ObjectMessageKind::Changed));

    Sink->Messages.clear();
    PrimaryKeyOf(parent.get())->NotifyRootKind(ObjectMessageKind::Changed);
    EXPECT_TRUE(Sink->Has(first->GetId(), ObjectMessageKind::Changed));
    Sink->Messages.clear();
    com::Query<IQuilBase>(relation)->NotifyRootKind(ObjectMessageKind::Changed);
    EXPECT_TRUE(Sink->Has(line->GetId(), ObjectMessageKind::Changed));
    EXPECT_FALSE(Sink->Has(first->GetId(), ObjectMessageKind::Changed));
    // A removal notice of a key refreshes nothing.
    Sink->Messages.clear();
    PrimaryKeyOf(parent.get())->NotifyRootKind(ObjectMessageKind::Removing);
    EXPECT_FALSE(Sink->Has(first->GetId(), ObjectMessageKind::Changed));
}

TEST_F(PhysicalModelQueryTest, ASchemaListsTheTablesAndViewsItQualifies)
{
    const auto model = NewModel();
    const auto schema =
        com::Query<IPERSchema>(model->CreateNewObject(PERObjectType::Schema, QStringLiteral("S")));
    const auto table = NewTable(model.get(), QStringLiteral("T"), {});
    const auto other = NewTable(model.get(), QStringLiteral("U"), {});
    table->SetSchema(schema.get());
    com::Query<IQuilBase>(schema)->LinkObject(table.get(), QByteArray(), 0);
    const auto found = model->GetQualifiedObjects(schema->GetId(), PERObjectType::Schema);
    ASSERT_TRUE(found);
    EXPECT_EQ(NamesOf(found.get()), QStringList{QStringLiteral("T")});
    EXPECT_FALSE(model->GetQualifiedObjects(com::CreateGuid(), PERObjectType::Schema));
    EXPECT_FALSE(model->GetQualifiedObjects(schema->GetId(), PERObjectType::User));
    EXPECT_TRUE(other);
}

TEST_F(PhysicalModelQueryTest, AChangedOwnerAnnouncesTheGroupsItBelongsTo)
{
    const auto model = NewModel();
    const auto user = model->CreateNewObject(PERObjectType::User, QStringLiteral("Ann"));
    const auto group = model->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Staff"));
    const auto other = model->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Guests"));
    com::Query<IUserGroupRelation>(user)->AddParent(group.get());
    Listen(model.get());
    const std::int32_t mode = Definition()->GetFullNameMode();
    const struct {
        std::int32_t Mode;
        bool Announced;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        Definition()->SetFullNameMode(c.Mode);
        Sink->Messages.clear();
        user->NotifyRootKind(ObjectMessageKind::Changed);
        EXPECT_EQ(Sink->Has(group->GetId(), ObjectMessageKind::Changed), c.Announced) << c.Mode;
        EXPECT_FALSE(Sink->Has(other->GetId(), ObjectMessageKind::Changed)) << c.Mode;
    }
    Definition()->SetFullNameMode(mode);
}

TEST_F(PhysicalModelQueryTest, ShapesUsingADomainOrTypeAreFoundOnTheirWorkSpace)
{
    const auto model = NewModel();
    const auto domain = model->CreateNewObject(PERObjectType::Domain, QStringLiteral("Money"));
    const auto userType = com::Query<IPERUserDataType>(
        model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("code")));
    const auto withDomain = NewTable(model.get(), QStringLiteral("A"), {QStringLiteral("X")});
    const auto withType = NewTable(model.get(), QStringLiteral("B"), {QStringLiteral("Y")});
    const auto plain = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("Z")});
    Column(withDomain.get(), QStringLiteral("X"))->SetDomain(domain.get());
    Column(withType.get(), QStringLiteral("Y"))->SetUserDataType(userType.get());
    const auto workSpace = Diagram(model.get());
    const auto a1 = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, withDomain.get());
    const auto a2 = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, withDomain.get());
    const auto b = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, withType.get());
    workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, plain.get());
    EXPECT_EQ(model->GetShapesUsing(PERObjectType::Domain, domain->GetId(), workSpace->GetId()),
              (QList<GUID>{a1->GetId(), a2->GetId()}));
    EXPECT_EQ(model->GetShapesUsing(PERObjectType::UserDataType, userType->GetId(), workSpace->GetId()),
              QList<GUID>{b->GetId()});
    EXPECT_TRUE(
        model->GetShapesUsing(PERObjectType::DictType, domain->GetId(), workSpace->GetId()).isEmpty());
    EXPECT_TRUE(model->GetShapesUsing(PERObjectType::Domain, domain->GetId(), com::CreateGuid()).isEmpty());
}

TEST_F(PhysicalModelQueryTest, EditFormsNavigateThroughTheListThatHoldsTheObject)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")});
    const auto index = table->CreateNewObject(PERObjectType::Index, QStringLiteral("IX"));
    const auto domain = model->CreateNewObject(PERObjectType::Domain, QStringLiteral("D"));
    const auto domainCheck =
        domain->CreateNewObject(PERObjectType::CheckConstraintDomain, QStringLiteral("CK"));
    const auto workSpace = com::Query<IQuilBase>(Diagram(model.get()));
    const struct {
        const char* Name;
        com::Ptr<IQuilBase> Object;
        com::Ptr<IQuilList> Expected;
    } cases[] = {
        {"table", com::Query<IQuilBase>(table), model->GetEntities()},
        {"column", com::Query<IQuilBase>(Column(table.get(), QStringLiteral("B"))), table->GetAttributes()},
        {"key", PrimaryKeyOf(table.get()), table->GetKeys()},
        {"index", index, table->GetIndexes()},
        {"domain", domain, model->GetDomains()},
        {"domain check", domainCheck, com::Query<IPERDomain>(domain)->GetCheckConstraints()},
        {"workspace", workSpace, model->GetWorkSpaces()},
        {"data type", com::Query<IQuilBase>(Definition()->GetDataTypes()->Get(0)),
         Definition()->GetDataTypes()},
        {"model", com::Query<IQuilBase>(static_cast<IQuilBase*>(static_cast<TModel*>(model.get()))), nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.Object) << c.Name;
        EXPECT_EQ(model->GetEditNavigationList(c.Object.get()).get(), c.Expected.get()) << c.Name;
    }
}

TEST_F(PhysicalModelQueryTest, AnObjectWithoutEditObjectIsAnError)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {});
    EXPECT_FALSE(model->CreateEditObjectById(com::CreateGuid()));
    try {
        model->CreateEditObjectById(table->GetId());
        ADD_FAILURE() << "no edit object is registered for tables here";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText.toStdString(), "Error in TPERModel.CreateSingleEditObject, EditObject = nil");
    }
}

TEST_F(PhysicalModelQueryTest, AWorkSpaceEditObjectNeedsAWorkSpaceOfTheModel)
{
    const auto model = NewModel();
    const auto top = Diagram(model.get());
    const auto sub = com::Query<IWorkSpaceRecursive>(top)->NewSubWorkSpace(QStringLiteral("Detail"));
    try {
        model->CreateWorkSpaceEditObject(com::CreateGuid());
        ADD_FAILURE() << "an unknown workspace must raise";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Workspace has not been found!"));
        EXPECT_EQ(e.Details,
                  QStringLiteral(
                      "It's not possible to find selected workspace in model, edit will not be allowed."));
    }
    // The registered edit object, for a sub-workspace too.
    RegisterEditObjectFactory(101, PERObjectType::WorkSpace,
                              [](IQuilBase*, IQuilBase* object) { return com::Ptr<IUnknown>(object); });
    EXPECT_EQ(com::Identity(model->CreateWorkSpaceEditObject(sub->GetId()).get()), com::Identity(sub.get()));
    EXPECT_EQ(com::Identity(model->CreateWorkSpaceEditObject(top->GetId()).get()), com::Identity(top.get()));
    RegisterEditObjectFactory(101, PERObjectType::WorkSpace, nullptr);
}

bool gKeysAllowNull = true;

TEST_F(PhysicalModelQueryTest, NullColumnsInKeysNeedTheDefinitionAndTheSetting)
{
    const auto model = NewModel();
    const bool pk = Definition()->GetAllowNullAttributesInPK();
    const bool ak = Definition()->GetAllowNullAttributesInAK();
    SetPERMigrationSettingsProvider([] {
        TPERMigrationSettings settings;
        settings.AllowNullAttributesInKeys = gKeysAllowNull;
        return settings;
    });
    const struct {
        bool DefinitionPK, DefinitionAK, Setting, ExpectedPK, ExpectedAK;
    } cases[] = {
        {false, false, true, false, false}, {true, false, true, true, false},
        {false, true, true, false, true},   {true, true, true, true, true},
        {true, true, false, false, false},
    };
    for (const auto& c : cases) {
        Definition()->SetAllowNullAttributesInPK(c.DefinitionPK);
        Definition()->SetAllowNullAttributesInAK(c.DefinitionAK);
        gKeysAllowNull = c.Setting;
        EXPECT_EQ(model->NullAttributesAllowedInPK(), c.ExpectedPK)
            << c.DefinitionPK << c.DefinitionAK << c.Setting;
        EXPECT_EQ(model->NullAttributesAllowedInAK(), c.ExpectedAK)
            << c.DefinitionPK << c.DefinitionAK << c.Setting;
    }
    SetPERMigrationSettingsProvider(nullptr);
    gKeysAllowNull = true;
    Definition()->SetAllowNullAttributesInPK(pk);
    Definition()->SetAllowNullAttributesInAK(ak);
}

TEST_F(PhysicalModelQueryTest, ForeignKeysTakeTheirParentsDataTypeAgainAndSaySo)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("X")});
    const auto d = NewTable(model.get(), QStringLiteral("D"), {QStringLiteral("Y")});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID")});
    Relate(model.get(), p.get(), c.get(), false);
    Relate(model.get(), p.get(), d.get(), false);
    const auto parent = Column(p.get(), QStringLiteral("ID"));
    const auto types = Definition()->GetDataTypes();
    ASSERT_GE(types->GetCount(), 2);
    const auto first = com::Query<IPERDataType>(types->Get(0));
    const auto second = com::Query<IPERDataType>(types->Get(1));
    parent->SetDataType(first.get());
    // C's copy drifts to another type, D's keeps the type with other parameters.
    const auto cid = Column(c.get(), QStringLiteral("ID"));
    const auto did = Column(d.get(), QStringLiteral("ID"));
    ASSERT_TRUE(cid && did);
    model->SynchronizeForeignKeyDataTypes();
    cid->SetDataType(second.get());
    did->SetDataType(first.get());
    did->SetDataTypeParam1(parent->GetDataTypeParam1() + QStringLiteral("9"));
    const std::int32_t from = GlobalLog->GetCount();

    model->SynchronizeForeignKeyDataTypes();
    EXPECT_EQ(com::Identity(cid->GetDataType().get()), com::Identity(first.get()));
    EXPECT_EQ(did->GetDataTypeParam1(), parent->GetDataTypeParam1());
    QStringList logged;
    for (std::int32_t i = from; i < GlobalLog->GetCount(); ++i)
        logged << GlobalLog->GetShortText(i);
    EXPECT_TRUE(logged.contains(QStringLiteral(
        "Child Attribute \"ID\" of Entity \"C\" has a different data type from Parent Attribute \"ID\" of "
        "Entity \"P\". Data type in child entity has been changed.")))
        << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral(
        "Child Attribute \"ID\" of Entity \"D\" has different data type parameters from Parent Attribute "
        "\"ID\" of Entity \"P\". Data type parameters in child entity have been changed.")))
        << logged.join(QLatin1Char('\n')).toStdString();

    // In step, a second run says nothing.
    const std::int32_t again = GlobalLog->GetCount();
    model->SynchronizeForeignKeyDataTypes();
    EXPECT_EQ(GlobalLog->GetCount(), again);
}

} // namespace
