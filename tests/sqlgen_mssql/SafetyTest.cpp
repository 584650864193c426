// What keeps the scripts sound: hostile names and texts stay inside their literals, comments and
// quotes; missing or empty properties leave their clause out; statements that cannot be written
// whole are skipped with a warning instead of being written broken.

#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/ModelTitle.h"
#include "physical/PERGrant.h"
#include "physical/PERUserIntf.h"
#include "sqlgen/mssql/MSObjects.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/TestEnvironment.h"

#include <functional>

using namespace mssqltest;

namespace {

QStringList WarningsSince(int start)
{
    QStringList warnings;
    for (int i = start; i < GlobalLog->GetCount(); ++i)
        if (GlobalLog->GetMessageType(i) == 3) warnings << GlobalLog->GetLongText(i);
    return warnings;
}

// Literal text between single quotes, comments and [] names removed: what is left is the code.
QString CodeOutsideLiterals(const QString& script)
{
    QString code;
    enum { Code, Literal, Line, Block, Name } state = Code;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < script.size() ? script[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('\''))
                state = Literal;
            else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
                state = Line;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = Block, ++i;
            else if (c == QLatin1Char('['))
                state = Name;
            else
                code += c;
            break;
        case Literal:
            if (c == QLatin1Char('\'') && next == QLatin1Char('\''))
                ++i;
            else if (c == QLatin1Char('\''))
                state = Code;
            break;
        case Line:
            if (c == QLatin1Char('\n')) state = Code, code += c;
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) state = Code, ++i;
            break;
        case Name:
            if (c == QLatin1Char(']') && next == QLatin1Char(']'))
                ++i;
            else if (c == QLatin1Char(']'))
                state = Code;
            break;
        }
    }
    return code;
}

TEST(SqlServerEscapes, LiteralsCommentsAndCommentLinesKeepTheirText)
{
    using namespace mssqlgen;
    const struct {
        QString Text;
        QString AsLiteral;
        QString AsBlockComment;
        QString AsLineComment;
    } cases[] = {
        {"plain", "plain", "plain", "plain"},
        {"it's", "it''s", "it's", "it's"},
        {"''", "''''", "''", "''"},
        {"end */ here", "end */ here", "end * / here", "end */ here"},
        {"open /* nested", "open /* nested", "open / * nested", "open /* nested"},
        {"two\r\nlines", "two\r\nlines", "two\r\nlines", "two\r\n-- lines"},
        {"cr\rlf\n", "cr\rlf\n", "cr\r\nlf\r\n", "cr\r\n-- lf\r\n-- "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Text.toStdString());
        EXPECT_EQ(Literal(row.Text), row.AsLiteral);
        EXPECT_EQ(BlockCommentText(row.Text), row.AsBlockComment);
        EXPECT_EQ(LineCommentText(row.Text), row.AsLineComment);
    }
}

TEST_F(SqlServerTest, HostileNamesAndTextsStayInsideTheirQuotesLiteralsAndComments)
{
    const QString hostile = QStringLiteral("x'y\"z; DROP TABLE t -- */ /*\r\ngo x\r\nnext");
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    generator->DropChecking = true;
    for (const char* property : {"Entities", "Relations"})
        Choose(model, QStringLiteral("PERModel"), QString::fromLatin1(property),
               QStringLiteral("Drop and Create"));
    Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Keys"),
           QStringLiteral("Drop and Create All Keys"));
    Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Indexes"), QStringLiteral("Drop and Create"));
    const auto title = model->GetModelTitle();
    for (const char* field : {"Project", "Author", "Company", "Version", "ModelName"})
        SetText(title.get(), field, hostile);
    const auto schema = AddSchema(model, hostile);
    const auto parent = AddTable(model, hostile, schema.get());
    SetText(parent.get(), "Comments", hostile);
    const auto column = AddColumn(parent.get(), hostile, QStringLiteral("Int"));
    SetFlag(column.get(), "NotNull", true);
    SetText(column.get(), "Comments", hostile);
    AddExtendedProperty(column.get(), hostile, hostile);
    const auto key = PrimaryKey(parent.get(), hostile + QStringLiteral("pk"), {hostile});
    SetText(key.get(), "Comments", hostile);
    AddExtendedProperty(key.get(), hostile, hostile);
    const auto index = AddIndex(parent.get(), hostile + QStringLiteral("ix"), {hostile});
    AddExtendedProperty(index.get(), hostile, hostile);
    SetText(parent.get(), "IndexName", hostile + QStringLiteral("pk"));
    const auto child = AddTable(model, hostile + QStringLiteral("child"), schema.get());
    AddColumn(child.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    const auto relation = Relate(model, parent.get(), child.get(), hostile + QStringLiteral("fk"));
    SetText(relation.get(), "Comments", hostile);
    AddExtendedProperty(relation.get(), hostile, hostile);
    AddExtendedProperty(parent.get(), hostile, hostile);
    for (const char* property : {"Views", "Procedures", "Functions"})
        Choose(model, QStringLiteral("PERModel"), QString::fromLatin1(property),
               QStringLiteral("Drop and Create"));
    Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Triggers"), QStringLiteral("Drop and Create"));
    const auto trigger =
        parent->CreateNewObject(PERObjectType::TriggerEntity, hostile + QStringLiteral("tr"));
    SetText(trigger.get(), "ExecuteAs", QStringLiteral("user_name"));
    SetText(trigger.get(), "ExecuteAsUser", hostile);
    SetText(trigger.get(), "SQL", QStringLiteral("SELECT 1"));
    const auto view = AddObject(model, PERObjectType::View, hostile + QStringLiteral("v"), schema.get());
    SetFlag(view.get(), "SelectInViewsAsText", true);
    SetText(view.get(), "SQL", QStringLiteral("SELECT 1 AS One"));
    SetText(view.get(), "Comments", hostile);
    AddExtendedProperty(view.get(), hostile, hostile);
    const auto procedure =
        AddObject(model, PERObjectType::Procedure, hostile + QStringLiteral("p"), schema.get());
    SetText(procedure.get(), "ExecuteAs", hostile);
    SetText(procedure.get(), "SQL", QStringLiteral("AS SELECT 1"));
    SetText(procedure.get(), "Comments", hostile);
    const auto extended =
        AddObject(model, PERObjectType::Procedure, hostile + QStringLiteral("x"), schema.get());
    SetText(extended.get(), "ProcedureType", QStringLiteral("ESP"));
    SetText(extended.get(), "DLLName", hostile);
    const auto function =
        AddObject(model, PERObjectType::Function, hostile + QStringLiteral("f"), schema.get());
    SetText(function.get(), "Returns", QStringLiteral("int"));
    SetText(function.get(), "ExecuteAs", QStringLiteral("user_name"));
    SetText(function.get(), "ExecuteAsUser", hostile);
    SetText(function.get(), "SQL", QStringLiteral("AS BEGIN RETURN 1 END"));
    AddExtendedProperty(function.get(), hostile, hostile);
    // Defaults, rules, synonyms, a view built from columns, roles and their grants.
    for (const char* property : {"Defaults", "Rules", "Synonyms"})
        Choose(model, QStringLiteral("PERModel"), QString::fromLatin1(property),
               QStringLiteral("Drop and Create"));
    const auto fallback =
        AddObject(model, PERObjectType::Default, hostile + QStringLiteral("d"), schema.get());
    SetText(fallback.get(), "Value", QStringLiteral("0"));
    const auto rule = AddObject(model, PERObjectType::Rule, hostile + QStringLiteral("r"), schema.get());
    SetText(rule.get(), "Value", QStringLiteral("@value >= 0"));
    SetObject(column.get(), "RuleObject", rule.get());
    const auto synonym =
        AddObject(model, PERObjectType::Synonym, hostile + QStringLiteral("s"), schema.get());
    SetObject(synonym.get(), "Target", parent.get());
    const auto built = phystest::NewView(model, hostile + QStringLiteral("b"));
    SetObject(com::Query<IQuilBase>(built).get(), "Schema", schema.get());
    const auto source = phystest::SelectFrom(model, com::Query<IQuilBase>(built).get(), parent.get());
    source->SetAlias(hostile + QStringLiteral("a"));
    phystest::AddViewColumn(built.get(), source.get(), column.get(), hostile + QStringLiteral("c"));
    auto* root = static_cast<IQuilBase*>(static_cast<TModel*>(model));
    const auto role = root->CreateNewObject(PERObjectType::UserGroup, hostile + QStringLiteral("g"));
    const auto user = root->CreateNewObject(PERObjectType::User, hostile + QStringLiteral("u"));
    role->LinkObject(user.get(), QByteArray(), 1);
    user->LinkObject(role.get(), QByteArray(), 0);
    const auto rights = com::Query<IUserRightDefSupport>(model->GetModelDef());
    const auto operation = [&](const char* name) {
        return com::Query<IQuilBase>(rights->GetUserRightOperations()->FindByName(QLatin1String(name)));
    };
    const auto privilege = [&](const char* name) {
        return com::Query<IQuilBase>(rights->GetUserRightObjectPrivileges()->FindByName(QLatin1String(name)));
    };
    EXPECT_TRUE(AddUserRight(root, parent.get(), role.get(), privilege("SELECT").get(),
                             operation("Grant").get(), user.get()));
    EXPECT_TRUE(AddUserRight(root, column.get(), user.get(), privilege("UPDATE").get(),
                             operation("Deny").get(), nullptr));
    EXPECT_TRUE(AddUserRight(root, schema.get(), user.get(), privilege("ALTER").get(),
                             operation("Grant").get(), nullptr));

    const QString script = Generate(model);
    // Outside literals, comments and quoted names nothing of the hostile text is left.
    const QString code = CodeOutsideLiterals(script);
    for (const char* piece : {"DROP TABLE t", "next", "\"z"})
        EXPECT_FALSE(code.contains(QLatin1String(piece))) << piece << "\n" << code.toStdString();
    // The only lines that read as the terminator are the generator's own.
    for (const QString& line : script.split(QStringLiteral("\r\n")))
        if (line != QLatin1String("go")) {
            EXPECT_FALSE(mssqlgen::HasTerminatorLine(line)) << line.toStdString();
        }
    EXPECT_TRUE(script.contains(QStringLiteral("N'x''y\"z; DROP TABLE t -- */ /*\r\ngo x\r\nnext'")));
    EXPECT_TRUE(
        script.contains(QStringLiteral("Project: x'y\"z; DROP TABLE t -- * / / *\r\ngo x\r\nnext\r\n")));
    EXPECT_TRUE(
        script.contains(QStringLiteral("\r\n-- Table x'y\"z; DROP TABLE t -- */ /*\r\n-- go x\r\n-- next.")))
        << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("INDEXPROPERTY(object_id, 'x''y\"z; DROP TABLE t -- */ /*")));
    EXPECT_TRUE(script.contains(QStringLiteral("EXECUTE AS 'x''y\"z; DROP TABLE t -- */ /*")));
    EXPECT_TRUE(script.contains(QStringLiteral("sp_addextendedproc 'x''y\"z; DROP TABLE t -- */ /*")));
    EXPECT_TRUE(script.contains(QStringLiteral("sp_dropextendedproc 'x''y\"z; DROP TABLE t -- */ /*")));
    EXPECT_TRUE(script.contains(QStringLiteral("from sys.triggers where object_id = object_id('[x''y\"z;")));
    EXPECT_TRUE(script.contains(QStringLiteral("from sys.views where object_id = object_id('[x''y\"z;")));
    EXPECT_TRUE(
        script.contains(QStringLiteral("from sys.procedures where object_id = object_id('[x''y\"z;")));
    EXPECT_TRUE(script.contains(QStringLiteral("from sys.objects where object_id = object_id('[x''y\"z;")));
    for (const char* piece :
         {"CREATE ROLE [x'y", "sp_addrolemember [x'y", "GRANT SELECT ON [x'y", "DENY UPDATE([x'y",
          "GRANT ALTER ON SCHEMA::[x'y", "CREATE SYNONYM [x'y", "CREATE DEFAULT [x'y", "CREATE RULE [x'y",
          "EXEC sp_bindrule '[x''y", "FROM [x'y"})
        EXPECT_TRUE(script.contains(QLatin1String(piece))) << piece;

    // The statements parse, apart from the forms sqlfluff does not know.
    QStringList statements;
    for (const QString& statement : Statements(script))
        if (!statement.contains(QLatin1String("FULLTEXT INDEX")) &&
            !statement.contains(QLatin1String("NO ACTION")) &&
            !statement.contains(QLatin1String("extendedproc")) &&
            !statement.contains(QLatin1String("CREATE PROCEDURE")) &&
            // sqlfluff reads a function name's last part whose line starts with "go" as two names.
            !statement.contains(QLatin1String("DROP FUNCTION")) &&
            !statement.contains(QLatin1String("CREATE RULE")) &&
            !statement.contains(QLatin1String("CREATE DEFAULT")) &&
            !statement.contains(QLatin1String("DROP RULE")) &&
            !statement.contains(QLatin1String("DROP DEFAULT")))
            // A procedure call opening its batch needs no EXEC; sqlfluff wants one.
            statements << QString(statement).replace(QStringLiteral("sp_addrolemember"),
                                                     QStringLiteral("EXEC sp_addrolemember"));
    const FluffResult result = ParseTsql(statements);
    ASSERT_TRUE(result.Ran) << result.Output.toStdString();
    EXPECT_EQ(result.Rejected.join(QStringLiteral("\n----\n")).toStdString(), "");
}

// A line that reads as the terminator ends the batch wherever it stands: in a comment it becomes a
// comment line, in a name or a literal the run is refused and the old script stays.
TEST_F(SqlServerTest, TextsWithATerminatorLineAreRefusedOrCommentedOut)
{
    TPERModel* model = NewModel(kMS08);
    const auto schema = AddSchema(model, QStringLiteral("dbo"));
    SetText(model->GetModelTitle().get(), "Project", QStringLiteral("one\r\n GO \r\ntwo\ngo 2"));
    const auto table = AddTable(model, QStringLiteral("T"), schema.get());
    AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    const QString script = Generate(model);
    EXPECT_TRUE(script.contains(QStringLiteral("Project: one\r\n--  GO \r\ntwo\r\n-- go 2\r\n")))
        << script.toStdString();
    const QString file = testsupport::TempPath(QStringLiteral("refused.sql"));
    testsupport::WriteFile(file, "old script");
    const struct {
        const char* Title;
        std::function<void()> Set;
    } cases[] = {
        {"table name", [&] { table->SetName(QStringLiteral("a\r\ngo\r\nb")); }},
        {"description", [&] { SetText(table.get(), "Comments", QStringLiteral("a\ngo\nb")); }},
        {"extended property",
         [&] { AddExtendedProperty(table.get(), QStringLiteral("P"), QStringLiteral("a\rGo 12\rb")); }},
        // Last: the view stays.
        {"column alias of a built view",
         [&] {
             const auto view = phystest::NewView(model, QStringLiteral("V"));
             const auto link = phystest::SelectFrom(model, com::Query<IQuilBase>(view).get(), table.get());
             phystest::AddViewColumn(view.get(), link.get(),
                                     ColumnNamed(table.get(), QStringLiteral("Id")).get(),
                                     QStringLiteral("a\r\ngo\r\nb"));
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Title);
        table->SetName(QStringLiteral("T"));
        SetText(table.get(), "Comments", QString());
        row.Set();
        EXPECT_THROW(GeneratorOf(model)->GenerateToFile(file), EQuilException);
        EXPECT_EQ(testsupport::ReadFile(file), QByteArray("old script"));
    }
}

// Names with "]": no parser here takes a doubled "]", so the quoting is checked as text.
TEST_F(SqlServerTest, ClosingBracketsInNamesAreDoubled)
{
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    const struct {
        bool Quotation;
        QString Name;
        QString Quoted;
    } cases[] = {
        {true, "a]b", "[a]]b]"},
        {true, "]]", "[]]]]]"},
        {true, "x]; DROP TABLE y; --", "[x]]; DROP TABLE y; --]"},
        {false, "a]b", "[a]]b]"},
        {false, "Order", "[Order]"},
        {false, "select", "[select]"},
        {false, "Plain_Name", "Plain_Name"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name.toStdString());
        generator->UseQuotations = row.Quotation;
        EXPECT_EQ(generator->QuoteName(row.Name), row.Quoted);
        EXPECT_EQ(generator->AddQuotes(row.Name), row.Quoted);
    }
    generator->UseQuotations = true;
    EXPECT_EQ(generator->AddQuotes(QStringLiteral("dbo.a]b")), QStringLiteral("[dbo].[a]]b]"));
}

TEST_F(SqlServerTest, ANewTableWithDefaultsWritesPlainValidStatements)
{
    for (const char* definition : {kMS05, kMS08, kMS12}) {
        SCOPED_TRACE(definition);
        TPERModel* model = NewModel(definition);
        const auto table = AddTable(model, QStringLiteral("T"));
        AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int"));
        AddColumn(table.get(), QStringLiteral("Code"), QStringLiteral("Int"));
        PrimaryKey(table.get(), QStringLiteral("PK_T"), {QStringLiteral("Id")});
        AddKey(table.get(), QStringLiteral("AK_T"), {QStringLiteral("Code")});
        AddIndex(table.get(), QStringLiteral("IX_T"), {QStringLiteral("Code")});
        const int logged = GlobalLog->GetCount();
        const QString script = Generate(model);
        // Primary keys clustered, locks allowed, no compression: no option clause at all.
        EXPECT_TRUE(script.contains(QStringLiteral("ADD CONSTRAINT [PK_T] PRIMARY KEY ([Id])\r\ngo")))
            << script.toStdString();
        // The alternate key's default is clustered, which the clustered primary key takes.
        EXPECT_TRUE(script.contains(QStringLiteral("ADD CONSTRAINT [AK_T] UNIQUE ([Code])\r\ngo")));
        EXPECT_TRUE(script.contains(QStringLiteral("CREATE INDEX [IX_T] ON [T] ([Code])\r\ngo")));
        for (const char* absent : {"WITH", "ALLOW_", "DATA_COMPRESSION", "NONCLUSTERED", "CLUSTERED"})
            EXPECT_FALSE(script.contains(QLatin1String(absent))) << absent;
        EXPECT_EQ(WarningsSince(logged), QStringList());
    }
}

TEST_F(SqlServerTest, EmptyPropertiesLeaveTheirClausesOut)
{
    TPERModel* model = NewModel(kMS08);
    const auto table = AddTable(model, QStringLiteral("T"));
    AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    const auto key = PrimaryKey(table.get(), QStringLiteral("PK_T"), {QStringLiteral("Id")});
    const auto index = AddIndex(table.get(), QStringLiteral("IX_T"), {QStringLiteral("Id")});
    for (IQuilBase* object : {table.get(), key.get(), index.get()}) {
        SetText(object, "CompressionType", QString());
        SetText(object, "FillFactor", QStringLiteral("  "));
        SetText(object, "IndexOptions", QString());
    }
    SetText(index.get(), "IncludeCols", QString());
    SetText(index.get(), "Predicate", QString());
    const QString script = Generate(model);
    for (const char* absent : {"WITH", "DATA_COMPRESSION", "FILLFACTOR", "INCLUDE", "WHERE"})
        EXPECT_FALSE(script.contains(QLatin1String(absent))) << absent << script.toStdString();
    // Compression given as NONE or per partition.
    SetText(table.get(), "CompressionType", QStringLiteral("NONE"));
    EXPECT_FALSE(Generate(model).contains(QLatin1String("DATA_COMPRESSION")));
    SetFlag(table.get(), "IsPartitionCompression", true);
    SetText(table.get(), "PartitionCompression",
            QStringLiteral("DATA_COMPRESSION = PAGE ON PARTITIONS (1)   "));
    EXPECT_TRUE(Generate(model).contains(
        QStringLiteral(")\r\nWITH (DATA_COMPRESSION = PAGE ON PARTITIONS (1))\r\ngo")));
}

TEST_F(SqlServerTest, StatementsThatCannotBeWrittenWholeAreSkippedWithAWarning)
{
    TPERModel* model = NewModel(kMS08);
    const auto parent = AddTable(model, QStringLiteral("P"));
    AddColumn(parent.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    const auto child = AddTable(model, QStringLiteral("C"));
    AddColumn(child.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    // The parent has no key columns, so the relationship migrates none.
    Relate(model, parent.get(), child.get(), QStringLiteral("FK_Empty"));
    AddIndex(parent.get(), QStringLiteral("IX_Empty"), {});
    SetText(parent.get(), "IndexName", QStringLiteral("PK_P"));
    SetText(parent.get(), "ChangeTracking", QStringLiteral("SOMETIMES"));
    const int logged = GlobalLog->GetCount();
    const QString script = Generate(model);
    for (const char* absent : {"FOREIGN KEY ()", "FK_Empty", "IX_Empty", "CHANGE_TRACKING"})
        EXPECT_FALSE(script.contains(QLatin1String(absent))) << absent << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("\r\n\r\ngo"))) << "a bare terminator";
    EXPECT_TRUE(script.contains(QStringLiteral("KEY INDEX [PK_P]\r\n  WITH STOPLIST = SYSTEM\r\ngo")))
        << script.toStdString();
    const QStringList warnings = WarningsSince(logged);
    for (const char* expected :
         {"The relationship \"FK_Empty\" has no foreign-key columns and is not generated.",
          "The index \"IX_Empty\" has no columns and is not generated.",
          "The change tracking \"SOMETIMES\" of the full-text index of \"P\" is not known and is not "
          "generated."})
        EXPECT_TRUE(warnings.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                      << warnings.join('\n').toStdString();
}

// EXECUTE AS takes a keyword or a principal's name, never other words; an empty choice writes no clause.
TEST_F(SqlServerTest, ExecuteAsIsAKeywordOrAQuotedPrincipal)
{
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    const auto procedure =
        static_cast<IQuilBase*>(static_cast<TModel*>(model))->CreateNewObject(PERObjectType::Procedure, "P");
    SetText(procedure.get(), "SQL", QStringLiteral("AS SELECT 1"));
    const struct {
        const char* ExecuteAs;
        const char* User;
        const char* Clause; // nullptr: no WITH line
    } cases[] = {
        {"CALLER", "", nullptr},
        {"", "", nullptr},
        {"   ", "", nullptr},
        {"SELF", "", "EXECUTE AS SELF"},
        {"owner", "", "EXECUTE AS OWNER"},
        {"user_name", "O'Brien", "EXECUTE AS 'O''Brien'"},
        {"dbo; DROP TABLE x --", "", "EXECUTE AS 'dbo; DROP TABLE x --'"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ExecuteAs);
        SetText(procedure.get(), "ExecuteAs", QString::fromLatin1(row.ExecuteAs));
        SetText(procedure.get(), "ExecuteAsUser", QString::fromLatin1(row.User));
        TMSStepArgs args;
        args.Object = procedure->AsObject();
        const QString statement = generator->CreateProcedure(args);
        if (!row.Clause) {
            EXPECT_EQ(statement, QStringLiteral("CREATE PROCEDURE [P]\r\nAS SELECT 1\r\ngo"));
        } else {
            EXPECT_EQ(statement, QStringLiteral("CREATE PROCEDURE [P]\r\n WITH ") +
                                     QString::fromLatin1(row.Clause) +
                                     QStringLiteral("\r\nAS SELECT 1\r\ngo"));
        }
    }
}

TEST_F(SqlServerTest, TriggerFiringAndBodyFollowTheirTexts)
{
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    const auto table = AddTable(model, QStringLiteral("T"));
    const auto trigger = table->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("TR"));
    const struct {
        const char* Fire;
        bool Append;
        const char* Body;
        const char* Expected; // after "CREATE TRIGGER [TR]\r\n  ON [T]"
        bool Warned;
    } cases[] = {
        {"AFTER", false, "AS\r\nSELECT 1", "\r\n  AFTER INSERT\r\nAS\r\nSELECT 1", false},
        {"", false, " \r\n as\tSELECT 1", "\r\n  AFTER INSERT\r\n \r\n as\tSELECT 1", false},
        {"INSTEAD", false, "ASSERT", "\r\n  INSTEAD OF INSERT\r\n  AS\r\nASSERT", false},
        {"FOR", false, "as", "\r\n  FOR INSERT\r\n  AS\r\nas", false},
        {"INSTEAD", true, "", "\r\n  FOR INSERT\r\n  WITH APPEND\r\n  AS\r\n", false},
        {"BEFORE; DROP TABLE T", false, "SELECT 1", "\r\n  AFTER INSERT\r\n  AS\r\nSELECT 1", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Fire);
        SetText(trigger.get(), "Fire", QString::fromLatin1(row.Fire));
        SetFlag(trigger.get(), "WithAppend", row.Append);
        SetText(trigger.get(), "SQL", QString::fromLatin1(row.Body));
        const int logged = GlobalLog->GetCount();
        TMSStepArgs args;
        args.Object = trigger->AsObject();
        EXPECT_EQ(generator->CreateTrigger(args).toStdString(),
                  (QStringLiteral("CREATE TRIGGER [TR]\r\n  ON [T]") + QString::fromLatin1(row.Expected))
                      .toStdString());
        EXPECT_EQ(WarningsSince(logged).size(), row.Warned ? 1 : 0);
    }
    // A trigger is named in its table's schema.
    const auto schema = AddSchema(model, QStringLiteral("sales"));
    SetObject(table.get(), "Schema", schema.get());
    SetText(trigger.get(), "Fire", QStringLiteral("AFTER"));
    TMSStepArgs args;
    args.Object = trigger->AsObject();
    EXPECT_TRUE(generator->CreateTrigger(args).startsWith(
        QStringLiteral("CREATE TRIGGER [sales].[TR]\r\n  ON [sales].[T]\r\n")));
}

// Spatial index options are numbers and grid densities; other texts are left out with a warning, and
// levels left empty are not written as empty places.
TEST_F(SqlServerTest, SpatialIndexOptionsAreNumbersAndGridDensities)
{
    TPERModel* model = NewModel(kMS08);
    auto* generator = GeneratorOf(model);
    const auto table = AddTable(model, QStringLiteral("T"));
    AddColumn(table.get(), QStringLiteral("Shape"), QStringLiteral("Geometry"));
    const auto index = AddIndex(table.get(), QStringLiteral("SIX"), {QStringLiteral("Shape")});
    const struct {
        const char* Box;    // four values separated by blanks, or ""
        const char* Levels; // four values separated by blanks; "-" for an empty one
        const char* Cells;
        const char* Options; // the WITH list, nullptr: none
        int Warnings;
    } cases[] = {
        {"0 0 100 100", "LOW MEDIUM HIGH low", "16",
         "BOUNDING_BOX = (0, 0, 100, 100),\r\nGRIDS = (LOW, MEDIUM, HIGH, LOW)", 0},
        {"", "- - - -", "", nullptr, 0},
        {"", "- HIGH - -", "8", "GRIDS = (LEVEL_2 = HIGH),\r\nCELLS_PER_OBJECT = 8", 0},
        {"0 0 1e3 -5.5", "- - - -", "", "BOUNDING_BOX = (0, 0, 1e3, -5.5)", 0},
        {"0 0 100 1);DROP", "HUGE - - -", "8 --", nullptr, 3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Levels);
        const QStringList box = QString::fromLatin1(row.Box).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const char* boxNames[] = {"SpatialXmin", "SpatialYmin", "SpatialXmax", "SpatialYmax"};
        for (int i = 0; i < 4; ++i)
            SetText(index.get(), boxNames[i], box.isEmpty() ? QString() : box[i]);
        const QStringList levels = QString::fromLatin1(row.Levels).split(QLatin1Char(' '));
        for (int i = 0; i < 4; ++i)
            SetText(index.get(), QStringLiteral("SpatialLevel%1").arg(i + 1).toLatin1().constData(),
                    levels[i] == QLatin1String("-") ? QString() : levels[i]);
        SetText(index.get(), "SpatialCellsPerObject", QString::fromLatin1(row.Cells));
        const int logged = GlobalLog->GetCount();
        TMSStepArgs args;
        args.Object = index->AsObject();
        QString expected = QStringLiteral("CREATE SPATIAL INDEX [SIX] ON [T] ([Shape])");
        if (row.Options) expected += QStringLiteral("\r\n WITH (") + QString::fromLatin1(row.Options) + ')';
        EXPECT_EQ(generator->CreateIndexSpatial(args).toStdString(), expected.toStdString());
        EXPECT_EQ(WarningsSince(logged).size(), row.Warnings);
    }
}

// Sequence values are numbers and its type a type name; a new sequence does not cycle.
TEST_F(SqlServerTest, SequenceOptionsAreCheckedAndANewSequenceDoesNotCycle)
{
    TPERModel* model = NewModel(kMS12);
    auto* generator = GeneratorOf(model);
    const auto sequence = AddObject(model, 51000, QStringLiteral("S"), nullptr);
    TMSStepArgs args;
    args.Object = sequence->AsObject();
    EXPECT_EQ(generator->CreateSequence(args).toStdString(), "CREATE SEQUENCE [S] AS bigint\r\ngo");
    const struct {
        const char* Property;
        const char* Value;
        const char* Written; // nullptr: left out with a warning
    } cases[] = {
        {"StartWith", "-5", "\r\n START WITH -5"},
        {"StartWith", "1; DROP TABLE x", nullptr},
        {"IncrementBy", "+2", "\r\n INCREMENT BY +2"},
        {"MaxValue", "9999", "\r\n MAXVALUE 9999"},
        {"Cache", "10 --", nullptr},
        {"SeqDataType", "decimal(18, 0)", " AS decimal(18, 0)"},
        {"SeqDataType", "int; DROP TABLE x", nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Property) + " " + row.Value);
        SetText(sequence.get(), "SeqDataType", QString());
        for (const char* name : {"StartWith", "IncrementBy", "MaxValue", "Cache"})
            SetText(sequence.get(), name, QString());
        SetText(sequence.get(), row.Property, QString::fromLatin1(row.Value));
        const int logged = GlobalLog->GetCount();
        const QString expected = QStringLiteral("CREATE SEQUENCE [S]") +
                                 (row.Written ? QString::fromLatin1(row.Written) : QString()) +
                                 QStringLiteral("\r\ngo");
        EXPECT_EQ(generator->CreateSequence(args).toStdString(), expected.toStdString());
        EXPECT_EQ(WarningsSince(logged).size(), row.Written ? 0 : 1);
    }
    SetFlag(sequence.get(), "NoCycle", false);
    SetFlag(sequence.get(), "NoMinValue", true);
    SetText(sequence.get(), "Cache", QString());
    SetFlag(sequence.get(), "NoCache", true);
    SetText(sequence.get(), "SeqDataType", QString());
    EXPECT_EQ(generator->CreateSequence(args).toStdString(),
              "CREATE SEQUENCE [S]\r\n NO MINVALUE\r\n CYCLE\r\n NO CACHE\r\ngo");
}

// A view built from its columns has no SELECT here yet: it is left out with a warning, not written
// without a body.
TEST_F(SqlServerTest, ViewsBuiltWithoutColumnsAreSkippedWithAWarning)
{
    TPERModel* model = NewModel(kMS08);
    AddObject(model, PERObjectType::View, QStringLiteral("Built"), nullptr);
    const auto text = AddObject(model, PERObjectType::View, QStringLiteral("Written"), nullptr);
    SetFlag(text.get(), "SelectInViewsAsText", true);
    SetText(text.get(), "SQL", QStringLiteral("SELECT 1 AS One"));
    const int logged = GlobalLog->GetCount();
    const QString script = Generate(model);
    EXPECT_FALSE(script.contains(QLatin1String("[Built]"))) << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE VIEW [Written]\r\n AS\r\n  SELECT 1 AS One\r\ngo")))
        << script.toStdString();
    EXPECT_EQ(
        WarningsSince(logged),
        QStringList{QStringLiteral("The view \"Built\" is built from its columns but has none and is not "
                                   "generated.")});
}

TEST_F(SqlServerTest, RelationshipConstraintsAreNamedWithoutSchema)
{
    TPERModel* model = NewModel(kMS08);
    const auto schema = AddSchema(model, QStringLiteral("sales"));
    const auto parent = AddTable(model, QStringLiteral("P"), schema.get());
    AddColumn(parent.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    PrimaryKey(parent.get(), QStringLiteral("PK_P"), {QStringLiteral("Id")});
    const auto child = AddTable(model, QStringLiteral("C"), schema.get());
    const auto relation = Relate(model, parent.get(), child.get(), QStringLiteral("FK_C_P"));
    SetObject(relation.get(), "Schema", schema.get());
    const QString script = Generate(model);
    EXPECT_TRUE(script.contains(QStringLiteral("ALTER TABLE [sales].[C] ADD CONSTRAINT [FK_C_P] FOREIGN KEY "
                                               "([Id]) REFERENCES [sales].[P] ([Id])\r\ngo")))
        << script.toStdString();
}

TEST_F(SqlServerTest, ColumnExtendedPropertiesAreWrittenWhenTheirTableHasNone)
{
    TPERModel* model = NewModel(kMS08);
    const auto schema = AddSchema(model, QStringLiteral("dbo"));
    const auto table = AddTable(model, QStringLiteral("T"), schema.get());
    const auto column = AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int"));
    AddExtendedProperty(column.get(), QStringLiteral("Unit"), QStringLiteral("kg"));
    const QString script = Generate(model);
    EXPECT_TRUE(script.contains(QStringLiteral("  @name=N'Unit', @value=N'kg',\r\n"
                                               "  @level0type=N'SCHEMA', @level0name=N'dbo',\r\n"
                                               "  @level1type=N'TABLE', @level1name=N'T',\r\n"
                                               "  @level2type=N'COLUMN', @level2name=N'Id'\r\ngo")))
        << script.toStdString();
}

TEST_F(SqlServerTest, SparseFollowsTheDataTypeCaptions)
{
    const struct {
        const char* Type;
        const char* Param;
        bool Sparse;
    } cases[] = {
        {"Int", nullptr, true},       {"NVarChar(x)", "20", true},   {"TimeStamp", nullptr, false},
        {"Geometry", nullptr, false}, {"Image", nullptr, false},     {"Text", nullptr, false},
        {"NText", nullptr, false},    {"Geography", nullptr, false},
    };
    for (const char* definition : {kMS05, kMS08}) {
        TPERModel* model = NewModel(definition);
        const auto table = AddTable(model, QStringLiteral("T"));
        const bool v2005 = QString::fromLatin1(definition) == QLatin1String(kMS05);
        for (const auto& row : cases) {
            if (v2005 && QByteArray(row.Type).startsWith("Geo")) continue; // not in 2005
            const auto column =
                AddColumn(table.get(), QStringLiteral("c") + QString::fromLatin1(row.Type).left(4),
                          QString::fromLatin1(row.Type), QString::fromLatin1(row.Param));
            SetFlag(column.get(), "Sparse", true);
        }
        const QString script = Generate(model);
        const QStringList lines = script.split(QStringLiteral("\r\n"));
        for (const auto& row : cases) {
            if (v2005 && QByteArray(row.Type).startsWith("Geo")) continue;
            SCOPED_TRACE(std::string(definition) + " " + row.Type);
            const QString prefix =
                QStringLiteral(" [c") + QString::fromLatin1(row.Type).left(4) + QStringLiteral("] ");
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const QString& l) { return l.startsWith(prefix); });
            ASSERT_NE(line, lines.end()) << script.toStdString();
            const bool expected = row.Sparse && QString::fromLatin1(definition) != QLatin1String(kMS05);
            EXPECT_EQ(line->contains(QLatin1String(" SPARSE")), expected) << line->toStdString();
        }
    }
}

} // namespace

// The primary key of a table with a spatial index comes before the index wherever the two are placed,
// and is written exactly once: never lost when the indexes are not created, never repeated.
TEST_F(SqlServerTest, APrimaryKeyAheadOfASpatialIndexIsWrittenOnce)
{
    const struct {
        int IndexPlace;
        int KeyPlace;
        bool Indexes;
    } cases[] = {
        {0, 0, true}, {0, 1, true}, {1, 1, true}, {1, 0, true}, {0, 2, true}, {0, 1, false}, {1, 1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "indexes " << row.IndexPlace << ", keys " << row.KeyPlace
                                        << (row.Indexes ? "" : ", indexes not created"));
        TPERModel* model = NewModel(kMS08);
        auto* generator = GeneratorOf(model);
        generator->GetOrderSettings()->AddItem(2012, QStringLiteral("Indexes"), row.IndexPlace);
        generator->GetOrderSettings()->AddItem(2010, QStringLiteral("Keys"), row.KeyPlace);
        if (!row.Indexes)
            Choose(model, QStringLiteral("PEREntity"), QStringLiteral("Indexes"), QStringLiteral("Drop"));
        const auto schema = AddSchema(model, QStringLiteral("dbo"));
        const auto store = AddTable(model, QStringLiteral("Store"), schema.get());
        SetFlag(AddColumn(store.get(), QStringLiteral("Id"), QStringLiteral("Int")).get(), "NotNull", true);
        AddColumn(store.get(), QStringLiteral("Code"), QStringLiteral("Int"));
        AddColumn(store.get(), QStringLiteral("Place"), QStringLiteral("Geometry"));
        PrimaryKey(store.get(), QStringLiteral("PK_Store"), {QStringLiteral("Id")});
        AddKey(store.get(), QStringLiteral("AK_Store"), {QStringLiteral("Code")});
        AddIndex(store.get(), QStringLiteral("IX_Code"), {QStringLiteral("Code")});
        const auto spatial = AddIndex(store.get(), QStringLiteral("SIX_Place"), {QStringLiteral("Place")});
        for (const char* level : {"SpatialLevel1", "SpatialLevel2", "SpatialLevel3", "SpatialLevel4"})
            SetText(spatial.get(), level, QStringLiteral("LOW"));
        const QString script = Generate(model);
        const QString primary = QStringLiteral("PRIMARY KEY ([Id])");
        EXPECT_EQ(script.count(primary), 1) << script.toStdString();
        EXPECT_EQ(script.count(QLatin1String("UNIQUE ([Code])")), 1);
        const int index = script.indexOf(QLatin1String("CREATE SPATIAL INDEX"));
        EXPECT_EQ(index >= 0, row.Indexes);
        if (index >= 0) EXPECT_LT(script.indexOf(primary), index);
    }
}

// The directory of a file table is a literal, its constraint names are names and its collation a
// collation name; a collation of other words is left out with a warning.
TEST_F(SqlServerTest, FileTableOptionsStayLiteralsNamesAndCollations)
{
    const struct {
        const char* Collation;
        const char* Expected;
        int Warnings;
    } cases[] = {
        {"",
         " WITH (\r\n  FILETABLE_DIRECTORY = 'a''b; DROP TABLE t --',\r\n"
         "  FILETABLE_PRIMARY_KEY_CONSTRAINT_NAME = [pk]]; DROP TABLE t --])",
         0},
        {"Latin1_General_CI_AS", "  FILETABLE_COLLATE_FILENAME = Latin1_General_CI_AS,\r\n", 0},
        {"x, FILETABLE_DIRECTORY = 'y'",
         "FILETABLE_DIRECTORY = 'a''b; DROP TABLE t --',\r\n  FILETABLE_PRIMARY", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Collation);
        TPERModel* model = NewModel(kMS12);
        const auto schema = AddSchema(model, QStringLiteral("dbo"));
        const auto documents = AddObject(model, 52208, QStringLiteral("Docs"), schema.get());
        SetText(documents.get(), "FileTableDirectory", QStringLiteral("a'b; DROP TABLE t --"));
        SetText(documents.get(), "FileTablePrimaryKeyConstraintName", QStringLiteral("pk]; DROP TABLE t --"));
        SetText(documents.get(), "FileTableCollateFilename", QString::fromLatin1(row.Collation));
        const int logged = GlobalLog->GetCount();
        const QString script = Generate(model);
        EXPECT_TRUE(script.contains(QLatin1String(row.Expected))) << script.toStdString();
        EXPECT_EQ(WarningsSince(logged).size(), row.Warnings);
        EXPECT_FALSE(CodeOutsideLiterals(script).contains(QLatin1String("DROP TABLE t")));
    }
}

// From 2008 a type is a CLR or a table type: a table type without columns, which would be no
// statement, is left out with its description and a warning; catalogs lose filegroup and path.
TEST_F(SqlServerTest, TableTypesNeedColumnsAndCatalogsKeepNoPathFrom2008)
{
    for (const char* definition : {kMS05, kMS08}) {
        SCOPED_TRACE(definition);
        const bool v2008 = QByteArray(definition) == kMS08;
        TPERModel* model = NewModel(definition);
        const auto schema = AddSchema(model, QStringLiteral("dbo"));
        const auto empty =
            AddObject(model, PERObjectType::UserDataType, QStringLiteral("Nothing"), schema.get());
        SetText(empty.get(), "TType", QStringLiteral("TABLE"));
        SetText(empty.get(), "Comments", QStringLiteral("no columns"));
        const auto free = AddObject(model, PERObjectType::UserDataType, QStringLiteral("Free"), schema.get());
        SetFlag(free.get(), "GenerateSQLOnly", true);
        SetText(free.get(), "SQL", QStringLiteral("CREATE TYPE dbo.Free FROM int"));
        const auto catalog = AddObject(model, 52204, QStringLiteral("Cat"), nullptr);
        SetText(catalog.get(), "Path", QStringLiteral("C:\\fts"));
        const int logged = GlobalLog->GetCount();
        const QString script = Generate(model);
        EXPECT_EQ(script.contains(QLatin1String("IN PATH")), !v2008);
        EXPECT_EQ(script.contains(QLatin1String("\r\nCREATE TYPE dbo.Free FROM int\r\ngo")), v2008);
        EXPECT_FALSE(script.contains(QLatin1String("AS TABLE")));
        EXPECT_EQ(script.contains(QLatin1String("no columns")), !v2008) << script.toStdString();
        EXPECT_EQ(WarningsSince(logged).size(), v2008 ? 1 : 0);
    }
}
