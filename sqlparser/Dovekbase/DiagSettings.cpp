#include "sqlparser/Dovekbase/DiagSettings.h"

#include "sqlparser/Dovekbase/CharClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dovek5 {

DiagSettings& DiagSettings::Instance()
{
    // A function-local static is built once even when first calls race.
    static DiagSettings* settings = new DiagSettings;
    return *settings;
}

void DiagSettings::Reload()
{
    CriticalSectionGuard guard(FLock);
    const char* raw = std::getenv("Dovek5DIAG");
    FHasRaw = raw != nullptr;
    FReady = false;
    FList.Clear();
    if (!raw) return;
    FList += ',';
    unsigned held = 0;
    for (const char* p = raw; *p; ++p) {
        if (*p == ' ') {
            ++held;
        } else if (*p == ',') {
            FList += ',';
            held = 0;
            while (p[1] && chars::IsSpace(p[1]))
                ++p;
        } else {
            FList.AppendRepeated(' ', held);
            held = 0;
            FList += *p;
        }
    }
    FList += ',';
    FReady = true;
}

const char* DiagSettings::Get(const char* key)
{
    if (!FReady || !FHasRaw || !key || !*key) return nullptr;
    CriticalSectionGuard guard(FLock);
    const String alone = String(",") + String(key) + String(",");
    const String lower = FList.Lower();
    if (lower.Find(alone.Lower().Text()) >= 0) return "";
    const String withValue = String(",") + String(key) + String("=");
    const int at = lower.Find(withValue.Lower().Text());
    if (at < 0) return nullptr;
    const int from = at + int(withValue.Length());
    const int end = FList.FindChar(',', from, -2);
    FLastValue = FList.Mid(from, end - from);
    return FLastValue.Text();
}

String DiagSettings::GetDir()
{
    const char* dir = Get("Dir");
    return String(dir ? dir : "");
}

void TraceBeep(unsigned frequency)
{
    (void)frequency;
    if (DiagSettings::Instance().Get("Beep")) std::fputs("\a", stderr);
}

CodeAnalysisEntry LoadCodeAnalysisExtension()
{
    return nullptr;
}

bool CodeAnalysisExtensionReady()
{
    return false;
}

} // namespace dovek5
