// The scripting classes of the valid-value kinds: class names and captions, the members each kind
// sees (the typed overrides replacing the inherited ones), the range bounds stored like every other
// value, and the members reached from scripts.

#include "ValidValueFixtures.h"

#include "tests/support/MemberTables.h"

using namespace validvaluetest;
using namespace ValidValueObjectType;
using namespace testsupport;

namespace {

class ValidValueMembers : public ValidValueTest {
protected:
    com::Ptr<TModelObject> Make(std::int32_t type)
    {
        const TBaseClass* cls = ValidValueObjectClass(type);
        if (!cls) return nullptr;
        com::Ptr<TBase> object = cls->Create(nullptr, QByteArray());
        Made.push_back(object);
        return com::Ptr<TModelObject>(dynamic_cast<TModelObject*>(object.get()));
    }
    void TearDown() override
    {
        for (const auto& object : Made)
            object->ReleaseTree();
        Made.clear();
        ValidValueTest::TearDown();
    }
    std::vector<com::Ptr<TBase>> Made;
};

struct ValidValueMembersMemberRow {
    const char* Name;
    std::uint8_t Type;
    std::vector<std::int32_t> Attributes;
    bool ReadOnly;
    QStringList Allowed;
};

void ExpectMember(TQuilAO& object, const ValidValueMembersMemberRow& row)
{
    SCOPED_TRACE(row.Name);
    const auto members = MembersOf(object);
    const size_t at = IndexOfMember(members, QString::fromLatin1(row.Name));
    ASSERT_LT(at, members.size());
    const auto property = com::Query<IQuilAOProperty>(members[at]);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->GetDataType() & 0x7F, row.Type);
    EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
    EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
    EXPECT_EQ(com::Query<_IQuilAOProperty>(property)->GetAllowedFactories(), row.Allowed);
    // An override replaces the inherited member: the name is there once.
    EXPECT_EQ(
        IndexOfMember(std::vector(members.begin() + at + 1, members.end()), QString::fromLatin1(row.Name)),
        members.size() - at - 1);
}

TEST_F(ValidValueMembers, ClassNamesCaptionsAndObjectTypes)
{
    struct Row {
        std::int32_t Type;
        const char* ClassName;
        const char* Caption;
    };
    const Row rows[] = {
        {RangeInt, "ValidValueRangeInt", "Valid Value Range Integer"},
        {RangeFloat, "ValidValueRangeFloat", "Valid Value Range Float"},
        {ItemInt, "ValidValueEnumerationItemInt", "Valid Value Enumeration Item Integer"},
        {ItemFloat, "ValidValueEnumerationItemFloat", "Valid Value Enumeration Item Float"},
        {ItemWStr, "ValidValueEnumerationItemWstr", "Valid Value Enumeration Item Widestring"},
        {ValueInt, "ValidValueInt", "Valid Value Integer"},
        {ValueFloat, "ValidValueFloat", "Valid Value Float"},
        {ValueWStr, "ValidValueWStr", "Valid Value Widestring"},
        {ValuesInt, "ValidValuesInt", "Valid Values Integer"},
        {ValuesFloat, "ValidValuesFloat", "Valid Values Float"},
        {ValuesWStr, "ValidValuesWStr", "Valid Values Widestring"},
        {ValuesNULL, "ValidValues", "Valid Values"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ClassName);
        const auto object = Make(row.Type);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), row.Type);
        EXPECT_EQ(object->GetQuilAOFactoryClass()->GetClassKey(), QString::fromLatin1(row.ClassName));
        EXPECT_EQ(object->GetClassDef()->GetFactoryName(), QString::fromLatin1(row.Caption));
    }
    EXPECT_EQ(ValidValueObjectClass(1049), nullptr);
    EXPECT_EQ(ValidValueObjectClass(1062), nullptr);
}

TEST_F(ValidValueMembers, EveryValueCarryingMemberIsStored)
{
    using namespace QuilAOType;
    const std::vector<std::int32_t> stored{1};
    const std::vector<std::int32_t> edited{1, 3};
    const std::vector<std::int32_t> list{1, 2, 3};
    struct Row {
        std::int32_t Type;
        std::vector<ValidValueMembersMemberRow> Members;
    };
    const std::vector<Row> rows = {
        {RangeInt,
         {{"RequiredValueMax", Boolean, stored, false, {}},
          {"RequiredValueMin", Boolean, stored, false, {}},
          {"Min", Integer, stored, false, {}},
          {"Max", Integer, stored, false, {}}}},
        {RangeFloat, {{"Min", Real, stored, false, {}}, {"Max", Real, stored, false, {}}}},
        {ItemInt, {{"Value", Integer, edited, false, {}}}},
        {ItemFloat, {{"Value", Real, edited, false, {}}}},
        {ItemWStr, {{"Value", WideString, edited, false, {}}}},
        {ValueInt,
         {{"RangeOn", Boolean, edited, false, {}},
          {"Range", Dispatch, edited, true, {"TValidValueRangeIntFactory"}},
          {"Enumeration", Dispatch, list, true, {"TValidValueEnumerationItemIntFactory"}}}},
        {ValueFloat,
         {{"Range", Dispatch, edited, true, {"TValidValueRangeFloatFactory"}},
          {"Enumeration", Dispatch, list, true, {"TValidValueEnumerationItemFloatFactory"}}}},
        {ValueWStr,
         {{"Range", Empty, {}, true, {}},
          {"Enumeration", Dispatch, list, true, {"TValidValueEnumerationItemWstrFactory"}}}},
        {ValuesInt,
         {{"Count", Integer, {}, false, {}}, {"Values", Dispatch, {1, 2}, true, {"TValidValueIntFactory"}}}},
        {ValuesWStr, {{"Values", Dispatch, {1, 2}, true, {"TValidValueWStrFactory"}}}},
        {ValuesNULL, {{"Values", Dispatch, {1, 2, 51}, true, {}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        const auto object = Make(row.Type);
        for (const auto& member : row.Members)
            ExpectMember(*object, member);
    }
}

TEST_F(ValidValueMembers, ScriptsReadAndWriteThroughTheMembers)
{
    const auto model = NewModel();
    const auto values = model->NewValidValues(ValuesInt);
    const auto value = values->CreateValue();
    auto* range = dynamic_cast<TQuilAO*>(value->GetRange().get());
    ASSERT_TRUE(range);
    range->SetPropertyValueByName(QStringLiteral("Min"), QuilAOIntegerValue(3));
    range->SetPropertyValueByName(QStringLiteral("RequiredValueMin"), QuilAOBooleanValue(true));
    EXPECT_EQ(value->GetRange()->GetText(), QStringLiteral("[3; HIGH]"));

    auto* script = dynamic_cast<TQuilAO*>(values.get());
    QuilAOVariant count;
    script->GetPropertyValueByName(QStringLiteral("Count"), count);
    EXPECT_EQ(count.IntValue, 1);
    TQuilAOVariantList params;
    params[0] = QuilAOIntegerValue(0);
    QuilAOVariant found;
    script->CallFunction(QStringLiteral("GetValidValue"), params, found);
    EXPECT_EQ(com::Query<IValidValue>(found.DispatchValue), value);
    params[0] = QuilAOIntegerValue(4);
    EXPECT_ANY_THROW(script->CallFunction(QStringLiteral("GetValidValue"), params, found));

    auto* valueScript = dynamic_cast<TQuilAO*>(value.get());
    valueScript->SetPropertyValueByName(QStringLiteral("RangeOn"), QuilAOBooleanValue(true));
    EXPECT_TRUE(value->GetRangeOn());
    QuilAOVariant rangeValue;
    valueScript->GetPropertyValueByName(QStringLiteral("Range"), rangeValue);
    EXPECT_EQ(com::Query<IValidValueRange>(rangeValue.DispatchValue), value->GetRange());

    const auto item = value->CreateEnumerationItem();
    dynamic_cast<TQuilAO*>(item.get())
        ->SetPropertyValueByName(QStringLiteral("Value"), QuilAOIntegerValue(-8));
    EXPECT_EQ(item->GetText(), QStringLiteral("-8"));
}

} // namespace
