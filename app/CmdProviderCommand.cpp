#include "app/CmdProviderCommand.h"

#include "app/CmdProvider.h"
#include "app/CommandLineParser.h"
#include "app/QuilApplication.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "scripting/runtime/QuilAOLog.h"

#include <QMutex>

#include <cstdio>

namespace {

const QString kSilentSwitch = QStringLiteral("-SILENT");
const QString kZmrSwitch = QStringLiteral("-ZMR");
const QString kExecuteScript = QStringLiteral("EXECUTE-SCRIPT");
// The commands that need the main window.
const QStringList kWindowCommands = {"OPEN-FILE", "NEW-MODEL", "OPEN-TARNOK", "IMPORT-BRINNFORORACLEPROJECT",
                                     "IMPORT-BRINNFORORACLEERD"};

void Print(FILE* stream, const QString& text)
{
    static QMutex lock;
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    QMutexLocker locker(&lock);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void EchoToStandardOutput(std::int32_t messageType, const QString& brief, const QString& detailed)
{
    QString line = brief;
    if (messageType != TQuilAOLog::Information && GlobalLog.get())
        line = GlobalLog->GetMessageTypeName(messageType) + QStringLiteral(": ") + brief;
    if (!detailed.isEmpty()) line += QLatin1Char('\n') + detailed;
    Print(stdout, line);
}

// The errors the application log received from index on, except what scripts wrote through "Log".
QStringList LoggedErrors(int from)
{
    QStringList errors;
    for (int i = from; i < GlobalLog->GetCount(); ++i) {
        if (GlobalLog->GetMessageType(i) < kLogError || GlobalLog->GetCategory(i) == TQuilAOLog::Category)
            continue;
        const QString longText = GlobalLog->GetLongText(i).trimmed();
        errors.append(GlobalLog->GetShortText(i) +
                      (longText.isEmpty() ? QString() : QStringLiteral(": ") + longText));
    }
    return errors;
}

// A command line that cannot run: logged, and written to standard error for the caller.
void Refuse(const QString& brief, const QString& details)
{
    GlobalLog->AddMessage(brief, details, kCommandLineCategory, kLogError, 0, false);
    Print(stderr, brief + QLatin1Char('\n') + details);
}

void AddReason(QStringList& reasons, const QString& reason)
{
    if (!reason.isEmpty() && !reasons.contains(reason)) reasons.append(reason);
}

} // namespace

bool ReadExecuteScript(const TCommand& command, TExecuteScriptCommand& result)
{
    result = TExecuteScriptCommand();
    if (command.GetParameterCount() < 1 || command.GetParameterCount() > 2) return false;
    if (!command.HasSwitch(kZmrSwitch)) return false;
    const TParameter* parameter = command.GetParameter(0);
    if (parameter->GetName().toUpper() != QLatin1String("-PARAMETER") || parameter->GetItemCount() < 2)
        return false;
    const THasTableValue& script = parameter->GetItem(0);
    const THasTableValue& method = parameter->GetItem(1);
    if (script.Name.toUpper() != QLatin1String("SCRIPTNAME") ||
        method.Name.toUpper() != QLatin1String("METHODNAME") || script.Value.isEmpty() ||
        method.Value.isEmpty())
        return false;
    result.ScriptName = script.Value;
    result.MethodName = method.Value;
    for (int i = 2; i < parameter->GetItemCount(); ++i)
        result.Params.append(parameter->GetItem(i).Name + QLatin1Char('=') + parameter->GetItem(i).Value);
    result.Silent = command.HasSwitch(kSilentSwitch);
    return true;
}

bool HoldsExecuteScript(const TCommandLineParser& parser)
{
    for (int i = 0; i < parser.GetCommandCount(); ++i)
        if (parser.GetCommand(i)->GetName().toUpper() == kExecuteScript) return true;
    return false;
}

bool ReadHeadlessCommands(const TCommandLineParser& parser, bool parsed,
                          std::vector<TExecuteScriptCommand>& commands)
{
    commands.clear();
    if (!parsed) {
        Refuse(QStringLiteral("Error when loading input parameters."),
               QStringLiteral("\"%1\".").arg(parser.GetErrorText()));
        return false;
    }
    for (int i = 0; i < parser.GetCommandCount(); ++i) {
        const TCommand& command = *parser.GetCommand(i);
        const QString name = command.GetName().toUpper();
        if (name == kExecuteScript) {
            TExecuteScriptCommand read;
            if (!ReadExecuteScript(command, read)) {
                Refuse(
                    QStringLiteral(
                        "Wrong number of parameters defined in CommandLine for \"Execute-Script\" action."),
                    QStringLiteral(
                        "Syntax of Execute-Scrip is the following: Execute-Scrip -Parameter "
                        "ScriptName=ScriptName,MethodName=MethdName[,Param1..ParamN]-ZMR [-Silent]"));
                return false;
            }
            commands.push_back(read);
        } else if (name == QLatin1String("START-LOG")) {
            // Switched on by the program's entry.
        } else if (kWindowCommands.contains(name)) {
            Refuse(
                QStringLiteral("Command \"%1\" cannot run without the main window.").arg(command.GetName()),
                QStringLiteral("A command line with Execute-Script runs without windows; besides "
                               "Execute-Script it may hold only Start-Log."));
            return false;
        } else {
            Refuse(QStringLiteral("Error during loading of input parameter."),
                   QStringLiteral("Unknown command: \"%1\".").arg(command.GetName()));
            return false;
        }
    }
    return true;
}

bool RunExecuteScript(const TExecuteScriptCommand& command, QStringList& reasons)
{
    const int logStart = GlobalLog->GetCount();
    QString raised;
    bool failed = false;
    try {
        TQuilApplication* application = QuilApplication();
        if (!application)
            throw EQuilException(QStringLiteral("The application object has not been created."));
        const com::Ptr<IQuilBase> object = application->CreateObject(
            command.Silent ? CmdProviderObjectType::ScriptSilent : CmdProviderObjectType::Script,
            QStringLiteral("ScriptProvider"), QByteArray());
        const auto provider = com::Query<ICmdProviderScriptAbstract>(object);
        provider->SetParams(command.Params);
        provider->SetMethodName(command.MethodName);
        provider->SetScriptName(command.ScriptName);
        provider->Execute();
        if (auto* silent = dynamic_cast<TCmdProviderScriptSilent*>(object->AsObject())) {
            rtl::WaitServing([silent] { return silent->IsFinished(); });
            failed = silent->GetResultCode() != 0;
        }
    } catch (const EQuilException& e) {
        failed = true;
        raised = e.Details.isEmpty() ? e.Message() : e.Message() + QStringLiteral(": ") + e.Details.trimmed();
    } catch (const std::exception& e) {
        failed = true;
        raised = ExceptionMessage(e);
    }
    if (!failed) return true;

    const QStringList logged = LoggedErrors(logStart);
    // The silent abort only says that the script failed; the log says why.
    if (logged.isEmpty() || raised != QStringLiteral("Operation has been aborted."))
        AddReason(reasons, raised);
    for (const QString& error : logged)
        AddReason(reasons, error);
    GlobalLog->AddMessage(QStringLiteral("Error during execution of script function."),
                          QStringLiteral("Error during execution of function \"%1\" of script \"%2\".")
                              .arg(command.MethodName, command.ScriptName),
                          kCommandLineCategory, kLogError, 0, false);
    return false;
}

int RunHeadlessExecuteScripts(const std::vector<TExecuteScriptCommand>& commands)
{
    SetQuilAOLogEcho(&EchoToStandardOutput);
    int exitCode = ExecuteScriptSucceeded;
    // A failure ends only its own command.
    for (const TExecuteScriptCommand& command : commands) {
        QStringList reasons;
        if (RunExecuteScript(command, reasons)) continue;
        exitCode = ExecuteScriptFailed;
        Print(stderr, QStringLiteral("Error during execution of function \"%1\" of script \"%2\".")
                          .arg(command.MethodName, command.ScriptName));
        for (const QString& reason : reasons)
            Print(stderr, reason);
    }
    SetQuilAOLogEcho(nullptr);
    return exitCode;
}
