#include "sqlparser/Dovekbase/Trace.h"

namespace dovek5 {

Trace& Trace::Instance()
{
    static Trace* trace = new Trace;
    return *trace;
}

bool Trace::Enable(const char* fileName, bool on, const char* reason)
{
    (void)reason;
    if (fileName) {
        FFileName = fileName;
        FFileName.TrimLeft(" \t");
        FFileName.TrimRight(" \t");
    }
    const bool previous = FOn;
    FOn = on;
    return previous;
}

} // namespace dovek5
