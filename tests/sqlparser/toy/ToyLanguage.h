#pragma once
// The test language of the parser engine: a full grammar (SELECT, INSERT, CREATE TABLE, DROP INDEX
// in the style of the MySQL family) with its scanner and actions, and a ";" statement splitter,
// registered in the language factory under a language id of its own.

#include "sqlparser/engine/Language.h"
#include "sqlparser/engine/ShellSettings.h"

#include <string>
#include <vector>

namespace toy {

constexpr int ToyLanguageId = 98;

// Registers the toy language (idempotent).
void RegisterToyLanguage();
// A session setting for the toy language.
dovek5::ShellSettings ToySettings();

class ToyGrammar : public dovek5::Language {
public:
    ToyGrammar();
    int Role() const override { return 2; }
    const char* Name() const override { return "TOY SQL"; }
    dovek5::ExpectedTokenSet* NewExpectedTokenSet() override;
    int Scan() override;
    int Reduce(int rule, dovek5::ParseStack* stack) override;

    // What tests observe of the actions: the rules reduced with lasting effect, in order, and how
    // often each decision action ran in trial and for real.
    struct Log {
        bool enabled = false;
        std::vector<int> reductions;
        std::vector<std::string> decisions;
        void Clear()
        {
            reductions.clear();
            decisions.clear();
        }
    };
    static Log& ActionLog();

private:
    int ScanWord();
    int ScanNumber();
    int ScanQuoted(int quote, int kind, int token, int unbalancedMessage);
    int Punctuation();
    bool ScanComment();
    int Decide(int action, dovek5::ParseStack* stack, int n);
    void Build(int action, dovek5::ParseStack* stack, int n);

    int FPreviousToken = 0;
};

class ToySeparator : public dovek5::Language {
public:
    ToySeparator();
    int Role() const override { return 1; }
    const char* Name() const override { return "TOY SEPARATOR"; }
    void RestartScan() override;
    int Scan() override;
    int Reduce(int rule, dovek5::ParseStack* stack) override;
    const char* ScanStateName(int state) const override { return state ? "TERMINATOR" : "NONE"; }

private:
    void Classify(const dovek5::SemanticValue& item, bool first);

    int FItems = 0;
    std::string FFirst;
    std::string FSecond;
    int FNameMode = 0;
    int FCommentType = 0;
};

} // namespace toy
