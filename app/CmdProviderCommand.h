#pragma once
// The command-line command that runs a package script through a command provider:
//
//     EXECUTE-SCRIPT -Parameter ScriptName=Script,MethodName=Method[,Name=Value...] -ZMR [-Silent]
//
// The pairs after the first two are handed to the method as text arguments in the order given (the
// names stay with the provider for GetParamByName); -Silent selects the provider that finishes when
// the script executor calls back. The values are data: nothing of them becomes script source.
//
// A command line that holds the command makes a headless run: no windows, no questions, what the
// script logs is printed to standard output, a failure to standard error, and the exit code says
// whether the run succeeded.

#include <QString>
#include <QStringList>

#include <vector>

class TCommand;
class TCommandLineParser;

struct TExecuteScriptCommand {
    QString ScriptName;
    QString MethodName;
    // Lines Name=value.
    QStringList Params;
    bool Silent = false;
};

// False for a command that does not follow the syntax: one or two parameters, the first named
// -Parameter with the pairs ScriptName and MethodName first, and the switch -ZMR.
bool ReadExecuteScript(const TCommand& command, TExecuteScriptCommand& result);

// True when the commands read (also those before a parse error) include EXECUTE-SCRIPT.
bool HoldsExecuteScript(const TCommandLineParser& parser);

// The EXECUTE-SCRIPT commands of a headless run, in order. A parse error, a command that does not
// follow its syntax, a command that needs the main window and an unknown command refuse the whole
// line: logged, written to standard error, and false.
bool ReadHeadlessCommands(const TCommandLineParser& parser, bool parsed,
                          std::vector<TExecuteScriptCommand>& commands);

// Creates the provider through the application object, gives it the command and executes it; a
// silent run is waited for (serving calls to this thread). A failure is written to the application
// log and answers false, with the texts that say why in reasons (the provider's error and the
// errors the application log received during the run).
bool RunExecuteScript(const TExecuteScriptCommand& command, QStringList& reasons);

// Exit codes of a headless run.
inline constexpr int ExecuteScriptSucceeded = 0;
inline constexpr int ExecuteScriptFailed = 1;
inline constexpr int ExecuteScriptWrongSyntax = 2;

// The headless run of a started system: runs the commands in order (a failure ends only its own
// command), prints as described above and answers the exit code.
int RunHeadlessExecuteScripts(const std::vector<TExecuteScriptCommand>& commands);
