#pragma once
// The library's diagnostic switches: the comma-separated items of Dovek5DIAG, each a key or key=value,
// read once on first use. Keys are matched without regard to ASCII letter case.

#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class FilePath;

class DiagSettings {
public:
    static DiagSettings& Instance();
    // Reads Dovek5DIAG again (the API's environment set-up runs before the first call).
    void Reload();

    // An empty text for a key that stands alone, the value for key=value, null when absent.
    const char* Get(const char* key);
    // The value of the key Dir.
    String GetDir();
    bool IsReady() const { return FReady; }
    const String& List() const { return FList; }

private:
    DiagSettings() { Reload(); }
    bool FReady = false;
    bool FHasRaw = false;
    String FList;
    String FLastValue;
    CriticalSection FLock{"dovek5diag"};
};

// Writes the terminal bell to the error stream when the key Beep is present.
void TraceBeep(unsigned frequency);

// The optional code-analysis extension is not part of this system: it is never found, and callers skip
// the extension calls, as after a user cancelled loading it.
using CodeAnalysisEntry = int (*)(int function, int value, void* data);
CodeAnalysisEntry LoadCodeAnalysisExtension();
bool CodeAnalysisExtensionReady();

} // namespace dovek5
