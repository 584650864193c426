// Rules of tables, keys, indexes and relationships that callers rely on, the mended ones included:
// owners, names, defaults, look-ups and the ownership checks.

#include "TableFixture.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"

#include <functional>

using namespace phystest;

TEST_F(PhysicalTest, TableRules)
{
    const auto model = NewModel();
    const auto table =
        NewTable(model.get(), QStringLiteral("Customer"), {QStringLiteral("ID"), QStringLiteral("NAME")});

    // A new table has one invisible primary key without items.
    ASSERT_EQ(table->GetKeys()->GetCount(), 1);
    EXPECT_TRUE(com::Query<IPERKeyConstraint>(table->GetPK())->GetInVisible());
    EXPECT_EQ(table->GetPKAttributeCount(), 0);
    EXPECT_EQ(table->GetCategoryColor(), 16777215);
    EXPECT_EQ(dynamic_cast<TPEREntity*>(table->AsObject())->GetKindAndNameText(),
              QStringLiteral("Entity\rCustomer"));

    // A name mode outside 0 to 3 gives the plain name (not "Error").
    const std::int32_t mode = Definition()->GetFullNameMode();
    Definition()->SetFullNameMode(5);
    EXPECT_EQ(table->FormatName(table->GetName()), QStringLiteral("Customer"));
    Definition()->SetFullNameMode(mode);

    // Removing another schema's link leaves the schema in place (owners go by the same rule).
    const auto schema = AsBase(model.get())->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto other = AsBase(model.get())->CreateNewObject(PERObjectType::Schema, QStringLiteral("Staff"));
    table->LinkObject(schema.get(), QByteArray(), 0);
    table->RemoveObjectLink(other.get(), 0);
    EXPECT_TRUE(com::SameObject(table->GetSchema().get(), schema.get()));
    table->RemoveObjectLink(schema.get(), 0);
    EXPECT_FALSE(table->GetSchema());
    // Removing an untyped link without object is refused.
    EXPECT_THROW(table->RemoveObjectLink(nullptr, 4711), EQuilInternalException);
}

TEST_F(PhysicalTest, KeyAndIndexRules)
{
    const auto model = NewModel();
    const auto table =
        NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("ID"), QStringLiteral("NAME")});
    const auto key = PrimaryKeyOf(table.get());
    AddKeyColumns(key.get(), {QStringLiteral("ID"), QStringLiteral("NAME")});
    const auto constraint = com::Query<IPERKeyConstraint>(key);
    EXPECT_EQ(constraint->GetItemNames(), QStringLiteral("ID, NAME"));
    EXPECT_FALSE(constraint->HasSingleItem());
    EXPECT_TRUE(com::Query<IPERKeyRelation>(key)->IsUnique());
    EXPECT_TRUE(Column(table.get(), QStringLiteral("ID"))->IsPrimaryKey());

    const auto index = table->CreateNewObject(PERObjectType::Index, QStringLiteral("IX"));
    const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
    const auto name = Column(table.get(), QStringLiteral("NAME"));
    com::Query<IPERKeyRelationItem>(item)->SetAttribute(name.get());
    // An index finds its item by the column's id.
    const auto found = com::Query<IPERKeyRelation>(index)->FindItemByAttributeId(name->GetId());
    EXPECT_TRUE(com::SameObject(found.get(), item.get()));
    const auto ix = com::Query<IPERIndex>(index);
    EXPECT_EQ(ix->GetItemNames(), QStringLiteral("NAME"));
    ix->SetGenerateExpression(true);
    ix->SetExpression(QStringLiteral("lower(NAME)"));
    EXPECT_EQ(ix->GetItemNames(), QStringLiteral("lower(NAME)"));

    // Duplicate items make the ownership check fail with code 1024 (after a box through the UI port).
    const auto twice = index->CreateNewObject(PERObjectType::IndexItem, QString());
    com::Query<IPERKeyRelationItem>(twice)->SetAttribute(name.get());
    try {
        index->CheckOwnership();
        ADD_FAILURE() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("There are duplicate TPERIndexItems in Index IX"));
        EXPECT_EQ(e.Code, 1024);
    }
}

TEST_F(PhysicalTest, RelationshipDefaultsAndChecks)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID")});
    // The display defaults ("N", "None", "Relation Dependent") neither fail nor overwrite the values.
    const auto relation =
        com::Query<IPERRelation>(AsBase(model.get())->CreateNewObject(PERObjectType::Relation, QString()));
    ASSERT_TRUE(relation);
    EXPECT_TRUE(relation->GetIdentifying());
    EXPECT_TRUE(relation->GetMandatoryParent());
    EXPECT_FALSE(relation->GetMandatoryChild());
    EXPECT_EQ(relation->GetCardinalityChild(), -1);
    EXPECT_EQ(relation->GetRefIntegrityParentDelete(), 0);
    EXPECT_FALSE(relation->GetKey());

    const auto related = Relate(model.get(), p.get(), c.get(), false);
    related->SetRefIntegrityParentUpdate(0x83);
    QuilAOVariant value;
    com::Query<IQuilAO>(related)->GetPropertyValueByName(QStringLiteral("RefIntegrityParentUpdate"), value);
    EXPECT_EQ(value.IntValue, 3);
    EXPECT_NO_THROW(related->AsObject()->CheckOwnership());
    // The script's Key setter stores only: the foreign keys stay as they are.
    com::Query<IQuilAO>(related)->SetPropertyValueByName(QStringLiteral("Key"), QuilAOVariant());
    EXPECT_EQ(related->GetForeignKeys()->GetCount(), 1);
    try {
        related->AsObject()->CheckOwnership();
        ADD_FAILURE() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Code, 1024);
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("property Key may not be NIL")))
            << e.Message().toStdString();
    }
    // The second names of the mandatory flags and the cardinality store what they are given.
    struct AliasCase {
        const char* Name;
        std::function<void(IPERRelation*)> Set;
        bool MandatoryParent;
        bool MandatoryChild;
        std::int32_t Cardinality;
    };
    const AliasCase aliases[] = {
        {"SetChildMandatory(true)", [](IPERRelation* r) { r->SetChildMandatory(true); }, true, true, -1},
        {"SetChildCardinality(5)", [](IPERRelation* r) { r->SetChildCardinality(5); }, true, false, 5},
        {"SetParentMandatory(false)", [](IPERRelation* r) { r->SetParentMandatory(false); }, false, false,
         -1},
        {"SetParentRequired(false)", [](IPERRelation* r) { r->SetParentRequired(false); }, false, false, -1},
    };
    for (const AliasCase& c : aliases) {
        SCOPED_TRACE(c.Name);
        relation->SetMandatoryParent(true);
        relation->SetMandatoryChild(false);
        relation->SetCardinalityChild(-1);
        c.Set(relation.get());
        EXPECT_EQ(relation->GetMandatoryParent(), c.MandatoryParent);
        EXPECT_EQ(relation->IsParentMandatory(), c.MandatoryParent);
        EXPECT_EQ(relation->IsParentRequired(), c.MandatoryParent);
        EXPECT_EQ(relation->GetMandatoryChild(), c.MandatoryChild);
        EXPECT_EQ(relation->IsChildMandatory(), c.MandatoryChild);
        EXPECT_EQ(relation->GetChildCardinality(), c.Cardinality);
        EXPECT_EQ(relation->GetCardinalityChild(), c.Cardinality);
    }
    // A foreign key's name is derived and cannot be set.
    const auto foreignKey = com::Query<IQuilBase>(related->GetForeignKeys()->Get(0));
    EXPECT_EQ(foreignKey->GetName(), QStringLiteral("FK ID - ID"));
    foreignKey->SetName(QStringLiteral("other"));
    EXPECT_EQ(foreignKey->GetName(), QStringLiteral("FK ID - ID"));
}

TEST_F(PhysicalTest, TheForeignKeyCheckLogsTheTypeItTakesAway)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID")});
    const auto relation = Relate(model.get(), p.get(), c.get(), false);
    ASSERT_TRUE(Column(p.get(), QStringLiteral("ID"))->GetDataType());
    const auto money =
        AsBase(model.get())->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money"));
    const auto child = Column(c.get(), QStringLiteral("ID"));
    child->SetDataType(nullptr);
    child->SetUserDataType(com::Query<IPERUserDataType>(money).get());
    const int from = GlobalLog->GetCount();
    com::Query<IQuilBase>(relation->GetForeignKeys()->Get(0))->AsObject()->CheckValidity();
    QStringList texts;
    for (std::int32_t i = from; i < GlobalLog->GetCount(); ++i)
        texts << GlobalLog->GetShortText(i);
    EXPECT_TRUE(texts.contains(QStringLiteral("Child Attribute \"ID\" of Entity \"C\" takes the data type of "
                                              "Parent Attribute \"ID\" of Entity \"P\" in "
                                              "place of \"money\".")))
        << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(child->GetUserDataType());
    EXPECT_TRUE(com::SameObject(child->GetDataType().get(),
                                Column(p.get(), QStringLiteral("ID"))->GetDataType().get()));
}
