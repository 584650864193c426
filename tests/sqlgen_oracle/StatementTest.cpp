// The statements of single steps: what a user's text may and may not change in them, the tests of
// index-organized and reference-partitioned tables, names the generator must keep apart, and the
// class's member table and defaults.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "core/QuilLog.h"
#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberList.h"

#include <QRegularExpression>

using namespace oratest;

namespace {

QString Call(TPERCodeGeneratorOR* generator, const char* step, std::initializer_list<QuilAOVariant> args)
{
    TQuilAOVariantList params;
    int i = 0;
    for (const auto& arg : args)
        params[i++] = arg;
    return generator->Step(step, params);
}

QuilAOVariant Obj(const com::Ptr<IQuilBase>& object)
{
    return permembers::DispatchOf(object);
}

int Occurrences(const QString& text, const QString& what)
{
    return text.count(what);
}

TEST_F(OracleTest, UserTextsStayInsideTheirLiteralsAndComments)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto table = m.Table(QStringLiteral("it's"), {"A'B"});
    const auto column = m.Column(table.get(), QStringLiteral("A'B"));
    m.Type(column.get(), QStringLiteral("Integer"));
    com::Query<IPERNotesSupport>(table)->SetComments(QStringLiteral("x'); DROP TABLE y; --"));
    com::Query<IPERNotesSupport>(column)->SetComments(QStringLiteral("it''s"));
    const auto index = m.Index(table.get(), QStringLiteral("IX"), {"A'B"});
    Set(index.get(), "DomainIndexType", QStringLiteral("CTXSYS.CONTEXT"));
    Set(index.get(), "DomainParam", QStringLiteral("sync (on commit)') ; DROP TABLE y; --"));
    const auto sequence = m.Custom(51000, QStringLiteral("S'Q"));
    SetObject(column.get(), "Sequence", sequence.get());
    auto* g = m.Generator();
    const struct {
        QString Text;
        QString Expected;
    } cases[] = {
        {Call(g, "GenerateCommentsToTable", {Obj(table)}),
         "COMMENT ON TABLE \"it's\" IS 'x''); DROP TABLE y; --'"},
        {Call(g, "GenerateCommentsToTColumns", {Obj(column)}),
         "COMMENT ON COLUMN \"it's\".\"A'B\" IS 'it''''s'"},
        {Call(g, "CreateIndex", {Obj(index)}),
         "CREATE INDEX \"IX\" ON \"it's\" (\"A'B\")\r\nINDEXTYPE IS \"CTXSYS\".\"CONTEXT\" "
         "PARAMETERS('sync (on commit)'') ; DROP TABLE y; --')"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.Text.toStdString(), row.Expected.toStdString());
    // The update trigger's message holds the names with their apostrophes doubled.
    const QString triggers = Call(g, "CreateAttrTrigSequences", {});
    EXPECT_TRUE(triggers.contains(
        "RAISE_APPLICATION_ERROR(-20010,'Cannot update column \"A''B\" in table \"it''s\" as it uses sequence.');"))
        << triggers.toStdString();

    // Header fields cannot end the header comment early.
    m.FixHeader();
    m.SelectAll(QStringLiteral("Create"));
    const QString script = m.Generate();
    const QString header = script.left(script.indexOf(QStringLiteral("*/\r\n")) + 2);
    EXPECT_EQ(Occurrences(header, QStringLiteral("*/")), 1) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("Author: Ann * / DROP TABLE x; --")));
}

TEST_F(OracleTest, NamesWithLineBreaksAreRefused)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto table = m.Table(QStringLiteral("T\r\n/\r\nDROP TABLE X"), {"A"});
    m.SelectAll(QStringLiteral("Create"));
    try {
        m.Generate();
        FAIL() << "a name with a line break was written";
    } catch (const EQuilException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("holds a line break"))) << error.Message().toStdString();
    }
}

TEST_F(OracleTest, NumbersOfSequencesAndIdentitiesAreChecked)
{
    const struct {
        const char* Property;
        QString Value;
        bool Good;
    } cases[] = {
        {"IncrementBy", "-5", true}, {"StartWith", " 100 ", true}, {"MaxValue", "99999999999999999999", true},
        {"IncrementBy", "1 ORDER", false}, {"Cache", "20; DROP TABLE x", false}, {"StartWith", "1e3", false},
        {"MinValue", "--1", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Property) + "=" + row.Value.toStdString());
        OracleModel m(QStringLiteral("OR12"));
        const auto sequence = m.Custom(51000, QStringLiteral("SEQ_A"));
        SetFlag(sequence.get(), "NoMaxValue", false);
        SetFlag(sequence.get(), "NoMinValue", false);
        Set(sequence.get(), row.Property, row.Value);
        if (row.Good) {
            EXPECT_TRUE(Call(m.Generator(), "CreateSequence", {Obj(sequence)}).contains(row.Value.trimmed()));
            continue;
        }
        try {
            Call(m.Generator(), "CreateSequence", {Obj(sequence)});
            ADD_FAILURE() << "accepted";
        } catch (const EQuilException& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("\"SEQ_A\""))) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(row.Property)));
        }
    }
    // Identity numbers and the reject limit of external tables alike.
    OracleModel m(QStringLiteral("OR12"));
    const auto table = m.Table(QStringLiteral("T"), {"ID"});
    const auto id = m.Column(table.get(), QStringLiteral("ID"));
    SetFlag(id.get(), "Identity", true);
    Set(id.get(), "IdentityCache", QStringLiteral("20 NOCACHE"));
    SetFlag(id.get(), "IdentityNoCache", false);
    EXPECT_THROW(Call(m.Generator(), "CreateAttribute", {Obj(id), QuilAOBooleanValue(true), QuilAOIntegerValue(0)}),
                 EQuilException);
    m.SelectAll(QStringLiteral("Create"));
    SetFlag(id.get(), "Identity", false);
    SetFlag(table.get(), "IsExternalTable", true);
    for (const auto& [limit, good] : std::initializer_list<std::pair<QString, bool>>{
             {"unlimited", true}, {"10", true}, {"10 DROP", false}}) {
        Set(table.get(), "RejectLimit", limit);
        if (good)
            EXPECT_NO_THROW(Call(m.Generator(), "CreateTable", {Obj(table), QuilAOWideStringValue(QString())}));
        else
            EXPECT_THROW(Call(m.Generator(), "CreateTable", {Obj(table), QuilAOWideStringValue(QString())}),
                         EQuilException);
    }
}

TEST_F(OracleTest, ObjectsOfOtherKindsLeaveACommentAndAWarning)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto table = m.Table(QStringLiteral("T"), {"A"});
    const auto key = m.Key(table.get(), QStringLiteral("PK\r\nDROP"), {"A"}, true);
    const int logged = GlobalLog->GetCount();
    const QString text = m.Generator()->CodeObject(key.get(), 2);
    EXPECT_EQ(text.toStdString(), "-- Unsupported object: " +
                                      dynamic_cast<TQuilAO*>(key->AsObject())->GetScriptClassName().toStdString() +
                                      ".PK  DROP\r\n");
    ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
    EXPECT_EQ(GlobalLog->GetMessageType(logged), 3);
}

TEST_F(OracleTest, UnnamedForeignKeysAreNotDroppedByNameAndTheirTablesCascade)
{
    OracleModel m(QStringLiteral("OR11"));
    const auto parent = m.Table(QStringLiteral("P"), {"ID"});
    m.Key(parent.get(), QStringLiteral("PK_P"), {"ID"}, true);
    const auto child = m.Table(QStringLiteral("C"), {"X"});
    const auto relation = m.Relation(parent.get(), child.get(), QStringLiteral("FK_C_P"));
    SetFlag(relation.get(), "CreateIndexToFK", true);
    m.SelectAll();
    m.Generator()->CreateIndexesToFKs = true;
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        m.Generator()->GenerateConstraintNames = named;
        const QString script = m.Generate();
        EXPECT_EQ(script.contains(QStringLiteral("DROP CONSTRAINT \"FK_C_P\"")), named);
        EXPECT_EQ(script.contains(QStringLiteral("DROP TABLE \"C\" CASCADE CONSTRAINTS")), !named);
        EXPECT_EQ(script.contains(QStringLiteral("CONSTRAINT \"FK_C_P\" FOREIGN KEY")), named);
        EXPECT_TRUE(script.contains(QStringLiteral("ADD ") + (named ? QStringLiteral("CONSTRAINT") : QStringLiteral("FOREIGN KEY"))));
        EXPECT_EQ(script.contains(QStringLiteral("INDEX \"IX_FK_C_P\"")), named);
    }
}

TEST_F(OracleTest, ATableUnderAnotherNameKeepsNotNull)
{
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        OracleModel m(QString::fromLatin1(version));
        const auto table = m.Table(QStringLiteral("T"), {"A"});
        const auto column = m.Column(table.get(), QStringLiteral("A"));
        m.Type(column.get(), QStringLiteral("Integer"));
        com::Query<IPERAttribute>(column)->SetNotNull(true);
        Set(column.get(), "ConstraintNotNullName", QStringLiteral("NN_A"));
        const QString own = Call(m.Generator(), "CreateTable", {Obj(table), QuilAOWideStringValue(QString())});
        const QString other = Call(m.Generator(), "CreateTable", {Obj(table), QuilAOWideStringValue("T_COPY")});
        EXPECT_TRUE(own.contains(QStringLiteral("\"A\" Integer CONSTRAINT \"NN_A\" NOT NULL"))) << own.toStdString();
        EXPECT_TRUE(other.startsWith(QStringLiteral("CREATE TABLE \"T_COPY\" (")));
        EXPECT_TRUE(other.contains(QStringLiteral("\"A\" Integer NOT NULL"))) << other.toStdString();
        EXPECT_FALSE(other.contains(QStringLiteral("NN_A")));
    }
}

TEST_F(OracleTest, OrganizationAndPartitioningWordsMatchWhateverTheirCaseAndSpacing)
{
    OracleModel m(QStringLiteral("OR11"));
    const auto table = m.Table(QStringLiteral("T"), {"A"});
    const struct {
        QString Text;
        bool IndexOrganized;
        bool ReferencePartitioned;
    } cases[] = {
        {"ORGANIZATION INDEX\r\n", true, false},
        {"organization index", true, false},
        {"Organization\t \r\nIndex PCTTHRESHOLD 20", true, false},
        {"ORGANIZATION HEAP", false, false},
        {"ORGANIZATION INDEXED", false, false},
        {"REORGANIZATION INDEX", false, false},
        {"PARTITION BY REFERENCE (FK)", false, true},
        {"partition\r\n  by   reference(FK)", false, true},
        {"PARTITION BY RANGE (A) PARTITION BY REFERENCE (FK)", false, true},
        {"PARTITION BY RANGE (A)", false, false},
        {"PARTITION BY REFERENCE", false, false},
        {"SUBPARTITION BY REFERENCE (FK)", false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Text.toStdString());
        Set(table.get(), "PhysicalProp", row.Text);
        Set(table.get(), "TableProp", row.Text);
        EXPECT_EQ(m.Generator()->IsIndexOrganized(table.get()), row.IndexOrganized);
        EXPECT_EQ(m.Generator()->IsReferencePartitioned(table.get()), row.ReferencePartitioned);
    }
}

TEST_F(OracleTest, AReferencePartitionForeignKeyIsWrittenOnce)
{
    const struct {
        bool Ignore;
        bool Entities;
        bool Relations;
        int Expected;
    } cases[] = {
        {false, true, true, 1},  {false, false, true, 1}, {false, true, false, 0},
        {true, true, true, 1},   {true, false, true, 1},  {true, true, false, 1},
        {true, false, false, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.Ignore << row.Entities << row.Relations);
        OracleModel m(QStringLiteral("OR11"));
        const auto parent = m.Table(QStringLiteral("P"), {"ID"});
        m.Key(parent.get(), QStringLiteral("PK_P"), {"ID"}, true);
        const auto child = m.Table(QStringLiteral("C"), {"X"});
        Set(child.get(), "TableProp", QStringLiteral("PARTITION BY REFERENCE (FK_C_P)"));
        m.Relation(parent.get(), child.get(), QStringLiteral("FK_C_P"));
        m.SelectAll(QStringLiteral("Create"));
        if (!row.Entities) m.Select(m.ModelClass(), QStringLiteral("Entities"), QStringLiteral("Drop"));
        if (!row.Relations) m.Select(m.ModelClass(), QStringLiteral("Relations"), QStringLiteral("Drop"));
        m.Generator()->IgnoreSelection = row.Ignore;
        const QString script = m.Generate();
        EXPECT_EQ(Occurrences(script, QStringLiteral("CONSTRAINT \"FK_C_P\" FOREIGN KEY")), row.Expected)
            << script.toStdString();
    }
}

TEST_F(OracleTest, CutSequenceTriggerNamesStayApart)
{
    OracleModel m(QStringLiteral("OR9"));
    const auto sequence = m.Custom(51000, QStringLiteral("SEQUENCE_NUMBER"));
    // Two tables whose names agree in their first 22 characters: the cut names would meet.
    const auto first = m.Table(QStringLiteral("CUSTOMER_ADDRESS_HISTORY_A"), {"ID"});
    const auto second = m.Table(QStringLiteral("CUSTOMER_ADDRESS_HISTORY_B"), {"ID"});
    for (const auto& table : {first, second})
        SetObject(m.Column(table.get(), QStringLiteral("ID")).get(), "Sequence", sequence.get());
    m.SelectAll(QStringLiteral("Create"));
    const QString script = m.Generate();
    QStringList names;
    static const QRegularExpression trigger(QStringLiteral("CREATE OR REPLACE TRIGGER \"([^\"]+)\""));
    for (auto it = trigger.globalMatch(script); it.hasNext();)
        names << it.next().captured(1);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0], QStringLiteral("ts_CUSTOMER_ADDRESS_HISTORY__0"));
    for (const QString& name : names)
        EXPECT_LE(name.size(), 30) << name.toStdString();
    QStringList unique = names;
    unique.removeDuplicates();
    EXPECT_EQ(unique.size(), names.size()) << names.join(' ').toStdString();
}

TEST_F(OracleTest, SynonymsAreDroppedByTheirCreatedNameAndTheirLinksAreChecked)
{
    for (const char* version : {"OR9", "OR12"}) {
        SCOPED_TRACE(version);
        OracleModel m(QString::fromLatin1(version));
        const auto table = m.Table(QStringLiteral("T"), {"A"});
        const auto synonym = com::Query<IQuilBase>(m->CreateNewObject(PERObjectType::Synonym, QStringLiteral("S")));
        SetObject(synonym.get(), "TargetObject", table.get());
        SetFlag(synonym.get(), "Public", true);
        const auto directory = m.Custom(52001, QStringLiteral("D"));
        Set(directory.get(), "PathName", QStringLiteral("/x/it's'; DROP TABLE y; --"));
        m.SelectAll(QStringLiteral("Drop and Create"));
        const QString script = m.Generate();
        const bool or12 = QString::fromLatin1(version) == QLatin1String("OR12");
        EXPECT_TRUE(script.contains(QStringLiteral("DROP PUBLIC SYNONYM \"S\"\r\n/")));
        EXPECT_TRUE(script.contains(QStringLiteral("CREATE ") + (or12 ? QStringLiteral("EDITIONABLE ") : QString()) +
                                    QStringLiteral("PUBLIC SYNONYM \"S\" FOR \"T\"\r\n/")))
            << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("CREATE DIRECTORY \"D\" AS '/x/it''s''; DROP TABLE y; --'\r\n/")));
        const struct {
            QString Link;
            bool Good;
        } links[] = {{"remote", true}, {"sales.example.com", true}, {"remote@conn", true},
                     {"x; DROP TABLE y", false}, {"a\r\n/", false}, {"'q'", false}};
        for (const auto& row : links) {
            Set(synonym.get(), "Dblink", row.Link);
            TQuilAOVariantList params;
            params[0] = permembers::DispatchOf(synonym);
            params[1] = QuilAOIntegerValue(0);
            if (row.Good)
                EXPECT_TRUE(m.Generator()->Step("CreateSynonym", params).contains("@" + row.Link));
            else
                EXPECT_THROW(m.Generator()->Step("CreateSynonym", params), EQuilException) << row.Link.toStdString();
        }
    }
}

TEST_F(OracleTest, NamesAndOwners)
{
    OracleModel m(QStringLiteral("OR12"));
    auto* g = m.Generator();
    const struct {
        bool Qualified;
        QString Name;
        QString Expected;
    } cases[] = {
        {true, "SCOTT.EMP", "\"SCOTT\".\"EMP\""},
        {false, "SCOTT.EMP", "\"EMP\""},
        {true, "EMP", "\"EMP\""},
        {true, "A.B.C", "\"A\".\"B.C\""},
        {true, "X\"Y", "\"X\"\"Y\""},
    };
    for (const auto& row : cases) {
        g->UseQualifiedNames = row.Qualified;
        EXPECT_EQ(Call(g, "AddQuotes", {QuilAOWideStringValue(row.Name)}).toStdString(), row.Expected.toStdString());
    }
    g->UseQualifiedNames = true;
    const auto table = m.Table(QStringLiteral("T"), {"A"});
    EXPECT_EQ(Call(g, "GetDbOwner", {Obj(table)}), QString());
    EXPECT_EQ(Call(g, "GetFullName", {Obj(table)}), QStringLiteral("\"T\""));
}

// The generator's "DbOwner" leaves out the objects of other owners and those without one; kinds
// that have no owner property are always written.
TEST_F(OracleTest, TheOwnerFilterKeepsTheObjectsOfTheGeneratorsOwner)
{
    OracleModel m(QStringLiteral("OR12"));
    auto* g = m.Generator();
    const auto ann = m->CreateNewObject(PERObjectType::User, QStringLiteral("ANN"));
    const auto bob = m->CreateNewObject(PERObjectType::User, QStringLiteral("BOB"));
    const auto annTable = m.Table(QStringLiteral("T_ANN"), {"A"});
    const auto bobTable = m.Table(QStringLiteral("T_BOB"), {"A"});
    const auto freeTable = m.Table(QStringLiteral("T_FREE"), {"A"});
    SetObject(annTable.get(), "DbOwner", ann.get());
    SetObject(bobTable.get(), "DbOwner", bob.get());
    const auto directory = m.Custom(52001, QStringLiteral("D_DATA"));
    Set(directory.get(), "PathName", QStringLiteral("/data"));
    ASSERT_FALSE(dynamic_cast<TQuilAO*>(directory->AsObject())->SupportsProperty(QStringLiteral("DbOwner")));

    const struct {
        IQuilBase* Owner;
        IQuilBase* Object;
        bool Passes;
    } cases[] = {
        {nullptr, bobTable.get(), true},     {nullptr, freeTable.get(), true},
        {ann.get(), annTable.get(), true},   {ann.get(), bobTable.get(), false},
        {ann.get(), freeTable.get(), false}, {ann.get(), directory.get(), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Object->GetName().toStdString());
        SetObject(g, "DbOwner", row.Owner);
        EXPECT_EQ(g->IsOwnedBySelectedOwner(row.Object), row.Passes);
    }

    // A run with the owner set writes Ann's table and the directory, in both passes.
    m.SelectAll();
    SetObject(g, "DbOwner", ann.get());
    const QString script = m.Generate();
    EXPECT_EQ(Occurrences(script, QStringLiteral("TABLE \"ANN\".\"T_ANN\"")), 2) << script.toStdString();
    EXPECT_FALSE(script.contains(QLatin1String("T_BOB")) || script.contains(QLatin1String("T_FREE")));
    EXPECT_EQ(Occurrences(script, QStringLiteral("DIRECTORY \"D_DATA\"")), 2);
    // Only a user can be the owner.
    EXPECT_THROW(SetObject(g, "DbOwner", freeTable.get()), rtl::EIntfCastError);
    SetObject(g, "DbOwner", nullptr);
    EXPECT_TRUE(m.Generate().contains(QLatin1String("T_BOB")));
}

TEST_F(OracleTest, NewGeneratorsTakeTheirDefaults)
{
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        OracleModel m(QString::fromLatin1(version));
        auto* g = m.Generator();
        EXPECT_EQ(g->Terminator, QStringLiteral("/"));
        EXPECT_TRUE(g->UseQuotations);
        EXPECT_TRUE(g->GrantUserGroupsToUG && g->GenerateConstraintNames && g->CreateTriggersUpdateColSeq &&
                    g->GeneratePermissionsOnlyToSelectedObjectTypes);
        EXPECT_FALSE(g->GenerateCheckConstraintDomainNames || g->CreateIndexesToFKs ||
                     g->DropTablesCascadeConstraints);
        EXPECT_EQ(g->GetScriptClassName(), QStringLiteral("PERCodeGenerator") + QString::fromLatin1(version));
        QuilAOVariant value;
        g->GetPropertyValueByName(QStringLiteral("DropTablesPurge"), value);
        EXPECT_EQ(value.Type != QuilAOType::Empty, QString::fromLatin1(version) != QLatin1String("OR9"));
        EXPECT_FALSE(value.BooleanValue());
        g->GetPropertyValueByName(QStringLiteral("GenerateChangeEditionSession"), value);
        EXPECT_EQ(value.Type != QuilAOType::Empty && value.BooleanValue(),
                  QString::fromLatin1(version).startsWith(QLatin1String("OR1")) &&
                      QString::fromLatin1(version) != QLatin1String("OR10") &&
                      QString::fromLatin1(version) != QLatin1String("OR11"));
        // The global order and the generated classes.
        EXPECT_EQ(g->ObjectTypeOrder.front(), QString::fromLatin1(version) >= QLatin1String("OR11R") &&
                                                      QString::fromLatin1(version) != QLatin1String("OR9")
                                                  ? 52002
                                                  : 52001);
    }
}

TEST_F(OracleTest, TheClassPublishesItsStepsAndOptions)
{
    OracleModel m(QStringLiteral("OR12"));
    const auto members = m.Generator()->GetMemberList();
    QStringList functions;
    QStringList properties;
    for (int i = 0; i < members->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(members->Get(i));
        const QString id = com::GuidToString(member->GetId());
        if (id.startsWith(QLatin1String("{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A"))) functions << member->GetName();
        if (id.startsWith(QLatin1String("{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B"))) properties << member->GetName();
    }
    EXPECT_EQ(functions.size(), 53);
    EXPECT_EQ(functions.first(), QStringLiteral("CreateTable"));
    EXPECT_EQ(functions.last(), QStringLiteral("CreateFkIndex"));
    EXPECT_EQ(functions.indexOf(QStringLiteral("CodeEntity")), 35);
    EXPECT_EQ(functions.indexOf(QStringLiteral("AddQuotes")), 49);
    EXPECT_EQ(properties,
              (QStringList{"GrantUserGroupsToUG", "GenerateConstraintNames", "GenerateCheckConstraintDomainNames",
                           "GeneratePermissionsOnlyToSelectedObjectTypes", "CreateIndexesToFKs",
                           "CreateTriggersUpdateColSeq", "DropTablesCascadeConstraints"}));
    // Besides them, the owner filter's user, which the generator does not store.
    com::Ptr<IQuilAOProperty> owner;
    for (int i = 0; i < m.Generator()->GetPropertyCount(); ++i)
        if (m.Generator()->GetPropertyDef(i)->GetName() == QLatin1String("DbOwner"))
            owner = m.Generator()->GetPropertyDef(i);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->HasAttribute(1));
}

} // namespace
