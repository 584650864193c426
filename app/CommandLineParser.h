#pragma once
// The tokenizer of the program's command line: commands, each with its parameters and switches.
//
//     OPEN-FILE -File:Name=FileName1,Name="File Name2"  NEW-MODEL -ModelType Def -ModelName Name
//
// A parameter has either a value (-ModelType Def) or a list of name-value pairs (-File:Name=...).
// A switch is a parameter word without a value that is one of the switch words, or any parameter
// word that ends the line.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The log category of command-line failures.
constexpr std::int32_t kCommandLineCategory = 1048;

struct THasTableValue {
    QString Name;
    QString Value;
};

class TParameter {
public:
    explicit TParameter(QString name) : FName(std::move(name)) {}

    // Answers the new pair's index.
    int AddItem(const QString& name, const QString& value);
    int GetItemCount() const { return static_cast<int>(FItems.size()); }
    const THasTableValue& GetItem(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void SetItem(int index, const THasTableValue& item) { FItems.at(static_cast<std::size_t>(index)) = item; }

    // With the leading minus sign.
    QString GetName() const { return FName; }
    QString GetValue() const { return FValue; }
    void SetValue(const QString& value) { FValue = value; }

private:
    std::vector<THasTableValue> FItems;
    QString FName;
    QString FValue;
};

class TCommand {
public:
    explicit TCommand(QString name) : FName(std::move(name)) {}

    // As written.
    QString GetName() const { return FName; }
    TParameter* AddParameter(std::unique_ptr<TParameter> parameter);
    void AddSwitch(const QString& word) { FSwitches.append(word); }
    int GetParameterCount() const { return static_cast<int>(FParameters.size()); }
    TParameter* GetParameter(int index) const
    {
        return FParameters.at(static_cast<std::size_t>(index)).get();
    }
    // Letter case ignored.
    bool HasSwitch(const QString& word) const;
    QStringList GetSwitches() const { return FSwitches; }

private:
    std::vector<std::unique_ptr<TParameter>> FParameters;
    QStringList FSwitches;
    QString FName;
};

class TCommandLineParser {
public:
    virtual ~TCommandLineParser() = default;

    // An empty text means the process's command line (the arguments after the program name, see
    // GetCommandLineTail). A text that is not blank is reported to the application log.
    void SetCommandLine(const QString& text);
    // The same without the log entry, for a look at the line before the program has started.
    void SetText(const QString& text);
    // False when it stopped at an error (GetErrorText); the commands read up to there stay.
    bool Parse();

    int GetCommandCount() const { return static_cast<int>(FCommands.size()); }
    TCommand* GetCommand(int index) const { return FCommands.at(static_cast<std::size_t>(index)).get(); }
    // Empty while there is no error.
    QString GetErrorText() const { return FErrorText; }
    QString GetText() const { return FText; }

protected:
    virtual void RegisterSwitches();

    QStringList FSwitches;

private:
    QString FText;
    QString FErrorText;
    std::vector<std::unique_ptr<TCommand>> FCommands;
};
