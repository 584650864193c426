#pragma once
// Byte classes of the C locale, independent of the locale the process has set.

namespace dovek5::chars {

inline bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}
inline bool IsWord(char c)
{
    return IsAlnum(c) || c == '_';
}
inline char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}
inline char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}
// Membership in a zero-terminated set; the zero byte belongs to no set.
inline bool InSet(char c, const char* set)
{
    if (!set || !c) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}
// -1, 0 or 1 comparing n bytes with ASCII letters folded to lower case.
inline int CompareNoCase(const char* a, const char* b, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace dovek5::chars
