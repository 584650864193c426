// The command-line tokenizer: what each line reads as (commands, parameters, pairs, switches), where
// it stops with which error, and the process's own line.

#include "app/CommandLineParser.h"
#include "app/Startup.h"
#include "core/QuilLog.h"

#include <gtest/gtest.h>

namespace {

// One line per command: NAME(-P=value[a=1,b=2];-Q=x){-SW1,-SW2}
QString Dump(const TCommandLineParser& parser)
{
    QStringList commands;
    for (int i = 0; i < parser.GetCommandCount(); ++i) {
        const TCommand* command = parser.GetCommand(i);
        QStringList parameters;
        for (int p = 0; p < command->GetParameterCount(); ++p) {
            const TParameter* parameter = command->GetParameter(p);
            QString text = parameter->GetName() + QLatin1Char('=') + parameter->GetValue();
            if (parameter->GetItemCount() > 0) {
                QStringList items;
                for (int k = 0; k < parameter->GetItemCount(); ++k)
                    items.append(parameter->GetItem(k).Name + QLatin1Char('=') + parameter->GetItem(k).Value);
                text += QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
            }
            parameters.append(text);
        }
        QString line =
            command->GetName() + QLatin1Char('(') + parameters.join(QLatin1Char(';')) + QLatin1Char(')');
        if (!command->GetSwitches().isEmpty())
            line += QLatin1Char('{') + command->GetSwitches().join(QLatin1Char(',')) + QLatin1Char('}');
        commands.append(line);
    }
    return commands.join(QLatin1Char('\n'));
}

TEST(CommandLineParser, ReadsCommandsParametersPairsAndSwitches)
{
    const struct {
        const char* Line;
        const char* Commands;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        // The quotes keep the blanks and the backslashes; the last pair ends with the line.
        {R"(OPEN-FILE -File:Name="C:\My Models\a.kwx",Name=b.kwx)",
         R"(OPEN-FILE(-File=[Name=C:\My Models\a.kwx,Name=b.kwx]))"},
        {"OPEN-FILE -File Name=a.kwx", "OPEN-FILE(-File=[Name=a.kwx])"},
        // A command that ends the line without a blank is not registered.
        {"OPEN-FILE", ""},
        {"OPEN-FILE ", "OPEN-FILE()"},
        // A parameter word that ends the line is a switch.
        {"NEW-MODEL -ModelType", "NEW-MODEL(){-ModelType}"},
        {"NEW-MODEL -ModelType Def  -ModelName Name", "NEW-MODEL(-ModelType=Def;-ModelName=Name)"},
        {"FOO -x 1 NEW-MODEL -ModelType Def ", "FOO(-x=1)\nNEW-MODEL(-ModelType=Def)"},
        // The switch words in any case; other words followed by a blank are parameters.
        {"CMD -silent -Zmr -Other x -Last", "CMD(-Other=x){-silent,-Zmr,-Last}"},
        {"CMD -Silent:x=1", "CMD(-Silent=[x=1])"},
        {"EXECUTE-SCRIPT -Parameter ScriptName=S,MethodName=M,a=V=W,b= -ZMR -Silent",
         "EXECUTE-SCRIPT(-Parameter=[ScriptName=S,MethodName=M,a=V=W,b=]){-ZMR,-Silent}"},
        // Text that looks like script source is only data.
        {R"t(CMD -P:a=');Log.Error('x',b="x, y; z()" )t", R"(CMD(-P=[a=');Log.Error('x',b=x, y; z()]))"},
        // A backslash takes the next character literally in a value, not in a pair value.
        {R"(CMD -P \"a\ b\\ )", R"(CMD(-P="a b\))"},
        {R"(CMD -P:a=x\y )", R"(CMD(-P=[a=x\y]))"},
        {R"(CMD -P "a b,c" X )", "CMD(-P=a b,c)\nX()"},
        {R"(CMD -P:a="x y"z )", "CMD(-P=[a=x yz])"},
        {R"(CMD -P:a=1,"n m"=2)", "CMD(-P=[a=1,n m=2])"},
        // An unterminated quotation loses its text.
        {R"(CMD -P "abc)", "CMD(-P=)"},
        {R"(CMD -P:a="abc)", "CMD(-P=[a=])"},
        // Characters that are ignored or end a word.
        {R"(CMD=-P x )", "CMD(-P=x)"},
        {R"(CMD --a,b\c x )", "CMD(-abc=x)"},
        {R"(CMD ,:\ -P x )", "CMD(-P=x)"},
        {R"(CMD -ZMR \X )", "CMD(){-ZMR}\n\\X()"},
        {R"(CMD -P "-x":y )", "CMD(-P=-x:y)"},
        // A blank after a list comma and a name makes that name the parameter's value.
        {"CMD -P:a=1,b c ", "CMD(-P=b[a=1])\nc()"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Line);
        TCommandLineParser parser;
        parser.SetText(QString::fromUtf8(row.Line));
        EXPECT_TRUE(parser.Parse()) << parser.GetErrorText().toStdString();
        EXPECT_TRUE(parser.GetErrorText().isEmpty());
        EXPECT_EQ(Dump(parser).toStdString(), row.Commands);
    }
}

TEST(CommandLineParser, StopsAtTheFirstErrorAndKeepsWhatItRead)
{
    const char* const forgottenQuotes =
        "\",\" is unexpected. You've probably forgotten to quote a name of list of arguments. Correct "
        "syntax is Argument0=Value0,Argument1=Value1...";
    const struct {
        const char* Line;
        const char* Error;
        const char* Commands;
    } cases[] = {
        {",x", "\",\" is unexpected. Start of command is expected.", ""},
        {" -x", "\"-\" is unexpected. Start of command is expected.", ""},
        {":x", "\":\" is unexpected. Start of command is expected.", ""},
        {"\\x", "\"\\\" is unexpected. Start of command is expected.", ""},
        {"OPEN\\FILE ", "\"\\\" character in command is not permitted.", ""},
        {"OPEN,FILE ", "\",\" character in command is not permitted.", ""},
        {"NEW-MODEL -ModelType a,b", forgottenQuotes, "NEW-MODEL(-ModelType=)"},
        {"CMD -P ,", "Error", "CMD(-P=)"},
        {"CMD -P -", "Error", "CMD(-P=)"},
        {"CMD -P :", "Error", "CMD(-P=)"},
        {"CMD -Silent \"", "Error", "CMD(){-Silent}"},
        {"CMD -Silent ,", "Error", "CMD(){-Silent}"},
        {"CMD -Silent :", "Error", "CMD(){-Silent}"},
        {"CMD -P x \"", "\"\"\" is not permitted. Command or parameter is expected.", "CMD(-P=x)"},
        {"CMD -P x ,", "\",\" is not permitted. Command or parameter is expected.", "CMD(-P=x)"},
        {"CMD -P x :", "\":\" is not permitted. Command or parameter is expected.", "CMD(-P=x)"},
        {"CMD -P x \\", "\"\\\" is not permitted. Command or parameter is expected.", "CMD(-P=x)"},
        {"CMD -P:a=1,,", "Error", "CMD(-P=[a=1])"},
        {"CMD -P:a=1,-", "Error", "CMD(-P=[a=1])"},
        {"CMD -P:a=b\"c\"",
         "\"\"\" cannot be defined in the middle of a sequence. If you like to use it as a common mark, "
         "use sequence  \"\\\"\".",
         "CMD(-P=[a=])"},
        // The commands before the error stay.
        {"A -x 1 B -y a,b", forgottenQuotes, "A(-x=1)\nB(-y=)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Line);
        TCommandLineParser parser;
        parser.SetText(QString::fromUtf8(row.Line));
        EXPECT_FALSE(parser.Parse());
        EXPECT_EQ(parser.GetErrorText().toStdString(), row.Error);
        EXPECT_EQ(Dump(parser).toStdString(), row.Commands);
    }
}

TEST(CommandLineParser, SwitchesAreFoundInAnyCase)
{
    TCommandLineParser parser;
    parser.SetText(QStringLiteral("EXECUTE-SCRIPT -Silent -zmr"));
    ASSERT_TRUE(parser.Parse());
    ASSERT_EQ(parser.GetCommandCount(), 1);
    const TCommand* command = parser.GetCommand(0);
    EXPECT_TRUE(command->HasSwitch(QStringLiteral("-SILENT")));
    EXPECT_TRUE(command->HasSwitch(QStringLiteral("-silent")));
    EXPECT_TRUE(command->HasSwitch(QStringLiteral("-ZMR")));
    EXPECT_FALSE(command->HasSwitch(QStringLiteral("-Other")));
}

// The process's line is made from its arguments: one with a blank is quoted so that it reads back
// whole, one its writer quoted already is kept.
TEST(CommandLineParser, TheProcessLineReadsTheArgumentsBackAndIsLogged)
{
    const struct {
        QStringList Arguments;
        const char* Commands;
    } cases[] = {
        {{"OPEN-FILE", "-File:Name=/home/u/my model.zxm,Name=b.zxm"},
         "OPEN-FILE(-File=[Name=/home/u/my model.zxm,Name=b.zxm])"},
        {{"EXECUTE-SCRIPT", "-Parameter", "ScriptName=S,MethodName=M,a=x; Log.Error('y')", "-ZMR"},
         "EXECUTE-SCRIPT(-Parameter=[ScriptName=S,MethodName=M,a=x; Log.Error('y')]){-ZMR}"},
        {{"EXECUTE-SCRIPT", "-Parameter", "ScriptName=S,MethodName=M,a=\"x y\",b=\"z w\"", "-ZMR"},
         "EXECUTE-SCRIPT(-Parameter=[ScriptName=S,MethodName=M,a=x y,b=z w]){-ZMR}"},
        {{"NEW-MODEL", "-ModelName", "My Model", "-ModelType", "Def"},
         "NEW-MODEL(-ModelName=My Model;-ModelType=Def)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Arguments.join(QLatin1Char('|')).toStdString());
        SetProgramArguments(row.Arguments);
        const int before = GlobalLog->GetCount();
        TCommandLineParser parser;
        parser.SetCommandLine(QString());
        ASSERT_TRUE(parser.Parse()) << parser.GetErrorText().toStdString();
        EXPECT_EQ(Dump(parser).toStdString(), row.Commands);
        ASSERT_EQ(GlobalLog->GetCount(), before + 1);
        EXPECT_EQ(GlobalLog->GetShortText(before), QStringLiteral("Command line parameters loaded."));
        EXPECT_EQ(GlobalLog->GetLongText(before),
                  QStringLiteral("Command line: \"%1\"").arg(parser.GetText()));
        EXPECT_EQ(GlobalLog->GetCategory(before), 1048);
        EXPECT_EQ(GlobalLog->GetMessageType(before), 2);
    }

    // A blank line is not reported.
    SetProgramArguments({});
    const int before = GlobalLog->GetCount();
    TCommandLineParser parser;
    parser.SetCommandLine(QString());
    EXPECT_TRUE(parser.Parse());
    parser.SetCommandLine(QStringLiteral("  "));
    EXPECT_TRUE(parser.Parse());
    EXPECT_EQ(parser.GetCommandCount(), 0);
    EXPECT_EQ(GlobalLog->GetCount(), before);
}

TEST(CommandLineParser, AStartIsHeadlessWhenItsLineHoldsExecuteScript)
{
    const struct {
        QStringList Arguments;
        bool Headless;
    } cases[] = {
        {{"EXECUTE-SCRIPT", "-Parameter", "ScriptName=S,MethodName=M", "-ZMR"}, true},
        {{"START-LOG", "execute-script", "-ZMR"}, true},
        // A line that stops at an error after the command still counts: the headless run refuses it.
        {{"EXECUTE-SCRIPT", "-Parameter", "ScriptName=S,MethodName=M,a=x\"y\"", "-ZMR"}, true},
        // Not registered when it ends the line.
        {{"EXECUTE-SCRIPT"}, false},
        {{"NEW-MODEL", "-ModelName", "EXECUTE-SCRIPT", "-ModelType", "Def"}, false},
        {{"OPEN-FILE", "-File:Name=x"}, false},
        {{}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(IsHeadlessStart(row.Arguments), row.Headless);
    }
}

} // namespace
