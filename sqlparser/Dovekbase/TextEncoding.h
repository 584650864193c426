#pragma once
// Conversions between UTF-8, UTF-16 and UTF-32, counting in each form, byte-order marks and byte
// swapping, and conversions between Windows code pages and Unicode (through iconv).
//
// Every routine takes an error flag that it clears on entry and sets on failure: a null text or
// buffer, a malformed sequence (overlong forms, surrogates in UTF-8, unpaired surrogates in UTF-16,
// values beyond U+10FFFF, cut sequences), no room in the output, an unknown code page. A count of -1
// means up to and including the zero terminator. Wide texts are in machine order unless an input
// byte-order mark says otherwise.

#include <cstdint>

namespace dovek5 {

// Whether conversions from UTF-8 to UTF-16 or UTF-32 write a byte-order mark first; returns the
// previous value. Off when the library is loaded.
bool SetUtfBomOutput(bool on);
bool GetUtfBomOutput();

// Characters in at most maxBytes bytes (-1: up to the zero byte); on a malformed sequence the flag is
// set and the result is the byte offset of its lead byte.
unsigned Utf8CharCount(const char* text, long long maxBytes, bool& error);
// Bytes taken by at most maxChars characters (-1: all); on a malformed sequence as above.
unsigned Utf8ByteLength(const char* text, long long maxChars, bool& error);
unsigned Utf16CharCount(const char16_t* text, bool& error);
unsigned Utf32CharCount(const char32_t* text, bool& error);
unsigned Utf16Length(const char16_t* text);
unsigned Utf32Length(const char32_t* text);
int Utf16Compare(const char16_t* a, const char16_t* b);
int Utf32Compare(const char32_t* a, const char32_t* b);
// UTF-8 bytes the characters need, without a terminator; stops at the first zero unit.
unsigned Utf8LengthOfUtf16(const char16_t* text, long long maxChars, bool& error);
unsigned Utf8LengthOfUtf32(const char32_t* text, long long maxChars, bool& error);

// Into a caller's buffer; the results count units or bytes written.
unsigned Utf8ToUtf16(const char* text, long long bytes, char16_t* out, unsigned outUnits, bool& error);
unsigned Utf8ToUtf32(const char* text, long long bytes, char32_t* out, unsigned outUnits, bool& error);
unsigned Utf16ToUtf8(const char16_t* text, long long chars, char* out, unsigned outBytes, bool& error);
unsigned Utf32ToUtf8(const char32_t* text, long long chars, char* out, unsigned outBytes, bool& error);
void SwapBytes16(const char16_t* source, char16_t* destination, unsigned units);
void SwapBytes32(const char32_t* source, char32_t* destination, unsigned units);

// The same, timed into the calling thread's statistics while performance monitoring is on.
unsigned MeasuredUtf8ToUtf16(const char* text, long long bytes, char16_t* out, unsigned outUnits,
                             bool& error);
unsigned MeasuredUtf8ToUtf32(const char* text, long long bytes, char32_t* out, unsigned outUnits,
                             bool& error);
unsigned MeasuredUtf16ToUtf8(const char16_t* text, long long chars, char* out, unsigned outBytes,
                             bool& error);
unsigned MeasuredUtf32ToUtf8(const char32_t* text, long long chars, char* out, unsigned outBytes,
                             bool& error);

// New zero-terminated buffers that the caller frees with free(); null on failure. With a maximum the
// text is cut at a character boundary to at most that many bytes and returned with the flag set.
char* Utf16ToNewUtf8(const char16_t* text, bool& error, unsigned maxBytes = 0);
char* Utf32ToNewUtf8(const char32_t* text, bool& error, unsigned maxBytes = 0);
// In a Windows code page (UTF-8 for 65001); characters the code page lacks become "?".
char* Utf16ToNewCodePage(const char16_t* text, unsigned codePage, bool& error);
inline char* Utf16ToUtf8Text(const char16_t* text, bool& error)
{
    return Utf16ToNewUtf8(text, error);
}
inline char* Utf32ToUtf8Text(const char32_t* text, bool& error)
{
    return Utf32ToNewUtf8(text, error);
}

// The iconv name of a Windows code page; null for one that is not known.
const char* CodePageCharset(unsigned codePage);

} // namespace dovek5
