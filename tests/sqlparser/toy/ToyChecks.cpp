#include "tests/sqlparser/toy/ToyChecks.h"

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/LanguageLexer.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

using namespace dovek5;

namespace toy {

std::string CheckParsedChunk(Chunk& chunk, bool accepted)
{
    if (!accepted && !chunk.HasErrorMessages()) return "rejected without an error message";
    const int start = chunk.GetOffset();
    const int end = start + chunk.GetCharCount();
    for (const Message* m = chunk.FirstMergedMessage(); m; m = m->publishedNext) {
        if (m->Severity() != Message::Error) continue;
        if (m->Line() <= 0 || m->Offset() < start || m->Offset() > end)
            return "message " + std::to_string(m->Number()) + " at offset " + std::to_string(m->Offset()) +
                   " outside " + std::to_string(start) + ".." + std::to_string(end);
    }
    if (!accepted || !chunk.Root()) return std::string();
    const SyntaxNode* root = chunk.Root();
    for (const Token* t = chunk.FirstToken(); t; t = t->next) {
        if (IsCommentKind(t->Kind())) continue;
        const SyntaxNode* n = static_cast<const SyntaxNode*>(t->syntaxNode);
        while (n && n != root)
            n = n->parent;
        if (!n)
            return "token '" + std::string(t->text, size_t(t->textLength)) + "' at line " +
                   std::to_string(t->line) + " is outside the tree";
    }
    return std::string();
}

WideText ToWide(const std::string& utf8, int width)
{
    WideText w;
    bool error = false;
    const unsigned chars = Utf8CharCount(utf8.c_str(), (long long)utf8.size(), error);
    if (width == 16) {
        w.u16.resize(size_t(chars) * 2 + 1);
        const unsigned n = Utf8ToUtf16(utf8.c_str(), (long long)utf8.size(), w.u16.data(),
                                       unsigned(w.u16.size() - 1), error);
        w.u16.resize(n + 1);
        w.u16[n] = 0;
    } else {
        w.u32.resize(size_t(chars) + 1);
        const unsigned n = Utf8ToUtf32(utf8.c_str(), (long long)utf8.size(), w.u32.data(),
                                       unsigned(w.u32.size() - 1), error);
        w.u32.resize(n + 1);
        w.u32[n] = 0;
    }
    return w;
}

namespace {

std::string ExerciseList(ChunkList& list)
{
    int number = 0;
    try {
        for (Chunk* chunk = list.GetFirstChunk(); chunk; chunk = chunk->GetNextChunk()) {
            ++number;
            const bool ok = chunk->Parse(true);
            std::string why = CheckParsedChunk(*chunk, ok);
            if (!why.empty()) return "chunk " + std::to_string(number) + ": " + why;
            for (Message* m = chunk->FirstMessage(); m; m = Chunk::NextMessage(m)) {
                m->GetText(0, 0, 0);
                XmlTextWriter writer;
                m->WriteXml(writer);
                writer.CloseAll();
            }
            if (chunk->Root()) {
                StringSink sink;
                chunk->Root()->Dump(sink, 1, true, 0x14);
            }
            chunk->GetChunkXml(0);
        }
    } catch (const StartStateOverflow&) {
        // The scanner's start-state stack ran over: the call ends with the error.
    }
    return std::string();
}

} // namespace

std::string ExerciseScript(const std::string& bytes)
{
    for (int utf8 = 0; utf8 < 2; ++utf8) {
        ShellSettings settings = ToySettings();
        settings.eightBitIsUtf8 = utf8 != 0;
        ChunkList list(settings, 0, bytes.data(), unsigned(bytes.size()));
        const std::string why = ExerciseList(list);
        if (!why.empty()) return (utf8 ? "utf-8 " : "8-bit ") + why;
    }
    for (int width : {16, 32}) {
        const WideText wide = ToWide(bytes, width);
        ChunkList list(ToySettings(), width, wide.Data(width));
        const std::string why = ExerciseList(list);
        if (!why.empty()) return "utf-" + std::to_string(width) + " " + why;
    }
    return std::string();
}

} // namespace toy
