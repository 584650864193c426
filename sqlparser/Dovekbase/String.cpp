// Storage of String: inline texts, shared blocks with copy on write, growth and release.

#include "sqlparser/Dovekbase/String.h"

#include "sqlparser/Dovekbase/OrvHeap.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

namespace dovek5 {

// A block remembers the heap that made it, so that whichever sharer lets it go last gives it back
// there. The share count is atomic: sharers on different threads need no lock.
struct String::Block {
    OrvHeap* heap;
    std::atomic<int64_t> shares;

    char* Text() { return reinterpret_cast<char*>(this + 1); }
    static Block* Of(char* text) { return reinterpret_cast<Block*>(text) - 1; }
};

namespace {

constexpr unsigned StepLimit = 200100100;
constexpr unsigned StepExtra = 200100092;

[[noreturn]] void OutOfMemory(size_t size)
{
    std::fprintf(stderr, "Dovek5: out of memory allocating %zu bytes for a string\n", size);
    std::abort();
}

// The C locale, so that formatted numbers never depend on the process locale.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

class CLocaleScope {
public:
    CLocaleScope() : FPrevious(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(FPrevious); }

private:
    locale_t FPrevious;
};

} // namespace

unsigned StringCapacityStep(unsigned size)
{
    if (size <= String::InlineSize) return 0;
    if (size > StepLimit) return size <= 0xFFFFFFFFu - StepExtra - 64 ? size + StepExtra : 0xFFFFFFFFu - 64;
    unsigned power = 64;
    while (power - 8 <= size)
        power *= 2;
    return power - 8;
}

String::Block* String::block() const
{
    return FCapacity ? Block::Of(FText) : nullptr;
}

char* String::NewBlock(unsigned capacity)
{
    const size_t bytes = size_t(capacity) + sizeof(Block);
    void* memory = OrvAlloc(bytes, FHeap);
    if (!memory) OutOfMemory(bytes);
    Block* b = new (memory) Block{FHeap, {1}};
    return b->Text();
}

void String::Release()
{
    if (FCapacity) {
        Block* b = Block::Of(FText);
        if (b->shares.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            OrvHeap* heap = b->heap;
            b->~Block();
            OrvFree(b, heap);
        }
    }
    FCapacity = 0;
    FLength = 0;
    FInline[0] = 0;
}

void String::MakePrivate()
{
    if (!FCapacity) return;
    Block* old = Block::Of(FText);
    if (old->shares.load(std::memory_order_acquire) <= 1) return;
    char* text = NewBlock(FCapacity);
    std::memcpy(text, FText, FLength);
    text[FLength] = 0;
    if (old->shares.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        OrvHeap* heap = old->heap;
        old->~Block();
        OrvFree(old, heap);
    }
    FText = text;
}

void String::InitFrom(const char* text, unsigned length, OrvHeap* heap)
{
    FHeap = heap;
    const unsigned capacity = StringCapacityStep(length + 1);
    if (!capacity) {
        if (length) std::memcpy(FInline, text, length);
        FInline[length] = 0;
    } else {
        char* buffer = NewBlock(capacity);
        std::memcpy(buffer, text, length);
        buffer[length] = 0;
        FText = buffer;
        FCapacity = capacity;
    }
    FLength = length;
}

String::String() noexcept
{
    FInline[0] = 0;
}

String::String(OrvHeap* heap) noexcept : FHeap(heap)
{
    FInline[0] = 0;
}

String::String(const char* text, OrvHeap* heap)
{
    FInline[0] = 0;
    InitFrom(text ? text : "", text ? unsigned(std::strlen(text)) : 0, heap);
}

String::String(const char* text, unsigned n, OrvHeap* heap)
{
    FInline[0] = 0;
    InitFrom(text ? text : "", text ? unsigned(strnlen(text, n)) : 0, heap);
}

String::String(const char* text, unsigned n, const char* suffix, OrvHeap* heap)
{
    FInline[0] = 0;
    FHeap = heap;
    if (!text || n == 0) return;
    // A zero at position n means the text has exactly n bytes and is not cut.
    const size_t found = strnlen(text, size_t(n) + 1);
    const bool cut = found > n;
    InitFrom(text, cut ? n : unsigned(found), heap);
    if (cut && suffix) {
        const unsigned k = std::min<unsigned>(n, unsigned(std::strlen(suffix)));
        std::memcpy(Buffer() + FLength - k, suffix, k);
    }
}

String::String(const char* text, const char* stopSet, OrvHeap* heap)
{
    FInline[0] = 0;
    InitFrom(text ? text : "", text ? unsigned(std::strcspn(text, stopSet ? stopSet : "")) : 0, heap);
}

namespace {

template <class T> void InitNumber(String& s, T value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    s.Append(buffer, unsigned(result.ptr - buffer));
}

} // namespace

String::String(int value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(unsigned value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(long value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(unsigned long value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(long long value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(unsigned long long value)
{
    FInline[0] = 0;
    InitNumber(*this, value);
}

String::String(double value)
{
    FInline[0] = 0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15);
    Append(buffer, unsigned(result.ptr - buffer));
    if (ContainsNaN()) *this = "NaN";
}

String::String(int width, const void* text, OrvHeap* heap) : FHeap(heap)
{
    FInline[0] = 0;
    bool error;
    AssignFromText(width, text, error);
}

String::String(const String& other) : FLength(other.FLength), FCapacity(other.FCapacity), FHeap(other.FHeap)
{
    if (FCapacity) {
        FText = other.FText;
        Block::Of(FText)->shares.fetch_add(1, std::memory_order_relaxed);
    } else {
        std::memcpy(FInline, other.FInline, FLength + 1);
    }
}

String::String(String&& other) noexcept : FHeap(other.FHeap)
{
    TakeFrom(other);
}

void String::TakeFrom(String& other) noexcept
{
    FLength = other.FLength;
    FCapacity = other.FCapacity;
    if (FCapacity)
        FText = other.FText;
    else
        std::memcpy(FInline, other.FInline, FLength + 1);
    other.FCapacity = 0;
    other.FLength = 0;
    other.FInline[0] = 0;
}

String::~String()
{
    Release();
}

const char* String::KeyText(char*, unsigned) const
{
    return Text();
}

String& String::operator=(const String& other)
{
    if (this == &other) return *this;
    if (other.FCapacity && StringCapacityStep(other.FLength + 1)) {
        // Share first, so that assigning a sharer of the same block never frees it.
        Block::Of(other.FText)->shares.fetch_add(1, std::memory_order_relaxed);
        Release();
        FText = other.FText;
        FCapacity = other.FCapacity;
        FLength = other.FLength;
        return *this;
    }
    AssignBytes(other.Text(), other.FLength);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (this == &other) return *this;
    Release();
    TakeFrom(other);
    return *this;
}

String& String::operator=(const char* text)
{
    AssignBytes(text, text ? unsigned(std::strlen(text)) : 0);
    return *this;
}

String& String::operator=(const TextSpan& span)
{
    AssignBytes(span.text, span.text ? span.length : 0);
    return *this;
}

void String::AssignBytes(const char* text, unsigned length)
{
    if (!text || !length) {
        Release();
        return;
    }
    if (FCapacity > length) {
        MakePrivate();
        std::memmove(FText, text, length);
        FText[length] = 0;
        FLength = length;
        return;
    }
    if (FCapacity || length >= InlineSize) {
        // The text cannot lie in this string: it is longer than what the string holds.
        const unsigned capacity = StringCapacityStep(length + 1);
        char* buffer = NewBlock(capacity);
        std::memcpy(buffer, text, length);
        buffer[length] = 0;
        Release();
        FText = buffer;
        FCapacity = capacity;
        FLength = length;
        return;
    }
    std::memmove(FInline, text, length);
    FInline[length] = 0;
    FLength = length;
}

bool String::IsShared() const
{
    return FCapacity && Block::Of(FText)->shares.load(std::memory_order_acquire) > 1;
}

bool String::IsValid() const
{
    if (std::strlen(Text()) != FLength) return false;
    if (!FCapacity) return FLength < InlineSize;
    const int64_t shares = Block::Of(FText)->shares.load(std::memory_order_acquire);
    return FLength < FCapacity && shares > 0;
}

char String::At(int index) const
{
    if (index < 0) index += int(FLength);
    if (index < 0 || unsigned(index) >= FLength) return 0;
    return Text()[index];
}

char* String::Buffer()
{
    MakePrivate();
    return FCapacity ? FText : FInline;
}

String& String::Append(const char* text, unsigned n)
{
    if (!text || !n) return *this;
    const unsigned length = FLength;
    if (n > 0xFFFFFFF0u - length) OutOfMemory(size_t(length) + n);
    const unsigned total = length + n;
    if (FCapacity ? total < FCapacity : total < InlineSize) {
        // The text may be this string's own: a shared block made private stays alive through its
        // other sharers, and a private one only grows behind the bytes being read.
        MakePrivate();
        char* buffer = FCapacity ? FText : FInline;
        std::memmove(buffer + length, text, n);
        buffer[total] = 0;
        FLength = total;
        return *this;
    }
    const unsigned capacity = StringCapacityStep(total + 1);
    char* buffer = NewBlock(capacity);
    std::memcpy(buffer, Text(), length);
    std::memcpy(buffer + length, text, n);
    buffer[total] = 0;
    Release();
    FText = buffer;
    FCapacity = capacity;
    FLength = total;
    return *this;
}

String& String::AppendBytes(const void* bytes, unsigned n)
{
    return Append(static_cast<const char*>(bytes), n);
}

String& String::operator+=(const char* text)
{
    return text ? Append(text, unsigned(std::strlen(text))) : *this;
}

String& String::operator+=(const String& other)
{
    return Append(other.Text(), other.FLength);
}

String& String::operator+=(const TextSpan& span)
{
    return Append(span.text, span.length);
}

String& String::operator+=(char c)
{
    return Append(&c, 1);
}

unsigned String::AppendChar(char c)
{
    Append(&c, 1);
    return FLength;
}

String& String::AppendRepeated(char c, unsigned n)
{
    if (!n) return *this;
    Reserve(FLength + n);
    char* buffer = Buffer();
    std::memset(buffer + FLength, c, n);
    FLength += n;
    buffer[FLength] = 0;
    return *this;
}

int String::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = AppendFormatV(format, args);
    va_end(args);
    return n;
}

int String::AppendFormatV(const char* format, va_list args)
{
    if (!format) return 0;
    CLocaleScope cLocale;
    char stack[15360];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    if (n < 0) return n;
    if (size_t(n) < sizeof stack) {
        Append(stack, unsigned(n));
        return n;
    }
    // Sized from the formatter's answer: one more run writes the whole text behind the current one.
    const unsigned length = FLength;
    Reserve(length + unsigned(n));
    char* buffer = Buffer();
    va_copy(copy, args);
    const int m = std::vsnprintf(buffer + length, size_t(n) + 1, format, copy);
    va_end(copy);
    if (m != n) {
        buffer[length] = 0;
        return m < 0 ? m : 0;
    }
    FLength = length + unsigned(n);
    return n;
}

String String::Format(const char* format, ...)
{
    String s;
    va_list args;
    va_start(args, format);
    s.AppendFormatV(format, args);
    va_end(args);
    return s;
}

String operator+(const String& a, const String& b)
{
    String result;
    result.Reserve(a.Length() + b.Length());
    result.Append(a.Text(), a.Length());
    result.Append(b.Text(), b.Length());
    return result;
}

void String::Reserve(unsigned n)
{
    if (FCapacity ? FCapacity > n : n < InlineSize) return;
    const unsigned capacity = StringCapacityStep(n + 1);
    char* buffer = NewBlock(capacity);
    std::memcpy(buffer, Text(), FLength);
    buffer[FLength] = 0;
    const unsigned length = FLength;
    Release();
    FText = buffer;
    FCapacity = capacity;
    FLength = length;
}

void String::SetTextLength(unsigned n)
{
    char* buffer = Buffer();
    FLength = n;
    buffer[n] = 0;
}

void String::SetLength(unsigned n)
{
    char* buffer = Buffer();
    if (n == ~0u) n = unsigned(std::strlen(buffer));
    const unsigned limit = FCapacity ? FCapacity - 1 : InlineSize - 1;
    if (n > limit) n = limit;
    FLength = n;
    buffer[n] = 0;
}

void String::Truncate(int n)
{
    if (n < 0) n = unsigned(-(long long)n) < FLength ? n + int(FLength) : 0;
    if (unsigned(n) >= FLength) return;
    SetTextLength(unsigned(n));
}

String String::Truncated(int n) const
{
    String copy(*this);
    copy.Truncate(n);
    return copy;
}

bool String::CutAtChar(char c)
{
    if (!FLength) return false;
    const void* found = std::memchr(Text(), c, FLength);
    if (!found) return false;
    SetTextLength(unsigned(static_cast<const char*>(found) - Text()));
    return true;
}

bool String::CutAtText(const char* text)
{
    if (!FLength || !text) return false;
    const int at = Find(text);
    if (at < 0) return false;
    SetTextLength(unsigned(at));
    return true;
}

void String::Clear()
{
    if (IsShared()) {
        // No need to copy a text that is about to go.
        char* buffer = NewBlock(FCapacity);
        const unsigned capacity = FCapacity;
        Release();
        FText = buffer;
        FCapacity = capacity;
    }
    if (FCapacity)
        FText[0] = 0;
    else
        FInline[0] = 0;
    FLength = 0;
}

void String::Reset()
{
    Release();
}

void String::SetHeap(OrvHeap* heap)
{
    if (!FCapacity) FHeap = heap;
}

} // namespace dovek5
