// Whole-text transformations of String: comments, line breaks and line ends, outer tags, word wrap and
// environment-variable references.

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h> // environ

namespace dovek5 {

namespace {

enum class CommentKind { C, Sql };

// Copies a quoted string that starts at i into out and returns the position behind it; a backslash
// and the byte after it are copied as a pair.
unsigned CopyQuoted(const char* t, unsigned length, unsigned i, String& out)
{
    const char quote = t[i];
    unsigned j = i + 1;
    while (j < length && t[j] != quote)
        j += t[j] == '\\' && j + 1 < length ? 2 : 1;
    if (j < length) ++j;
    if (j > length) j = length;
    out.Append(t + i, j - i);
    return j;
}

String StripCommentsOf(const String& s, CommentKind kind, const char* prefix)
{
    const char* t = s.Text();
    const unsigned length = s.Length();
    const char lineMark = kind == CommentKind::C ? '/' : '-';
    const size_t prefixLength = prefix ? std::strlen(prefix) : 0;
    String out(s.Heap());
    out.Reserve(length);
    unsigned i = 0;
    while (i < length) {
        const char c = t[i];
        if (c == '\'' || c == '"') {
            i = CopyQuoted(t, length, i, out);
            continue;
        }
        const char next = i + 1 < length ? t[i + 1] : 0;
        if (c == lineMark && next == lineMark) {
            const unsigned from = i + 2;
            unsigned end = from;
            while (end < length && t[end] != '\n')
                ++end;
            if (prefix && end - from >= prefixLength && std::strncmp(t + from, prefix, prefixLength) == 0)
                out.Append(t + i, end - i);
            if (kind == CommentKind::Sql || end < length) out += '\n';
            i = end < length ? end + 1 : end;
            continue;
        }
        if (c == '/' && next == '*') {
            const unsigned from = i + 2;
            unsigned end = from;
            while (end + 1 < length && !(t[end] == '*' && t[end + 1] == '/'))
                ++end;
            if (end + 1 >= length) break; // an unclosed comment takes the rest of the text
            // from..end is the comment text; end + 2 is behind the closing "*/".
            if (prefix && end - from >= prefixLength && std::strncmp(t + from, prefix, prefixLength) == 0)
                out.Append(t + i, end + 2 - i);
            i = end + 2;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The value of an environment variable, its name matched without regard to letter case.
const char* EnvironmentValue(const char* name, size_t length)
{
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* e = *entry;
        if (chars::CompareNoCase(e, name, length) == 0 && e[length] == '=') return e + length + 1;
    }
    return nullptr;
}

bool IsVariableNameChar(char c)
{
    return chars::IsAlnum(c) || c == '(' || c == ')' || c == '_';
}

} // namespace

void String::SkipLeadingComments()
{
    if (FLength < 4) return;
    TextSpan span{FLength, Text()};
    TextSpanSkipComments(span);
    if (span.length == FLength) return;
    Delete(0, int(FLength - span.length));
}

String String::SkippedLeadingComments() const
{
    String copy(*this);
    copy.SkipLeadingComments();
    return copy;
}

void String::StripComments(const char* prefix)
{
    if (FLength >= 4) *this = StripCommentsOf(*this, CommentKind::C, prefix);
}

String String::StrippedComments() const
{
    String copy(*this);
    copy.StripComments(nullptr);
    return copy;
}

void String::StripSqlComments(const char* prefix)
{
    if (FLength >= 4) *this = StripCommentsOf(*this, CommentKind::Sql, prefix);
}

String String::StrippedSqlComments() const
{
    String copy(*this);
    copy.StripSqlComments(nullptr);
    return copy;
}

void String::TrimLineEnds()
{
    if (!FLength) return;
    char* t = Buffer();
    unsigned write = 0;
    unsigned held = 0; // blanks and tabs not yet written, ending at the read position
    for (unsigned i = 0; i < FLength; ++i) {
        const char c = t[i];
        if (c == ' ' || c == '\t') {
            ++held;
            continue;
        }
        if (c != '\n' && c != '\r') {
            std::memmove(t + write, t + i - held, held);
            write += held;
        }
        held = 0;
        t[write++] = c;
    }
    SetTextLength(write);
}

String String::TrimmedLineEnds() const
{
    String copy(*this);
    copy.TrimLineEnds();
    return copy;
}

void String::NormalizeLineBreaks()
{
    if (FindFirstOf("\r") < 0) return;
    char* t = Buffer();
    unsigned write = 0;
    for (unsigned i = 0; i < FLength; ++i) {
        if (t[i] == '\r') {
            t[write++] = '\n';
            if (i + 1 < FLength && t[i + 1] == '\n') ++i;
        } else {
            t[write++] = t[i];
        }
    }
    SetTextLength(write);
}

String String::NormalizedLineBreaks() const
{
    String copy(*this);
    copy.NormalizeLineBreaks();
    return copy;
}

void String::StripOuterTags()
{
    const int first = FindChar('>');
    if (first <= 0) return;
    const unsigned a = unsigned(first) + 1;
    const int b = FindLastChar('<', 0, -2);
    if (b < 0 || unsigned(b) <= a) {
        SetTextLength(0);
        return;
    }
    char* t = Buffer();
    std::memmove(t, t + a, unsigned(b) - a);
    SetTextLength(unsigned(b) - a);
}

String String::WordWrap(int indent, int width) const
{
    String out;
    out.Reserve(FLength);
    const bool indentFirst = indent >= 0;
    const unsigned i = unsigned(indent < 0 ? -(long long)indent : indent);
    const long long usable = (width > (long long)i ? width : (long long)i) - (long long)i;
    if (indentFirst) out.AppendRepeated(' ', i);
    String word;
    unsigned held = 0;
    long long fill = 0;
    auto newLineWithWord = [&] {
        out += '\n';
        out.AppendRepeated(' ', i);
        out += word;
    };
    auto heldAndWord = [&] {
        out.AppendRepeated(' ', held);
        out += word;
    };
    const char* t = Text();
    for (unsigned k = 0; k < FLength; ++k) {
        const char c = t[k];
        if (c == ' ') {
            if ((long long)word.Length() + fill > usable) {
                newLineWithWord();
                fill = word.Length() + 1;
                held = 1;
            } else if (word.Length()) {
                heldAndWord();
                fill += word.Length() + 1;
                held = 1;
            } else {
                ++held;
                ++fill;
            }
            word.Clear();
        } else if (c == '\n') {
            if ((long long)word.Length() + fill > usable) {
                newLineWithWord();
                out += '\n';
                out.AppendRepeated(' ', i);
                held = 0;
                fill = 0;
            } else if (word.Length()) {
                heldAndWord();
                out += '\n';
                out.AppendRepeated(' ', i);
                held = 0;
                fill = 0;
            } else {
                out += '\n';
            }
            word.Clear();
        } else {
            word += c;
        }
    }
    if ((long long)word.Length() + fill > usable)
        newLineWithWord();
    else if (word.Length())
        heldAndWord();
    return out;
}

void String::WordWrapInPlace(int indent, int width)
{
    if (FLength) *this = WordWrap(indent, width);
}

void String::ReplaceEnvironmentVariables()
{
    if (!FLength) return;
    const char* t = Text();
    String out(FHeap);
    out.Reserve(FLength);
    unsigned i = 0;
    while (i < FLength) {
        if (t[i] != '%') {
            out += t[i++];
            continue;
        }
        unsigned end = i + 1;
        while (end < FLength && IsVariableNameChar(t[end]))
            ++end;
        if (end >= FLength) {
            out.Append(t + i, FLength - i);
            break;
        }
        if (t[end] != '%') {
            out.Append(t + i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (end > i + 1) {
            if (const char* value = EnvironmentValue(t + i + 1, end - i - 1)) out += value;
        }
        i = end + 1;
    }
    *this = out;
}

} // namespace dovek5
