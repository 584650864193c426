// The data types of the shipped definitions: patterns that agree with their parameters, bounds and
// defaults that hold, foreign-key types that exist, ids that are unique, and the names and captions
// that generators, forms and rule sets compare exactly; the ids of the data types never change.

#include "ShippedDefinitions.h"

#include "platform/com/Guid.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace dbdefstest;

namespace {

std::vector<com::Ptr<IPERDataType>> DataTypesOf(TPERDatabaseDef* definition)
{
    std::vector<com::Ptr<IPERDataType>> types;
    const auto list = definition->GetDataTypes();
    for (int i = 0; i < list->GetCount(); ++i)
        types.push_back(com::Query<IPERDataType>(list->Get(i)));
    return types;
}

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

int Integer(const QString& text, bool& ok)
{
    return text.trimmed().toInt(&ok);
}

// One parameter: its placeholder is in the pattern exactly when it has a name, and numeric bounds
// and default are in order.
void ExpectParameterSound(const QString& pattern, const char* placeholder, const QString& name,
                          const QString& low, const QString& high, const QString& fallback, bool second)
{
    EXPECT_EQ(pattern.contains(QLatin1String(placeholder), Qt::CaseInsensitive), !IsBlank(name))
        << placeholder << " against its name \"" << name.toStdString() << "\"";
    bool lowOk = false, highOk = false, defaultOk = false;
    const int lo = Integer(low, lowOk), hi = Integer(high, highOk), value = Integer(fallback, defaultOk);
    if (IsBlank(name) || !(lowOk && highOk && defaultOk)) {
        // A parameter without numeric bounds has none at all.
        EXPECT_TRUE(IsBlank(low) && IsBlank(high)) << placeholder << " has bounds but no numeric default";
        return;
    }
    EXPECT_LE(lo, hi) << placeholder;
    EXPECT_GE(value, lo) << placeholder;
    EXPECT_LE(value, hi) << placeholder;
    EXPECT_GT(hi, second ? 0 : -1) << placeholder;
}

// Texts that other parts of the program compare with a data type of the platform, letter case
// included: captions, or names where the comparison reads the name.
struct Expected {
    int FirstRow, LastRow;
    bool Names; // the texts are names (patterns), else captions
    QStringList Texts;
};

QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

const std::vector<Expected>& ComparedTexts()
{
    static const std::vector<Expected> table = {
        // DB2 for LUW: attribute, domain and dictionary-type forms.
        {1, 5, false,
         L({"Clob(x)", "Blob(x)", "DBClob(x)", "Char(x)", "Varchar(x)", "Long Varchar", "Timestamp"})},
        {4, 5, false, L({"Timestamp(x)"})},
        {5, 5, false, L({"NClob(x)"})},
        {1, 5, true,
         L({"Clob(%p1%p2)", "Blob(%p1%p2)", "DBClob(%p1%p2)", "Char(%p1)", "Varchar(%p1)", "Long Varchar"})},
        {5, 5, true, L({"NClob(%p1%p2)"})},
        // DB2 for z/OS.
        {6, 7, false,
         L({"Clob(x)", "Clob", "Blob(x)", "Blob", "DBClob(x)", "Char(x)", "Varchar(x)", "Timestamp",
            "RowID"})},
        // MS Access.
        {8, 9, false,
         L({"Text", "Memo", "Hyperlink", "AutoNumber LI", "Decimal", "Double", "Single", "Long Integer",
            "Integer", "Byte", "Currency"})},
        // SQL Server and SQL Azure: forms, generators and rule sets.
        {10, 14, false,
         L({"Char(x)", "NChar(x)", "VarChar(x)", "NVarChar(x)", "Text", "NText", "Image", "TimeStamp",
            "UniqueIdentifier", "Computed Column"})},
        {10, 10, false,
         L({"VarChar(max)", "NVarChar(max)", "VarBinary(max)", "XML", "Geometry", "Geography"})},
        {11, 14, true, L({"Text", "Ntext", "Image", "Uniqueidentifier"})},
        {12, 14, false, L({"VarChar(max)", "NVarChar(max)", "VarBinary(max)", "XML"})},
        {12, 14, true, L({"Xml", "Varchar(max)", "Nvarchar(max)", "Varbinary(max)"})},
        {13, 14, false, L({"Geometry", "Geography", "Xml Column_Set"})},
        {13, 14, true, L({"Geometry", "Geography"})},
        // MySQL attribute forms.
        {15, 17, false,
         L({"Char(x)",    "Varchar(x)",  "Enum(list)", "Set(list)",    "Tinytext",   "Text",
            "Mediumtext", "Longtext",    "Integer",    "Integer(x)",   "Tinyint",    "Tinyint(x)",
            "Smallint",   "Smallint(x)", "Mediumint",  "Mediumint(x)", "Bigint",     "Bigint(x)",
            "Double",     "Double(x,y)", "Float",      "Float(x)",     "Float(x,y)", "Decimal(x,y)"})},
        // Oracle: attribute forms, identity columns of 12c, virtual columns of 11 on.
        {18, 22, false, L({"Char(x)", "Varchar2(x)"})},
        {22, 22, false, L({"Number(x,y)", "Number", "Integer", "Real", "Float", "Float(x)"})},
        {20, 22, true, L({"Empty"})},
        // PostgreSQL and Greenplum.
        {23, 29, false,
         L({"Text", "Character varying(x)", "Character(x)", "Varchar", "Interval", "Interval(x)"})},
        {26, 29, true, L({"Interval %p2(%p1)"})},
        {41, 42, false, L({"Text", "Character varying(x)", "Character(x)", "Varchar"})},
        // SQL Anywhere and Sybase IQ.
        {30, 30, false, L({"char(x)", "varchar(x)"})},
        {40, 40, false, L({"char(x)", "varchar(x)"})},
        // Sybase ASE from 15: computed columns (the form reads the caption, the rule set the name).
        {32, 34, false, L({"Computed Column"})},
        {32, 34, true, L({"Computed Column"})},
        // Ingres.
        {36, 37, false,
         L({"Text(x)", "C(x)", "Long Varchar", "NVarChar(x)", "NChar(x)", "Char(x)", "Varchar(x)", "Integer",
            "Tinyint", "Smallint", "Bigint", "Decimal(x,y)", "Interval(x)"})},
        // Teradata.
        {38, 38, false, L({"Clob(x)", "Blob(x)"})},
    };
    return table;
}

} // namespace

TEST(ShippedDataTypes, PatternsBoundsAndForeignKeyTypesHold)
{
    QSet<QString> ids;
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto types = DataTypesOf(definition);
        EXPECT_GE(types.size(), 5u);
        QSet<QString> names, captions;
        for (const auto& type : types) {
            ASSERT_TRUE(type);
            SCOPED_TRACE(type->GetName().toStdString());
            EXPECT_FALSE(names.contains(type->GetName()));
            names.insert(type->GetName());
            EXPECT_FALSE(IsBlank(type->GetCaption()));
            EXPECT_FALSE(captions.contains(type->GetCaption()));
            captions.insert(type->GetCaption());
            const QString id = com::GuidToString(type->GetId());
            EXPECT_FALSE(ids.contains(id)) << "the id is taken by another data type";
            ids.insert(id);
            ExpectParameterSound(type->GetName(), "%p1", type->GetParam1Name(), type->GetParam1Min(),
                                 type->GetParam1Max(), type->GetParam1Default(), false);
            ExpectParameterSound(type->GetName(), "%p2", type->GetParam2Name(), type->GetParam2Min(),
                                 type->GetParam2Max(), type->GetParam2Default(), true);
            // Auto-numbered types migrate to an integer type of the same definition that takes no
            // parameter; every other type migrates as it is.
            const auto migrated = type->GetFkMigrateDataType();
            ASSERT_TRUE(migrated);
            if (type->HasFkMigrate()) {
                EXPECT_NE(com::Identity(migrated.get()), com::Identity(type.get()));
                EXPECT_FALSE(migrated->HasFkMigrate());
                EXPECT_FALSE(migrated->HasParam1());
            }
        }
    }
}

TEST(ShippedDataTypes, TextsOtherPartsCompareAreThere)
{
    for (const Expected& expected : ComparedTexts())
        for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
            const int row = definition->GetPlatformNumber();
            if (row < expected.FirstRow || row > expected.LastRow) continue;
            QSet<QString> present;
            for (const auto& type : DataTypesOf(definition))
                present.insert(expected.Names ? type->GetName() : type->GetCaption());
            for (const QString& text : expected.Texts)
                EXPECT_TRUE(present.contains(text))
                    << definition->GetName().toStdString() << " has no data type "
                    << (expected.Names ? "named" : "captioned") << " \"" << text.toStdString() << "\"";
        }
}

TEST(ShippedDataTypes, IdsStayAsListed)
{
    // Definition abbreviation and data-type id to the data type's name, as the list has them.
    std::map<std::pair<QString, QString>, QString> listed;
    const QString text = QString::fromUtf8(
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("../dbdefs/data-type-ids.txt"))));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        listed[{fields[0], fields[1]}] = fields[2];
    }
    ASSERT_FALSE(listed.empty());
    size_t shipped = 0;
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions)
        for (const auto& type : DataTypesOf(definition)) {
            ++shipped;
            const QString id = com::GuidToString(type->GetId());
            const auto found = listed.find({definition->GetName(), id});
            if (found == listed.end())
                ADD_FAILURE() << definition->GetName().toStdString() << " " << type->GetName().toStdString()
                              << " has the id " << id.toStdString() << ", which the list does not hold";
            else
                EXPECT_EQ(found->second, type->GetName()) << id.toStdString();
        }
    // Every listed id is still shipped: a type dropped or given a new id leaves its line unmatched.
    EXPECT_EQ(shipped, listed.size());
}
