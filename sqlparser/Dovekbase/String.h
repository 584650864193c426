#pragma once
// The parser library's byte string (UTF-8 by convention). A text of up to 31 bytes lives inside the
// object; a longer one lives in a block that copies share until one of them changes it. A string may
// name a private heap from which its blocks come.
//
// Operations come in pairs: a verb changes the string (TrimLeft), a participle returns a changed copy
// (TrimmedLeft). A null text counts as empty; positions are byte indexes, -1 means "not found".

#include "sqlparser/Dovekbase/OrvObject.h"

#include <cstdarg>
#include <cstdint>

namespace dovek5 {

class OrvHeap;
class Regex;
template <class T> class DLListOf;
class String;
using StringList = DLListOf<String>;

// A counted text that a String reads but does not own; the bytes need not end in a zero.
struct TextSpan {
    unsigned length = 0;
    const char* text = nullptr;
};

// Replacement templates of the regular-expression replace operations: template 0 replaces the whole
// match, 1 to 9 the groups; a null template leaves its part alone.
struct ReplaceTemplates {
    const char* t[10] = {};
};

class String : public KeyedItem {
public:
    static constexpr unsigned InlineSize = 32;

    String() noexcept;
    explicit String(OrvHeap* heap) noexcept;
    String(const char* text, OrvHeap* heap = nullptr);
    // At most n bytes, stopping before a zero byte among them.
    String(const char* text, unsigned n, OrvHeap* heap = nullptr);
    // At most n bytes; when the text was longer its last bytes are overwritten by the suffix.
    String(const char* text, unsigned n, const char* suffix, OrvHeap* heap = nullptr);
    // The text up to its first byte that belongs to the stop set.
    String(const char* text, const char* stopSet, OrvHeap* heap);
    explicit String(int value);
    explicit String(unsigned value);
    explicit String(long value);
    explicit String(unsigned long value);
    explicit String(long long value);
    explicit String(unsigned long long value);
    // "%.15f" in every locale; "NaN" for not-a-number.
    explicit String(double value);
    // A text of width 8, 16 or 32 bits, converted to UTF-8.
    String(int width, const void* text, OrvHeap* heap);
    String(const String& other);
    String(String&& other) noexcept;
    ~String() override;

    const char* KeyText(char* buffer, unsigned size) const override;

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    String& operator=(const TextSpan& span);

    // --- storage -------------------------------------------------------------------------------
    const char* Text() const { return FCapacity ? FText : FInline; }
    unsigned Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    // 0 while the text is inline.
    unsigned Capacity() const { return FCapacity; }
    OrvHeap* Heap() const { return FHeap; }
    bool IsShared() const;
    bool IsValid() const;
    // The byte at an index (negative: from the end), 0 outside the text.
    char At(int index) const;
    char LastChar() const { return FLength ? Text()[FLength - 1] : 0; }
    // The writable text area, made private first; for callers that then call SetLength.
    char* Buffer();

    String& Append(const char* text, unsigned n);
    String& AppendBytes(const void* bytes, unsigned n);
    String& operator+=(const char* text);
    String& operator+=(const String& other);
    String& operator+=(const TextSpan& span);
    String& operator+=(char c);
    unsigned AppendChar(char c);
    String& AppendRepeated(char c, unsigned n);
    // printf-style formatting in the C locale; returns the number of characters appended.
    int AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int AppendFormatV(const char* format, va_list args);
    // A new string holding the formatted text.
    static String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    friend String operator+(const String& a, const String& b);

    void Reserve(unsigned n);
    // n = ~0u: the length of the zero-terminated text.
    void SetLength(unsigned n);
    void Truncate(int n);
    String Truncated(int n) const;
    bool CutAtChar(char c);
    bool CutAtText(const char* text);
    void Clear();
    void Reset();
    void SetHeap(OrvHeap* heap);

    // --- comparison, search and conversion --------------------------------------------------------
    int Compare(const char* text) const;
    int Compare(const String& other) const;
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const String& other) const;
    bool EqualsIgnoreCase(const char* text) const { return CompareNoCase(text) == 0; }
    bool EqualsIgnoreCase(const String& other) const;
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator<(const char* text) const { return Compare(text) < 0; }
    bool operator<=(const char* text) const { return Compare(text) <= 0; }
    bool operator>(const char* text) const { return Compare(text) > 0; }
    bool operator>=(const char* text) const { return Compare(text) >= 0; }
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator<(const String& other) const { return Compare(other) < 0; }
    bool operator<=(const String& other) const { return Compare(other) <= 0; }
    bool operator>(const String& other) const { return Compare(other) > 0; }
    bool operator>=(const String& other) const { return Compare(other) >= 0; }

    bool StartsWith(const char* text) const;
    bool StartsWith(const char* text, unsigned n) const;
    bool StartsWithNoCase(const char* text) const;
    bool StartsWithNoCase(const char* text, unsigned n) const;
    bool EndsWith(const char* text) const;
    bool EndsWith(const char* text, unsigned n) const;
    bool EndsWithNoCase(const char* text) const;
    bool EndsWithNoCase(const char* text, unsigned n) const;
    bool IsQuoted() const;
    bool ContainsNaN() const;

    // Ranges: a start and a count; a count of -2, or one reaching beyond the text, means to the end.
    int FindChar(char c) const;
    int FindChar(char c, int start, int count) const;
    int FindLastChar(char c) const;
    int FindLastChar(char c, int start, int count) const;
    int Find(const char* text) const;
    int FindInRange(const char* text, int start, int count) const;
    // patternLength 0: the pattern's zero-terminated length.
    int FindBinary(const void* pattern, unsigned patternLength, int start = 0, int count = -2) const;
    int FindFirstOf(const char* set) const;
    int FindFirstOf(const char* set, int start, int count) const;
    unsigned SpanOf(const char* set) const;
    unsigned SpanOf(const char* set, int start, int count) const;

    unsigned Tally(char c) const;
    unsigned Tally(const char* text) const;
    unsigned LineBreakCount() const;
    unsigned TrimmedLength() const;
    unsigned Hash(unsigned modulus) const;

    bool IsAlpha() const;
    bool IsNumeric() const;
    bool IsNumericDot() const;
    bool IsAlnum() const;
    bool IsIdentifier() const;

    int ToInt() const;
    long long ToLong() const;
    long long ToLongChecked(bool& whole) const;
    double ToFloat() const;
    // Not-a-number when empty or when anything follows the number.
    double ToDouble() const;
    double ToDoubleChecked(bool& whole) const;
    uint32_t HexValue() const;
    bool IsTrueWord() const;
    bool IsFalseWord() const;
    bool ToBool(bool& valid) const;

    // --- editing ---------------------------------------------------------------------------------
    String Left(unsigned n) const;
    String Right(unsigned n) const;
    String Mid(int start, int count = -1) const;
    void RemoveLeft(int n);

    void TrimLeftChar(char c);
    String TrimmedLeftChar(char c) const;
    void TrimLeft(const char* set = " \t\n\v\f\r");
    String TrimmedLeft(const char* set = " \t\n\v\f\r") const;
    void TrimRightChar(char c);
    String TrimmedRightChar(char c) const;
    void TrimRight(const char* set = " \t\n\v\f\r");
    String TrimmedRight(const char* set = " \t\n\v\f\r") const;
    void TrimRightSpace();
    String TrimmedRightSpace() const;

    void Unquote();
    String Unquoted() const;
    void UnquoteUnescape();
    String UnquotedUnescaped() const;
    void Unbracket();
    String Unbracketed() const;
    void Undelimit();
    String Undelimited() const;
    void QuoteEscaped();
    String QuotedEscaped() const;

    void MakeLower();
    void MakeUpper();
    String Lower() const;
    String Upper() const;

    void Replace(const char* find, const char* replacement);
    String Replaced(const char* find, const char* replacement) const;
    void ReplaceFirst(const char* find, const char* replacement);
    String ReplacedFirst(const char* find, const char* replacement) const;
    void ReplaceRange(int first, int last, const char* text);
    void TranslateCharsInPlace(const char* pairs);
    String TranslateChars(const char* pairs) const;
    void Squeeze(const char* set);
    String Squeezed(const char* set) const;

    void Fill(char c, unsigned n);
    void Prepend(const char* text);
    void Prepend(const String& other);
    // A 1-based position; below 2 inserts at the front, beyond length + 1 appends.
    void Insert(int position, const char* text);
    void Delete(int start, int count);

    // --- fields and splitting --------------------------------------------------------------------
    // Fields are separated by runs of separators; field numbers count from 0.
    TextSpan Substring(int n, char separator) const;
    TextSpan Substring(int n, const char* separators) const;
    String Word(int n, char separator) const;
    String Word(int n, const char* separators) const;
    String AfterSubstring(int n, char separator) const;
    String AfterSubstring(int n, const char* separators) const;
    String QuotedSubstring(int n, char separator) const;
    String QuotedSubstring(int n, const char* separators) const;
    String EmbracedSubstring(int n, char open, char close, char escape) const;
    String FirstLine() const;
    // New lists of new strings, owned by the caller.
    StringList* Breakup(const char* delimiters, OrvHeap* heap = nullptr) const;
    StringList* Split(const char* delimiters, OrvHeap* heap = nullptr) const
    {
        return Breakup(delimiters, heap);
    }
    StringList* BreakupIncludingDelimiters(const char* delimiters, OrvHeap* heap = nullptr) const;
    StringList* BreakupLines(OrvHeap* heap = nullptr) const;
    unsigned BlockWidth(unsigned skip = 0) const;

    // --- text transformations --------------------------------------------------------------------
    void SkipLeadingComments();
    String SkippedLeadingComments() const;
    // Comments whose text starts with the prefix stay.
    void StripComments(const char* prefix = nullptr);
    String StrippedComments() const;
    void StripSqlComments(const char* prefix = nullptr);
    String StrippedSqlComments() const;
    void TrimLineEnds();
    String TrimmedLineEnds() const;
    void NormalizeLineBreaks();
    String NormalizedLineBreaks() const;
    void StripOuterTags();
    String WordWrap(int indent, int width) const;
    void WordWrapInPlace(int indent, int width);
    void ReplaceEnvironmentVariables();

    // --- regular expressions ---------------------------------------------------------------------
    bool ReplaceMatches(Regex& regex, const ReplaceTemplates& templates, unsigned limit);
    bool ReplaceAll(Regex& regex, const ReplaceTemplates& templates);
    bool ReplaceAll(const char* pattern, const ReplaceTemplates& templates);
    bool ReplaceFirst(Regex& regex, const ReplaceTemplates& templates);
    bool ReplaceFirst(const char* pattern, const ReplaceTemplates& templates);
    String FirstMatch(Regex& regex) const;
    String FirstMatch(const char* pattern) const;
    StringList* AllMatches(Regex& regex) const;
    StringList* AllMatches(const char* pattern) const;

    // --- encodings -------------------------------------------------------------------------------
    String ToUtf(int width, bool& error) const;
    String ToUtf16(unsigned codePage, bool& error) const;
    String CodePageToUtf8(unsigned codePage, bool& error) const;
    void AssignFromText(int width, const void* text, bool& error);
    unsigned Utf8Length(bool& error) const;
    unsigned Utf16CharCount(bool& error) const;
    unsigned Utf32CharCount(bool& error) const;
    unsigned Utf8ByteLength(int characters, bool& error) const;

    // --- XML -------------------------------------------------------------------------------------
    void EncodeXML();
    String EncodedXML() const;
    void EncodeXMLText();
    String EncodedXMLText() const;
    void DecodeXML(bool utf8);
    String DecodedXML(bool utf8) const;
    String XmlAttributeValue(const char* name, unsigned start = 0) const;
    String XmlElementText(const char* name, unsigned start = 0) const;
    String XmlToHtml() const;

private:
    struct Block;
    Block* block() const;
    void InitFrom(const char* text, unsigned length, OrvHeap* heap);
    char* NewBlock(unsigned capacity);
    void MakePrivate();
    void Release();
    void AssignBytes(const char* text, unsigned length);
    char* GrowFor(unsigned total);
    void SetTextLength(unsigned n);
    // Takes the other string's text and leaves it empty; the heap stays each string's own.
    void TakeFrom(String& other) noexcept;

    unsigned FLength = 0;
    unsigned FCapacity = 0;
    union {
        char FInline[InlineSize];
        char* FText;
    };
    OrvHeap* FHeap = nullptr;
};

// The capacity a text of the given size (closing zero included) gets: 0 while it fits inline.
unsigned StringCapacityStep(unsigned size);

// A new string: the strings of a list with the separator between each two.
String JoinStrings(const StringList& list, const String& separator);

// Counted-text operations.
bool TextSpanEqualsNoCase(const TextSpan& span, const char* text);
bool TextSpanEqualsNoCase(const TextSpan& span, const String& text);
bool TextSpanStartsWith(const TextSpan& span, const char* text);
bool TextSpanStartsWithNoCase(const TextSpan& span, const char* text);
bool TextSpanEndsWith(const TextSpan& span, const char* text);
bool TextSpanEndsWithNoCase(const TextSpan& span, const char* text);
void TextSpanTrimLeft(TextSpan& span);
TextSpan TextSpanTrimmedLeft(const TextSpan& span);
void TextSpanTrimLeftSet(TextSpan& span, const char* set);
TextSpan TextSpanTrimmedLeftSet(const TextSpan& span, const char* set);
void TextSpanTrimRight(TextSpan& span);
TextSpan TextSpanTrimmedRight(const TextSpan& span);
void TextSpanTrimRightSet(TextSpan& span, const char* set);
TextSpan TextSpanTrimmedRightSet(const TextSpan& span, const char* set);
void TextSpanSkipComments(TextSpan& span);
unsigned TextSpanLineBreakCount(const TextSpan& span);

} // namespace dovek5
