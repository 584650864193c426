// The rename tool's delimiter lexer over the SQL texts that model files carry: the input's text is
// tokenized, proposals are put on its words, the texts are rebuilt and every position is looked up.

#include "fuzz/FuzzTarget.h"

#include "sqlgen/rename/SQLLexParser.h"

#include <stdexcept>

namespace sqllexerfuzz {

void Read(const QByteArray& input)
{
    const QString text = QString::fromUtf8(input);
    com::Ptr<TSQLLexParser> lexer(new TSQLLexParser());
    lexer->SetText(text);
    lexer->Parse();
    if (lexer->GetSourceText() != text) throw std::logic_error("the tokens do not give the text back");
    for (const auto& token : lexer->GetTokens())
        if (const auto word = com::Query<ISQLToken>(token))
            word->AddAlternative(word->GetText() + QLatin1Char('_'));
    lexer->ApplyFirstAlternatives();
    lexer->NextSuggestion();
    lexer->PriorSuggestion();
    const QString result = lexer->GetResultText();
    if (result != lexer->GetSuggestedText()) throw std::logic_error("the applied proposals differ");
    for (std::int32_t p = 0; p <= result.size() + 1; ++p) {
        const auto token = lexer->FindTokenAt(p);
        if ((p >= 1 && p <= result.size()) != static_cast<bool>(token))
            throw std::logic_error("a position without its token");
    }
    lexer->FindSourceTokenAt(text.size() / 2);
    lexer->Clear();
}

QByteArrayList Words(const std::vector<QByteArray>&)
{
    return {"::=", "!=", "<>", ">=", "<=", ">>", "<<",   "\\n", "\\r",    "--",
            "/*",  "*/", "'",  "\"", "[",  "]",  "\r\n", "\t",  "SELECT", "FROM"};
}

const bool registered = RegisterFuzzTarget({"sql_lexer", nullptr, nullptr, &Read, &Words});

} // namespace sqllexerfuzz
