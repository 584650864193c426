#pragma once
// The line index of a chunk list's text: for every line the offset of its first character (counted in
// characters for UTF-8 text, in bytes otherwise, starting from the list's base offset) and of its
// first byte. LF, CR and CR LF each end a line; a text ending in a line break has no entry for the
// empty line after it.

#include "sqlparser/engine/PodVector.h"

namespace dovek5 {

class LineIndex {
public:
    // Malformed UTF-8 sequences are repaired in place: their first byte becomes "?".
    void Build(char* text, unsigned length, bool utf8, int baseOffset);

    unsigned LineCount() const { return FChars.Size(); }
    // k counts from 0 (the list's first line).
    int LineStartOffset(unsigned k) const { return k < FChars.Size() ? FChars[k] : -1; }
    int LineStartByte(unsigned k) const { return k < FBytes.Size() ? FBytes[k] : -1; }
    // Line and column (both 1-based, the line counted from firstLine) of an offset; an offset at or
    // after the last line's start lies on the last line.
    void OffsetToLineColumn(int offset, int firstLine, int& line, int& column) const;
    // The offset of a line and column; -1 for a line outside the text.
    int LineColumnToOffset(int line, int column, int firstLine) const;
    // The line (counted from 0) that holds a byte offset.
    unsigned LineOfByte(int byteOffset) const;

private:
    PodVector<int> FChars;
    PodVector<int> FBytes;
};

// The number of UTF-8 characters of a byte range; malformed sequences count one per byte.
unsigned CountUtf8Chars(const char* text, unsigned bytes);

} // namespace dovek5
