#include "sqlparser/Dovekbase/TextEncoding.h"

#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/String.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <limits>

namespace dovek5 {

namespace {

std::atomic<bool> g_bomOutput{false};

constexpr size_t Unbounded = std::numeric_limits<size_t>::max();

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence at p, of which at most avail bytes may be read: its length, or 0 when it
// is malformed (not a lead byte, a continuation byte missing or cut off, an overlong form, a surrogate,
// a value beyond U+10FFFF). A zero byte is never a continuation, so the terminator is never passed.
unsigned DecodeUtf8(const unsigned char* p, size_t avail, char32_t& cp)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    unsigned length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (avail < length) return 0;
    for (unsigned i = 1; i < length; ++i) {
        const unsigned char b = p[i];
        if (!IsContinuation(b) || (i == 1 && (b < low || b > high))) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return length;
}

unsigned Utf8Size(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

unsigned EncodeUtf8(char32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

char16_t Swap16(char16_t u)
{
    return char16_t((u >> 8) | (u << 8));
}

char32_t Swap32(char32_t u)
{
    return __builtin_bswap32(u);
}

// Reads UTF-16 characters, honouring an input byte-order mark. limit bounds the units read.
class Utf16Reader {
public:
    Utf16Reader(const char16_t* text, size_t limit) : FText(text), FLimit(limit)
    {
        if (FLimit > 0 && (text[0] == 0xFEFF || text[0] == 0xFFFE)) {
            FSwap = text[0] == 0xFFFE;
            FPos = 1;
        }
    }
    bool AtEnd() const { return FPos >= FLimit; }
    char16_t Peek() const { return Unit(FPos); }
    // The next character; false for an unpaired surrogate (nothing is consumed then).
    bool Next(char32_t& cp)
    {
        const char16_t u = Unit(FPos);
        if (u >= 0xD800 && u <= 0xDBFF) {
            const char16_t low = FPos + 1 < FLimit ? Unit(FPos + 1) : 0;
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00);
            FPos += 2;
            return true;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        cp = u;
        ++FPos;
        return true;
    }

private:
    char16_t Unit(size_t i) const { return FSwap ? Swap16(FText[i]) : FText[i]; }
    const char16_t* FText;
    size_t FLimit;
    size_t FPos = 0;
    bool FSwap = false;
};

class Utf32Reader {
public:
    Utf32Reader(const char32_t* text, size_t limit) : FText(text), FLimit(limit)
    {
        if (FLimit > 0 && (text[0] == 0xFEFF || text[0] == 0xFFFE0000u)) {
            FSwap = text[0] == 0xFFFE0000u;
            FPos = 1;
        }
    }
    bool AtEnd() const { return FPos >= FLimit; }
    char32_t Peek() const { return Unit(FPos); }
    bool Next(char32_t& cp)
    {
        const char32_t u = Unit(FPos);
        if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return false;
        cp = u;
        ++FPos;
        return true;
    }

private:
    char32_t Unit(size_t i) const { return FSwap ? Swap32(FText[i]) : FText[i]; }
    const char32_t* FText;
    size_t FLimit;
    size_t FPos = 0;
    bool FSwap = false;
};

template <class Reader> unsigned CountChars(Reader reader, bool& error)
{
    unsigned count = 0;
    char32_t cp;
    while (!reader.AtEnd() && reader.Peek() != 0) {
        if (!reader.Next(cp)) {
            error = true;
            return count;
        }
        ++count;
    }
    return count;
}

template <class Reader> unsigned MeasureUtf8(Reader reader, long long maxChars, bool& error)
{
    unsigned bytes = 0;
    char32_t cp;
    for (long long n = 0; (maxChars < 0 || n < maxChars) && !reader.AtEnd() && reader.Peek() != 0; ++n) {
        if (!reader.Next(cp)) {
            error = true;
            return bytes;
        }
        bytes += Utf8Size(cp);
    }
    return bytes;
}

template <class Reader>
unsigned WideToUtf8(Reader reader, long long chars, char* out, unsigned outBytes, bool& error)
{
    unsigned written = 0;
    char32_t cp;
    for (long long n = 0; chars < 0 || n < chars; ++n) {
        if (chars < 0 && reader.Peek() == 0) {
            out[written] = 0;
            return written + 1;
        }
        if (!reader.Next(cp)) {
            error = true;
            out[written] = 0;
            return written;
        }
        const unsigned k = Utf8Size(cp);
        if (size_t(written) + k >= outBytes) {
            error = true;
            out[written] = 0;
            return written;
        }
        written += EncodeUtf8(cp, out + written);
    }
    return written;
}

template <class Unit>
unsigned Utf8ToWide(const char* text, long long bytes, Unit* out, unsigned outUnits, bool& error)
{
    error = false;
    if ((!text || !out) && bytes != 0) {
        error = true;
        return 0;
    }
    if (bytes == 0 || outUnits == 0) return 0;
    const unsigned room = outUnits - 1;
    unsigned w = 0;
    if (g_bomOutput.load(std::memory_order_relaxed)) {
        if (room < 1) {
            error = true;
            return 0;
        }
        out[w++] = 0xFEFF;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t limit = bytes < 0 ? Unbounded : size_t(bytes);
    size_t i = 0;
    while (i < limit) {
        if (bytes < 0 && p[i] == 0) {
            out[w++] = 0; // the terminator may take the unit kept for it
            return w;
        }
        char32_t cp;
        const unsigned length = DecodeUtf8(p + i, limit - i, cp);
        if (!length) {
            error = true;
            out[w] = 0;
            return w;
        }
        const unsigned need = sizeof(Unit) == 2 && cp >= 0x10000 ? 2 : 1;
        if (w + need > room) {
            error = true;
            return w;
        }
        if (need == 2) {
            out[w++] = Unit(0xD800 + ((cp - 0x10000) >> 10));
            out[w++] = Unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[w++] = Unit(cp);
        }
        i += length;
    }
    return w;
}

template <class F> unsigned Measured(F convert)
{
    if (!diag::MonitoringOn()) return convert();
    const int64_t start = diag::ReadCounter();
    const unsigned result = convert();
    diag::AddTime(StatTime::Conversion, diag::ReadCounter() - start);
    diag::AddConversionVolume(result);
    return result;
}

size_t RoundedBufferSize(size_t size)
{
    return (size + 7) & ~size_t(7);
}

// Converts with iconv; a byte sequence that cannot be converted is replaced and skipped. False when
// the conversion cannot be opened or fails otherwise.
bool IconvConvert(const char* from, const char* to, const char* in, size_t inLength, String& out,
                  const char* replacement, size_t replacementLength, size_t (*skip)(const char*, size_t))
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    char chunk[4096];
    char* input = const_cast<char*>(in);
    size_t inLeft = inLength;
    bool ok = true;
    while (inLeft > 0) {
        char* output = chunk;
        size_t outLeft = sizeof chunk;
        const size_t rc = iconv(cd, &input, &inLeft, &output, &outLeft);
        out.Append(chunk, unsigned(output - chunk));
        if (rc != size_t(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno != EILSEQ && errno != EINVAL) {
            ok = false;
            break;
        }
        out.Append(replacement, unsigned(replacementLength));
        const size_t n = skip(input, inLeft);
        input += n;
        inLeft -= n;
    }
    if (ok) {
        // Flushes the shift state of stateful encodings.
        char* output = chunk;
        size_t outLeft = sizeof chunk;
        iconv(cd, nullptr, nullptr, &output, &outLeft);
        out.Append(chunk, unsigned(output - chunk));
    }
    iconv_close(cd);
    return ok;
}

size_t SkipOneByte(const char*, size_t)
{
    return 1;
}

size_t SkipOneUtf8Char(const char* text, size_t length)
{
    char32_t cp;
    const unsigned n = DecodeUtf8(reinterpret_cast<const unsigned char*>(text), length, cp);
    return n ? n : 1;
}

} // namespace

bool SetUtfBomOutput(bool on)
{
    return g_bomOutput.exchange(on);
}

bool GetUtfBomOutput()
{
    return g_bomOutput.load();
}

unsigned Utf8CharCount(const char* text, long long maxBytes, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t limit = maxBytes < 0 ? Unbounded : size_t(maxBytes);
    unsigned count = 0;
    size_t i = 0;
    char32_t cp;
    while (i < limit && p[i]) {
        const unsigned length = DecodeUtf8(p + i, limit - i, cp);
        if (!length) {
            error = true;
            return unsigned(i);
        }
        i += length;
        ++count;
    }
    return count;
}

unsigned Utf8ByteLength(const char* text, long long maxChars, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    char32_t cp;
    for (long long n = 0; (maxChars < 0 || n < maxChars) && p[i]; ++n) {
        const unsigned length = DecodeUtf8(p + i, Unbounded, cp);
        if (!length) {
            error = true;
            return unsigned(i);
        }
        i += length;
    }
    return unsigned(i);
}

unsigned Utf16CharCount(const char16_t* text, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    return CountChars(Utf16Reader(text, Unbounded), error);
}

unsigned Utf32CharCount(const char32_t* text, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    return CountChars(Utf32Reader(text, Unbounded), error);
}

unsigned Utf16Length(const char16_t* text)
{
    unsigned n = 0;
    while (text && text[n])
        ++n;
    return n;
}

unsigned Utf32Length(const char32_t* text)
{
    unsigned n = 0;
    while (text && text[n])
        ++n;
    return n;
}

int Utf16Compare(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

int Utf32Compare(const char32_t* a, const char32_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

unsigned Utf8LengthOfUtf16(const char16_t* text, long long maxChars, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    return MeasureUtf8(Utf16Reader(text, Unbounded), maxChars, error);
}

unsigned Utf8LengthOfUtf32(const char32_t* text, long long maxChars, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return 0;
    }
    return MeasureUtf8(Utf32Reader(text, Unbounded), maxChars, error);
}

unsigned Utf8ToUtf16(const char* text, long long bytes, char16_t* out, unsigned outUnits, bool& error)
{
    return Utf8ToWide(text, bytes, out, outUnits, error);
}

unsigned Utf8ToUtf32(const char* text, long long bytes, char32_t* out, unsigned outUnits, bool& error)
{
    return Utf8ToWide(text, bytes, out, outUnits, error);
}

unsigned Utf16ToUtf8(const char16_t* text, long long chars, char* out, unsigned outBytes, bool& error)
{
    error = false;
    if (!text || (chars != 0 && !out)) {
        error = true;
        return 0;
    }
    if (chars == 0 || outBytes == 0) return 0;
    return WideToUtf8(Utf16Reader(text, Unbounded), chars, out, outBytes, error);
}

unsigned Utf32ToUtf8(const char32_t* text, long long chars, char* out, unsigned outBytes, bool& error)
{
    error = false;
    if (!text || (chars != 0 && !out)) {
        error = true;
        return 0;
    }
    if (chars == 0 || outBytes == 0) return 0;
    return WideToUtf8(Utf32Reader(text, Unbounded), chars, out, outBytes, error);
}

void SwapBytes16(const char16_t* source, char16_t* destination, unsigned units)
{
    for (unsigned i = 0; i < units; ++i)
        destination[i] = Swap16(source[i]);
}

void SwapBytes32(const char32_t* source, char32_t* destination, unsigned units)
{
    for (unsigned i = 0; i < units; ++i)
        destination[i] = Swap32(source[i]);
}

unsigned MeasuredUtf8ToUtf16(const char* text, long long bytes, char16_t* out, unsigned outUnits, bool& error)
{
    return Measured([&] { return Utf8ToUtf16(text, bytes, out, outUnits, error); });
}

unsigned MeasuredUtf8ToUtf32(const char* text, long long bytes, char32_t* out, unsigned outUnits, bool& error)
{
    return Measured([&] { return Utf8ToUtf32(text, bytes, out, outUnits, error); });
}

unsigned MeasuredUtf16ToUtf8(const char16_t* text, long long chars, char* out, unsigned outBytes, bool& error)
{
    return Measured([&] { return Utf16ToUtf8(text, chars, out, outBytes, error); });
}

unsigned MeasuredUtf32ToUtf8(const char32_t* text, long long chars, char* out, unsigned outBytes, bool& error)
{
    return Measured([&] { return Utf32ToUtf8(text, chars, out, outBytes, error); });
}

namespace {

template <class Unit, class SizeOf, class Convert>
char* WideToNewUtf8(const Unit* text, bool& error, unsigned maxBytes, SizeOf sizeOf, Convert convert)
{
    unsigned size = sizeOf(text, -1, error);
    if (error) return nullptr;
    if (maxBytes && size > maxBytes) size = maxBytes;
    char* buffer = static_cast<char*>(std::malloc(RoundedBufferSize(size_t(size) + 1)));
    if (!buffer) {
        error = true;
        return nullptr;
    }
    const unsigned written = convert(text, -1, buffer, size + 1, error);
    if (written >= 1 && (!error || maxBytes)) return buffer;
    std::free(buffer);
    return nullptr;
}

} // namespace

char* Utf16ToNewUtf8(const char16_t* text, bool& error, unsigned maxBytes)
{
    return WideToNewUtf8(text, error, maxBytes, Utf8LengthOfUtf16, MeasuredUtf16ToUtf8);
}

char* Utf32ToNewUtf8(const char32_t* text, bool& error, unsigned maxBytes)
{
    return WideToNewUtf8(text, error, maxBytes, Utf8LengthOfUtf32, MeasuredUtf32ToUtf8);
}

const char* CodePageCharset(unsigned codePage)
{
    struct Entry {
        unsigned codePage;
        const char* charset;
    };
    static constexpr Entry Table[] = {
        {0, "CP1252"},          {1, "CP437"},           {2, "MACINTOSH"},       {3, "CP1252"},
        {37, "IBM037"},         {437, "CP437"},         {500, "IBM500"},        {737, "CP737"},
        {775, "CP775"},         {850, "CP850"},         {852, "CP852"},         {855, "CP855"},
        {857, "CP857"},         {858, "CP858"},         {860, "CP860"},         {861, "CP861"},
        {862, "CP862"},         {863, "CP863"},         {864, "CP864"},         {865, "CP865"},
        {866, "CP866"},         {869, "CP869"},         {874, "CP874"},         {875, "CP875"},
        {932, "CP932"},         {936, "CP936"},         {949, "CP949"},         {950, "CP950"},
        {1026, "IBM1026"},      {1047, "IBM1047"},      {1200, "UTF-16LE"},     {1201, "UTF-16BE"},
        {1250, "CP1250"},       {1251, "CP1251"},       {1252, "CP1252"},       {1253, "CP1253"},
        {1254, "CP1254"},       {1255, "CP1255"},       {1256, "CP1256"},       {1257, "CP1257"},
        {1258, "CP1258"},       {1361, "JOHAB"},        {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"},
        {12000, "UTF-32LE"},    {12001, "UTF-32BE"},    {20127, "ASCII"},       {20866, "KOI8-R"},
        {20932, "EUC-JP"},      {20936, "GB2312"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"},
        {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
        {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},
        {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},
        {51936, "EUC-CN"},      {51949, "EUC-KR"},      {54936, "GB18030"},     {65000, "UTF-7"},
        {65001, "UTF-8"},
    };
    for (const Entry& e : Table)
        if (e.codePage == codePage) return e.charset;
    return nullptr;
}

char* Utf16ToNewCodePage(const char16_t* text, unsigned codePage, bool& error)
{
    error = false;
    if (!text) {
        error = true;
        return nullptr;
    }
    if (codePage == 65001) {
        char* result = Utf16ToNewUtf8(text, error);
        if (error) {
            std::free(result);
            return nullptr;
        }
        return result;
    }
    if (text[0] == 0xFFFE) return nullptr;
    const char* charset = CodePageCharset(codePage);
    if (!charset) {
        error = true;
        return nullptr;
    }
    char* utf8 = Utf16ToNewUtf8(text[0] == 0xFEFF ? text + 1 : text, error);
    if (!utf8) {
        error = true;
        return nullptr;
    }
    // The code page's own question mark stands for characters it cannot hold.
    String mark;
    if (!IconvConvert("UTF-8", charset, "?", 1, mark, "?", 1, SkipOneByte) || mark.IsEmpty()) mark = "?";
    String converted;
    const bool ok = IconvConvert("UTF-8", charset, utf8, std::strlen(utf8), converted, mark.Text(),
                                 mark.Length(), SkipOneUtf8Char);
    std::free(utf8);
    char* buffer =
        ok ? static_cast<char*>(std::malloc(RoundedBufferSize(size_t(converted.Length()) + 1))) : nullptr;
    if (!buffer) {
        error = true;
        return nullptr;
    }
    std::memcpy(buffer, converted.Text(), size_t(converted.Length()) + 1);
    return buffer;
}

// --- String operations ---------------------------------------------------------------------------

String String::ToUtf(int width, bool& error) const
{
    error = false;
    if (width == 0 || width == 8) return *this;
    if (width != 16 && width != 32) {
        error = true;
        return *this;
    }
    // Room for a mark, every byte as a unit, the zero unit and the unit a converter keeps back.
    const unsigned unitBytes = unsigned(width) / 8;
    const unsigned units = FLength + 3;
    String result(FHeap);
    result.Reserve(unitBytes * units);
    char* buffer = result.Buffer();
    const unsigned written = width == 16
                                 ? MeasuredUtf8ToUtf16(Text(), (long long)FLength + 1,
                                                       reinterpret_cast<char16_t*>(buffer), units, error)
                                 : MeasuredUtf8ToUtf32(Text(), (long long)FLength + 1,
                                                       reinterpret_cast<char32_t*>(buffer), units, error);
    result.SetLength(written * unitBytes);
    return result;
}

String String::ToUtf16(unsigned codePage, bool& error) const
{
    error = false;
    String result(FHeap);
    if (!FLength) return result;
    if (codePage == 65001) {
        result.Reserve(2 * FLength + 6);
        const unsigned units = MeasuredUtf8ToUtf16(
            Text(), (long long)FLength + 1, reinterpret_cast<char16_t*>(result.Buffer()), FLength + 3, error);
        result.SetLength(units * 2);
        return result;
    }
    const char* charset = CodePageCharset(codePage);
    static const char16_t ReplacementCharacter[] = {0xFFFD};
    if (!charset || !IconvConvert(charset, "UTF-16LE", Text(), std::strlen(Text()), result,
                                  reinterpret_cast<const char*>(ReplacementCharacter), 2, SkipOneByte)) {
        error = true;
        return String(FHeap);
    }
    result.AppendBytes("\0\0", 2);
    return result;
}

String String::CodePageToUtf8(unsigned codePage, bool& error) const
{
    error = false;
    if (!FLength || codePage == 65001) return *this;
    const String wide = ToUtf16(codePage, error);
    if (error) return *this;
    const auto* units = reinterpret_cast<const char16_t*>(wide.Text());
    const unsigned size = Utf8LengthOfUtf16(units, -1, error);
    String result(FHeap);
    if (error) return result;
    result.Reserve(size);
    const unsigned written = MeasuredUtf16ToUtf8(units, -1, result.Buffer(), size + 1, error);
    if (!written || error) return String(FHeap);
    result.SetLength(size);
    return result;
}

void String::AssignFromText(int width, const void* text, bool& error)
{
    error = false;
    if (width == 8) {
        *this = static_cast<const char*>(text);
        return;
    }
    if (width != 16 && width != 32) {
        error = true;
        return;
    }
    if (!text) {
        error = true;
        Release();
        return;
    }
    bool measureError;
    const unsigned size = width == 16
                              ? Utf8LengthOfUtf16(static_cast<const char16_t*>(text), -1, measureError)
                              : Utf8LengthOfUtf32(static_cast<const char32_t*>(text), -1, measureError);
    Clear();
    Reserve(size);
    char* buffer = Buffer();
    const unsigned written =
        width == 16 ? Utf16ToUtf8(static_cast<const char16_t*>(text), -1, buffer, size + 1, error)
                    : Utf32ToUtf8(static_cast<const char32_t*>(text), -1, buffer, size + 1, error);
    // The terminator is counted in what a complete conversion wrote.
    SetLength(error ? written : (written ? written - 1 : 0));
    error = error || measureError;
}

unsigned String::Utf8Length(bool& error) const
{
    error = false;
    return FLength ? Utf8CharCount(Text(), FLength, error) : 0;
}

unsigned String::Utf16CharCount(bool& error) const
{
    error = false;
    return FLength ? CountChars(Utf16Reader(reinterpret_cast<const char16_t*>(Text()), FLength / 2), error)
                   : 0;
}

unsigned String::Utf32CharCount(bool& error) const
{
    error = false;
    return FLength ? CountChars(Utf32Reader(reinterpret_cast<const char32_t*>(Text()), FLength / 4), error)
                   : 0;
}

unsigned String::Utf8ByteLength(int characters, bool& error) const
{
    error = false;
    return FLength ? dovek5::Utf8ByteLength(Text(), characters, error) : 0;
}

} // namespace dovek5
