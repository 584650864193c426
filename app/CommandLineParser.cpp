#include "app/CommandLineParser.h"

#include "app/Startup.h"
#include "core/QuilLog.h"

namespace {

enum class TState {
    Start,
    CommandName,
    AfterCommand,
    ParameterName,
    AfterParameterName,
    Value,
    Quoted,
    AfterSwitch,
    AfterValue,
    AfterListComma,
    PairValue,
};

const char* const kStartExpected = "\"%1\" is unexpected. Start of command is expected.";
const char* const kNotInCommand = "\"%1\" character in command is not permitted.";
const char* const kForgottenQuotes =
    "\"%1\" is unexpected. You've probably forgotten to quote a name of list of arguments. Correct syntax "
    "is Argument0=Value0,Argument1=Value1...";
const char* const kCommandOrParameterExpected = "\"%1\" is not permitted. Command or parameter is expected.";
const char* const kQuoteInSequence =
    "\"%1\" cannot be defined in the middle of a sequence. If you like to use "
    "it as a common mark, use sequence  \"%2\".";
const char* const kError = "Error";

} // namespace

int TParameter::AddItem(const QString& name, const QString& value)
{
    FItems.push_back({name, value});
    return GetItemCount() - 1;
}

TParameter* TCommand::AddParameter(std::unique_ptr<TParameter> parameter)
{
    FParameters.push_back(std::move(parameter));
    return FParameters.back().get();
}

bool TCommand::HasSwitch(const QString& word) const
{
    const QString wanted = word.toUpper();
    for (const QString& item : FSwitches)
        if (item.toUpper() == wanted) return true;
    return false;
}

void TCommandLineParser::SetCommandLine(const QString& text)
{
    // On Linux the arguments arrive apart, without the program's name; the line is made from them.
    SetText(text.isEmpty() ? GetCommandLineTail() : text);
    if (!FText.trimmed().isEmpty())
        GlobalLog->AddMessage(QStringLiteral("Command line parameters loaded."),
                              QStringLiteral("Command line: \"%1\"").arg(FText), kCommandLineCategory,
                              kLogHint, 0, false);
}

void TCommandLineParser::SetText(const QString& text)
{
    FText = text;
    FSwitches.clear();
    RegisterSwitches();
}

void TCommandLineParser::RegisterSwitches()
{
    FSwitches << QStringLiteral("-SILENT") << QStringLiteral("-ZMR");
}

bool TCommandLineParser::Parse()
{
    FCommands.clear();
    FErrorText.clear();
    TState state = TState::Start;
    // Where a quotation returns to.
    TState afterQuote = TState::Value;
    QString token;
    TCommand* command = nullptr;
    TParameter* parameter = nullptr;
    int pair = -1;

    const auto fail = [this](const char* message, QChar c) {
        FErrorText = QString::fromLatin1(message);
        if (FErrorText.contains(QLatin1String("%1"))) FErrorText = FErrorText.arg(c);
        return false;
    };
    const auto addCommand = [&] {
        FCommands.push_back(std::make_unique<TCommand>(token));
        command = FCommands.back().get();
        token.clear();
    };
    const auto addParameter = [&] {
        parameter = command->AddParameter(std::make_unique<TParameter>(token));
        pair = -1;
        token.clear();
    };
    const auto endPair = [&] {
        if (pair >= 0) parameter->SetItem(pair, {parameter->GetItem(pair).Name, token});
        token.clear();
    };

    const qsizetype length = FText.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = FText[i];
        const char16_t u = c.unicode();
        // The character after a backslash, taken literally.
        const auto takeLiteral = [&] {
            if (i + 1 < length) token += FText[++i];
        };
        switch (state) {
        case TState::Start:
            if (u == ' ') break;
            if (u == ',' || u == '-' || u == ':' || u == '\\') return fail(kStartExpected, c);
            token = c;
            state = TState::CommandName;
            break;
        case TState::CommandName:
            if (u == ' ' || u == '=') {
                addCommand();
                state = TState::AfterCommand;
            } else if (u == ',' || u == '\\') {
                return fail(kNotInCommand, c);
            } else {
                token += c;
            }
            break;
        case TState::AfterCommand:
            if (u == ' ' || u == ',' || u == ':' || u == '\\') break;
            token = c;
            state = u == '-' ? TState::ParameterName : TState::CommandName;
            break;
        case TState::ParameterName:
            if (u == ' ') {
                if (FSwitches.contains(token.toUpper())) {
                    command->AddSwitch(token);
                    token.clear();
                    state = TState::AfterSwitch;
                } else {
                    addParameter();
                    state = TState::AfterParameterName;
                }
            } else if (u == ':') {
                addParameter();
                state = TState::Value;
            } else if (u != ',' && u != '-' && u != '\\') {
                token += c;
            }
            break;
        case TState::AfterParameterName:
        case TState::AfterListComma:
            if (u == ' ') break;
            if (u == '"') {
                afterQuote = TState::Value;
                state = TState::Quoted;
            } else if (u == ',' || u == '-' || u == ':') {
                return fail(kError, c);
            } else if (u == '\\') {
                takeLiteral();
                state = TState::Value;
            } else {
                token += c;
                state = TState::Value;
            }
            break;
        case TState::Value:
            if (u == ' ') {
                parameter->SetValue(token);
                token.clear();
                state = TState::AfterValue;
            } else if (u == '"') {
                afterQuote = TState::Value;
                state = TState::Quoted;
            } else if (u == ',') {
                return fail(kForgottenQuotes, c);
            } else if (u == '=') {
                pair = parameter->AddItem(token, QString());
                token.clear();
                state = TState::PairValue;
            } else if (u == '\\') {
                takeLiteral();
            } else {
                token += c;
            }
            break;
        case TState::Quoted:
            if (u == '"')
                state = afterQuote;
            else
                token += c;
            break;
        case TState::AfterSwitch:
        case TState::AfterValue:
            if (u == ' ') break;
            if (u == '"' || u == ',' || u == ':' || (state == TState::AfterValue && u == '\\'))
                return state == TState::AfterSwitch ? fail(kError, c) : fail(kCommandOrParameterExpected, c);
            token = c;
            state = u == '-' ? TState::ParameterName : TState::CommandName;
            break;
        case TState::PairValue:
            if (u == ' ' || u == ',') {
                endPair();
                state = u == ' ' ? TState::AfterValue : TState::AfterListComma;
            } else if (u == '"') {
                if (!token.isEmpty()) {
                    FErrorText =
                        QString::fromLatin1(kQuoteInSequence).arg(QString(c), QStringLiteral("\\\""));
                    return false;
                }
                afterQuote = TState::PairValue;
                state = TState::Quoted;
            } else {
                token += c;
            }
            break;
        }
    }

    // What the line ends with is kept only where a word is complete without a following blank.
    if (!token.isEmpty()) {
        if (state == TState::ParameterName)
            command->AddSwitch(token);
        else if (state == TState::Value)
            parameter->SetValue(token);
        else if (state == TState::PairValue)
            endPair();
    }
    return true;
}
