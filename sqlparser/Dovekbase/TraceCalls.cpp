// The per-call entries of the trace: a before-call entry with the function, its handle and arguments in
// a short and a detailed form, and an after-call entry with the result, durations and memory.

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/SystemInfo.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/Timing.h"
#include "sqlparser/Dovekbase/Trace.h"

#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

constexpr size_t ShortLimit = 120;
constexpr size_t DetailLimit = 102400;
constexpr unsigned SameDataLength = 100;

CriticalSection& CallTraceLock()
{
    return GlobalLock(GlobalLockId::Trace);
}

String CallClock()
{
    tm fields{};
    Date(Date::Now).LocalFields(fields);
    return String::Format("+ %2.2d:%2.2d:%2.2d", fields.tm_hour, fields.tm_min, fields.tm_sec);
}

const char* WidthText(int width)
{
    return width == 16 ? "UTF-16" : width == 32 ? "UTF-32" : "8 bit";
}

// Pointers are printed whole.
String Hex(intptr_t value)
{
    return String::Format("0x%8.8jx", uintmax_t(uintptr_t(value)));
}

String QuoteEscaped(const String& text)
{
    return text.Replaced("'", "\\'");
}

// Keeps at most n characters, a longer text ending in keep characters and the suffix.
String CutCharacters(const String& text, unsigned n, unsigned keep, const char* suffix)
{
    bool error;
    const unsigned characters = Utf8CharCount(text.Text(), text.Length(), error);
    if (error ? text.Length() <= n : characters <= n) return text;
    const unsigned bytes = error ? keep : Utf8ByteLength(text.Text(), keep, error);
    return text.Left(bytes) + String(suffix);
}

} // namespace

String Trace::ConvertArgument(intptr_t value, int width, size_t limit)
{
    const void* text = reinterpret_cast<const void*>(value);
    if (width == 16 || width == 32) {
        bool error;
        const unsigned maximum = limit ? unsigned(limit) : 0;
        char* utf8 = width == 16 ? Utf16ToNewUtf8(static_cast<const char16_t*>(text), error, maximum)
                                 : Utf32ToNewUtf8(static_cast<const char32_t*>(text), error, maximum);
        String result(utf8 ? utf8 : "");
        std::free(utf8);
        return result;
    }
    const char* bytes = static_cast<const char*>(text);
    if (std::strncmp(bytes, "\xEF\xBB\xBF", 3) == 0) bytes += 3;
    return String(bytes);
}

String Trace::ArgShort(unsigned kind, intptr_t value, int width)
{
    if (value == 0) return String("0");
    const ApiDescription& api = Api();
    String text;
    switch (kind) {
    case KindVoid:
        text = "void";
        break;
    case KindVoidPtr:
        text = String("void ptr ") + Hex(value);
        break;
    case KindBool:
        text = " TRUE";
        break;
    case KindInt:
    case KindUInt:
    case KindPiVersion:
        text = String::Format(" %lu", (unsigned long)value);
        break;
    case KindText:
    case KindText2:
    case KindXml:
        text = String("'") +
               QuoteEscaped(CutCharacters(ConvertArgument(value, width, ShortLimit), 100, 97, "...")) +
               String("'");
        break;
    case KindBinary:
        text = String("bin ") + Hex(value);
        break;
    case KindChunkType:
        text = String::Format(" %lu  ", (unsigned long)value) + api.ChunkTypeName(int(value));
        break;
    case KindLanguage:
        text = String::Format(" %lu  ", (unsigned long)value) + api.LanguageName(int(value));
        break;
    case KindPiFlags:
        text = String::Format(" 0x%8.8lx = ", (unsigned long)value) + api.ParseInfoFlagsText(unsigned(value));
        break;
    case KindHwnd:
        text = String(" ") + Hex(value);
        break;
    case KindShell:
    case KindChunkList:
    case KindMessage:
    case KindFormatter:
    case KindCfIterator:
    case KindOptGui:
        text = String(api.KindName(kind)) + String(" ") + Hex(value);
        break;
    case KindXPathObj:
        text = String(" xpathobj ") + Hex(value);
        break;
    case KindChunk: {
        ApiHandleView view;
        api.ViewHandle(kind, value, view);
        text = String("chunk ") + Hex(value) + String(" [chunklist ") + Hex(view.chunkList) + String("]");
        break;
    }
    case KindPiece:
    case KindSnippet:
    case KindToken:
    case KindNode:
    case KindXPathIter: {
        ApiHandleView view;
        api.ViewHandle(kind, value, view);
        text = String(api.KindName(kind)) + String(" ") + Hex(value) + String(" [chunk ") + Hex(view.chunk) +
               String(" [chunklist ") + Hex(view.chunkList) + String("]]");
        break;
    }
    case KindPiItem: {
        ApiHandleView view;
        api.ViewHandle(kind, value, view);
        text = String("piitem ") + Hex(value) + String(" [iter ") + Hex(view.iterator) + String("]");
        break;
    }
    default:
        text = Hex(value);
        break;
    }
    text.TranslateCharsInPlace("\n.\r.\t.");
    return text;
}

void Trace::TextLine(String& out, const String& text)
{
    if (text.Length() > SameDataLength && text == FLastLongText) {
        out += "\r\n\t\t\t- text *** same data ***";
        return;
    }
    out += "\r\n\t\t\t- text '";
    out += QuoteEscaped(text);
    out += "'";
    FLastLongText = text;
}

void Trace::ArgDetail(String& out, const char* name, unsigned kind, intptr_t value, int width)
{
    out += "\r\n\t- ";
    if (value == 0) {
        out += name;
        out += ": 0";
        return;
    }
    const ApiDescription& api = Api();
    if (name && *name) {
        out += name;
        out += ": ";
    }
    out += api.KindName(kind);
    switch (kind) {
    case KindVoid:
        return;
    case KindVoidPtr:
    case KindHwnd:
        out += String(" ") + Hex(value);
        return;
    case KindBool:
        out += " TRUE";
        return;
    case KindInt:
    case KindUInt:
    case KindPiVersion:
        out.AppendFormat(" %lu", (unsigned long)value);
        return;
    case KindText:
    case KindText2: {
        if (value == -1) {
            out += " value -1";
            return;
        }
        String text = ConvertArgument(value, width, DetailLimit);
        text = CutCharacters(text, 102390, 102369, " ...\n[text truncated]");
        out.AppendFormat(" size %u, addr %p", text.Length(), reinterpret_cast<const void*>(value));
        TextLine(out, text);
        return;
    }
    case KindXml: {
        const String text = ConvertArgument(value, width, 0);
        out.AppendFormat(" size %u, addr ", text.Length());
        out += Hex(intptr_t(text.Text()));
        out += "\r\n\t\t\t- xml '";
        out += text;
        out += "'";
        return;
    }
    case KindChunkType:
        out += String::Format(" %lu  ", (unsigned long)value) + api.ChunkTypeName(int(value));
        return;
    case KindLanguage:
        out += String::Format(" %lu  ", (unsigned long)value) + api.LanguageName(int(value));
        return;
    case KindPiFlags:
        out += String::Format(" 0x%8.8lx = ", (unsigned long)value) + api.ParseInfoFlagsText(unsigned(value));
        return;
    default:
        break;
    }
    ApiHandleView view;
    const bool viewed = api.ViewHandle(kind, value, view);
    switch (kind) {
    case KindChunk:
        out += String(" addr ") + Hex(value) + String(" [chunklist ") + Hex(view.chunkList) + String("]");
        break;
    case KindPiece:
    case KindSnippet:
    case KindToken:
    case KindNode:
    case KindXPathIter:
        out += String(" addr ") + Hex(value) + String(" [chunk ") + Hex(view.chunk) + String(" [chunklist ") +
               Hex(view.chunkList) + String("]]");
        break;
    case KindPiItem:
        out += String(" addr ") + Hex(value) + String(" [iter ") + Hex(view.iterator) + String("]");
        break;
    default:
        out += String(" addr ") + Hex(value);
        break;
    }
    if (!viewed) return;
    if (kind == KindToken) {
        out.AppendFormat("\r\n\t\t\t- id %d", view.id);
        if (view.hasText) {
            if (view.text.Length() > SameDataLength && view.text == FLastLongText) {
                out += "<TEXT>*** same data ***</TEXT>";
            } else {
                TextLine(out, view.text);
            }
        }
        return;
    }
    out += view.properties;
    if (view.hasText) TextLine(out, view.text);
}

void Trace::BeforeCall(int functionId, intptr_t handle, intptr_t arg1, intptr_t arg2, int width)
{
    if (!IsOn() || functionId == TraceMarkId || functionId == EmptyCallId) return;
    const ApiDescription& api = Api();
    const ApiFunction f = api.Function(functionId);
    const unsigned type = handle ? api.HandleType(handle) : 0;
    const unsigned handleKind = type >= 101 && type <= 116 ? type : 0;
    CriticalSectionGuard guard(CallTraceLock());
    PrepareFile();
    if (FMain < 0) return;
    const String shortHandle = ArgShort(handleKind, handle, width);
    const String short1 = ArgShort(f.arg1Kind, arg1, width);
    const String short2 = ArgShort(f.arg2Kind, arg2, width);
    const String clock = CallClock();
    String entry = clock + String::Format("  %s { %s, %s, %s }", f.name, shortHandle.Text(), short1.Text(),
                                          short2.Text());
    entry.AppendFormat("\r\n\t- thread %u, %s", CurrentThreadId(), WidthText(width));
    const int64_t w = ProcessWorkingSetSize();
    FApplicationMemoryInFile += w;
    FApplicationMemorySinceLoad += w;
    ArgDetail(entry, "HANDLE", handleKind, handle, width);
    ArgDetail(entry, "LPTR", f.arg1Kind, arg1, width);
    ArgDetail(entry, "LPTR2", f.arg2Kind, arg2, width);
    entry.AppendFormat("\r\n\t- WS %lld KB (app %+lld)\r\n", (long long)(w / 1024),
                       (long long)(FApplicationMemorySinceLoad / 1024));
    WriteMain(entry);
    WriteSummary(clock + String::Format(" [%u]  %s { %s, %s, %s }  WS %lld KB (app %+lld)\r\n",
                                        CurrentThreadId(), f.name, shortHandle.Text(), short1.Text(),
                                        short2.Text(), (long long)(w / 1024),
                                        (long long)(FApplicationMemorySinceLoad / 1024)));
    FLibraryMemoryInFile -= w;
    FLibraryMemorySinceLoad -= w;
}

void Trace::AfterCall(const TraceCallRecord& record)
{
    if (!IsOn() || record.functionId == TraceMarkId || record.functionId == EmptyCallId) return;
    const int64_t end = PerformanceCounter();
    const ApiFunction f = Api().Function(record.functionId);
    CriticalSectionGuard guard(CallTraceLock());
    FLastWrite = Date(Date::Now);
    PrepareFile();
    if (FMain < 0) return;
    const String clock = CallClock();
    String entry = clock + String::Format("  end %s", f.name);
    entry.AppendFormat("\r\n\t- thread %u, %s", CurrentThreadId(), WidthText(record.width));
    if (!record.info.IsEmpty()) entry.AppendFormat("\r\n\t- info: %s", record.info.Text());
    ArgDetail(entry, "RC", f.resultKind, record.result, record.width);
    if (record.protectionFailure) entry += "\r\n*** GENERAL PROTECTION FAILURE ***";
    const int64_t d = record.duration;
    FCallTimeSinceLoad += d;
    FCallTimeInFile += d;
    const int64_t sinceLoad = end - FLoadCounter;
    const int64_t sinceFile = end - FFileCounter;
    const int64_t w = ProcessWorkingSetSize();
    FLibraryMemoryInFile += w;
    FLibraryMemorySinceLoad += w;
    const long long runShare = sinceLoad > 0 ? (long long)(FCallTimeSinceLoad * 100 / sinceLoad) : 0;
    const long long fileShare = sinceFile > 0 ? (long long)(FCallTimeInFile * 100 / sinceFile) : 0;
    entry += String("\r\n\t- cpu") + FormatDuration(d) + String("   [TRCFILE:") +
             FormatDuration(FCallTimeInFile) + String(" cpu,") + FormatDuration(sinceFile) +
             String::Format(" elapsed, %lld %%]   [RUN:", fileShare) + FormatDuration(FCallTimeSinceLoad) +
             String(" cpu,") + FormatDuration(sinceLoad) +
             String::Format(" elapsed, %lld %%]   WS %lld KB (Dovek5 %+lld)\r\n", runShare,
                            (long long)(w / 1024), (long long)(FLibraryMemorySinceLoad / 1024));
    WriteMain(entry);
    String summary = clock + String::Format(" [%u]  end %s", CurrentThreadId(), f.name);
    summary += String("  RC: ") + ArgShort(f.resultKind, record.result, record.width);
    summary += String("  cpu") + FormatDuration(d) +
               String::Format("   WS %lld KB (Dovek5 %+lld)", (long long)(w / 1024),
                              (long long)(FLibraryMemorySinceLoad / 1024));
    if (!record.info.IsEmpty()) summary.AppendFormat("  info: %s", record.info.Text());
    summary += "\r\n";
    WriteSummary(summary);
    FLastWrite = Date(Date::Now);
    FApplicationMemoryInFile -= w;
    FApplicationMemorySinceLoad -= w;
}

} // namespace dovek5
