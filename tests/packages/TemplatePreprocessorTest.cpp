#include "packages/TemplatePreprocessor.h"

#include "platform/com/Object.h"
#include "core/LexParser.h"
#include "scripting/QuilAOManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/runtime/QuilAOSystem.h"
#include "tests/support/JScriptHost.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::VariantText;

// A scripting object whose members (properties and methods alike) answer from a table.
class ScriptDouble final : public com::Object<IDispatch> {
public:
    using Member = std::function<VARIANT(const std::vector<VARIANT>&)>;
    std::vector<std::pair<QString, Member>> Members;

    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID, DISPID* ids) override
    {
        for (std::size_t i = 0; i < Members.size(); ++i) {
            if (names[0].compare(Members[i].first, Qt::CaseInsensitive) != 0) continue;
            ids[0] = static_cast<DISPID>(i + 1);
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, std::uint32_t*) override
    {
        if (id < 1 || id > static_cast<DISPID>(Members.size())) return DISP_E_MEMBERNOTFOUND;
        std::vector<VARIANT> args;
        for (std::uint32_t i = params ? params->cArgs : 0; i > 0; --i)
            args.push_back(params->rgvarg[i - 1]);
        const VARIANT value = Members[static_cast<std::size_t>(id - 1)].second(args);
        if (result) *result = value;
        return S_OK;
    }
};

// The TextStream the generated code writes into: Write appends to the last line, Text gives every
// line followed by CR LF.
com::Ptr<ScriptDouble> NewTextStream()
{
    com::Ptr<ScriptDouble> stream(new ScriptDouble);
    auto lines = std::make_shared<QStringList>();
    stream->Members = {{QStringLiteral("Write"),
                        [lines](const std::vector<VARIANT>& args) {
                            if (lines->isEmpty()) lines->append(QString());
                            if (!args.empty()) lines->back() += VariantText(args[0]);
                            return VARIANT();
                        }},
                       {QStringLiteral("Text"), [lines](const std::vector<VARIANT>&) {
                            QString text;
                            for (const QString& line : *lines)
                                text += line + QStringLiteral("\r\n");
                            return VARIANT::Bstr(text);
                        }}};
    return stream;
}

com::Ptr<ScriptDouble> NewSystem()
{
    com::Ptr<ScriptDouble> system(new ScriptDouble);
    system->Members = {{QStringLiteral("CreateObject"), [](const std::vector<VARIANT>& args) {
                            EXPECT_EQ(VariantText(args.at(0)), QStringLiteral("TextStream"));
                            com::Ptr<ScriptDouble> stream = NewTextStream();
                            return VARIANT::Dispatch(stream.get());
                        }}};
    return system;
}

com::Ptr<ScriptDouble> NewEntity(const QString& name, int columns)
{
    com::Ptr<ScriptDouble> attributes(new ScriptDouble);
    attributes->Members = {
        {QStringLiteral("Count"), [columns](const auto&) { return VARIANT::I4(columns); }}};
    com::Ptr<ScriptDouble> entity(new ScriptDouble);
    entity->Members = {{QStringLiteral("Name"), [name](const auto&) { return VARIANT::Bstr(name); }},
                       {QStringLiteral("Attributes"),
                        [attributes](const auto&) { return VARIANT::Dispatch(attributes.get()); }}};
    return entity;
}

struct GeneratedLine {
    QString Text;
    int Line;
    bool operator==(const GeneratedLine&) const = default;
};

void PrintTo(const GeneratedLine& line, std::ostream* out)
{
    *out << "{\"" << line.Text.toStdString() << "\", " << line.Line << "}";
}

std::vector<GeneratedLine> LinesOf(const TScriptCode& code)
{
    std::vector<GeneratedLine> out;
    for (qsizetype i = 0; i < code.Lines.size(); ++i)
        out.push_back({code.Lines[i], code.LineNumbers[i]});
    return out;
}

std::vector<GeneratedLine> MainLines(const QString& text)
{
    TScriptParser parser;
    parser.SetText(text);
    parser.Preprocess();
    return LinesOf(parser.Codes().Items(0));
}

QString Generate(const QString& text)
{
    TScriptParser parser;
    parser.SetText(text);
    parser.Preprocess();
    QString code;
    for (int i = 0; i < parser.Codes().Count(); ++i)
        code += parser.Codes().Items(i).GetText();
    return code;
}

// Preprocesses the template and runs main on the JScript engine with "System" and "Entity".
QString RunTemplate(const QString& text, const QString& entityName = QStringLiteral("ORDERS"),
                    int columns = 3)
{
    const QString code = Generate(text);
    jscripthost::Engine engine(
        {{QStringLiteral("System"), com::Ptr<IUnknown>(NewSystem().get())},
         {QStringLiteral("Entity"), com::Ptr<IUnknown>(NewEntity(entityName, columns).get())}});
    if (Failed(engine.Parse(code)))
        return QStringLiteral("<does not compile: %1>\n%2")
            .arg(engine.Errors().empty() ? QString() : engine.Errors()[0], code);
    const QString result = engine.CallText(QStringLiteral("main"));
    if (!engine.Errors().empty())
        return QStringLiteral("<script error: %1>\n%2").arg(engine.Errors()[0], code);
    return result;
}

struct TemplateError {
    int Code = 0;
    int Row = 0;
    int Column = 0;
    QString Message;
};

TemplateError ErrorOf(const QString& text)
{
    TScriptParser parser;
    parser.SetText(text);
    try {
        parser.Preprocess();
    } catch (const EQuil3LexParserException& e) {
        TemplateError error{e.Code, 0, 0, e.Message()};
        const auto match = QRegularExpression(QStringLiteral("Error in position \\[r\\.(\\d+) c\\.(\\d+)\\]"))
                               .match(error.Message);
        if (match.hasMatch()) {
            error.Row = match.captured(1).toInt();
            error.Column = match.captured(2).toInt();
        }
        return error;
    }
    return {};
}

const QString kWorkedExample = QStringLiteral("Table <@Entity.Name@>:\\n\r\n"
                                              "#if(Entity.Attributes.Count>0)\r\n"
                                              "has columns\\n\r\n"
                                              "#endif;");

TEST(TemplatePreprocessor, TheWorkedExampleGeneratesNumberedJScriptThatWritesTheTemplate)
{
    EXPECT_EQ(MainLines(kWorkedExample),
              (std::vector<GeneratedLine>{{"function main( Stream )", -1},
                                          {"{", -1},
                                          {"var Stream = System.CreateObject('TextStream');", -1},
                                          {"Stream.Write('Table ');", 0},
                                          {"Stream.Write(Entity.Name);", 0},
                                          {"Stream.Write(':\\n');", 0},
                                          {"if(Entity.Attributes.Count>0)", 1},
                                          {"\t{", 1},
                                          {"\tStream.Write('has columns\\n');", 2},
                                          {"\t};", 3},
                                          {"return(Stream.Text);", 4},
                                          {"}", 4}}));
    EXPECT_EQ(RunTemplate(kWorkedExample), QStringLiteral("Table ORDERS:\nhas columns\n\r\n"));
    EXPECT_EQ(RunTemplate(kWorkedExample, QStringLiteral("EMPTY"), 0), QStringLiteral("Table EMPTY:\n\r\n"));
}

TEST(TemplatePreprocessor, TheWorkedExampleRunsAgainstTheRealSystemObjectAndTextStream)
{
    CreateGlobalQuilAOManager();
    jscripthost::Engine engine(
        {{QStringLiteral("System"), com::Ptr<IUnknown>(CreateQuilAOSystem().get())},
         {QStringLiteral("Entity"), com::Ptr<IUnknown>(NewEntity(QStringLiteral("ORDERS"), 3).get())}});
    ASSERT_TRUE(Succeeded(engine.Parse(Generate(kWorkedExample))));
    EXPECT_EQ(engine.CallText(QStringLiteral("main")), QStringLiteral("Table ORDERS:\nhas columns\n\r\n"));
    EXPECT_TRUE(engine.Errors().empty());
}

TEST(TemplatePreprocessor, AnEmptyTemplateGivesOnlyTheFrameOfMain)
{
    EXPECT_EQ(MainLines(QString()),
              (std::vector<GeneratedLine>{{"function main( Stream )", -1},
                                          {"{", -1},
                                          {"var Stream = System.CreateObject('TextStream');", -1},
                                          {"return(Stream.Text);", 0},
                                          {"}", 0}}));
    EXPECT_EQ(RunTemplate(QString()), QString());
}

struct RunCase {
    const char* Name;
    QString Template;
    QString Output;
};

class TemplateRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(TemplateRuns, TheGeneratedScriptWritesTheExpectedText)
{
    EXPECT_EQ(RunTemplate(GetParam().Template), GetParam().Output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRuns,
    ::testing::Values(
        RunCase{"LineBreaksWriteNothing", "first line\r\nsecond line", "first linesecond line\r\n"},
        RunCase{"LineFeedOnlyBreaksAsWell", "first\nsecond\rthird", "firstsecondthird\r\n"},
        RunCase{"SpacesAfterAnExpressionStay", "<@'x'@>  y", "x  y\r\n"},
        RunCase{"TabsAfterAnExpressionGo", "<@'x'@>\ty", "xy\r\n"},
        RunCase{"EmptyExpressionWritesNothing", "a<@@>b", "ab\r\n"},
        RunCase{"SingleQuotesInText", "it's Bob's", "it's Bob's\r\n"},
        RunCase{"UnclosedSingleQuote", "it's", "it's\r\n"},
        RunCase{"QuoteHidesAnExpression", "it's <@x@> isn't", "it's <@x@> isn't\r\n"},
        RunCase{"EscapedQuote", "a\\'b", "a'b\r\n"},
        RunCase{"DoubleQuotesInText", "say \"hi\"", "say \"hi\"\r\n"},
        RunCase{"DoubleBackslashWritesOne", "C:\\\\temp", "C:\\temp\r\n"},
        RunCase{"BackslashAtTheLineEndEscapesTheBreak", "ab\\\r\ncd", "abcd\r\n"},
        RunCase{"MalformedHexEscapeWritesItsLetter", "a\\xZ", "axZ\r\n"},
        RunCase{"EscapedCodePageCharacter", QString::fromUtf8("caf\\\xC3\xA9"),
                QString::fromUtf8("caf\xC3\xA9\r\n")},
        RunCase{"AtExpressionEndsBeforeOtherTokens", "Name: @Entity.Name!", "Name: ORDERS!\r\n"},
        RunCase{"CodeBlock", "<% var n = 2; %>n=<@n * 3@>", "n=6\r\n"},
        RunCase{"LineCommentWritesNothing", "ab // note\r\ncd", "ab cd\r\n"},
        RunCase{"IfElse", "#if (Entity.Name == 'ORDERS')\r\nyes\r\n#else\r\nno\r\n#endif;", "yes\r\n"},
        RunCase{"ConditionKeepsBlanksBetweenWords", "#if (typeof Entity.Name == 'string')\r\nyes\r\n#endif;",
                "yes\r\n"},
        RunCase{"ConditionKeepsBlanksBetweenOperators", "#if (1 - -1 == 2)\r\nyes\r\n#endif;", "yes\r\n"},
        RunCase{"ConditionDropsComments", "#if (Entity.Name /* a */ == 'ORDERS' // b\r\n)\r\nyes\r\n#endif;",
                "yes\r\n"},
        RunCase{"ConditionStringWithQuotes",
                "#if (Entity.Name != \"it's\" && 'a\\'b' != '')\r\nyes\r\n#endif;", "yes\r\n"},
        RunCase{"ConditionStringOverALineBreak", "#if ('a\r\nb'.length == 4)\r\nyes\r\n#endif;", "yes\r\n"},
        RunCase{"NestedIfs", "#if (1)\r\n#if (0)\r\nA\r\n#else\r\nB\r\n#endif;\r\n#endif;", "B\r\n"},
        RunCase{"ProcedureCalledInAnExpression",
                "#proc Twice(x, y)\r\n<@x@><@y@><@x@>#endproc\r\nA<@Twice('b', 'c')@>", "Abcb\r\n\r\n"},
        RunCase{"ProcedureEndingTheTemplate", "<@P()@>!\r\n#proc P()\r\nbody#endproc", "body\r\n!\r\n"},
        RunCase{"EndDirectivesOutsideTheirBlocksAreText", "a #endproc b #endscript c",
                "a #endproc b #endscript c\r\n"},
        RunCase{"UnclosedForallIsDropped", "a\r\n#forall Entity.Attributes(x\r\nb", "a\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TemplatePreprocessor, DirectivesGenerateTheirLines)
{
    const auto lines = MainLines(QStringLiteral("#import Model IModel;\r\n"
                                                "#require List StringList;\r\n"
                                                "#call Log(Entity, 'it\\'s' , 3 /* c */);\r\n"
                                                "#forall Entity.Attributes('', ',', '', '', '')"));
    const std::vector<GeneratedLine> body(lines.begin() + 3, lines.end() - 2);
    EXPECT_EQ(body,
              (std::vector<GeneratedLine>{{"var Model = System.GetInterface( 'IModel' );", -3},
                                          {"var List = System.CreateObject( 'StringList' );", -3},
                                          {"Log(Entity,'it\\'s',3);", -3},
                                          {"Stream.Write(';');", 2},
                                          {"Entity.Attributes.ResetIterator();", 3},
                                          {"if(Entity.Attributes.Count>0){", 3},
                                          {"  var Attributes = Entity.Attributes;", 3},
                                          {"  while (Entity.Attributes.Iterate('', ',', '', '', ''));", 3},
                                          {"  Stream.Write(Entity.Attributes.IterateText);", 3},
                                          {"};", 3}}));
}

TEST(TemplatePreprocessor, ConditionsJoinTheirTokensWithoutChangingWhatTheyMean)
{
    const std::pair<QString, QString> cases[] = {
        {"( Entity.Attributes.Count > 0 )", "if(Entity.Attributes.Count>0)"},
        {"(typeof x == 'y')", "if(typeof x=='y')"},
        {"(a - -b || c + +d)", "if(a- -b||c+ +d)"},
        {"(a / /x/.source.length)", "if(a/ /x/.source.length)"},
        {"(a /* c */ in b)", "if(a in b)"},
        {"(f( 1 ,2 ))", "if(f(1,2))"},
        {"('a\r\nb' != \"it's\")", "if('a\\r\\nb'!=\"it's\")"},
    };
    for (const auto& [condition, line] : cases)
        EXPECT_EQ(MainLines(QStringLiteral("#if ") + condition + QStringLiteral("\r\n#endif;")).at(3).Text,
                  line)
            << condition.toStdString();
}

TEST(TemplatePreprocessor, ScriptBlocksAreMergedByLanguageAfterTheJScriptFunctions)
{
    TScriptParser parser;
    parser.SetText(QStringLiteral("#script language = \"vbscript\"\r\nA = 1\r\n#endscript\r\n"
                                  "#proc P()\r\nx#endproc\r\n"
                                  "#script language = \"VBScript\"\r\nB = 2\r\n#endscript"));
    parser.Preprocess();
    ASSERT_EQ(parser.Codes().Count(), 2);
    const TScriptCode& jscript = parser.Codes().Items(0);
    EXPECT_EQ(jscript.Language, "JSCRIPT");
    EXPECT_EQ(jscript.Lines.mid(5),
              (QStringList{"", "function P()", "{", "var Stream = System.CreateObject('TextStream');",
                           "Stream.Write('x');", "return(Stream.Text);", "}"}));
    EXPECT_EQ(jscript.LineNumbers.mid(5), (QList<int>{8, 3, 3, 3, 4, 5, 5}));
    const TScriptCode& vbscript = parser.Codes().Items(1);
    EXPECT_EQ(vbscript.Language, "\"VBSCRIPT\"");
    EXPECT_EQ(LinesOf(vbscript), (std::vector<GeneratedLine>{{"A = 1", 1}, {"", 1}, {"B = 2", 6}}));
    EXPECT_EQ(parser.RawCodes().Count(), 0);
}

struct ErrorCase {
    const char* Name;
    QString Template;
    int Code;
    int Row;
    int Column;
};

class TemplateErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TemplateErrors, RaiseTheirCodeAtTheEndOfTheOffendingToken)
{
    const TemplateError error = ErrorOf(GetParam().Template);
    EXPECT_EQ(error.Code, GetParam().Code) << error.Message.toStdString();
    EXPECT_EQ(error.Row, GetParam().Row);
    EXPECT_EQ(error.Column, GetParam().Column);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        ErrorCase{"HashAtTheEnd", "text #", -1, 1, 7}, ErrorCase{"HashBeforeANumber", "#1", -1, 1, 3},
        ErrorCase{"UnclosedExpression", "a <@ b", -2, 1, 7},
        ErrorCase{"UnknownDirective", "\r\n #foo", -10, 2, 6},
        ErrorCase{"ImportWithoutNames", "#import ;", -11, 1, 10},
        ErrorCase{"ImportWithOneName", "#import a;", -12, 1, 11},
        ErrorCase{"ImportWithoutSemicolon", "#require a b c", -13, 1, 15},
        ErrorCase{"StrayExpressionEnd", "a @> b", -20, 1, 5}, ErrorCase{"StrayCodeEnd", "a\r\n%>", -21, 2, 3},
        ErrorCase{"IfWithoutParenthesis", "#if x", -31, 1, 6}, ErrorCase{"ElseWithoutIf", "#else", -32, 1, 6},
        ErrorCase{"SecondElse", "#if(a)\r\n#else\r\n#else", -33, 3, 6},
        ErrorCase{"UnclosedCondition", "#if (a", -34, 1, 7},
        ErrorCase{"EndIfWithoutIf", "#endif;", -35, 1, 7},
        ErrorCase{"EndIfWithoutSemicolon", "#if(a)\r\n#endif x", -36, 2, 9},
        ErrorCase{"IfNeverClosed", "a\r\n  #if(a)\r\nb\r\n", -37, 2, 6},
        ErrorCase{"IfNeverClosedInAProcedure", "#proc P()\r\n#if(a)\r\n#endproc\r\n", -37, 2, 4},
        ErrorCase{"ScriptWithoutLanguage", "#script lang", -40, 1, 13},
        ErrorCase{"ScriptWithoutEquals", "#script language x", -41, 1, 19},
        ErrorCase{"ScriptLanguageNotDoubleQuoted", "#script language = 'x'", -42, 1, 23},
        ErrorCase{"ScriptNeverEnded", "#script language = \"x\" a #endproc", -43, 1, 34},
        ErrorCase{"AtWithoutName", "@ 1", -44, 1, 4}, ErrorCase{"AtNameEndsWithADot", "@a. 1", -44, 1, 6},
        ErrorCase{"AtWithNumberArgument", "@a(1)", -45, 1, 5},
        ErrorCase{"AtArgumentsWithoutComma", "@a(b c)", -46, 1, 7},
        ErrorCase{"ForallWithoutPath", "#forall 1", -47, 1, 10},
        ErrorCase{"ForallPathWithoutParenthesis", "#forall a b", -48, 1, 12},
        ErrorCase{"ProcWithoutName", "#proc (", -40, 1, 8},
        ErrorCase{"ProcWithoutParenthesis", "#proc P x", -41, 1, 10},
        ErrorCase{"ProcWithTrailingSeparator", "#proc P(a,)", -42, 1, 12},
        ErrorCase{"CallWithStringValueMissing", "#call F(a,)", -42, 1, 12},
        ErrorCase{"CallWithDoubleQuotedValue", "#call F(\"a\")", -42, 1, 12},
        ErrorCase{"ErrorInsideAProcedureBody", "#proc P()\r\nx @> y", -20, 2, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TemplatePreprocessor, TheErrorMessageFramesTheTextAndItsPosition)
{
    EXPECT_EQ(
        ErrorOf(QStringLiteral("#else")).Message,
        QStringLiteral("\r\n\r\nUnexpected directive ELSE\r\nError in position [r.1 c.6].\r\n\r\n\r\n"));
    EXPECT_TRUE(
        ErrorOf(QStringLiteral("#foo")).Message.contains(QStringLiteral("Invalid name of directive 'foo'.")));
}

TEST(TemplatePreprocessor, The257thOpenIfIsOneTooMany)
{
    const QString ifs = QStringLiteral("#if(1)\r\n").repeated(256);
    const TemplateError error = ErrorOf(ifs + QStringLiteral("#if(1)"));
    EXPECT_EQ(error.Code, -30);
    EXPECT_EQ(error.Row, 257);
    EXPECT_TRUE(error.Message.contains(QStringLiteral("Maximum number (255) of IF directive is exceeded.")));
    EXPECT_EQ(ErrorOf(ifs + QStringLiteral("x\r\n") + QStringLiteral("#endif;\r\n").repeated(256)).Code, 0);
}

TEST(TemplatePreprocessor, ACharacterTheLexerCannotPlaceIsReportedByTheLexer)
{
    const TemplateError error = ErrorOf(QStringLiteral("ab\r\n 50% off"));
    EXPECT_EQ(error.Message, QStringLiteral("Source text can't be processed!\r\nChar %, row 2, column\\ 4"));
}

TEST(TemplatePreprocessor, AFailedRunKeepsTheFormerResult)
{
    TScriptParser parser;
    parser.SetText(QStringLiteral("x"));
    parser.Preprocess();
    parser.SetText(QStringLiteral("#if(a)\r\n#proc P()\r\ny#endproc\r\n#else\r\n#else"));
    EXPECT_THROW(parser.Preprocess(), EQuil3LexParserException);
    ASSERT_EQ(parser.Codes().Count(), 1);
    EXPECT_TRUE(parser.Codes().Items(0).Lines.contains(QStringLiteral("Stream.Write('x');")));
    EXPECT_EQ(parser.RawCodes().Count(), 2) << "the blocks made before the error";
}

class TemplateScript : public com::Object<IPackageScript> {
public:
    GUID GetId() override { return GUID(); }
    QString GetName() override { return QStringLiteral("Template"); }
    QString GetText() override { return kWorkedExample; }
    std::int32_t GetKind() override { return 2; }
    QString GetPackageName() override { return QString(); }
    void LoadContents() override {}
};

TEST(TemplatePreprocessor, TheExecutorsHookJoinsTheBlocksForTheJScriptEngine)
{
    com::Ptr<TemplateScript> script(new TemplateScript);
    QString code;
    QString language;
    PreprocessInternalScript(script.get(), code, language);
    EXPECT_EQ(language, QStringLiteral("JSCRIPT"));
    EXPECT_EQ(code, Generate(kWorkedExample));
}

} // namespace
