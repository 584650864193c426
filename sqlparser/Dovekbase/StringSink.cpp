#include "sqlparser/Dovekbase/StringSink.h"

#include "sqlparser/Dovekbase/CharClass.h"

#include <cstring>

namespace dovek5 {

StringSink::StringSink(const StringSink& other) : OutputSink(), FText(other.FText) {}

unsigned StringSink::Write(const char* text)
{
    if (!text) return 0;
    const unsigned n = unsigned(std::strlen(text));
    FText.Append(text, n);
    return n;
}

int StringSink::WriteChar(int c)
{
    FText += char(c);
    return c;
}

unsigned StringSink::WriteN(const char* text, unsigned count)
{
    if (text) FText.Append(text, unsigned(strnlen(text, count)));
    return count;
}

void StringSink::TrimTrailingWhitespace()
{
    unsigned n = FText.Length();
    while (n > 1 && chars::IsSpace(FText.Text()[n - 1]))
        --n;
    FText.Truncate(int(n));
}

unsigned SinkPrintf(OutputSink& sink, const char* format, ...)
{
    String text;
    va_list args;
    va_start(args, format);
    text.AppendFormatV(format, args);
    va_end(args);
    return sink.Write(text.Text());
}

} // namespace dovek5
