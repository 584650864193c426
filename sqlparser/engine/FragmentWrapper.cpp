#include "sqlparser/engine/FragmentWrapper.h"

#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"

#include <algorithm>
#include <cctype>

namespace dovek5 {

namespace {

bool FwOpener(const SpanRecord* r)
{
    return r->kind >= 100 && r->kind <= 499;
}
bool FwCloser(const SpanRecord* r)
{
    return r->kind >= 500;
}
// Plain spans and closers: their own text is passed over or taken whole.
bool FwOwnTextPassed(const SpanRecord* r)
{
    return r->kind < 100 || r->kind >= 500;
}

int FwLineBreaks(const std::string& s)
{
    return int(std::count(s.begin(), s.end(), '\n'));
}

bool FwOnlyWhiteBetween(const char* script, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (!std::isspace(static_cast<unsigned char>(script[i]))) return false;
    return true;
}

// An opener kind 110 followed at its depth by a 507 closer with only white space between (PostgreSQL).
bool FwEmptyBlock(const char* script, const SpanRecord* opener, const SpanRecord* closer)
{
    return opener && closer && opener->kind == 110 && closer->kind == 507 && opener->depth == closer->depth &&
           FwOnlyWhiteBetween(script, opener->startOffset + opener->length, closer->startOffset);
}

const char* FwPrefixDummy(int language, const SpanRecord* r, const char* script)
{
    if (language == 10 && (r->kind == 101 || r->kind == 106 || r->kind == 107)) return "\nNULL;\n";
    if (language == 10 && r->kind == 104) return "\nWHEN fake THEN\n";
    if (language == 60 && r->kind == 104) return "\nWHEN fake THEN\n";
    if (language == 60 && FwEmptyBlock(script, r, r->next)) return "\nBEGIN END;\n";
    if (language == 30 && (r->kind == 106 || r->kind == 107)) return "\nGOTO nurvik;\n";
    return "";
}

const char* FwSuffixDummy(int language, const SpanRecord* r)
{
    if (language == 10 && (r->kind == 101 || r->kind == 106 || r->kind == 107)) return "\nNULL;\n";
    if (language == 10 && r->kind == 104) return "\nWHEN fake THEN NULL;\n";
    if (language == 60 && r->kind == 104) return "\nWHEN fake THEN\n";
    if (language == 30 && (r->kind == 106 || r->kind == 107)) return "\nGOTO nurvik;\n";
    return "";
}

const char* const FwAfterStatementFront = "\nAFTER  STATEMENT IS BEGIN NULL; END AFTER STATEMENT; ";
const char* const FwAfterStatementBack = "\nAFTER  STATEMENT IS BEGIN NULL; END AFTER STATEMENT;\n";

// The list position (characters for UTF-8 text) of a script byte offset.
int FwOffsetOfByte(const ChunkList& list, int byte)
{
    const LineIndex& lines = list.Lines();
    const unsigned k = lines.LineOfByte(byte);
    const int lineByte = lines.LineStartByte(k);
    if (lineByte < 0) return byte;
    const int n = byte - lineByte;
    return lines.LineStartOffset(k) +
           (list.IsUtf8() ? int(CountUtf8Chars(list.ScriptText() + lineByte, unsigned(n > 0 ? n : 0))) : n);
}

} // namespace

FragmentWrap WrapFragment(const ChunkList& list, Chunk* first, Chunk* last, int startByte, int endByte)
{
    FragmentWrap w;
    SpanRecord* records = first ? first->FirstSpan() : nullptr;
    if (!records) return w;
    const char* script = list.ScriptText();
    const int language = list.LanguageId();
    const int scriptLength = int(list.ScriptLength());
    startByte = std::clamp(startByte, 0, scriptLength);
    endByte = std::clamp(endByte, startByte, scriptLength);

    int bodyStart = startByte;
    int bodyEnd = endByte;
    std::string prefix;
    std::string suffix;
    if (endByte <= records->startOffset) {
        // Inside the leading text: no wrapper.
        bodyStart = startByte;
        bodyEnd = endByte;
    } else {
        SpanRecord* enclosing = nullptr;
        for (SpanRecord* r = first->LastSpan(); r; r = r->prev)
            if ((FwOpener(r) ? r->startOffset : r->startOffset + r->length) <= startByte) {
                enclosing = r;
                break;
            }
        if (enclosing && enclosing->kind == 500) {
            enclosing = enclosing->prev;
            if (enclosing && enclosing->kind >= 501) enclosing = enclosing->prev;
        }
        const bool beginsBefore = !enclosing;
        if (beginsBefore) enclosing = records;
        bodyStart = beginsBefore
                        ? startByte
                        : enclosing->startOffset + (FwOwnTextPassed(enclosing) ? enclosing->length : 0);
        bodyStart = std::clamp(bodyStart, 0, startByte);

        // The body ends with the first record at or after the fragment end.
        Chunk* endChunk = last && last != first ? last : first;
        const SpanRecord* follow = nullptr;
        bodyEnd = -1;
        if (last)
            for (SpanRecord* r = endChunk->FirstSpan(); r; r = r->next)
                if (r->startOffset >= endByte) {
                    if (FwOwnTextPassed(r)) {
                        bodyEnd = r->startOffset + r->length;
                        follow = r->next;
                    } else {
                        bodyEnd = r->startOffset;
                        follow = r;
                    }
                    break;
                }
        if (bodyEnd < 0)
            bodyEnd = last ? last->StartOffset() + int(last->ChunkText().Length()) : scriptLength;
        bodyEnd = std::clamp(bodyEnd, endByte, scriptLength);

        // Prefix: the openers around the body, outermost first.
        const int startDepth = enclosing->depth - (FwOpener(enclosing) ? 0 : 1);
        if (language == 10 && enclosing->kind == 506) prefix = FwAfterStatementFront;
        std::vector<FragmentLineOrigin> lines(size_t(FwLineBreaks(prefix)), FragmentLineOrigin{});
        int current = startDepth;
        for (SpanRecord* r = beginsBefore ? nullptr : enclosing->prev; r; r = r->prev) {
            if (r->depth == 0) break;
            if (r->depth > current || r->depth > enclosing->depth) continue;
            current = std::min(current, r->depth);
            if (FwCloser(r)) {
                --current;
                continue;
            }
            if (!FwOpener(r)) continue;
            const std::string own(script + r->startOffset, size_t(std::max(0, r->length)));
            const std::string dummy = FwPrefixDummy(language, r, script);
            std::vector<FragmentLineOrigin> origin;
            int lineByte = r->startOffset;
            for (int j = 0; j <= FwLineBreaks(own); ++j) {
                FragmentLineOrigin o;
                o.known = true;
                o.line = r->line + j;
                o.column = j == 0 ? r->column : 1;
                o.offset = FwOffsetOfByte(list, lineByte);
                origin.push_back(o);
                const size_t nl = own.find('\n', size_t(lineByte - r->startOffset));
                if (nl == std::string::npos) break;
                lineByte = r->startOffset + int(nl) + 1;
            }
            origin.resize(size_t(FwLineBreaks(own) + 1 + FwLineBreaks(dummy)));
            lines.insert(lines.begin(), origin.begin(), origin.end());
            prefix = own + "\n" + dummy + prefix;
        }
        w.prefixLines = lines;

        // Suffix: the closers of the blocks left open, with the dummies they need.
        if (last && follow) {
            current = startDepth;
            for (const SpanRecord* r = follow; r; r = r->next) {
                if (r->depth == 0) break;
                if (r->depth > current) continue;
                current = std::min(current, r->depth);
                const std::string own(script + r->startOffset, size_t(std::max(0, r->length)));
                if (FwCloser(r)) {
                    if (language == 10 && r->kind == 506) suffix += FwAfterStatementBack;
                    if (language == 60 && FwEmptyBlock(script, r->prev, r)) suffix += "\nBEGIN END;\n";
                    suffix += "\n" + own;
                    --current;
                } else if (FwOpener(r)) {
                    suffix += own + "\n" + FwSuffixDummy(language, r);
                }
            }
        }
    }

    int bodyOffset = FwOffsetOfByte(list, bodyStart);
    list.OffsetToLineColumn(bodyOffset, w.bodyLine, w.bodyColumn);
    const std::string spaces(size_t(std::max(0, w.bodyColumn - 1)), ' ');
    prefix += spaces;
    if (w.prefixLines.empty()) w.prefixLines.emplace_back();
    const std::string body(script + bodyStart, size_t(bodyEnd - bodyStart));
    w.text = prefix + body + suffix;
    w.prefixLength = int(prefix.size());
    w.bodyLength = int(body.size());
    w.sourceByteOffset = bodyStart;
    w.firstLine = w.bodyLine - FwLineBreaks(prefix);
    const int prefixChars =
        list.IsUtf8() ? int(CountUtf8Chars(prefix.data(), unsigned(prefix.size()))) : int(prefix.size());
    // Offsets on the prefix's last line come out as the body's: the spaces stand for its columns.
    w.baseOffset = bodyOffset - prefixChars;
    return w;
}

} // namespace dovek5
