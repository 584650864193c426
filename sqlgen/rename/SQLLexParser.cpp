#include "sqlgen/rename/SQLLexParser.h"

#include "platform/com/Guid.h"

// ---- counting ----------------------------------------------------------------------------------

HRESULT TSQLRefCounted::QueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    void* found = iid == IID_OF(IUnknown) ? static_cast<IUnknown*>(this) : GetInterface(iid);
    *object = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

std::int32_t TSQLRefCounted::Release()
{
    const std::int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
}

// ---- positions ---------------------------------------------------------------------------------

std::int32_t SQLTokenLength(ISQLTokenBase* token, int kind)
{
    switch (kind) {
    case TSQLTokenPositions::Text:
        return token->GetTextLength();
    case TSQLTokenPositions::Suggested:
        return token->GetSuggestedLength();
    case TSQLTokenPositions::FullText:
        return token->GetFullTextLength();
    default:
        return token->GetFullOriginalLength();
    }
}

namespace {

// 1 plus the lengths of the tokens before it in its chain.
std::int32_t ChainPosition(ISQLTokenBase* token, int kind)
{
    std::int32_t position = 1;
    for (auto prior = token->GetPrior(); prior; prior = prior->GetPrior())
        position += SQLTokenLength(prior.get(), kind);
    return position;
}

} // namespace

void TSQLTokenPositions::Invalidate()
{
    for (bool& valid : FValid)
        valid = false;
}

std::int32_t TSQLTokenPositions::Position(std::size_t slot, int kind)
{
    if (!FValid[kind]) Build(kind);
    return slot < FSums[kind].size() ? FSums[kind][slot] : 0;
}

void TSQLTokenPositions::Build(int kind)
{
    ++FBuilds;
    std::vector<std::int32_t>& sums = FSums[kind];
    sums.assign(FTokens ? FTokens->size() : 0, 0);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        ISQLTokenBase* token = (*FTokens)[i].get();
        const auto prior = token->GetPrior();
        if (!prior)
            sums[i] = 1;
        else if (i > 0 && prior.get() == (*FTokens)[i - 1].get())
            sums[i] = sums[i - 1] + SQLTokenLength(prior.get(), kind);
        else
            sums[i] = ChainPosition(token, kind);
    }
    FValid[kind] = true;
}

// ---- tokens ------------------------------------------------------------------------------------

namespace {

// Token ids: a random base per process and a counter, unique without a system call per token.
QUuid NextTokenId()
{
    static const QUuid base = com::CreateGuid();
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t n = ++counter;
    return QUuid(base.data1, base.data2, base.data3, static_cast<uchar>(n >> 56), static_cast<uchar>(n >> 48),
                 static_cast<uchar>(n >> 40), static_cast<uchar>(n >> 32), static_cast<uchar>(n >> 24),
                 static_cast<uchar>(n >> 16), static_cast<uchar>(n >> 8), static_cast<uchar>(n));
}

} // namespace

TSQLTokenBase::TSQLTokenBase() : FId(NextTokenId()) {}

TSQLTokenBase::TSQLTokenBase(ISQLLexParser* lexer) : TSQLTokenBase()
{
    FLexer = lexer;
}

void* TSQLTokenBase::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLTokenBase>(this, iid);
}

void TSQLTokenBase::Changed()
{
    if (FPositions) FPositions->Invalidate();
}

void TSQLTokenBase::SetText(const QString& text)
{
    FText = text;
    Changed();
}

void TSQLTokenBase::SetPrior(ISQLTokenBase* token)
{
    FPrior = token;
    Changed();
}

void TSQLTokenBase::SetNext(ISQLTokenBase* token)
{
    FNext = token;
    Changed();
}

void TSQLTokenBase::JoinPositions(std::shared_ptr<TSQLTokenPositions> positions, std::size_t slot)
{
    FPositions = std::move(positions);
    FSlot = slot;
    Changed();
}

std::int32_t TSQLTokenBase::PositionOf(int kind)
{
    if (FPositions && FPositions->Attached()) return FPositions->Position(FSlot, kind);
    return ChainPosition(this, kind);
}

std::int32_t TSQLTokenBase::GetTextPos()
{
    return PositionOf(TSQLTokenPositions::Text);
}

std::int32_t TSQLTokenBase::GetSuggestedPos()
{
    return PositionOf(TSQLTokenPositions::Suggested);
}

std::int32_t TSQLTokenBase::GetFullTextPos()
{
    return PositionOf(TSQLTokenPositions::FullText);
}

std::int32_t TSQLTokenBase::GetFullOriginalPos()
{
    return PositionOf(TSQLTokenPositions::FullOriginal);
}

void* TSQLDelimiterToken::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISQLDelimiterToken>(this, iid)) return p;
    return TSQLTokenBase::GetInterface(iid);
}

void* TSQLAlternativeValue::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLAlternativeValue>(this, iid);
}

void* TSQLToken::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISQLToken>(this, iid)) return p;
    return TSQLTokenBase::GetInterface(iid);
}

void TSQLToken::SetText(const QString& text)
{
    TSQLTokenBase::SetText(text);
    if (FOriginalText.isEmpty()) FOriginalText = text;
}

std::int32_t TSQLToken::GetSuggestedLength()
{
    return FAlternatives.empty() ? FText.size() : FAlternatives.front()->GetValue().size();
}

bool TSQLToken::HasAlternative(const QString& value) const
{
    for (const auto& alternative : FAlternatives)
        if (alternative->GetValue() == value) return true;
    return false;
}

void TSQLToken::AddAlternative(const QString& value)
{
    if (HasAlternative(value)) return;
    FAlternatives.emplace_back(new TSQLAlternativeValue(value));
    Changed();
}

void TSQLToken::SetOriginalText(const QString& text)
{
    FOriginalText = text;
    Changed();
}

void TSQLToken::ApplyFirstAlternative()
{
    if (!FAlternatives.empty()) SetText(FAlternatives.front()->GetValue());
}

// ---- the lexer ---------------------------------------------------------------------------------

TSQLLexParser::TSQLLexParser() : FPositions(std::make_shared<TSQLTokenPositions>(&FTokens))
{
    AddDefaultDelimiters();
}

TSQLLexParser::~TSQLLexParser()
{
    Clear();
    FPositions->Detach();
}

void* TSQLLexParser::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLLexParser>(this, iid);
}

void TSQLLexParser::AddDefaultDelimiters()
{
    // "\n" and "\r" early in the list are a backslash and a letter; the real line breaks come last.
    static const char* const kDelimiters[] = {
        "::=", "!=", "<>", ">=", "<=", ">>", "<<", "\\n", "\\r", " ", ",", ".", "(",  ")", ",",
        "<",   ">",  ".",  "/",  ";",  "|",  "[",  "]",   "{",   "}", "-", "=", "+",  "*", "?",
        ":",   "!",  "&",  "^",  "|",  "~",  "#",  "@",   "\"",  "'", "%", "$", "\n", "\r"};
    for (const char* text : kDelimiters)
        AddDelimiter(QString::fromLatin1(text));
}

bool TSQLLexParser::IsDelimiterAt(std::int32_t index, std::int32_t& length)
{
    const QStringView text(FText);
    if (index < 1 || index > text.size()) return false;
    // Most characters start no delimiter: the list is walked only for those that do.
    if (FDelimiterStarts.size() != FDelimiters.size()) {
        FDelimiterStarts.clear();
        FDelimiterStartSet.clear();
        for (const QString& delimiter : FDelimiters) {
            FDelimiterStarts.push_back(delimiter.isEmpty() ? QChar() : delimiter.front());
            if (!delimiter.isEmpty()) FDelimiterStartSet.insert(delimiter.front());
        }
    }
    if (!FDelimiterStartSet.contains(text[index - 1])) return false;
    for (const QString& delimiter : FDelimiters) {
        if (text.mid(index - 1, delimiter.size()) != delimiter) continue;
        length = delimiter.size();
        return true;
    }
    return false;
}

com::Ptr<ISQLToken> TSQLLexParser::CreateWordToken()
{
    return com::Ptr<ISQLToken>(new TSQLToken());
}

void TSQLLexParser::AddToken(ISQLTokenBase* token, com::Ptr<ISQLTokenBase>& last)
{
    if (last) last->SetNext(token);
    token->SetPrior(last.get());
    last = token;
    if (auto* own = dynamic_cast<TSQLTokenBase*>(token)) own->JoinPositions(FPositions, FTokens.size());
    FTokens.emplace_back(token);
    FPositions->Invalidate();
}

bool TSQLLexParser::Parse()
{
    com::Ptr<ISQLTokenBase> last;
    QString word;
    const std::int32_t size = FText.size();
    const auto addWord = [&](std::int32_t position) {
        const auto token = CreateWordToken();
        token->SetText(word);
        token->SetLength(word.size());
        token->SetPosition(position);
        AddToken(token.get(), last);
        word.clear();
    };
    std::int32_t i = 1;
    while (i <= size) {
        std::int32_t length = 0;
        if (!IsDelimiterAt(i, length)) {
            word += FText[i - 1];
            ++i;
            continue;
        }
        if (!word.isEmpty()) addWord(i - word.size());
        com::Ptr<ISQLTokenBase> delimiter(new TSQLDelimiterToken());
        delimiter->SetText(FText.mid(i - 1, length));
        delimiter->SetLength(length);
        delimiter->SetPosition(i);
        AddToken(delimiter.get(), last);
        i += length;
    }
    if (!word.isEmpty()) addWord(size - word.size() + 1);
    return true;
}

QString TSQLLexParser::GetSourceText()
{
    QString text;
    for (const auto& token : FTokens) {
        const auto word = com::Query<ISQLToken>(token);
        text += word ? word->GetOriginalText() : token->GetText();
    }
    return text;
}

QString TSQLLexParser::GetResultText()
{
    QString text;
    for (const auto& token : FTokens)
        text += token->GetText();
    return text;
}

QString TSQLLexParser::GetSuggestedText()
{
    QString text;
    for (const auto& token : FTokens) {
        const auto word = com::Query<ISQLToken>(token);
        text += word && !word->GetAlternatives().empty() ? word->GetAlternatives().front()->GetValue()
                                                         : token->GetText();
    }
    return text;
}

namespace {

bool HasSuggestion(ISQLTokenBase* token)
{
    const auto word = com::Query<ISQLToken>(token);
    return word && !word->GetAlternatives().empty();
}

} // namespace

void TSQLLexParser::NextSuggestion()
{
    com::Ptr<ISQLTokenBase> token;
    if (FCurrentToken)
        token = FCurrentToken->GetNext();
    else if (!FTokens.empty())
        token = FTokens.front();
    for (; token; token = token->GetNext())
        if (HasSuggestion(token.get())) {
            FCurrentToken = token;
            return;
        }
}

void TSQLLexParser::PriorSuggestion()
{
    com::Ptr<ISQLTokenBase> token;
    if (FCurrentToken)
        token = FCurrentToken->GetPrior();
    else if (!FTokens.empty())
        token = FTokens.front();
    for (; token; token = token->GetPrior())
        if (HasSuggestion(token.get())) {
            FCurrentToken = token;
            return;
        }
}

void TSQLLexParser::ApplyFirstAlternatives()
{
    if (FTokens.empty()) return;
    for (auto token = FTokens.front(); token; token = token->GetNext())
        if (const auto word = com::Query<ISQLToken>(token)) word->ApplyFirstAlternative();
}

com::Ptr<ISQLTokenBase> TSQLLexParser::FindTokenAt(std::int32_t position)
{
    std::int64_t lower = 0;
    std::int64_t upper = static_cast<std::int64_t>(FTokens.size()) - 1;
    const auto covers = [position](ISQLTokenBase* token) {
        const std::int32_t start = token->GetTextPos();
        return start <= position && position < start + token->GetFullTextLength();
    };
    while (lower <= upper) {
        const std::int64_t middle = (lower + upper) / 2;
        ISQLTokenBase* token = FTokens[static_cast<std::size_t>(middle)].get();
        if (covers(token)) return com::Ptr<ISQLTokenBase>(token);
        if (lower == upper) return nullptr;
        if (position < token->GetTextPos())
            upper = middle - 1;
        else if (middle != upper)
            lower = middle + 1;
        else
            return nullptr;
    }
    return nullptr;
}

com::Ptr<ISQLTokenBase> TSQLLexParser::FindSourceTokenAt(std::int32_t position)
{
    for (const auto& token : FTokens)
        if (token->GetPosition() <= position && position < token->GetPosition() + token->GetLength())
            return token;
    return nullptr;
}

void TSQLLexParser::Clear()
{
    FCurrentToken = nullptr;
    for (const auto& token : FTokens) {
        token->SetPrior(nullptr);
        token->SetNext(nullptr);
        token->SetLexer(nullptr);
        if (auto* own = dynamic_cast<TSQLTokenBase*>(token.get())) own->LeavePositions();
    }
    FTokens.clear();
    FPositions->Invalidate();
}
