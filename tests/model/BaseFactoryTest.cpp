// The script members every model object shows: their registration, calls through the dispatch
// layer, and the edit lock with its undo step and object messages.

#include "ModelTestClasses.h"

#include "model/BaseLock.h"

#include "core/LockManager.h"
#include "core/MessageSender.h"
#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/scripting/ScriptCall.h"
#include "tests/support/MemberTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;
using namespace scriptcall;
using namespace testsupport;

namespace {

// A model with a sender key of its own, whose message sender and lock service are the object
// manager's for that key.
class TLockingModel : public TTestModel {
public:
    TLockingModel() : TTestModel(nullptr, QByteArray()) {}
    GUID GetSenderKey() override { return Key; }
    com::Ptr<IMessageSender> GetMessageSender() override
    {
        return GlobalObjectManager ? GlobalObjectManager->GetMessageSender(Key) : nullptr;
    }
    com::Ptr<ILockManager> QueryMessageSender() override { return TRootBase::QueryMessageSender(); }
    GUID Key = com::CreateGuid();
};

struct Received {
    GUID ObjectId;
    GUID OwnerId;
    GUID TransactionId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

struct MessageSink : com::Object<IQuilEditObjectsEventSink> {
    void ObjectMessage(const GUID&, const GUID& o, const GUID& w, const GUID& t, std::int32_t type,
                       std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({o, w, t, type, kind});
    }
    std::vector<Received> Messages;
};

std::vector<int> KindsOf(const std::vector<Received>& messages)
{
    std::vector<int> kinds;
    for (const auto& m : messages)
        kinds.push_back(m.Kind);
    return kinds;
}

// A class with a reference property, to see the checked three-argument "SetLinkedObject" pass on.
class TTestPartnerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestPartnerFactory, TBaseFactory, "TestPartner")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Partner", "{3B000000-0000-0000-0000-000000000001}", QuilAOType::Dispatch)
            .Dynamic()
            .Attributes({1, 4});
    }
};

class TTestPartner : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestPartnerFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 2005; }
    QString GetObjectTypeName() override { return QStringLiteral("Partner"); }
    void SetLinkedObjectEx(const QByteArray& propertyName, IQuilBase* object,
                           const QByteArray& linkedPropertyName) override
    {
        Linked << QString::fromLatin1(propertyName + "/" + linkedPropertyName);
        LinkedTo = object;
    }
    QStringList Linked;
    IQuilBase* LinkedTo = nullptr;
};

class BaseFactoryTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        FSavedManager = GlobalObjectManager;
        GlobalObjectManager = Create<TObjectManager>();
    }
    void TearDown() override
    {
        GlobalObjectManager->DisconnectSenders();
        GlobalObjectManager = FSavedManager;
        ModelTest::TearDown();
    }

    // A locking model with one entity; its sender reaches Sink.
    void MakeLockingModel()
    {
        Model = Create<TLockingModel>();
        Model->NewId();
        Model->CreateTemplateLists();
        Model->SetHistoryManager(History.get());
        Model->SetName(QStringLiteral("Shop"));
        Entity = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
        Sink = new MessageSink;
        const auto container =
            com::Query<IConnectionPointContainer>(GlobalObjectManager->GetMessageSender(Model->Key));
        com::Ptr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point), S_OK);
        std::uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), cookie), S_OK);
        History->Calls.clear();
    }
    com::Ptr<ILockManager> Locks() { return GlobalObjectManager->GetLockManager(Model->Key); }
    TBase& EntityObject() { return *Entity->AsObject(); }

    com::Ptr<TLockingModel> Model;
    com::Ptr<IQuilBase> Entity;
    com::Ptr<MessageSink> Sink;

private:
    com::Ptr<IObjectManager> FSavedManager;
};

} // namespace

// ---- registration ---------------------------------------------------------------------------------

TEST_F(BaseFactoryTest, RegistersFunctionsThenProceduresThenPropertiesInOrder)
{
    using namespace QuilAOType;
    constexpr auto F = QuilAOMemberKind::Function;
    constexpr auto P = QuilAOMemberKind::Procedure;
    constexpr auto R = QuilAOMemberKind::Property;
    const std::vector<MemberIdRow> expected = {
        {"Verification", F, "{E7CDF964-13E5-411C-B94B-BCB79F87F8A1}", {}},
        {"Root", F, "{9FBA33E1-91CE-4302-A567-8BCE3E59484F}", {}},
        {"CreateNewObject", F, "{BCEBD776-DC80-434E-B282-6194B57CD788}", {{"AObjectType", Integer}}},
        {"CreateNewObjectInternal", F, "{4561AF78-C975-4D9F-8401-5DD26D1F0218}", {{"AObjectType", Integer}}},
        {"Lock", F, "{81B0B01E-984F-4032-8DB2-C42B86E6C124}", {}},
        {"UnLock", F, "{85917645-C2C0-426C-B03D-2F3B55BF249F}", {}},
        {"CreateNewObjectInternal",
         F,
         "{19EE5E81-E044-4A50-A805-905F6CCAB2D9}",
         {{"AObjectType", Integer}, {"AFactoryName", String}}},
        {"Resolve",
         F,
         "{9B9687D6-9D3E-4FF0-AB34-D0EFC1E7E9DE}",
         {{"AppVarName", WideString}, {"CodeGenerator", Dispatch}}},
        {"Resolve", F, "{CB5ED22B-DBF9-4E35-876D-49B790492E10}", {{"AppVarName", WideString}}},
        {"VerificationProc", P, "{833FA65A-49EB-4E5E-B3E6-3C32E0931D9F}", {{"I", Integer}}},
        {"LinkObject", P, "{36D4DC27-A637-4A65-8188-427E0C37FB6F}", {{"Obj", Dispatch}}},
        {"RemoveObjectLink", P, "{E882CAB1-1C84-4B21-B91D-4A9AABA02E31}", {{"Obj", Dispatch}}},
        {"SetLinkedObject",
         P,
         "{3223B80E-B155-49E6-8494-7C5E59A1AFF3}",
         {{"PropertyName", WideString}, {"NewObject", Dispatch}}},
        {"Delete", P, "{9E932A16-9C80-4848-BAD7-C6B6C570084E}", {}},
        {"SetLinkedObject",
         P,
         "{ACF828DB-0819-4CA8-9A46-E54CC71E5E32}",
         {{"PropertyName", WideString},
          {"LinkedObject", Dispatch},
          {"LinkedObjectPropertyName", WideString}}},
        {"Id", R, "{9586EF32-15C5-45BE-BC53-0BD4ED6E1A9E}", {}},
        {"Name", R, "{2E5DEF59-679C-48DC-8549-1478F13442A1}", {}},
        {"Ordinal", R, "{08B3C7EA-3330-4766-998E-1C58F0954ECF}", {}},
        {"ObjectType", R, "{56BA3F7D-60CE-461E-99C3-111526AE05FD}", {}},
        {"GlobalOrder", R, "{F05171B6-0F6E-4929-8188-F9FABA9BAEDD}", {}},
        {"TempObj", R, "{787CEEB1-813E-4DAD-A401-C35696F62705}", {}},
        {"IgnoreListWorkingSet", R, "{C505B277-B3A5-48D1-88E6-05118D59D350}", {}},
    };
    const auto model = NewModel();
    const auto members = MembersOf(*model);
    const size_t first = IndexOfMember(members, QStringLiteral("Verification"));
    ExpectMemberIdRows(members, first, expected);
    // The test model registers on top of the base factory, so every base member is inherited.
    for (size_t i = first; i < std::min(first + expected.size(), members.size()); ++i)
        EXPECT_TRUE(members[i]->GetInherited()) << expected[i - first].Name;
}

TEST_F(BaseFactoryTest, PropertiesCarryTheirCaptionsTypesAndAttributes)
{
    using namespace QuilAOType;
    struct Row {
        const char* Name;
        std::uint8_t Type;
        const char* Caption;
        bool ReadOnly;
        std::vector<std::int32_t> Attributes;
    };
    const std::vector<Row> expected = {
        {"Id", String, "ID", true, {1, 16, 24, 50}},
        {"Name", WideString, "Name", false, {1, 3, 16, 43}},
        {"Ordinal", Integer, "Ordinal", false, {1, 34, 43, 44, 50}},
        {"ObjectType", Integer, "Object Type", true, {}},
        {"GlobalOrder", Integer, "Global Order", false, {1, 34, 44, 50}},
        {"TempObj", Boolean, "Temp Object", true, {}},
        {"IgnoreListWorkingSet", Dispatch, "Ignore List Working Set", true, {1, 2, 4}},
    };
    const auto model = NewModel();
    for (const auto& row : expected) {
        SCOPED_TRACE(row.Name);
        com::Ptr<IQuilAOProperty> property;
        for (const auto& member : MembersOf(*model))
            if (member->GetName() == QString::fromLatin1(row.Name))
                property = com::Query<IQuilAOProperty>(member);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
    }
}

// ---- calls through the dispatch layer -------------------------------------------------------------

TEST_F(BaseFactoryTest, IdReadsAsBracedTextAndIsReadOnlyForScripts)
{
    const auto model = NewModel();
    IDispatch* object = com::Query<IDispatch>(model.get()).get();
    EXPECT_EQ(TextOf(Get(object, QStringLiteral("Id"))), com::GuidToString(model->GetId()));
    const GUID before = model->GetId();
    const Outcome put =
        Put(object, QStringLiteral("Id"), VARIANT::Bstr(com::GuidToString(com::CreateGuid())));
    EXPECT_NE(put.Code, S_OK);
    EXPECT_EQ(model->GetId(), before);
}

TEST_F(BaseFactoryTest, ReadersSetIdThroughTheSetterAndAnEmptyTextGivesTheNullGuid)
{
    const auto model = NewModel();
    com::Ptr<IQuilAOProperty> id;
    for (const auto& member : MembersOf(*model))
        if (member->GetName() == QStringLiteral("Id")) id = com::Query<IQuilAOProperty>(member);
    ASSERT_TRUE(id);
    const auto setter = com::Query<_IQuilAOProperty>(id)->GetSetter();
    ASSERT_NE(setter, nullptr);
    setter(nullptr, model.get(), QuilAOStringValue(QString()));
    EXPECT_EQ(model->GetId(), com::NullGuid);
}

TEST_F(BaseFactoryTest, NameAndRootAndCreationReachTheObject)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    IDispatch* object = com::Query<IDispatch>(entity.get()).get();

    EXPECT_EQ(TextOf(Get(object, QStringLiteral("Name"))), QStringLiteral("Customer"));
    EXPECT_EQ(Put(object, QStringLiteral("Name"), VARIANT::Bstr(QStringLiteral("Client"))).Code, S_OK);
    EXPECT_EQ(entity->GetName(), QStringLiteral("Client"));

    const Outcome root = Call(object, QStringLiteral("Root"));
    EXPECT_EQ(com::Identity(DispatchOf(root)), com::Identity(model.get()));

    const Outcome created = Call(object, QStringLiteral("CreateNewObject"), {VARIANT::I4(kAttributeType)});
    const auto attribute = com::Query<IQuilBase>(DispatchOf(created));
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->GetObjectType(), kAttributeType);
    EXPECT_FALSE(attribute->GetName().isEmpty()); // a default name
    EXPECT_EQ(com::Identity(attribute->GetOwner().get()), com::Identity(entity.get()));
    model->ReleaseTree();
}

TEST_F(BaseFactoryTest, CreateNewObjectInternalIsChosenByItsArguments)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    IDispatch* object = com::Query<IDispatch>(entity.get()).get();

    const Outcome one =
        Call(object, QStringLiteral("CreateNewObjectInternal"), {VARIANT::I4(kAttributeType)});
    const auto plain = com::Query<IQuilBase>(DispatchOf(one));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->GetName().isEmpty()); // no name, no notification

    const Outcome two = Call(object, QStringLiteral("CreateNewObjectInternal"),
                             {VARIANT::I4(kAttributeType), VARIANT::Bstr(QStringLiteral("TestAttribute"))});
    const auto byFactory = com::Query<IQuilBase>(DispatchOf(two));
    ASSERT_TRUE(byFactory);
    EXPECT_EQ(byFactory->GetObjectType(), kAttributeType);
    EXPECT_NE(com::Identity(byFactory.get()), com::Identity(plain.get()));

    const Outcome three =
        Call(object, QStringLiteral("CreateNewObjectInternal"),
             {VARIANT::I4(kAttributeType), VARIANT::Bstr(QStringLiteral("TestAttribute")), VARIANT::I4(1)});
    EXPECT_NE(three.Code, S_OK);
    model->ReleaseTree();
}

TEST_F(BaseFactoryTest, ResolveLeavesAnUnknownVariableUnchanged)
{
    const auto model = NewModel();
    IDispatch* object = com::Query<IDispatch>(model.get()).get();
    EXPECT_EQ(
        TextOf(Call(object, QStringLiteral("Resolve"), {VARIANT::Bstr(QStringLiteral("<%NoSuchVar%>"))})),
        QStringLiteral("<%NoSuchVar%>"));
    EXPECT_EQ(TextOf(Call(object, QStringLiteral("Resolve"), {VARIANT::Bstr(QStringLiteral("<%Name%>"))})),
              model->ResolveAppVars(QStringLiteral("<%Name%>")));
}

TEST_F(BaseFactoryTest, ThreeArgumentSetLinkedObjectRefusesAPropertyThatIsNoReference)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    const auto other = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Order"));
    IDispatch* object = com::Query<IDispatch>(entity.get()).get();
    const int before = GlobalLog->GetCount();
    // "Attributes" is a list, not a reference.
    const Outcome out = Call(object, QStringLiteral("SetLinkedObject"),
                             {VARIANT::Bstr(QStringLiteral("Attributes")),
                              VARIANT::Dispatch(com::Query<IDispatch>(other.get()).get()),
                              VARIANT::Bstr(QStringLiteral("Attributes"))});
    EXPECT_EQ(out.Code, S_OK) << "reported to the log, never raised to the script";
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Attempt to make an illegal object reference in property Attributes"));
    EXPECT_EQ(GlobalLog->GetCategory(before), 1004);
    EXPECT_EQ(GlobalLog->GetMessageType(before), 4);
    model->ReleaseTree();
}

TEST_F(BaseFactoryTest, ThreeArgumentSetLinkedObjectChecksBothReferenceProperties)
{
    const auto a = Create<TTestPartner>(nullptr, QByteArray("TestPartner"));
    const auto b = Create<TTestPartner>(nullptr, QByteArray("TestPartner"));
    IDispatch* object = com::Query<IDispatch>(a.get()).get();
    const VARIANT other = VARIANT::Dispatch(com::Query<IDispatch>(b.get()).get());
    const int before = GlobalLog->GetCount();

    // The linked object's property is checked against the linked object's class.
    Call(object, QStringLiteral("SetLinkedObject"),
         {VARIANT::Bstr(QStringLiteral("Partner")), other, VARIANT::Bstr(QStringLiteral("Name"))});
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Attempt to make an illegal object reference in property Name"));
    EXPECT_TRUE(a->Linked.isEmpty());

    EXPECT_EQ(
        Call(object, QStringLiteral("SetLinkedObject"),
             {VARIANT::Bstr(QStringLiteral("partner")), other, VARIANT::Bstr(QStringLiteral("Partner"))})
            .Code,
        S_OK);
    EXPECT_EQ(a->Linked, QStringList({QStringLiteral("partner/Partner")}));
    EXPECT_EQ(com::Identity(a->LinkedTo), com::Identity(b.get()));
    EXPECT_EQ(GlobalLog->GetCount(), before + 1);
    a->ReleaseTree();
    b->ReleaseTree();
}

// ---- locks ------------------------------------------------------------------------------------------

TEST_F(BaseFactoryTest, LockTwiceAnswersTrueThenFalseAndOpensOneStep)
{
    MakeLockingModel();
    IDispatch* object = com::Query<IDispatch>(Entity.get()).get();
    EXPECT_TRUE(BoolOf(Call(object, QStringLiteral("Lock"))));
    EXPECT_TRUE(Locks()->IsObjectLocked(Entity->GetId()));
    EXPECT_EQ(Locks()->GetObjectLockKind(Entity->GetId()), 2);
    EXPECT_FALSE(BoolOf(Call(object, QStringLiteral("Lock"))));
    // The refused lock leaves no step open.
    EXPECT_EQ(History->Calls.count(QStringLiteral("BeginStep ")), 1);

    ASSERT_EQ(KindsOf(Sink->Messages), (std::vector<int>{14, 4, 15}));
    const auto& locked = Sink->Messages[1];
    EXPECT_EQ(locked.ObjectId, Entity->GetId());
    EXPECT_EQ(locked.OwnerId, Model->GetId());
    EXPECT_EQ(locked.ObjectType, modeltest::kEntityType);
    EXPECT_FALSE(locked.TransactionId.isNull());
    EXPECT_EQ(Sink->Messages[0].TransactionId, locked.TransactionId);
    EXPECT_EQ(Sink->Messages[2].TransactionId, locked.TransactionId);
    Model->ReleaseTree();
}

TEST_F(BaseFactoryTest, UnLockAnswersTrueOnceAndClosesTheStep)
{
    MakeLockingModel();
    IDispatch* object = com::Query<IDispatch>(Entity.get()).get();
    ASSERT_TRUE(BoolOf(Call(object, QStringLiteral("Lock"))));
    Sink->Messages.clear();
    EXPECT_TRUE(BoolOf(Call(object, QStringLiteral("UnLock"))));
    EXPECT_FALSE(Locks()->IsObjectLocked(Entity->GetId()));
    EXPECT_FALSE(BoolOf(Call(object, QStringLiteral("UnLock"))));
    EXPECT_EQ(History->Calls.count(QStringLiteral("EndStep")), 1);
    ASSERT_EQ(KindsOf(Sink->Messages), (std::vector<int>{14, 9, 15}));
    EXPECT_EQ(Sink->Messages[1].ObjectId, Entity->GetId());
    // Locked again after the release.
    EXPECT_TRUE(BoolOf(Call(object, QStringLiteral("Lock"))));
    EXPECT_TRUE(BoolOf(Call(object, QStringLiteral("UnLock"))));
    Model->ReleaseTree();
}

TEST_F(BaseFactoryTest, OnlyTheHolderReleasesALock)
{
    MakeLockingModel();
    TBase& entity = EntityObject();
    const GUID editor = com::CreateGuid();
    Locks()->LockObject(entity.GetId(), editor, com::NullGuid, 2);

    // Neither the script members nor another locker release the editor's lock.
    EXPECT_FALSE(entity.UnLock());
    EXPECT_FALSE(entity.UnLockFor(com::CreateGuid()));
    EXPECT_FALSE(entity.Lock());
    EXPECT_TRUE(Locks()->IsObjectLocked(entity.GetId()));
    EXPECT_TRUE(History->Calls.isEmpty()) << History->Calls.join(", ").toStdString();
    EXPECT_TRUE(Sink->Messages.empty());

    EXPECT_TRUE(entity.UnLockFor(editor));
    EXPECT_FALSE(Locks()->IsObjectLocked(entity.GetId()));
    Model->ReleaseTree();
}

TEST_F(BaseFactoryTest, TheNullLockerIsRefused)
{
    MakeLockingModel();
    TBase& entity = EntityObject();
    EXPECT_FALSE(entity.LockFor(com::NullGuid));
    EXPECT_FALSE(Locks()->IsObjectLocked(entity.GetId()));

    ASSERT_TRUE(entity.Lock());
    EXPECT_FALSE(entity.UnLockFor(com::NullGuid));
    EXPECT_TRUE(Locks()->IsObjectLocked(entity.GetId()));
    EXPECT_EQ(History->Calls.count(QStringLiteral("BeginStep ")), 1);
    EXPECT_EQ(History->Calls.count(QStringLiteral("EndStep")), 0);
    EXPECT_TRUE(entity.UnLock());
    Model->ReleaseTree();
}

TEST_F(BaseFactoryTest, WithoutALockServiceNothingIsLocked)
{
    // The plain test model has no lock service.
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    History->Calls.clear();
    EXPECT_FALSE(entity->AsObject()->Lock());
    EXPECT_FALSE(entity->AsObject()->UnLock());
    EXPECT_TRUE(History->Calls.isEmpty());

    // Nor without an object manager.
    MakeLockingModel();
    const auto manager = GlobalObjectManager;
    GlobalObjectManager = nullptr;
    EXPECT_FALSE(EntityObject().Lock());
    GlobalObjectManager = manager;
    model->ReleaseTree();
    Model->ReleaseTree();
}
