#pragma once
// The rename tool's token chain and its own delimiter lexer (the "Fast parser"): the text split at a
// fixed list of delimiter strings into word and delimiter tokens, with replacement proposals on the
// words. Positions are 1-based UTF-16 indexes computed from the chain; the lexer keeps their prefix
// sums and sums anew only after a token's text, alternatives or links changed.

#include "platform/com/Com.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>
#include <vector>

struct ISQLLexParser;
struct ISQLRenamerItem;

struct ISQLTokenBase : virtual IUnknown {
    ZMR_INTERFACE("{766A62C6-EF8A-4F72-9F44-3809E8A5041F}")
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual std::int32_t GetPosition() = 0;
    virtual void SetPosition(std::int32_t value) = 0;
    virtual std::int32_t GetLength() = 0;
    virtual void SetLength(std::int32_t value) = 0;
    virtual com::Ptr<ISQLTokenBase> GetPrior() = 0;
    virtual void SetPrior(ISQLTokenBase* token) = 0;
    virtual com::Ptr<ISQLTokenBase> GetNext() = 0;
    virtual void SetNext(ISQLTokenBase* token) = 0;
    virtual std::int32_t GetTextPos() = 0;
    virtual std::int32_t GetTextLength() = 0;
    virtual std::int32_t GetSuggestedPos() = 0;
    virtual std::int32_t GetSuggestedLength() = 0;
    virtual QUuid GetId() = 0;
    virtual QString GetFullText() = 0;
    virtual std::int32_t GetFullTextLength() = 0;
    virtual std::int32_t GetFullTextPos() = 0;
    virtual std::int32_t GetFullOriginalPos() = 0;
    virtual QString GetFullOriginalText() = 0;
    virtual std::int32_t GetFullOriginalLength() = 0;
    virtual com::Ptr<ISQLLexParser> GetLexer() = 0;
    virtual void SetLexer(ISQLLexParser* lexer) = 0;
};

struct ISQLDelimiterToken : virtual ISQLTokenBase {
    ZMR_INTERFACE("{4C3D67FB-182E-4C66-84C4-8983721D357D}")
};

struct ISQLAlternativeValue : virtual IUnknown {
    ZMR_INTERFACE("{AC7FA838-EA68-421C-AB03-F5C502C73E9F}")
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& value) = 0;
};

using TSQLAlternatives = std::vector<com::Ptr<ISQLAlternativeValue>>;

struct ISQLToken : virtual ISQLTokenBase {
    ZMR_INTERFACE("{43046841-12FD-4DE9-B90F-F0782C60C550}")
    virtual const TSQLAlternatives& GetAlternatives() = 0;
    virtual void AddAlternative(const QString& value) = 0;
    virtual QString GetOriginalText() = 0;
    virtual void SetOriginalText(const QString& text) = 0;
    virtual void ApplyFirstAlternative() = 0;
    virtual bool AcceptsItem(ISQLRenamerItem* item) = 0;
};

using TSQLTokens = std::vector<com::Ptr<ISQLTokenBase>>;

struct ISQLLexParser : virtual IUnknown {
    ZMR_INTERFACE("{BEFBE085-B0EF-4B99-B5E7-59BC6C2D1954}")
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool Parse() = 0;
    virtual const TSQLTokens& GetTokens() = 0;
    virtual QString GetSourceText() = 0;
    virtual QString GetResultText() = 0;
    virtual QString GetSuggestedText() = 0;
    virtual com::Ptr<ISQLTokenBase> GetCurrentToken() = 0;
    virtual void SetCurrentToken(ISQLTokenBase* token) = 0;
    virtual void NextSuggestion() = 0;
    virtual void PriorSuggestion() = 0;
    virtual void ApplyFirstAlternatives() = 0;
    virtual com::Ptr<ISQLTokenBase> FindTokenAt(std::int32_t position) = 0;
    virtual com::Ptr<ISQLTokenBase> FindSourceTokenAt(std::int32_t position) = 0;
    virtual void Clear() = 0;
};

// The prefix sums of the four position families over a lexer's tokens.
class TSQLTokenPositions {
public:
    enum Kind { Text, Suggested, FullText, FullOriginal, KindCount };
    explicit TSQLTokenPositions(const TSQLTokens* tokens) : FTokens(tokens) {}
    void Invalidate();
    void Detach()
    {
        FTokens = nullptr;
        Invalidate();
    }
    bool Attached() const { return FTokens != nullptr; }
    std::int32_t Position(std::size_t slot, int kind);
    // How often the sums were built, for tests.
    int Builds() const { return FBuilds; }

private:
    void Build(int kind);

    const TSQLTokens* FTokens;
    std::vector<std::int32_t> FSums[KindCount];
    bool FValid[KindCount] = {false, false, false, false};
    int FBuilds = 0;
};

// Counting and interface look-up of the rename tool's objects.
class TSQLRefCounted : public virtual IUnknown {
public:
    virtual ~TSQLRefCounted() = default;
    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::int32_t AddRef() override { return ++FRefCount; }
    std::int32_t Release() override;

protected:
    virtual void* GetInterface(const IID& iid) = 0;

private:
    std::atomic<std::int32_t> FRefCount{0};
};

class TSQLTokenBase : public TSQLRefCounted, public virtual ISQLTokenBase {
public:
    TSQLTokenBase();
    // The same, owned by the lexer.
    explicit TSQLTokenBase(ISQLLexParser* lexer);

    QString GetText() override { return FText; }
    void SetText(const QString& text) override;
    std::int32_t GetPosition() override { return FPosition; }
    void SetPosition(std::int32_t value) override { FPosition = value; }
    std::int32_t GetLength() override { return FLength; }
    void SetLength(std::int32_t value) override { FLength = value; }
    com::Ptr<ISQLTokenBase> GetPrior() override { return FPrior; }
    void SetPrior(ISQLTokenBase* token) override;
    com::Ptr<ISQLTokenBase> GetNext() override { return FNext; }
    void SetNext(ISQLTokenBase* token) override;
    std::int32_t GetTextPos() override;
    std::int32_t GetTextLength() override { return FText.size(); }
    std::int32_t GetSuggestedPos() override;
    std::int32_t GetSuggestedLength() override { return FText.size(); }
    QUuid GetId() override { return FId; }
    QString GetFullText() override { return FText; }
    std::int32_t GetFullTextLength() override { return GetFullText().size(); }
    std::int32_t GetFullTextPos() override;
    std::int32_t GetFullOriginalPos() override;
    QString GetFullOriginalText() override { return GetFullText(); }
    std::int32_t GetFullOriginalLength() override { return GetFullOriginalText().size(); }
    com::Ptr<ISQLLexParser> GetLexer() override { return FLexer; }
    void SetLexer(ISQLLexParser* lexer) override { FLexer = lexer; }

    // The lexer's prefix sums this token takes its positions from, and its place in them.
    void JoinPositions(std::shared_ptr<TSQLTokenPositions> positions, std::size_t slot);
    void LeavePositions() { FPositions.reset(); }

protected:
    void* GetInterface(const IID& iid) override;
    // A change of a length or a link: the lexer sums again.
    void Changed();

    QString FText;

private:
    std::int32_t PositionOf(int kind);

    std::int32_t FPosition = 0;
    std::int32_t FLength = 0;
    com::Ptr<ISQLTokenBase> FPrior;
    com::Ptr<ISQLTokenBase> FNext;
    QUuid FId;
    com::Ptr<ISQLLexParser> FLexer;
    std::shared_ptr<TSQLTokenPositions> FPositions;
    std::size_t FSlot = 0;
};

class TSQLDelimiterToken : public TSQLTokenBase, public virtual ISQLDelimiterToken {
public:
    using TSQLTokenBase::TSQLTokenBase;

protected:
    void* GetInterface(const IID& iid) override;
};

class TSQLAlternativeValue : public TSQLRefCounted, public virtual ISQLAlternativeValue {
public:
    explicit TSQLAlternativeValue(QString value = QString()) : FValue(std::move(value)) {}
    QString GetValue() override { return FValue; }
    void SetValue(const QString& value) override { FValue = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FValue;
};

class TSQLToken : public TSQLTokenBase, public virtual ISQLToken {
public:
    using TSQLTokenBase::TSQLTokenBase;

    // The first text a word receives stays its original.
    void SetText(const QString& text) override;
    std::int32_t GetSuggestedLength() override;
    QString GetFullOriginalText() override { return FOriginalText; }

    const TSQLAlternatives& GetAlternatives() override { return FAlternatives; }
    void AddAlternative(const QString& value) override;
    QString GetOriginalText() override { return FOriginalText; }
    void SetOriginalText(const QString& text) override;
    void ApplyFirstAlternative() override;
    bool AcceptsItem(ISQLRenamerItem*) override { return true; }
    // Exact, code unit by code unit.
    bool HasAlternative(const QString& value) const;

protected:
    void* GetInterface(const IID& iid) override;

private:
    TSQLAlternatives FAlternatives;
    QString FOriginalText;
};

class TSQLLexParser : public TSQLRefCounted, public virtual ISQLLexParser {
public:
    TSQLLexParser();
    // Breaks the links between the tokens, so none is kept alive by its neighbours.
    ~TSQLLexParser() override;

    QString GetText() override { return FText; }
    void SetText(const QString& text) override { FText = text; }
    bool Parse() override;
    const TSQLTokens& GetTokens() override { return FTokens; }
    QString GetSourceText() override;
    QString GetResultText() override;
    QString GetSuggestedText() override;
    com::Ptr<ISQLTokenBase> GetCurrentToken() override { return FCurrentToken; }
    void SetCurrentToken(ISQLTokenBase* token) override { FCurrentToken = token; }
    void NextSuggestion() override;
    void PriorSuggestion() override;
    void ApplyFirstAlternatives() override;
    com::Ptr<ISQLTokenBase> FindTokenAt(std::int32_t position) override;
    com::Ptr<ISQLTokenBase> FindSourceTokenAt(std::int32_t position) override;
    void Clear() override;

    void AddDelimiter(const QString& text) { FDelimiters.push_back(text); }
    // The first delimiter, in list order, that the text at index (1-based) starts with.
    virtual bool IsDelimiterAt(std::int32_t index, std::int32_t& length);
    const std::vector<QString>& GetDelimiters() const { return FDelimiters; }
    // How often the prefix sums of the positions were built.
    int PositionBuilds() const { return FPositions->Builds(); }

protected:
    void* GetInterface(const IID& iid) override;
    virtual com::Ptr<ISQLToken> CreateWordToken();
    void AddToken(ISQLTokenBase* token, com::Ptr<ISQLTokenBase>& last);

    QString FText;
    TSQLTokens FTokens;
    com::Ptr<ISQLTokenBase> FCurrentToken;
    std::vector<QString> FDelimiters;
    std::shared_ptr<TSQLTokenPositions> FPositions;
    // The first characters of the delimiters, remade when the list grew.
    std::vector<QChar> FDelimiterStarts;
    QSet<QChar> FDelimiterStartSet;

private:
    void AddDefaultDelimiters();
};

// The length of the token in the position family.
std::int32_t SQLTokenLength(ISQLTokenBase* token, int kind);
