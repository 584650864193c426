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

Token::~Token()
{
    // A version text in the chunk's heap goes with the heap.
    if (!FVersionInHeap) delete FMinimumVersion;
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
        OrvHeap* heap = FChunk ? FChunk->NodeHeap() : nullptr;
        void* memory = heap ? heap->AllocAligned(sizeof(String), alignof(String)) : nullptr;
        FVersionInHeap = memory != nullptr;
        FMinimumVersion = memory ? new (memory) String(versionText, heap) : new String(versionText);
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
