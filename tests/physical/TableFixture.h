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

#include <algorithm>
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

// SQL of the tables as the engines take it, for the tests that run it.

inline QString Quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

inline QString QuotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << Quoted(name);
    return quoted.join(QStringLiteral(", "));
}

// The CREATE TABLE statement of a table: its columns, its primary key, its other keys as UNIQUE and
// a FOREIGN KEY per relationship in which it is the child.
inline QString CreateTable(IPEREntity* table)
{
    QStringList parts;
    const auto columns = table->GetAttributes();
    for (int i = 0; i < columns->GetCount(); ++i) {
        const auto column = com::Query<IPERAttribute>(columns->Get(i));
        parts << Quoted(column->GetName()) + QStringLiteral(" integer") +
                     (column->GetNotNull() ? QStringLiteral(" NOT NULL") : QString());
    }
    const auto keys = table->GetKeys();
    for (int i = 0; i < keys->GetCount(); ++i) {
        const auto key = com::Query<IPERKeyRelation>(keys->Get(i));
        const QStringList names = NamesOf(key->GetItems().get());
        if (names.isEmpty()) continue;
        parts << (key->IsPrimaryKey() ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) +
                     QuotedList(names) + QLatin1Char(')');
    }
    const auto relations = table->GetRelations();
    for (int i = 0; i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(relations->Get(i));
        if (!com::SameObject(relation->GetChildEntity().get(), table)) continue;
        QStringList childColumns, parentColumns;
        const auto foreignKeys = relation->GetForeignKeys();
        for (int j = 0; j < foreignKeys->GetCount(); ++j) {
            const auto foreignKey = com::Query<IPERForeignKey>(foreignKeys->Get(j));
            childColumns << foreignKey->GetChildAttribute()->GetName();
            parentColumns << foreignKey->GetParentAttribute()->GetName();
        }
        parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                     .arg(QuotedList(childColumns), Quoted(relation->GetParentEntity()->GetName()),
                          QuotedList(parentColumns));
    }
    return QStringLiteral("CREATE TABLE %1 (%2);\n")
        .arg(Quoted(table->GetName()), parts.join(QStringLiteral(", ")));
}

// Each migrated pair as "child.column>parent.column", sorted.
inline QStringList ModelPairs(TPERModel* model)
{
    QStringList pairs;
    const auto relations = model->GetRelations();
    for (int i = 0; i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(relations->Get(i));
        const auto foreignKeys = relation->GetForeignKeys();
        for (int j = 0; j < foreignKeys->GetCount(); ++j) {
            const auto foreignKey = com::Query<IPERForeignKey>(foreignKeys->Get(j));
            pairs << relation->GetChildEntity()->GetName() + QLatin1Char('.') +
                         foreignKey->GetChildAttribute()->GetName() + QLatin1Char('>') +
                         relation->GetParentEntity()->GetName() + QLatin1Char('.') +
                         foreignKey->GetParentAttribute()->GetName();
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace phystest
