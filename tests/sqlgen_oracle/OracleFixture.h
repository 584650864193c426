#pragma once
// What the Oracle generator tests share: models on the shipped Oracle definitions whose generators
// are the Oracle version generators, a selection that asks for everything, tables, keys, indexes,
// relationships and sequences built as the model builds them, and the run into a text.

#include "sqlgen/oracle/PERCodeGeneratorORVersions.h"
#include "tests/dbdefs/ShippedDefinitions.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace oratest {

extern const char* const kVersions[5];

// The definition of the version ("OR9" ... "OR12").
TPERDatabaseDef* OracleDefinition(const QString& abbrev);

// Sets a property by name through the scripting object model: texts, flags and objects.
void Set(IQuilBase* object, const char* name, const QString& text);
void SetFlag(IQuilBase* object, const char* name, bool value);
void SetObject(IQuilBase* object, const char* name, IQuilBase* value);

// A new model of the version with its generator; the model goes with the fixture.
class OracleModel {
public:
    explicit OracleModel(const QString& abbrev);
    TPERModel* operator->() const { return FModel.operator->(); }
    TPERModel* Model() const { return FModel.operator->(); }
    TPERCodeGeneratorOR* Generator() const { return FGenerator; }
    // Every section asked for: "Create" or the given choice for each list of the model, the table
    // class's indexes, keys, triggers, physical and table properties and inner script.
    void SelectAll(const QString& choice = QStringLiteral("Drop and Create"));
    void Select(const QString& className, const QString& property, const QString& value);
    QString ModelClass() const;
    QString TableClass() const;

    com::Ptr<IQuilBase> Table(const QString& name, const QStringList& columns);
    com::Ptr<IQuilBase> Column(IQuilBase* table, const QString& name);
    com::Ptr<IQuilBase> Key(IQuilBase* table, const QString& name, const QStringList& columns, bool primary);
    com::Ptr<IQuilBase> Index(IQuilBase* table, const QString& name, const QStringList& columns);
    // A non-identifying relationship whose foreign key is made of the child's columns.
    com::Ptr<IQuilBase> Relation(IQuilBase* parent, IQuilBase* child, const QString& name);
    com::Ptr<IQuilBase> Custom(std::int32_t objectType, const QString& name);
    // The column gets the data type of that name of the model's definition.
    void Type(IQuilBase* column, const QString& typeName, const QString& param1 = QString(),
              const QString& param2 = QString());
    // Fixed dates and names in the script's header.
    void FixHeader();
    // The script of one run into a file (as UTF-8 text).
    QString Generate();

private:
    dbdefstest::TNewModel FModel;
    TPERCodeGeneratorOR* FGenerator = nullptr;
};

class OracleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<rtl::UiPort> FUi;
};

// The rich fixture: a sequence feeding a column, an edition, tables with keys, indexes, comments,
// a virtual, an identity and an encrypted column, an index-organized, a temporary and a
// reference-partitioned table, relationships.
void BuildRichModel(OracleModel& m);
// Its program objects: check constraints, table and view triggers, views, a materialized view, a
// procedure, functions, a package, user data types, a role, a user and grants.
void BuildProgramObjects(OracleModel& m);

// The statements of a script: the texts between the lines that hold "/" alone, comments and blank
// lines left out.
QStringList Statements(const QString& script);

} // namespace oratest
