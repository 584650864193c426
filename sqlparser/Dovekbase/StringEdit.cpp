// Editing operations of String: substrings, trimming, quotes and brackets, letter case, replacement,
// translation, filling, insertion and deletion.

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstring>

namespace dovek5 {

namespace {

// Which enclosing pairs an unquoting operation accepts.
enum EnclosingKinds { Quotes = 1, Brackets = 2 };

char PartnerOf(char open, int kinds)
{
    if (kinds & Quotes) {
        if (open == '\'' || open == '"') return open;
    }
    if (kinds & Brackets) {
        switch (open) {
        case '(':
            return ')';
        case '<':
            return '>';
        case '[':
            return ']';
        case '{':
            return '}';
        default:
            break;
        }
    }
    return 0;
}

// The first and last bytes that are not white space; false when there are none.
bool OuterBytes(const String& s, unsigned& p, unsigned& q)
{
    const char* t = s.Text();
    p = 0;
    while (p < s.Length() && chars::IsSpace(t[p]))
        ++p;
    if (p == s.Length()) return false;
    q = s.Length() - 1;
    while (q > p && chars::IsSpace(t[q]))
        --q;
    return true;
}

// The bytes strictly between an enclosing pair, or false when the text is not enclosed.
bool EnclosedPart(const String& s, int kinds, unsigned& from, unsigned& to)
{
    unsigned p, q;
    if (s.Length() < 2 || !OuterBytes(s, p, q) || p == q) return false;
    const char partner = PartnerOf(s.Text()[p], kinds);
    if (!partner || s.Text()[q] != partner) return false;
    from = p + 1;
    to = q;
    return true;
}

void KeepEnclosed(String& s, int kinds)
{
    unsigned from, to;
    if (!EnclosedPart(s, kinds, from, to)) return;
    String part(s.Heap());
    part.Append(s.Text() + from, to - from);
    s = part;
}

} // namespace

String String::Left(unsigned n) const
{
    String result;
    result.Append(Text(), n < FLength ? n : FLength);
    return result;
}

String String::Right(unsigned n) const
{
    const unsigned k = n < FLength ? n : FLength;
    String result;
    result.Append(Text() + FLength - k, k);
    return result;
}

String String::Mid(int start, int count) const
{
    long long s = start;
    if (s < 0) {
        s += FLength;
        if (s < 0) s = 0;
    }
    if (s > FLength) s = FLength;
    const unsigned remaining = FLength - unsigned(s);
    const unsigned n = count < 0 || unsigned(count) > remaining ? remaining : unsigned(count);
    String result;
    result.Append(Text() + s, n);
    return result;
}

void String::RemoveLeft(int n)
{
    *this = Mid(n, -1);
}

void String::TrimLeftChar(char c)
{
    if (!FLength || Text()[0] != c) return;
    unsigned n = 0;
    while (n < FLength && Text()[n] == c)
        ++n;
    Delete(0, int(n));
    if (!FLength) Release();
}

String String::TrimmedLeftChar(char c) const
{
    String copy(*this);
    copy.TrimLeftChar(c);
    return copy;
}

void String::TrimLeft(const char* set)
{
    if (!FLength || !chars::InSet(Text()[0], set)) return;
    Delete(0, int(SpanOf(set)));
    if (!FLength) Release();
}

String String::TrimmedLeft(const char* set) const
{
    String copy(*this);
    copy.TrimLeft(set);
    return copy;
}

void String::TrimRightChar(char c)
{
    if (!FLength || Text()[FLength - 1] != c) return;
    unsigned n = FLength;
    while (n && Text()[n - 1] == c)
        --n;
    if (!n)
        Release();
    else
        SetTextLength(n);
}

String String::TrimmedRightChar(char c) const
{
    String copy(*this);
    copy.TrimRightChar(c);
    return copy;
}

void String::TrimRight(const char* set)
{
    if (!FLength || !chars::InSet(Text()[FLength - 1], set)) return;
    unsigned n = FLength;
    while (n && chars::InSet(Text()[n - 1], set))
        --n;
    if (!n)
        Release();
    else
        SetTextLength(n);
}

String String::TrimmedRight(const char* set) const
{
    String copy(*this);
    copy.TrimRight(set);
    return copy;
}

void String::TrimRightSpace()
{
    const unsigned n = TrimmedLength();
    if (n != FLength) SetTextLength(n);
}

String String::TrimmedRightSpace() const
{
    String copy(*this);
    copy.TrimRightSpace();
    return copy;
}

void String::Unquote()
{
    KeepEnclosed(*this, Quotes);
}

String String::Unquoted() const
{
    String copy(*this);
    copy.Unquote();
    return copy;
}

void String::UnquoteUnescape()
{
    unsigned p, q;
    if (FLength < 2 || !OuterBytes(*this, p, q)) return;
    const char quote = Text()[p];
    if (p == q) {
        if (quote == '\'' || quote == '"') Release();
        return;
    }
    if ((quote != '\'' && quote != '"') || Text()[q] != quote) return;
    String result(FHeap);
    result.Reserve(q - p);
    const char* t = Text();
    for (unsigned i = p + 1; i < q; ++i) {
        result += t[i];
        if (t[i] == quote && i + 1 < q && t[i + 1] == quote) ++i;
    }
    *this = result;
}

String String::UnquotedUnescaped() const
{
    String copy(*this);
    copy.UnquoteUnescape();
    return copy;
}

void String::Unbracket()
{
    KeepEnclosed(*this, Brackets);
}

String String::Unbracketed() const
{
    String copy(*this);
    copy.Unbracket();
    return copy;
}

void String::Undelimit()
{
    KeepEnclosed(*this, Quotes | Brackets);
}

String String::Undelimited() const
{
    String copy(*this);
    copy.Undelimit();
    return copy;
}

void String::QuoteEscaped()
{
    if (!FLength) return;
    String result(FHeap);
    result.Reserve(FLength + 2 + Tally('\\') + Tally('"'));
    result += '"';
    const char* t = Text();
    for (unsigned i = 0; i < FLength; ++i) {
        if (t[i] == '\\' || t[i] == '"') result += '\\';
        result += t[i];
    }
    result += '"';
    *this = result;
}

String String::QuotedEscaped() const
{
    String copy(*this);
    copy.QuoteEscaped();
    return copy;
}

void String::MakeLower()
{
    if (!FLength) return;
    char* t = Buffer();
    for (unsigned i = 0; i < FLength; ++i)
        t[i] = chars::Lower(t[i]);
}

void String::MakeUpper()
{
    if (!FLength) return;
    char* t = Buffer();
    for (unsigned i = 0; i < FLength; ++i)
        t[i] = chars::Upper(t[i]);
}

String String::Lower() const
{
    String copy(*this);
    copy.MakeLower();
    return copy;
}

String String::Upper() const
{
    String copy(*this);
    copy.MakeUpper();
    return copy;
}

void String::Replace(const char* find, const char* replacement)
{
    if (!FLength || !find || !*find || !replacement) return;
    const unsigned lf = unsigned(std::strlen(find));
    const unsigned lr = unsigned(std::strlen(replacement));
    int at = Find(find);
    if (at < 0) return;
    if (lr == lf) {
        char* t = Buffer();
        while (at >= 0) {
            std::memcpy(t + at, replacement, lr);
            at = FindInRange(find, at + int(lf), -2);
        }
        return;
    }
    if (lr < lf) {
        char* t = Buffer();
        unsigned write = unsigned(at);
        unsigned read = unsigned(at);
        while (at >= 0) {
            std::memmove(t + write, t + read, unsigned(at) - read);
            write += unsigned(at) - read;
            std::memcpy(t + write, replacement, lr);
            write += lr;
            read = unsigned(at) + lf;
            at = read < FLength ? FindInRange(find, int(read), -2) : -1;
        }
        std::memmove(t + write, t + read, FLength - read);
        write += FLength - read;
        SetTextLength(write);
        return;
    }
    // Room for occurrences filling up to a third of the rest of the text.
    String result(FHeap);
    result.Reserve(FLength + (FLength - unsigned(at)) / (3 * lf) * (lr - lf));
    unsigned read = 0;
    while (at >= 0) {
        result.Append(Text() + read, unsigned(at) - read);
        result.Append(replacement, lr);
        read = unsigned(at) + lf;
        at = read < FLength ? FindInRange(find, int(read), -2) : -1;
    }
    result.Append(Text() + read, FLength - read);
    *this = result;
}

String String::Replaced(const char* find, const char* replacement) const
{
    String copy(*this);
    copy.Replace(find, replacement);
    return copy;
}

void String::ReplaceFirst(const char* find, const char* replacement)
{
    if (!FLength || !find || !*find) return;
    const int at = Find(find);
    if (at < 0) return;
    ReplaceRange(at, at + int(std::strlen(find)) - 1, replacement);
}

String String::ReplacedFirst(const char* find, const char* replacement) const
{
    String copy(*this);
    copy.ReplaceFirst(find, replacement);
    return copy;
}

void String::ReplaceRange(int first, int last, const char* text)
{
    if (!FLength || last < first) return;
    if (first < 0) first = 0;
    if (unsigned(first) > FLength) first = int(FLength);
    if (unsigned(last) >= FLength) last = int(FLength) - 1;
    const unsigned k = text ? unsigned(std::strlen(text)) : 0;
    String result(FHeap);
    result.Reserve(FLength + k);
    result.Append(Text(), unsigned(first));
    result.Append(text, k);
    const unsigned rest = unsigned(last) + 1;
    if (rest < FLength) result.Append(Text() + rest, FLength - rest);
    *this = result;
}

void String::TranslateCharsInPlace(const char* pairs)
{
    if (!FLength || !pairs) return;
    const size_t n = std::strlen(pairs) / 2 * 2;
    char* t = Buffer();
    for (unsigned i = 0; i < FLength; ++i)
        for (size_t p = 0; p < n; p += 2)
            if (t[i] == pairs[p]) t[i] = pairs[p + 1];
}

String String::TranslateChars(const char* pairs) const
{
    String copy(*this);
    copy.TranslateCharsInPlace(pairs);
    return copy;
}

void String::Squeeze(const char* set)
{
    if (!FLength || !set || !*set) return;
    if (FindFirstOf(set) < 0) return;
    char* t = Buffer();
    unsigned write = 0;
    for (unsigned i = 0; i < FLength; ++i)
        if (!chars::InSet(t[i], set)) t[write++] = t[i];
    SetTextLength(write);
}

String String::Squeezed(const char* set) const
{
    String copy(*this);
    copy.Squeeze(set);
    return copy;
}

void String::Fill(char c, unsigned n)
{
    if (n < InlineSize || n >= FCapacity) {
        Release();
        Reserve(n);
    }
    char* t = Buffer();
    std::memset(t, c, n);
    t[n] = 0;
    FLength = n;
}

void String::Prepend(const char* text)
{
    if (!text || !*text) return;
    Insert(1, text);
}

void String::Prepend(const String& other)
{
    if (!other.FLength) return;
    String result(FHeap);
    result.Reserve(FLength + other.FLength);
    result += other;
    result += *this;
    *this = result;
}

void String::Insert(int position, const char* text)
{
    if (!text || !*text) return;
    const unsigned k = unsigned(std::strlen(text));
    unsigned at = position < 2 ? 0 : unsigned(position - 1);
    if (at > FLength) at = FLength;
    const unsigned length = FLength;
    if ((FCapacity ? FCapacity : InlineSize) > length + k && !(text >= Text() && text <= Text() + length)) {
        char* t = Buffer();
        std::memmove(t + at + k, t + at, length - at + 1);
        std::memcpy(t + at, text, k);
        FLength = length + k;
        return;
    }
    String result(FHeap);
    result.Reserve(length + k);
    result.Append(Text(), at);
    result.Append(text, k);
    result.Append(Text() + at, length - at);
    *this = result;
}

void String::Delete(int start, int count)
{
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    if (unsigned(start) >= FLength || count == 0) return;
    const unsigned n =
        unsigned(count) > FLength - unsigned(start) ? FLength - unsigned(start) : unsigned(count);
    char* t = Buffer();
    std::memmove(t + start, t + start + n, FLength - unsigned(start) - n + 1);
    FLength -= n;
}

} // namespace dovek5
