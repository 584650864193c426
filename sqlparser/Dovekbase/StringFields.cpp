// Taking a String apart: fields, quoted and embraced parts, lists of fields and lines, joining.

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

namespace {

// A separator is one byte or a set of bytes.
struct Separators {
    char one = 0;
    const char* set = nullptr;
    bool Holds(char c) const { return set ? chars::InSet(c, set) : c == one && c != 0; }
};

// Moves past one field starting at i; with quotes, a quoted part runs to its closing quote.
unsigned FieldEnd(const char* t, unsigned length, unsigned i, const Separators& sep, bool quotes)
{
    while (i < length && !sep.Holds(t[i])) {
        if (quotes && (t[i] == '\'' || t[i] == '"')) {
            const char quote = t[i++];
            while (i < length && t[i] != quote)
                ++i;
            if (i == length) return length;
        }
        ++i;
    }
    return i;
}

// Start and end of field n; false when absent.
bool FindField(const String& s, int n, const Separators& sep, bool quotes, unsigned& begin, unsigned& end)
{
    const char* t = s.Text();
    const unsigned length = s.Length();
    unsigned i = 0;
    for (int field = 0;; ++field) {
        while (i < length && sep.Holds(t[i]))
            ++i;
        if (i >= length) return false;
        const unsigned fieldEnd = FieldEnd(t, length, i, sep, quotes);
        if (field == n) {
            begin = i;
            end = fieldEnd;
            return true;
        }
        if (fieldEnd >= length) return false;
        i = fieldEnd;
    }
}

TextSpan SpanField(const String& s, int n, const Separators& sep)
{
    unsigned begin, end;
    if (n < 0 || !FindField(s, n, sep, false, begin, end)) return TextSpan();
    return TextSpan{end - begin, s.Text() + begin};
}

String FieldString(const String& s, int n, const Separators& sep, bool quotes)
{
    unsigned begin, end;
    String result;
    if (n >= 0 && FindField(s, n, sep, quotes, begin, end)) result.Append(s.Text() + begin, end - begin);
    return result;
}

String AfterField(const String& s, int n, const Separators& sep)
{
    unsigned begin, end;
    String result;
    if (n < 0 || !FindField(s, n, sep, false, begin, end)) return result;
    while (end < s.Length() && sep.Holds(s.Text()[end]))
        ++end;
    result.Append(s.Text() + end, s.Length() - end);
    return result;
}

StringList* SplitAt(const String& s, const Separators& sep, bool keepDelimiters, OrvHeap* heap)
{
    auto* list = new StringList;
    const char* t = s.Text();
    const unsigned length = s.Length();
    unsigned i = 0;
    while (i < length) {
        if (sep.Holds(t[i])) {
            if (keepDelimiters) {
                String* one = new String(heap);
                one->Append(t + i, 1);
                list->Append(one);
            }
            ++i;
            continue;
        }
        const unsigned end = FieldEnd(t, length, i, sep, false);
        String* field = new String(heap);
        field->Append(t + i, end - i);
        list->Append(field);
        i = end;
    }
    return list;
}

} // namespace

TextSpan String::Substring(int n, char separator) const
{
    return SpanField(*this, n, Separators{separator, nullptr});
}

TextSpan String::Substring(int n, const char* separators) const
{
    return SpanField(*this, n, Separators{0, separators ? separators : ""});
}

String String::Word(int n, char separator) const
{
    return FieldString(*this, n, Separators{separator, nullptr}, false);
}

String String::Word(int n, const char* separators) const
{
    return FieldString(*this, n, Separators{0, separators ? separators : ""}, false);
}

String String::AfterSubstring(int n, char separator) const
{
    return AfterField(*this, n, Separators{separator, nullptr});
}

String String::AfterSubstring(int n, const char* separators) const
{
    return AfterField(*this, n, Separators{0, separators ? separators : ""});
}

String String::QuotedSubstring(int n, char separator) const
{
    return FieldString(*this, n, Separators{separator, nullptr}, true);
}

String String::QuotedSubstring(int n, const char* separators) const
{
    return FieldString(*this, n, Separators{0, separators ? separators : ""}, true);
}

String String::EmbracedSubstring(int n, char open, char close, char escape) const
{
    const char* t = Text();
    const unsigned length = FLength;
    String result;
    int part = 0;
    unsigned i = 0;
    while (i < length && t[i] != open)
        ++i;
    while (i < length) {
        // At an opening byte: skip the run; the next byte starts the content, whatever it is.
        while (i < length && t[i] == open)
            ++i;
        if (i >= length) return result;
        const unsigned content = i++;
        while (i < length && t[i] != close) {
            if (t[i] == escape && i + 1 < length) ++i;
            ++i;
        }
        if (i >= length) return result;
        if (part++ == n) {
            result.Append(t + content, i - content);
            return result;
        }
        if (close != open) {
            while (i < length && t[i] != open)
                ++i;
        }
    }
    return result;
}

String String::FirstLine() const
{
    const int at = FindChar('\n');
    return at < 0 ? String(*this) : Left(unsigned(at));
}

StringList* String::Breakup(const char* delimiters, OrvHeap* heap) const
{
    return SplitAt(*this, Separators{0, delimiters ? delimiters : ""}, false, heap);
}

StringList* String::BreakupIncludingDelimiters(const char* delimiters, OrvHeap* heap) const
{
    return SplitAt(*this, Separators{0, delimiters ? delimiters : ""}, true, heap);
}

StringList* String::BreakupLines(OrvHeap* heap) const
{
    auto* list = new StringList;
    const char* t = Text();
    unsigned start = 0;
    for (unsigned i = 0; i < FLength; ++i) {
        if (t[i] != '\n') continue;
        String* line = new String(heap);
        line->Append(t + start, i - start);
        list->Append(line);
        start = i + 1;
    }
    if (start < FLength) {
        String* line = new String(heap);
        line->Append(t + start, FLength - start);
        list->Append(line);
    }
    return list;
}

unsigned String::BlockWidth(unsigned skip) const
{
    const char* t = Text();
    unsigned widest = 0;
    unsigned start = 0;
    for (unsigned i = 0; i <= FLength; ++i) {
        if (i < FLength && t[i] != '\n') continue;
        const unsigned width = i > start ? i - start : 0;
        if (width > widest) widest = width;
        start = i + 1 + skip;
    }
    return widest;
}

String JoinStrings(const StringList& list, const String& separator)
{
    String result;
    for (const DLList::Node* node = list.Head(); node; node = node->next) {
        if (node != list.Head()) result += separator;
        result += *StringList::ItemOf(node);
    }
    return result;
}

} // namespace dovek5
