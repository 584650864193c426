#include "sqlparser/engine/ChunkFormatting.h"

#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/NodeValue.h"
#include "sqlparser/engine/OutputSupport.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace dovek5 {

namespace {

std::atomic<ChunkFormatter*> DefaultChunkFormatter{nullptr};

CriticalSection& FormatterLock()
{
    static CriticalSection lock("formatter");
    return lock;
}

constexpr int FmtSqlPlusType = 291;

bool FmtNotFormattable(Chunk& chunk)
{
    if (chunk.GetLanguageId() == 10) return false;
    return !chunk.CanBeParsed() || (chunk.Type() >= 2 && chunk.Type() <= 5);
}

ChunkFormatter* FmtBegin(Chunk& chunk, ChunkFormatter* formatter)
{
    ChunkFormatter* f = formatter ? formatter : GetDefaultFormatter();
    if (!f) return nullptr;
    f->status.Clear();
    ChunkFormatState& state = chunk.FormatState();
    state.formatter = f;
    chunk.ClearFormatMessages();
    state.inputOffset = state.outputOffset = 0x7fffffff;
    state.inputToken = state.outputToken = nullptr;
    return f;
}

// Compares the output, merges the messages again and hands the text out in the caller's width.
const String& FmtFinish(Chunk& chunk, ChunkFormatter& f, int width)
{
    const int parseState = chunk.IsParsed() ? 1 : 0;
    chunk.SetParseState(1);
    f.CompareOutput(chunk);
    chunk.SetParseState(parseState);
    ChunkFormatState& state = chunk.FormatState();
    bool error = false;
    const String& result = InCallerWidth(state.text, width, state.converted, error);
    if (error) chunk.ReportUtfError();
    chunk.RebuildMergedMessages();
    return result;
}

// A token's place in the formatted text, when the formatter output it.
bool FmtLayout(const Token* t, int& offset, int& length, bool& output)
{
    const TokenLayout* l = t->Layout();
    if (!l) return false;
    offset = l->a;
    length = l->b;
    output = l->c != 0;
    return true;
}

bool FmtBlockComment(const Token* t)
{
    return t->Kind() == 10015 || t->Kind() == 10024;
}

// Takes the children off a node; returns them in order.
std::vector<SyntaxNode*> FmtDetachChildren(SyntaxNode* node)
{
    std::vector<SyntaxNode*> children;
    for (SyntaxNode* c = node->firstChild; c; c = c->nextSibling)
        children.push_back(c);
    for (SyntaxNode* c : children)
        c->parent = c->prevSibling = c->nextSibling = nullptr;
    node->firstChild = node->lastChild = nullptr;
    return children;
}

void FmtAppend(SyntaxNode* parent, SyntaxNode* child)
{
    child->parent = parent;
    child->nextSibling = nullptr;
    child->prevSibling = parent->lastChild;
    (parent->lastChild ? parent->lastChild->nextSibling : parent->firstChild) = child;
    parent->lastChild = child;
    if (!parent->firstToken) parent->firstToken = child->firstToken;
    if (child->lastToken) parent->lastToken = child->lastToken;
}

int FmtEntry(const ChunkFormatter& f, const SyntaxNode* n)
{
    return int(n->kind) == RPN_Expr && n->value ? f.ExpressionTextEntry(n->value->GetKind()) : 0;
}

void FmtFlattenInto(const ChunkFormatter& f, SyntaxNode* target, int entry, SyntaxNode* node)
{
    if (FmtEntry(f, node) == entry) {
        for (SyntaxNode* c : FmtDetachChildren(node))
            FmtFlattenInto(f, target, entry, c);
        return;
    }
    FmtAppend(target, node);
}

bool FmtIsJoinRef(const SyntaxNode* n)
{
    return int(n->kind) == RPN_TableRef && n->firstChild && int(n->firstChild->kind) == RPN_JoinClause;
}

void FmtFlattenJoins(Chunk& chunk, SyntaxNode* list, SyntaxNode*& level, SyntaxNode* node)
{
    const int k = int(node->kind);
    if (k == RPT_Comma) {
        level = list;
        FmtAppend(level, node);
    } else if (k == RPN_JoinOperator) {
        SyntaxNode* with = SyntaxNode::Make(&chunk, RPN_JoinWith);
        FmtAppend(level, with);
        FmtAppend(with, node);
        level = with;
    } else if (k == RPN_JoinOnUsing) {
        FmtAppend(level, node);
        if (level != list && level->parent) level = level->parent;
    } else if (k == RPT_LeftBrace || k == RPT_RightBrace || k == RPT_OJ || k == RPN_PartitionByClause ||
               (k == RPN_TableRef && !FmtIsJoinRef(node))) {
        FmtAppend(level, node);
    } else if (!node->firstChild) {
        FmtAppend(level, node); // a token is kept where it stands
    } else {
        for (SyntaxNode* c : FmtDetachChildren(node))
            FmtFlattenJoins(chunk, list, level, c);
    }
}

} // namespace

String ChunkFormatter::PlainOutput(Chunk& chunk)
{
    String out = chunk.StatementString();
    if (chunk.HasTerminator()) out += chunk.Terminator();
    return out;
}

ChunkFormatter* SetDefaultFormatter(ChunkFormatter* formatter)
{
    return DefaultChunkFormatter.exchange(formatter);
}

ChunkFormatter* GetDefaultFormatter()
{
    return DefaultChunkFormatter.load();
}

const char* FormatterStatusName(int code)
{
    switch (code) {
    case 200:
        return "fully_formatted";
    case 201:
        return "formatted_with_bulkcopy";
    case 300:
        return "cannot_be_deep_parsed";
    case 301:
        return "no_AST_created";
    case 350:
        return "rule_errors";
    case 351:
        return "matcher_timeout";
    case 352:
        return "matcher_memory_overflow";
    case 353:
        return "no_match";
    case 354:
        return "formatter_timeout";
    case 355:
        return "formatter_memory_overflow";
    case 356:
        return "content_differences";
    default:
        return "unknown_formatter_status";
    }
}

String ConvertSpacesToTabs(const String& input, int width, bool utf8)
{
    if (width < 2) width = 1;
    const std::string text(input.Text() ? input.Text() : "", input.Length());
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    int column = 0;
    int held = 0;
    const auto flush = [&]() {
        out.append(size_t(held), ' ');
        held = 0;
    };
    const auto width1 = [&](char b) { return !utf8 || (static_cast<unsigned char>(b) & 0xC0) != 0x80; };
    // Copies text[i, to) unchanged and moves on.
    const auto copyTo = [&](size_t to) {
        for (size_t k = i; k < to; ++k)
            column += width1(text[k]);
        out.append(text, i, to - i);
        i = to;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            flush();
            out += c;
            ++i;
            column = 0;
            held = 0;
            continue;
        }
        if (c == ' ') {
            if (column % width + 1 == width) {
                out += held ? '\t' : ' ';
                held = 0;
            } else {
                ++held;
            }
            ++column;
            ++i;
            continue;
        }
        flush();
        if (c == '\'' || c == '"' || c == '`') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != c)
                j += text[j] == '\\' ? 2 : 1;
            if (j >= text.size()) break;
            copyTo(j + 1);
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const size_t eol = text.find_first_of("\r\n", i);
            copyTo(eol == std::string::npos ? text.size() : eol);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) break;
            copyTo(end + 2);
        } else if ((c == 'q' || c == 'Q') && i + 2 < text.size() && text[i + 1] == '\'') {
            size_t open = i + 2;
            size_t openLength = 1;
            if (utf8)
                while (open + openLength < text.size() &&
                       (static_cast<unsigned char>(text[open + openLength]) & 0xC0) == 0x80)
                    ++openLength;
            const std::string opener = text.substr(open, openLength);
            std::string closer = opener;
            if (opener == "(") closer = ")";
            if (opener == "<") closer = ">";
            if (opener == "[") closer = "]";
            if (opener == "{") closer = "}";
            const size_t end = text.find(closer + "'", open + openLength);
            if (end == std::string::npos) break;
            copyTo(end + closer.size() + 1);
        } else {
            out += c;
            ++i;
            column += width1(c);
        }
    }
    return String(out.data(), unsigned(out.size()));
}

namespace ChunkFormatting {

const String& FormatText(Chunk& chunk, ChunkFormatter* formatter, int width)
{
    ChunkFormatState& state = chunk.FormatState();
    ChunkFormatter* f = formatter ? formatter : GetDefaultFormatter();
    if (!f) {
        state.text.Clear();
        return state.text;
    }
    if (ChunkList* list = chunk.List()) list->CopySplitStateForFormatting();
    {
        PhaseTimer wait(PerfStats::FormattingSerializationWait, 0);
        CriticalSectionGuard guard(FormatterLock());
        wait.Stop();
        if (state.formattedBefore && chunk.ExistingHeap()) chunk.ClearParseResults();
        state.formattedBefore = true;
        FmtBegin(chunk, f);
        if (FmtNotFormattable(chunk)) {
            f->status = "not_formattable;";
            state.text = f->PlainOutput(chunk);
        } else {
            if (!chunk.IsParsed()) chunk.Parse(true);
            String output;
            const int code = f->Format(chunk, output);
            f->status = FormatterStatusName(code);
            state.text = output;
            if (code != 200 && code != 201 &&
                !(chunk.GetLanguageId() == 10 && chunk.Type() == FmtSqlPlusType)) {
                const bool wrapped = f->BreakLines(chunk, state.text);
                chunk.AddFormatMessage(new Message(Message::Info, wrapped ? 110 : 111));
                if (wrapped) f->status += ", wrapped";
            }
            if (f->OptionSet() == "V5" && f->Option("V45_insert_tabs") == "1") {
                const String tabs = f->Option("V45_output_tabs");
                state.text = ConvertSpacesToTabs(state.text, std::atoi(tabs.Text() ? tabs.Text() : "1"),
                                                 chunk.List() && chunk.List()->IsUtf8());
            }
        }
    }
    return FmtFinish(chunk, *f, width);
}

const String& Wrap(Chunk& chunk, ChunkFormatter* formatter, int width)
{
    ChunkFormatState& state = chunk.FormatState();
    ChunkFormatter* f = FmtBegin(chunk, formatter);
    if (!f) {
        state.text.Clear();
        return state.text;
    }
    state.text = chunk.StatementString();
    if (FmtNotFormattable(chunk)) {
        state.text += "\n";
    } else if (f->BreakLines(chunk, state.text)) {
        f->status += ", wrapped";
    }
    return FmtFinish(chunk, *f, width);
}

int InputToFormattedOffset(Chunk& chunk, int offset)
{
    ChunkFormatState& state = chunk.FormatState();
    const Token* t = offset >= state.inputOffset && state.inputToken
                         ? static_cast<const Token*>(state.inputToken)
                         : chunk.FirstToken();
    int out = 0, length = 0;
    bool output = false;
    for (; t; t = t->next) {
        if (!t->charLength || !FmtLayout(t, out, length, output)) continue;
        if (offset < t->charOffset) {
            state.inputOffset = offset;
            state.inputToken = t;
            return out;
        }
        if (offset < t->charOffset + t->charLength) break;
    }
    if (!t || !output) return -1;
    state.inputOffset = offset;
    state.inputToken = t;
    return FmtBlockComment(t) ? out : out + offset - t->charOffset;
}

int FormattedToInputOffset(Chunk& chunk, int offset)
{
    ChunkFormatState& state = chunk.FormatState();
    const Token* t = offset >= state.outputOffset && state.outputToken
                         ? static_cast<const Token*>(state.outputToken)
                         : chunk.FirstToken();
    int out = 0, length = 0;
    bool output = false;
    for (; t; t = t->next) {
        if (!t->charLength || !FmtLayout(t, out, length, output) || !output) continue;
        if (offset < out) {
            state.outputOffset = offset;
            state.outputToken = t;
            return t->charOffset;
        }
        if (offset < out + length) break;
    }
    if (!t) return -1;
    state.outputOffset = offset;
    state.outputToken = t;
    if (FmtBlockComment(t) && length != t->charLength) return t->charOffset;
    return t->charOffset + offset - out;
}

bool ExpandBindVariables(Chunk& chunk, ChunkFormatter* formatter)
{
    ChunkFormatter* f = formatter ? formatter : GetDefaultFormatter();
    ChunkFormatState& state = chunk.FormatState();
    SyntaxNode* root = chunk.Root();
    if (!f || !root || state.expandedRoot == root) return false;
    bool rewritten = false;
    for (SyntaxNode* n = root; n; n = n->NextInPreorder()) {
        if (const int entry = FmtEntry(*f, n)) {
            bool nested = false;
            for (SyntaxNode* c = n->firstChild; c && !nested; c = c->nextSibling)
                nested = FmtEntry(*f, c) == entry;
            if (!nested) continue;
            for (SyntaxNode* c : FmtDetachChildren(n))
                FmtFlattenInto(*f, n, entry, c);
            rewritten = true;
        } else if (int(n->kind) == RPN_TableRefList) {
            bool joins = false;
            for (SyntaxNode* c = n->firstChild; c && !joins; c = c->nextSibling)
                joins = FmtIsJoinRef(c);
            if (!joins) continue;
            SyntaxNode* level = n;
            for (SyntaxNode* c : FmtDetachChildren(n))
                FmtFlattenJoins(chunk, n, level, c);
            rewritten = true;
        }
    }
    if (rewritten) {
        state.expandedRoot = root;
        chunk.SetParseState(0);
    }
    return rewritten;
}

} // namespace ChunkFormatting

} // namespace dovek5
