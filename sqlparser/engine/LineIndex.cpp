#include "sqlparser/engine/LineIndex.h"

#include "sqlparser/Dovekbase/TextEncoding.h"

namespace dovek5 {

namespace {

// Characters of one line, repairing each malformed sequence's lead byte with "?".
unsigned CountAndRepairLine(char* line, unsigned bytes)
{
    unsigned chars = 0;
    unsigned at = 0;
    while (at < bytes) {
        bool error = false;
        const unsigned n = Utf8CharCount(line + at, bytes - at, error);
        if (!error) return chars + n;
        // n is the offset of the malformed sequence's lead byte
        bool prefixError = false;
        chars += Utf8CharCount(line + at, n, prefixError);
        line[at + n] = '?';
        at += n;
    }
    return chars;
}

} // namespace

unsigned CountUtf8Chars(const char* text, unsigned bytes)
{
    unsigned chars = 0;
    unsigned at = 0;
    while (at < bytes) {
        bool error = false;
        const unsigned n = Utf8CharCount(text + at, bytes - at, error);
        if (!error) return chars + n;
        bool prefixError = false;
        chars += Utf8CharCount(text + at, n, prefixError) + 1;
        at += n + 1;
    }
    return chars;
}

void LineIndex::Build(char* text, unsigned length, bool utf8, int baseOffset)
{
    FChars.Clear();
    FBytes.Clear();
    FChars.Reserve(length / 16 + 1);
    FBytes.Reserve(length / 16 + 1);
    FChars.Push(baseOffset);
    FBytes.Push(0);
    int offset = baseOffset;
    unsigned lineStart = 0;
    for (unsigned i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        const unsigned lineBytes = i - lineStart;
        unsigned end = i + 1;
        if (c == '\r' && end < length && text[end] == '\n') ++end;
        const unsigned withBreak = end - lineStart;
        offset += utf8 ? int(CountAndRepairLine(text + lineStart, lineBytes) + (withBreak - lineBytes))
                       : int(withBreak);
        i = end - 1;
        lineStart = end;
        if (end < length) {
            FChars.Push(offset);
            FBytes.Push(int(end));
        }
    }
    if (utf8 && lineStart < length) CountAndRepairLine(text + lineStart, length - lineStart);
}

void LineIndex::OffsetToLineColumn(int offset, int firstLine, int& line, int& column) const
{
    const unsigned n = FChars.Size();
    if (!n) {
        line = firstLine;
        column = offset + 1;
        return;
    }
    // The last entry at or below the offset.
    unsigned low = 0;
    unsigned high = n;
    while (high - low > 1) {
        const unsigned mid = (low + high) / 2;
        if (FChars[mid] <= offset)
            low = mid;
        else
            high = mid;
    }
    line = firstLine + int(low);
    column = offset - FChars[low] + 1;
}

int LineIndex::LineColumnToOffset(int line, int column, int firstLine) const
{
    const long long k = static_cast<long long>(line) - firstLine;
    if (k < 0 || k >= static_cast<long long>(FChars.Size())) return -1;
    return FChars[unsigned(k)] + column - 1;
}

unsigned LineIndex::LineOfByte(int byteOffset) const
{
    const unsigned n = FBytes.Size();
    if (!n) return 0;
    unsigned low = 0;
    unsigned high = n;
    while (high - low > 1) {
        const unsigned mid = (low + high) / 2;
        if (FBytes[mid] <= byteOffset)
            low = mid;
        else
            high = mid;
    }
    return low;
}

} // namespace dovek5
