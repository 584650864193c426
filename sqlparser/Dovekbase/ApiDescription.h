#pragma once
// What the diagnostics need to know about the library's API, registered by the API layer at start-up:
// function names and argument kinds for the trace and the performance report, the objects behind
// handles, the empty call that measures the call overhead, the library's version and dump folder.
// Without a registered description the functions are "(unknown function)" and handles plain numbers.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

// Argument kinds of the function table; 101 to 116 are handle kinds.
enum ApiArgKind : unsigned {
    KindVoid = 0,
    KindVoidPtr = 1,
    KindBool = 2,
    KindInt = 3,
    KindUInt = 4,
    KindText = 5,
    KindText2 = 6,
    KindBinary = 7,
    KindXml = 8,
    KindChunkType = 9,
    KindLanguage = 10,
    KindPiVersion = 11,
    KindPiFlags = 12,
    KindHwnd = 13,
    KindShell = 102,
    KindChunkList = 103,
    KindChunk = 104,
    KindPiece = 105,
    KindSnippet = 106,
    KindMessage = 107,
    KindToken = 108,
    KindNode = 109,
    KindFormatter = 110,
    KindCfIterator = 111,
    KindOptGui = 112,
    KindXPathObj = 113,
    KindXPathIter = 114,
    KindPiItem = 115,
};

struct ApiFunction {
    const char* name = "(unknown function)";
    unsigned resultKind = 0;
    unsigned arg1Kind = 0;
    unsigned arg2Kind = 0;
};

// The object behind a handle, as the trace prints it.
struct ApiHandleView {
    intptr_t chunk = 0;     // the object's chunk (pieces, snippets, tokens, nodes, iterators)
    intptr_t chunkList = 0; // the chunk's list, or a chunk's own list
    intptr_t iterator = 0;  // the iterator of a parse-info item
    // The property lines of the detailed form, each "\r\n\t\t\t- <property> <value>".
    String properties;
    // The object's text for the text line, when it has one.
    bool hasText = false;
    String text;
    int id = 0;
};

class ApiDescription {
public:
    virtual ~ApiDescription() = default;
    virtual ApiFunction Function(int id) const = 0;
    virtual const char* KindName(unsigned kind) const = 0;
    virtual String ChunkTypeName(int id) const = 0;
    virtual String LanguageName(int id) const = 0;
    virtual String ParseInfoFlagsText(unsigned flags) const = 0;
    // The handle type of an object (101 to 116), 0 when the handle is none of them.
    virtual unsigned HandleType(intptr_t handle) const = 0;
    virtual bool ViewHandle(unsigned kind, intptr_t handle, ApiHandleView& view) const = 0;
    // Runs the library's empty call once, for the call-overhead line of the performance report.
    virtual void EmptyCall() const {}
};

// The registered description, or a default one that knows no function.
const ApiDescription& Api();
void RegisterApiDescription(const ApiDescription* description);

// The library's full version, with dots.
const char* FullVersionText();
// The folder the diagnostics dump into: Dovek5DUMPPATH, else the current directory.
String DumpFolder();

} // namespace dovek5
