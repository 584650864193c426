#pragma once
// The library's trace object, made once on first use.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Trace {
public:
    static Trace& Instance();

    // A given file name (trimmed of blanks and tabs; empty: the default file) becomes the trace file;
    // then tracing is switched on or off. Returns the previous state.
    bool Enable(const char* fileName, bool on, const char* reason);
    bool IsOn() const { return FOn; }
    const String& FileName() const { return FFileName; }

private:
    Trace() = default;
    bool FOn = false;
    String FFileName;
};

} // namespace dovek5
