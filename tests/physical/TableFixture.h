#pragma once
// Tables, columns, keys and relationships built the way the model builds them, for the tests of
// migration, files and SQL.

#include "PhysicalFixture.h"

#include "physical/PERAttribute.h"
#include "physical/PEREntity.h"
#include "physical/PERForeignKey.h"
#include "physical/PERIndex.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERRelation.h"

#include <QStringList>

#include <initializer_list>

namespace phystest {

// A table with columns of the model's default data type.
inline com::Ptr<IPEREntity> NewTable(TPERModel* model, const QString& name, const QStringList& columns)
{
    const auto table = com::Query<IPEREntity>(AsBase(model)->CreateNewObject(PERObjectType::Entity, name));
    for (const QString& column : columns)
        table->CreateNewObject(PERObjectType::Attribute, column);
    return table;
}

inline com::Ptr<IPERAttribute> Column(IPEREntity* table, const QString& name)
{
    return table ? table->FindAttributeByName(name) : nullptr;
}

// The columns become the items of the key, in order.
inline void AddKeyColumns(IQuilBase* key, const QStringList& columns)
{
    const auto constraint = com::Query<IPERKeyConstraint>(key);
    const auto table = com::Query<IPEREntity>(key->GetOwner());
    for (const QString& column : columns)
        constraint->AddAttribute(Column(table.get(), column).get());
}

inline com::Ptr<IQuilBase> PrimaryKeyOf(IPEREntity* table)
{
    return com::Query<IQuilBase>(table->GetPK());
}

// A relationship drawn from parent to child (identifying or not).
inline com::Ptr<IPERRelation> Relate(TPERModel* model, IPEREntity* parent, IPEREntity* child,
                                     bool identifying)
{
    return com::Query<IPERRelation>(model->CreateLinkObjectNotify(
        parent, child, nullptr,
        identifying ? PERObjectType::Relation : PERObjectType::NonIdentifyingRelation));
}

// Each foreign key as "parent>child".
inline QStringList PairsOf(IPERRelation* relation)
{
    QStringList pairs;
    const auto keys = relation->GetForeignKeys();
    for (int i = 0; keys && i < keys->GetCount(); ++i) {
        const auto foreignKey = com::Query<IPERForeignKey>(keys->Get(i));
        const auto parent = foreignKey ? foreignKey->GetParentAttribute() : nullptr;
        const auto child = foreignKey ? foreignKey->GetChildAttribute() : nullptr;
        pairs << (parent ? parent->GetName() : QString()) + QLatin1Char('>') +
                     (child ? child->GetName() : QString());
    }
    return pairs;
}

// The names of the columns of the table's primary key, in key order.
inline QStringList PrimaryKeyColumns(IPEREntity* table)
{
    return NamesOf(table->GetPK() ? table->GetPK()->GetItems().get() : nullptr);
}

} // namespace phystest
