#pragma once
// What the SQL Server generator tests share: the shipped SQL Server definitions, models on them whose
// generator is the native one, a rich model with every kind physical models hold, the run into a
// text, and sqlfluff's tsql parser over the statements of a script.

#include "sqlgen/mssql/PERCodeGeneratorMS.h"
#include "tests/dbdefs/ShippedDefinitions.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace mssqltest {

constexpr const char* kMS05 = "{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}";
constexpr const char* kMS08 = "{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}";
constexpr const char* kMS12 = "{A2240501-9CBF-4531-898B-281D2446AF49}";

// Object helpers on the scripting face of model objects.
void SetText(IQuilBase* object, const char* name, const QString& value);
void SetFlag(IQuilBase* object, const char* name, bool value);
void SetInt(IQuilBase* object, const char* name, int value);
void SetObject(IQuilBase* object, const char* name, IQuilBase* value);
// A new column of the data type (by its caption) with its parameters.
com::Ptr<IQuilBase> AddColumn(IQuilBase* table, const QString& name, const QString& caption,
                              const QString& param1 = QString(), const QString& param2 = QString());
com::Ptr<IQuilBase> ColumnNamed(IQuilBase* table, const QString& name);
// The table's primary key (every table has one) with the columns.
com::Ptr<IQuilBase> PrimaryKey(IQuilBase* table, const QString& name, const QStringList& columns);
com::Ptr<IQuilBase> AddKey(IQuilBase* table, const QString& name, const QStringList& columns);
com::Ptr<IQuilBase> AddIndex(IQuilBase* table, const QString& name, const QStringList& columns);
com::Ptr<IQuilBase> AddExtendedProperty(IQuilBase* owner, const QString& name, const QString& value);

class SqlServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new model on the definition of the id; its generator is the native one.
    TPERModel* NewModel(const char* definitionId);
    TPERCodeGeneratorMS* GeneratorOf(TPERModel* model);
    com::Ptr<IQuilBase> AddTable(TPERModel* model, const QString& name, IQuilBase* schema = nullptr);
    com::Ptr<IQuilBase> AddSchema(TPERModel* model, const QString& name);
    // Sets the choice of the class (the model's, or "PEREntity" and the like with the definition's
    // abbreviation appended) and property.
    void Choose(TPERModel* model, const QString& classPrefix, const QString& property, const QString& value);
    // A relationship from parent to child whose foreign key columns the model migrates.
    com::Ptr<IQuilBase> Relate(TPERModel* model, IQuilBase* parent, IQuilBase* child, const QString& name);
    // The rich model: two schemas, identity, computed, default and collated columns, keys, relational,
    // XML and filtered indexes, relationships with actions, a full-text index, descriptions and
    // extended properties.
    TPERModel* RichModel(const char* definitionId);
    com::Ptr<IQuilBase> AddObject(TPERModel* model, std::int32_t type, const QString& name,
                                  IQuilBase* schema);
    // Triggers of two tables, views written as SQL with a view trigger, procedures and functions.
    void AddRoutines(TPERModel* model, IQuilBase* dbo, IQuilBase* sales, IQuilBase* customer,
                     IQuilBase* order);
    // Alias and CLR types with a bound default and rule, an assembly with CLR routines, an XML schema
    // collection, a partition function and scheme, a full-text catalog and synonyms.
    void AddTypesAndStorage(TPERModel* model, IQuilBase* dbo, IQuilBase* sales, IQuilBase* customer);
    // Two roles (one a member of the other) with a user, grants and denials on a table, a column, a
    // procedure, a schema and a role, one with a grantor; the model's after script.
    void AddRoles(TPERModel* model, IQuilBase* sales, IQuilBase* customer, IQuilBase* order);
    // The script of one run into a file.
    QString Generate(TPERModel* model);

    std::vector<std::unique_ptr<dbdefstest::TNewModel>> Models;
    std::unique_ptr<rtl::UiPort> OldUi;
};

// The statements of a script: the texts between its "go" lines, blank ones left out.
QStringList Statements(const QString& script);

struct FluffResult {
    bool Ran = false;
    QString Output;
    QStringList Rejected; // the statements it could not parse, in the order given
};
// Parses each statement with sqlfluff's tsql dialect (its Python interface, one process for all),
// every statement a batch of its own; rejected are those it cannot parse or fails on.
FluffResult ParseTsql(const QStringList& statements);

} // namespace mssqltest
