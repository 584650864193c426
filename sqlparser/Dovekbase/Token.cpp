#include "sqlparser/Dovekbase/Token.h"

#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/TextEncoding.h"

#include <cstring>
#include <new>

namespace dovek5 {

namespace {

// The number of field i of a version text.
long long VersionField(const char* text, int i)
{
    const char* p = text ? text : "";
    for (; i > 0 && *p; --i) {
        p += std::strcspn(p, ".,-:? ");
        if (*p)
            ++p;
        else
            return 0;
    }
    if (i > 0) return 0;
    return String(p, unsigned(std::strcspn(p, ".,-:? "))).ToLong();
}

} // namespace

int CompareVersions(const char* a, const char* b, int count)
{
    for (int i = 0; i < count; ++i) {
        const long long x = VersionField(a, i);
        const long long y = VersionField(b, i);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

Token::Token(TokenChunk* chunk, int id, const Token& other) : ApiHandle(TokenHandle), FChunk(chunk), FId(id)
{
    FKind = other.FKind;
    textLength = other.textLength;
    line = other.line;
    byteColumn = other.byteColumn;
    byteOffset = other.byteOffset;
    charColumn = other.charColumn;
    charLength = other.charLength;
    charOffset = other.charOffset;
    OrvHeap* heap = chunk ? chunk->NodeHeap() : nullptr;
    FInHeap = heap != nullptr;
    FOwnsText = heap == nullptr;
    char* copy = static_cast<char*>(OrvAllocZeroed(size_t(textLength) + 1, heap));
    if (other.text && textLength) std::memcpy(copy, other.text, size_t(textLength));
    text = copy;
    if (other.FMinimumVersion) FMinimumVersion = NewString(other.FMinimumVersion->Text());
    if (other.FLayout) {
        void* memory = heap ? heap->AllocAligned(sizeof(TokenLayout), alignof(TokenLayout))
                            : OrvAllocZeroed(sizeof(TokenLayout));
        FLayout = new (memory) TokenLayout(*other.FLayout);
    }
}

Token::~Token()
{
    // What lives in the chunk's heap goes with the heap.
    if (FInHeap) return;
    delete FMinimumVersion;
    delete FResultText;
    if (FLayout) {
        FLayout->~TokenLayout();
        OrvFree(FLayout);
    }
    if (FOwnsText) OrvFree(const_cast<char*>(text));
}

String* Token::NewString(const char* value)
{
    OrvHeap* heap = FChunk ? FChunk->NodeHeap() : nullptr;
    if (!heap) return new String(value);
    FInHeap = true;
    void* memory = heap->AllocAligned(sizeof(String), alignof(String));
    return new (memory) String(value, heap);
}

const char* Token::CommentKindName(int kind)
{
    switch (kind) {
    case 10007:
    case 10011:
    case 10015:
    case 10024:
        return "block";
    case 10008:
    case 10012:
    case 10016:
    case 10025:
        return "dash";
    case 10009:
    case 10013:
    case 10017:
    case 10026:
        return "hash";
    case 10018:
    case 10027:
        return "conditional_compilation";
    case 10019:
    case 10028:
        return "continuation";
    case 10020:
    case 10029:
        return "mysql_extension";
    case 10021:
    case 10030:
        return "sqlplus_inlined_start";
    default:
        return "";
    }
}

const String& Token::GetText(int width, bool& error)
{
    error = false;
    if (!FResultText) FResultText = NewString("");
    const String utf8(text ? text : "", unsigned(textLength));
    if (width == 16 || width == 32)
        *FResultText = utf8.ToUtf(width, error);
    else
        *FResultText = utf8;
    return *FResultText;
}

void Token::SetLayout(int a, int b, int c)
{
    if (!FLayout) {
        OrvHeap* heap = FChunk ? FChunk->NodeHeap() : nullptr;
        void* memory = heap ? heap->AllocAligned(sizeof(TokenLayout), alignof(TokenLayout))
                            : OrvAllocZeroed(sizeof(TokenLayout));
        if (heap) FInHeap = true;
        FLayout = new (memory) TokenLayout;
    }
    FLayout->a = a;
    FLayout->b = b;
    FLayout->c = c;
    const Token* p = previous;
    const int colBytes = p && p->line == line ? p->byteColumn : 1;
    const int colChars = p && p->line == line ? p->charColumn : 1;
    const int prevChars = p ? p->charLength : 0;
    const int prevBytes = p ? p->textLength : 0;
    FLayout->d = prevChars + colChars + b - prevBytes - colBytes;
    if (!FLayout->charLength) FLayout->charLength = charLength;
    FLayout->e = c;
    if (p && p->FLayout) FLayout->e += p->FLayout->e + p->charLength - p->FLayout->c - p->textLength;
}

void Token::GetEndPosition(bool characterMode, int& endLine, int& endColumn, int& endOffset) const
{
    const int column = characterMode ? charColumn : byteColumn;
    const int offset = characterMode ? charOffset : byteOffset;
    const int length = characterMode ? charLength : textLength;
    endLine = line;
    endColumn = column;
    endOffset = offset;
    if (!textLength || !text) return;
    endOffset = offset + length - 1;
    int breaks = 0;
    int lastBreakEnd = -1;
    for (int i = 0; i < textLength; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < textLength && text[i + 1] == '\n') ++i;
            ++breaks;
            lastBreakEnd = i + 1;
        }
    }
    if (!breaks) {
        endColumn = column + length - 1;
        return;
    }
    endLine = line + breaks;
    const int tailBytes = textLength - lastBreakEnd;
    if (!characterMode) {
        endColumn = tailBytes;
        return;
    }
    bool error;
    const unsigned chars = Utf8CharCount(text + lastBreakEnd, tailBytes, error);
    endColumn = error ? tailBytes : int(chars);
}

void Token::RaiseMinimumVersion(const char* versionText)
{
    if (!versionText) return;
    if (!FMinimumVersion) {
        FMinimumVersion = NewString(versionText);
        return;
    }
    if (CompareVersions(versionText, FMinimumVersion->Text(), 3) > 0) *FMinimumVersion = versionText;
}

int Token::Category() const
{
    if ((FKind >= 20001 && FKind <= 39999) ||
        (FKind == KeywordIdentifier && FChunk && FChunk->ParseInfoVersion() >= 33))
        return 1;
    if (FKind > 10081) return 2;
    if (FKind > 10067) return 3;
    if (FKind > 10054) return 4;
    if (FKind == 10052) return 5;
    if (FKind == 10053) return 6;
    if (FKind >= 10007 && FKind <= 10032) return 7;
    return 8;
}

const char* Token::CategoryName(int category)
{
    static constexpr const char* Names[] = {"keyword", "punctuation", "identifier",
                                            "literal", "label",       "text"};
    return category >= 1 && category <= 6 ? Names[category - 1] : "other";
}

} // namespace dovek5
