#pragma once
// A small output interface (write a text, write a character, clear, is-good) and StringSink, which
// gathers everything in a String. LockedText is a text guarded by its own critical section.

#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Returns the number of bytes taken.
    virtual unsigned Write(const char* text) = 0;
    virtual int WriteChar(int c) = 0;
    virtual void Clear() = 0;
    virtual bool IsGood() const = 0;
};

class StringSink : public OutputSink {
public:
    StringSink() = default;
    StringSink(const StringSink& other);
    StringSink& operator=(const StringSink&) = delete;
    ~StringSink() override = default;

    unsigned Write(const char* text) override;
    int WriteChar(int c) override;
    void Clear() override { FText.Clear(); }
    bool IsGood() const override { return true; }

    const String& Text() const { return FText; }
    // At most count bytes of the text, stopping at a zero byte; returns count.
    unsigned WriteN(const char* text, unsigned count);
    void Append(const String& text) { FText += text; }
    void AppendSink(const StringSink& other) { FText += other.FText; }
    void Assign(const String& text) { FText = text; }
    void CopyFrom(const StringSink& other) { FText = other.FText; }
    // Removes trailing white space, always keeping the first character.
    void TrimTrailingWhitespace();

private:
    String FText;
};

// printf-style formatting through the sink's Write; returns what Write returned.
unsigned SinkPrintf(OutputSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

struct LockedText {
    LockedText() : lock("") {}
    bool enabled = true;
    String text;
    CriticalSection lock;
};

} // namespace dovek5
