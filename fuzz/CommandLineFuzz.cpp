// The program's command line: the arguments a start gets (separated by NUL bytes in the input),
// quoted into the parser's text, and the text itself, read as a headless start reads them.

#include "fuzz/FuzzTarget.h"

#include "app/CmdProviderCommand.h"
#include "app/CommandLineParser.h"
#include "app/Startup.h"

#include <vector>

namespace commandlinefuzz {

void ReadCommands(const QString& text)
{
    TCommandLineParser parser;
    parser.SetText(text);
    const bool parsed = parser.Parse();
    if (!HoldsExecuteScript(parser)) return;
    std::vector<TExecuteScriptCommand> commands;
    ReadHeadlessCommands(parser, parsed, commands);
}

void Read(const QByteArray& input)
{
    QStringList arguments;
    for (const QByteArray& argument : input.split('\0'))
        arguments << QString::fromUtf8(argument);
    IsHeadlessStart(arguments);
    ReadCommands(CommandLineText(arguments));
    ReadCommands(QString::fromUtf8(input));
}

QByteArrayList Words(const std::vector<QByteArray>&)
{
    return {"EXECUTE-SCRIPT",
            "OPEN-FILE",
            "NEW-MODEL",
            "OPEN-TARNOK",
            "IMPORT-BRINNFORORACLEPROJECT",
            "IMPORT-BRINNFORORACLEERD",
            "-Parameter:",
            "ScriptName=",
            "MethodName=",
            "-ZMR",
            "-SILENT",
            "-Silent",
            "-Embedding",
            "START-LOG",
            "-File:",
            "Name=",
            "-ModelType",
            "-ModelName",
            "\"",
            ",",
            "=",
            ":",
            " ",
            "\t",
            QByteArray(1, '\0')};
}

const bool registered = RegisterFuzzTarget({"command_line", nullptr, nullptr, &Read, &Words});

} // namespace commandlinefuzz
