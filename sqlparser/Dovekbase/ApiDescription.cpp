#include "sqlparser/Dovekbase/ApiDescription.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace dovek5 {

namespace {

// The kind names of the function table.
const char* DefaultKindName(unsigned kind)
{
    static constexpr const char* Plain[] = {"void",
                                            "voidp",
                                            "bool",
                                            "int",
                                            "int",
                                            "text",
                                            "text",
                                            "binary",
                                            "xml",
                                            "chunk_type",
                                            "language",
                                            "parse info version",
                                            "parse info flags",
                                            "HWND"};
    static constexpr const char* Handles[] = {"null",        "shell",   "chunklist", "chunk",     "piece",
                                              "snippet",     "message", "token",     "node",      "formatter",
                                              "cf_iterator", "optgui",  "xpathobj",  "xpathiter", "piitem"};
    if (kind < sizeof Plain / sizeof *Plain) return Plain[kind];
    if (kind >= 101 && kind < 101 + sizeof Handles / sizeof *Handles) return Handles[kind - 101];
    return "unknown";
}

class UnknownApi : public ApiDescription {
public:
    ApiFunction Function(int) const override { return ApiFunction(); }
    const char* KindName(unsigned kind) const override { return DefaultKindName(kind); }
    String ChunkTypeName(int) const override { return String(); }
    String LanguageName(int) const override { return String(); }
    String ParseInfoFlagsText(unsigned) const override { return String(); }
    unsigned HandleType(intptr_t) const override { return 0; }
    bool ViewHandle(unsigned, intptr_t, ApiHandleView&) const override { return false; }
};

const UnknownApi g_unknownApi;
std::atomic<const ApiDescription*> g_api{nullptr};

} // namespace

const ApiDescription& Api()
{
    const ApiDescription* api = g_api.load(std::memory_order_acquire);
    return api ? *api : g_unknownApi;
}

void RegisterApiDescription(const ApiDescription* description)
{
    g_api.store(description, std::memory_order_release);
}

const char* FullVersionText()
{
    return "5.262.14011.37232";
}

String DumpFolder()
{
    const char* path = std::getenv("Dovek5DUMPPATH");
    if (path && *path) return String(path);
    char buffer[4096];
    return String(getcwd(buffer, sizeof buffer) ? buffer : ".");
}

} // namespace dovek5
