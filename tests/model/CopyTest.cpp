#include "ModelTestClasses.h"

#include "model/QuilListOfLists.h"

#include "core/QuilException.h"
#include "core/QuilListProxy.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"

using namespace modeltest;

namespace {

// A class with a property of each kind that copying and the property text distinguish.
class TTestRecordFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestRecordFactory, TBaseFactory, "TestRecord")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Count", "{3B000000-0000-0000-0000-000000000001}", QuilAOType::Integer)
            .Dynamic()
            .Attributes({1});
        r.Property("Flag", "{3B000000-0000-0000-0000-000000000002}", QuilAOType::Boolean)
            .Dynamic()
            .Attributes({1});
        r.Property("Secret", "{3B000000-0000-0000-0000-000000000003}", QuilAOType::Boolean)
            .Dynamic()
            .Attributes({1, 31});
        r.Property("Label", "{3B000000-0000-0000-0000-000000000004}", QuilAOType::String)
            .Dynamic()
            .Attributes({1});
        r.Property("Hidden", "{3B000000-0000-0000-0000-000000000005}", QuilAOType::WideString)
            .Dynamic()
            .Attributes({1, 16});
        r.Property("Plain", "{3B000000-0000-0000-0000-000000000006}", QuilAOType::WideString).Dynamic();
        r.Property("Items", "{3B000000-0000-0000-0000-000000000007}", QuilAOType::Dispatch)
            .Dynamic()
            .Attributes({1, 2});
        r.Property("Ref", "{3B000000-0000-0000-0000-000000000008}", QuilAOType::Dispatch)
            .Dynamic()
            .Attributes({4});
    }
};

class TTestRecord : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestRecordFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 2090; }
    QString GetObjectTypeName() override { return QStringLiteral("Record"); }
};

com::Ptr<TTestRecord> NewRecord(const QString& name)
{
    const auto record = Create<TTestRecord>(nullptr, QByteArray());
    record->SetName(name);
    const auto list = Create<TQuilNamedObjectList>();
    const auto proxy = com::Query<IDispatch>(list); // a list proxy
    record->SetPropertyValueByName(QStringLiteral("Items"), QuilAODispatchValue(proxy.get()));
    return record;
}

template <class T> IQuilBase* Q(const com::Ptr<T>& object)
{
    return static_cast<IQuilBase*>(object.get());
}

void SetInt(TBase* record, const QString& name, std::int32_t value)
{
    record->SetPropertyValueByName(name, QuilAOIntegerValue(value));
}

std::int32_t GetInt(TBase* record, const QString& name)
{
    QuilAOVariant value;
    record->GetPropertyValueByName(name, value);
    return value.IntValue;
}

com::Ptr<IQuilList> Items(TBase* record)
{
    return record->GetListProperty("Items");
}

class CopyTest : public ModelTest {};

} // namespace

TEST_F(CopyTest, AssignPropertiesCopiesStoredSimplePropertiesAndTheName)
{
    const auto a = NewRecord(QStringLiteral("A"));
    const auto b = NewRecord(QStringLiteral("B"));
    a->NewId();
    a->SetOrdinal(4);
    a->SetGlobalOrder(9);
    SetInt(a.get(), QStringLiteral("Count"), 5);
    a->SetBooleanByName(QStringLiteral("Flag"), true);
    a->SetBooleanByName(QStringLiteral("Secret"), true);
    a->SetPropertyValueByName(QStringLiteral("Label"), QuilAOStringValue(QStringLiteral("L")));
    a->SetPropertyValueByName(QStringLiteral("Hidden"), QuilAOWideStringValue(QStringLiteral("H")));
    a->SetPropertyValueByName(QStringLiteral("Plain"), QuilAOWideStringValue(QStringLiteral("P")));

    b->AssignFrom(a.get());

    EXPECT_EQ(b->GetId(), a->GetId());
    EXPECT_EQ(b->GetName(), QStringLiteral("A"));
    EXPECT_EQ(b->GetOrdinal(), 4);
    EXPECT_EQ(b->GetGlobalOrder(), 9);
    EXPECT_EQ(GetInt(b.get(), QStringLiteral("Count")), 5);
    EXPECT_TRUE(b->GetBooleanByName(QStringLiteral("Flag")));
    EXPECT_FALSE(b->GetBooleanByName(QStringLiteral("Secret"))) << "attribute 31 is not copied";
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Label")), QStringLiteral("L"));
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Hidden")), QStringLiteral("H"));
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Plain")), QString()) << "not stored";
}

TEST_F(CopyTest, AssignPropertiesBetweenClassesRaisesBeforeCopying)
{
    const auto record = NewRecord(QStringLiteral("A"));
    const auto note = Create<TTestNote>(nullptr, QByteArray());
    note->SetName(QStringLiteral("N"));
    try {
        note->AssignProperties(record.get());
        FAIL();
    } catch (const EQuilInternalException& e) {
        EXPECT_TRUE(e.ErrorText.startsWith(QStringLiteral("QuilAOClassName "))) << e.ErrorText.toStdString();
    }
    EXPECT_EQ(note->GetName(), QStringLiteral("N"));
}

TEST_F(CopyTest, CopyAllPropertiesSharesTheItemsNotTheList)
{
    const auto a = NewRecord(QStringLiteral("A"));
    const auto b = NewRecord(QStringLiteral("B"));
    const auto x = NewRecord(QStringLiteral("X"));
    const auto y = NewRecord(QStringLiteral("Y"));
    ASSERT_TRUE(Items(a.get()));
    Items(a.get())->Add(Q(x));
    Items(a.get())->Add(Q(y));
    Items(b.get())->Add(Q(a)); // replaced by the copy

    b->CopyAllProperties(a.get());

    const auto copied = Items(b.get());
    ASSERT_EQ(copied->GetCount(), 2);
    EXPECT_NE(copied.get(), Items(a.get()).get());
    EXPECT_EQ(com::Identity(copied->Get(0).get()), com::Identity(Q(x)));
    Items(a.get())->Remove(Q(x));
    EXPECT_EQ(copied->GetCount(), 2);
    EXPECT_EQ(b->GetName(), QStringLiteral("A"));
    for (const auto& r : {a, b, x, y})
        Items(r.get())->Clear();
}

TEST_F(CopyTest, PropertiesTextRoundTrip)
{
    const auto a = NewRecord(QStringLiteral("A"));
    SetInt(a.get(), QStringLiteral("Count"), -12);
    a->SetBooleanByName(QStringLiteral("Flag"), true);
    a->SetPropertyValueByName(QStringLiteral("Label"), QuilAOStringValue(QStringLiteral("a=b")));
    a->SetPropertyValueByName(QStringLiteral("Hidden"), QuilAOWideStringValue(QStringLiteral("H")));
    const QString text = a->GetPropertiesText();
    EXPECT_TRUE(text.contains(QStringLiteral("Count=-12\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Flag=1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Label=a=b\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Hidden"))) << "attribute 16";
    EXPECT_FALSE(text.contains(QStringLiteral("Name="))) << "attribute 16";
    EXPECT_FALSE(text.contains(QStringLiteral("Items")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));

    const auto b = NewRecord(QStringLiteral("B"));
    b->SetPropertiesText(text);
    EXPECT_EQ(b->GetPropertiesText(), text);
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Label")), QStringLiteral("a=b"));
}

TEST_F(CopyTest, SetPropertiesTextRules)
{
    const auto r = NewRecord(QStringLiteral("R"));
    SetInt(r.get(), QStringLiteral("Count"), 3);
    // Names ignore case, the first line wins, a blank value leaves the property alone.
    r->SetPropertiesText(QStringLiteral("count=7\r\nCOUNT=8\r\nLabel= \r\nItems=x\r\nFlag=2"));
    EXPECT_EQ(GetInt(r.get(), QStringLiteral("Count")), 7);
    EXPECT_TRUE(r->GetBooleanByName(QStringLiteral("Flag")));
    EXPECT_EQ(r->GetStringByName(QStringLiteral("Label")), QString());
    ASSERT_TRUE(Items(r.get()));
    EXPECT_EQ(Items(r.get())->GetCount(), 0);
    // A value that is not a number stops at that property.
    EXPECT_THROW(r->SetPropertiesText(QStringLiteral("Ordinal=5\nCount=many")), rtl::EConvertError);
    EXPECT_EQ(r->GetOrdinal(), 5);
    EXPECT_EQ(GetInt(r.get(), QStringLiteral("Count")), 7);
}

TEST_F(CopyTest, CloneCarriesIdAndNameButIsNotFiled)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    entity->CreateNewObject(kAttributeType, QStringLiteral("Id"));
    const int before = com::Query<_IQuilBaseInternal>(model)->GetListProperty("Entities")->GetCount();

    const auto editable = com::Query<IQuilBaseEditable>(entity);
    const auto clone = editable->Clone();
    ASSERT_TRUE(clone);
    EXPECT_NE(com::Identity(clone.get()), com::Identity(entity.get()));
    EXPECT_EQ(clone->GetId(), entity->GetId());
    EXPECT_EQ(clone->GetName(), QStringLiteral("Customer"));
    EXPECT_EQ(com::Identity(clone->GetOwner().get()), com::Identity(Q(model)));
    EXPECT_TRUE(com::Query<_IQuilBaseInternal>(clone)->IsTempObj());
    EXPECT_EQ(com::Query<_IQuilBaseInternal>(model)->GetListProperty("Entities")->GetCount(), before);
    const auto attributes = com::Query<_IQuilBaseInternal>(clone)->GetListProperty("Attributes");
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->GetCount(), 0);

    com::Query<_IQuilBaseInternal>(clone)->ReleaseTree();
    model->ReleaseTree();
}

TEST_F(CopyTest, AssignOfTheBaseOnlySaysItIsNotImplemented)
{
    auto previous = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    auto* port = static_cast<rtl::ScriptedUiPort*>(&rtl::Ui());
    const auto a = NewRecord(QStringLiteral("A"));
    const auto b = NewRecord(QStringLiteral("B"));
    b->Assign(Q(a));
    const auto asked = port->Asked();
    rtl::SetUiPort(std::move(previous));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("TBase.Assign() is not implemented."));
    EXPECT_EQ(b->GetName(), QStringLiteral("B"));
}

TEST_F(CopyTest, ReleaseReferencesEmptiesReferencePropertiesOnly)
{
    const auto a = NewRecord(QStringLiteral("A"));
    const auto other = NewRecord(QStringLiteral("O"));
    a->SetPropertyValueByName(QStringLiteral("Ref"),
                              QuilAODispatchValue(com::Query<IDispatch>(Q(other)).get()));
    // A single reference is not filed through a template link the class does not have.
    a->SetLinkedObject("Label", Q(other));
    a->ReleaseReferences();
    QuilAOVariant ref;
    a->GetPropertyValueByName(QStringLiteral("Ref"), ref);
    EXPECT_FALSE(ref.DispatchValue);
}
