// Read-only operations of String and TextSpan: comparison, searches, counts, character classes and
// conversions to numbers. Numbers are read the same way in every process locale.

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/String.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace dovek5 {

namespace {

int Sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The part of a text that a range (start, count) selects; empty when the start is at or beyond the
// length or the count is 0. A count of -2, or one that reaches beyond the text, runs to the end.
struct ByteRange {
    unsigned begin = 0;
    unsigned end = 0;
    bool empty = true;
};

ByteRange RangeOf(unsigned length, int start, int count)
{
    ByteRange r;
    if (start < 0) start = 0;
    if (unsigned(start) >= length || count == 0) return r;
    r.begin = unsigned(start);
    r.end = count < 0 || unsigned(count) > length - r.begin ? length : r.begin + unsigned(count);
    r.empty = false;
    return r;
}

int FindBytes(const char* text, unsigned begin, unsigned end, const char* pattern, size_t n)
{
    if (n > end - begin) return -1;
    const void* found = memmem(text + begin, end - begin, pattern, n);
    return found ? int(static_cast<const char*>(found) - text) : -1;
}

// Reads a decimal integer as strtoll does (white space, sign, digits), saturating on overflow.
long long ParseLeadingInteger(const char* text, unsigned length, unsigned& consumed)
{
    unsigned i = 0;
    while (i < length && chars::IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const unsigned digits = i;
    unsigned long long value = 0;
    bool overflow = false;
    for (; i < length && chars::IsDigit(text[i]); ++i) {
        const unsigned d = unsigned(text[i] - '0');
        if (value > (ULLONG_MAX - d) / 10)
            overflow = true;
        else
            value = value * 10 + d;
    }
    if (i == digits) {
        consumed = 0;
        return 0;
    }
    consumed = i;
    if (negative)
        return overflow || value > (unsigned long long)LLONG_MAX + 1 ? LLONG_MIN : (long long)(0 - value);
    return overflow || value > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)value;
}

// Reads a floating-point number as strtod does, in the C locale.
double ParseLeadingDouble(const char* text, unsigned length, unsigned& consumed)
{
    unsigned i = 0;
    while (i < length && chars::IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        // from_chars takes no sign of its own before inf and nan either way; a second sign is text.
        if (i < length && (text[i] == '+' || text[i] == '-')) {
            consumed = 0;
            return 0;
        }
    }
    double value = 0;
    const auto result = std::from_chars(text + i, text + length, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
        consumed = 0;
        return 0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range: the number is still read whole; its value goes to infinity or zero.
        unsigned j = unsigned(result.ptr - text);
        consumed = j;
        const char* exponent = static_cast<const char*>(memchr(text + i, 'e', j - i));
        if (!exponent) exponent = static_cast<const char*>(memchr(text + i, 'E', j - i));
        const bool tiny = exponent && exponent[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -value : value;
    }
    consumed = unsigned(result.ptr - text);
    return negative ? -value : value;
}

bool IsAllOf(const String& s, bool (*test)(char))
{
    const char* t = s.Text();
    for (unsigned i = 0; i < s.Length(); ++i)
        if (!test(t[i])) return false;
    return true;
}

unsigned CountLineBreaks(const char* text, unsigned length)
{
    unsigned count = 0;
    bool pendingCr = false;
    for (unsigned i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            ++count;
            pendingCr = false;
        } else if (text[i] == '\r') {
            if (pendingCr) ++count;
            pendingCr = true;
        } else {
            if (pendingCr) ++count;
            pendingCr = false;
        }
    }
    return pendingCr ? count + 1 : count;
}

} // namespace

int String::Compare(const char* text) const
{
    if (!text) return FLength ? 1 : 0;
    return Sign(std::strcmp(Text(), text));
}

int String::Compare(const String& other) const
{
    const unsigned n = FLength < other.FLength ? FLength : other.FLength;
    const int c = n ? std::memcmp(Text(), other.Text(), n) : 0;
    if (c) return Sign(c);
    return FLength < other.FLength ? -1 : FLength > other.FLength ? 1 : 0;
}

int String::CompareNoCase(const char* text) const
{
    if (!text) text = "";
    return chars::CompareNoCase(Text(), text, std::max(std::strlen(Text()), std::strlen(text)) + 1);
}

int String::CompareNoCase(const String& other) const
{
    return CompareNoCase(other.Text());
}

bool String::EqualsIgnoreCase(const String& other) const
{
    return FLength == other.FLength && chars::CompareNoCase(Text(), other.Text(), FLength) == 0;
}

bool String::operator==(const String& other) const
{
    return FLength == other.FLength && std::memcmp(Text(), other.Text(), FLength) == 0;
}

bool String::StartsWith(const char* text) const
{
    return text && StartsWith(text, unsigned(std::strlen(text)));
}

bool String::StartsWith(const char* text, unsigned n) const
{
    if (!text) return false;
    n = unsigned(strnlen(text, n));
    return FLength >= n && std::memcmp(Text(), text, n) == 0;
}

bool String::StartsWithNoCase(const char* text) const
{
    return text && StartsWithNoCase(text, unsigned(std::strlen(text)));
}

bool String::StartsWithNoCase(const char* text, unsigned n) const
{
    if (!text) return false;
    n = unsigned(strnlen(text, n));
    return FLength >= n && chars::CompareNoCase(Text(), text, n) == 0;
}

bool String::EndsWith(const char* text) const
{
    return text && EndsWith(text, unsigned(std::strlen(text)));
}

bool String::EndsWith(const char* text, unsigned n) const
{
    if (!text) return false;
    n = unsigned(strnlen(text, n));
    return FLength >= n && std::memcmp(Text() + FLength - n, text, n) == 0;
}

bool String::EndsWithNoCase(const char* text) const
{
    return text && EndsWithNoCase(text, unsigned(std::strlen(text)));
}

bool String::EndsWithNoCase(const char* text, unsigned n) const
{
    if (!text) return false;
    n = unsigned(strnlen(text, n));
    return FLength >= n && chars::CompareNoCase(Text() + FLength - n, text, n) == 0;
}

bool String::IsQuoted() const
{
    if (!FLength) return false;
    const char first = Text()[0];
    return (first == '"' || first == '\'' || first == '`') && Text()[FLength - 1] == first;
}

bool String::ContainsNaN() const
{
    const char* t = Text();
    for (unsigned i = 0; i + 2 < FLength; ++i)
        if (chars::Lower(t[i]) == 'n' && chars::Lower(t[i + 1]) == 'a' && chars::Lower(t[i + 2]) == 'n')
            return true;
    return false;
}

int String::FindChar(char c) const
{
    const void* found = FLength ? std::memchr(Text(), c, FLength) : nullptr;
    return found ? int(static_cast<const char*>(found) - Text()) : -1;
}

int String::FindChar(char c, int start, int count) const
{
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty) return -1;
    const void* found = std::memchr(Text() + r.begin, c, r.end - r.begin);
    return found ? int(static_cast<const char*>(found) - Text()) : -1;
}

int String::FindLastChar(char c) const
{
    if (!FLength) return -1;
    const char* found = std::strrchr(Text(), c);
    return found && c ? int(found - Text()) : -1;
}

int String::FindLastChar(char c, int start, int count) const
{
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty) return -1;
    const char* t = Text();
    for (unsigned i = r.end; i-- > r.begin;)
        if (t[i] == c) return int(i);
    return -1;
}

int String::Find(const char* text) const
{
    if (!FLength || !text) return -1;
    return FindBytes(Text(), 0, FLength, text, std::strlen(text));
}

int String::FindInRange(const char* text, int start, int count) const
{
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty || !text) return -1;
    return FindBytes(Text(), r.begin, r.end, text, std::strlen(text));
}

int String::FindBinary(const void* pattern, unsigned patternLength, int start, int count) const
{
    if (!pattern) return -1;
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty) return -1;
    const char* p = static_cast<const char*>(pattern);
    const size_t n = patternLength ? patternLength : std::strlen(p);
    if (n == 0) return int(r.begin);
    return FindBytes(Text(), r.begin, r.end, p, n);
}

int String::FindFirstOf(const char* set) const
{
    return FindFirstOf(set, 0, -2);
}

int String::FindFirstOf(const char* set, int start, int count) const
{
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty) return -1;
    const char* t = Text();
    for (unsigned i = r.begin; i < r.end; ++i)
        if (chars::InSet(t[i], set)) return int(i);
    return -1;
}

unsigned String::SpanOf(const char* set) const
{
    return SpanOf(set, 0, -2);
}

unsigned String::SpanOf(const char* set, int start, int count) const
{
    const ByteRange r = RangeOf(FLength, start, count);
    if (r.empty) return 0;
    const char* t = Text();
    unsigned i = r.begin;
    while (i < r.end && chars::InSet(t[i], set))
        ++i;
    return i - r.begin;
}

unsigned String::Tally(char c) const
{
    unsigned count = 0;
    const char* t = Text();
    for (unsigned i = 0; i < FLength; ++i)
        count += t[i] == c;
    return count;
}

unsigned String::Tally(const char* text) const
{
    if (!FLength || !text || !*text) return 0;
    const size_t n = std::strlen(text);
    unsigned count = 0;
    for (int at = FindBytes(Text(), 0, FLength, text, n); at >= 0;
         at = FindBytes(Text(), unsigned(at + n), FLength, text, n)) {
        ++count;
        if (unsigned(at + n) >= FLength) break;
    }
    return count;
}

unsigned String::LineBreakCount() const
{
    return CountLineBreaks(Text(), FLength);
}

unsigned TextSpanLineBreakCount(const TextSpan& span)
{
    return span.text ? CountLineBreaks(span.text, span.length) : 0;
}

unsigned String::TrimmedLength() const
{
    unsigned n = FLength;
    while (n && chars::IsSpace(Text()[n - 1]))
        --n;
    return n;
}

unsigned String::Hash(unsigned modulus) const
{
    uint32_t h = 0;
    const char* t = Text();
    for (unsigned i = 0; i < FLength; ++i)
        h = h * 37u + uint32_t(int32_t(static_cast<signed char>(t[i])));
    return modulus ? h % modulus : h;
}

bool String::IsAlpha() const
{
    return IsAllOf(*this, chars::IsAlpha);
}

bool String::IsNumeric() const
{
    return IsAllOf(*this, chars::IsDigit);
}

bool String::IsNumericDot() const
{
    return IsAllOf(*this, [](char c) { return chars::IsDigit(c) || c == '.'; });
}

bool String::IsAlnum() const
{
    return IsAllOf(*this, chars::IsAlnum);
}

bool String::IsIdentifier() const
{
    return IsAllOf(*this, chars::IsWord);
}

int String::ToInt() const
{
    unsigned consumed;
    const long long v = ParseLeadingInteger(Text(), FLength, consumed);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

long long String::ToLong() const
{
    unsigned consumed;
    return ParseLeadingInteger(Text(), FLength, consumed);
}

long long String::ToLongChecked(bool& whole) const
{
    if (!FLength) {
        whole = true;
        return 0;
    }
    unsigned consumed;
    const long long v = ParseLeadingInteger(Text(), FLength, consumed);
    whole = consumed == FLength;
    return v;
}

double String::ToFloat() const
{
    unsigned consumed;
    return ParseLeadingDouble(Text(), FLength, consumed);
}

double String::ToDouble() const
{
    bool whole;
    const double v = ToDoubleChecked(whole);
    return whole && FLength ? v : std::numeric_limits<double>::quiet_NaN();
}

double String::ToDoubleChecked(bool& whole) const
{
    unsigned consumed;
    const double v = ParseLeadingDouble(Text(), FLength, consumed);
    whole = consumed == FLength && consumed > 0;
    return v;
}

uint32_t String::HexValue() const
{
    uint32_t v = 0;
    const char* t = Text();
    for (unsigned i = 0; i < FLength; ++i) {
        const char c = t[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            break;
        v = v * 16u + d;
    }
    return v;
}

bool String::IsTrueWord() const
{
    return *this == "1" || *this == "y" || EqualsIgnoreCase("yes") || EqualsIgnoreCase("true") ||
           EqualsIgnoreCase("ok") || EqualsIgnoreCase("on");
}

bool String::IsFalseWord() const
{
    return *this == "0" || *this == "n" || EqualsIgnoreCase("false") || EqualsIgnoreCase("no") ||
           EqualsIgnoreCase("nok") || EqualsIgnoreCase("off");
}

bool String::ToBool(bool& valid) const
{
    if (!FLength) return false;
    valid = true;
    if (*this == "true" || *this == "1") return true;
    if (*this == "false" || *this == "0") return false;
    valid = false;
    return false;
}

// --- TextSpan --------------------------------------------------------------------------------------

bool TextSpanEqualsNoCase(const TextSpan& span, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    if (span.length != n) return false;
    return n == 0 || chars::CompareNoCase(span.text, text, n) == 0;
}

bool TextSpanEqualsNoCase(const TextSpan& span, const String& text)
{
    return span.length == text.Length() &&
           (span.length == 0 || chars::CompareNoCase(span.text, text.Text(), span.length) == 0);
}

bool TextSpanStartsWith(const TextSpan& span, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    return text && span.length >= n && (n == 0 || std::memcmp(span.text, text, n) == 0);
}

bool TextSpanStartsWithNoCase(const TextSpan& span, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    return text && span.length >= n && (n == 0 || chars::CompareNoCase(span.text, text, n) == 0);
}

bool TextSpanEndsWith(const TextSpan& span, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    return text && span.length >= n && (n == 0 || std::memcmp(span.text + span.length - n, text, n) == 0);
}

bool TextSpanEndsWithNoCase(const TextSpan& span, const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    return text && span.length >= n &&
           (n == 0 || chars::CompareNoCase(span.text + span.length - n, text, n) == 0);
}

namespace {

template <class Test> void TrimSpanLeft(TextSpan& span, Test inTrim)
{
    while (span.length && inTrim(*span.text)) {
        ++span.text;
        --span.length;
    }
}

template <class Test> void TrimSpanRight(TextSpan& span, Test inTrim)
{
    while (span.length && inTrim(span.text[span.length - 1]))
        --span.length;
}

} // namespace

void TextSpanTrimLeft(TextSpan& span)
{
    TrimSpanLeft(span, chars::IsSpace);
}

TextSpan TextSpanTrimmedLeft(const TextSpan& span)
{
    TextSpan s = span;
    TextSpanTrimLeft(s);
    return s;
}

void TextSpanTrimLeftSet(TextSpan& span, const char* set)
{
    TrimSpanLeft(span, [set](char c) { return chars::InSet(c, set); });
}

TextSpan TextSpanTrimmedLeftSet(const TextSpan& span, const char* set)
{
    TextSpan s = span;
    TextSpanTrimLeftSet(s, set);
    return s;
}

void TextSpanTrimRight(TextSpan& span)
{
    TrimSpanRight(span, chars::IsSpace);
}

TextSpan TextSpanTrimmedRight(const TextSpan& span)
{
    TextSpan s = span;
    TextSpanTrimRight(s);
    return s;
}

void TextSpanTrimRightSet(TextSpan& span, const char* set)
{
    TrimSpanRight(span, [set](char c) { return chars::InSet(c, set); });
}

TextSpan TextSpanTrimmedRightSet(const TextSpan& span, const char* set)
{
    TextSpan s = span;
    TextSpanTrimRightSet(s, set);
    return s;
}

void TextSpanSkipComments(TextSpan& span)
{
    for (;;) {
        TextSpanTrimLeft(span);
        if (span.length < 2 || span.text[0] != '/' || span.text[1] != '*') return;
        span.text += 2;
        span.length -= 2;
        const void* end = span.length ? memmem(span.text, span.length, "*/", 2) : nullptr;
        // An unclosed comment loses only its opening.
        if (!end) return;
        const unsigned skip = unsigned(static_cast<const char*>(end) - span.text) + 2;
        span.text += skip;
        span.length -= skip;
    }
}

} // namespace dovek5
