#pragma once
// The chunk's side of formatting: which chunks are formattable, the formatter's status names, the
// fallback to wrapping long lines, format messages, the conversion of space runs to tabs, the mapping
// of offsets between the input and the formatted text, and wrap-only. The template formatter itself
// is a narrow interface; a stand-in serves until it exists.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

class Chunk;

// What the engine asks of a formatter. The formatter pass records where each token went with
// Token::SetLayout(output offset, output length, 1 when the token was output).
class ChunkFormatter {
public:
    virtual ~ChunkFormatter() = default;
    // The formatter pass over the chunk's tree: a status code (200 fully formatted ...) and the text.
    virtual int Format(Chunk& chunk, String& output) = 0;
    // The output of a chunk that is not formattable: its statement text with its terminator.
    virtual String PlainOutput(Chunk& chunk);
    // The fallback line breaker; true when it wrapped a line.
    virtual bool BreakLines(Chunk& chunk, String& text) = 0;
    // The comparison of output and input (may add format messages).
    virtual void CompareOutput(Chunk& chunk) { (void)chunk; }
    // The option set's name ("V5") and an option's value ("" when unset).
    virtual String OptionSet() const { return String(); }
    virtual String Option(const char* name) const
    {
        (void)name;
        return String();
    }

    // The entry of an expression kind in the formatter's expression-text table; 0 for none.
    virtual int ExpressionTextEntry(int valueKind) const
    {
        (void)valueKind;
        return 0;
    }

    // What the last operation ended with (fully_formatted, not_formattable; ...).
    String status;
};

// The formatter used when a call names none; null restores none. Returns the previous one.
ChunkFormatter* SetDefaultFormatter(ChunkFormatter* formatter);
ChunkFormatter* GetDefaultFormatter();

// "fully_formatted", "formatted_with_bulkcopy", ... for a status code; "unknown_formatter_status"
// for any other.
const char* FormatterStatusName(int code);

// Space runs that end at a tab stop of the width become tabs; literals and comments stay as written.
String ConvertSpacesToTabs(const String& text, int width, bool utf8);

// Per-chunk state of formatting, owned by the chunk.
struct ChunkFormatState {
    ChunkFormatter* formatter = nullptr;
    bool formattedBefore = false;
    String text;
    String converted;
    int inputOffset = 0x7fffffff;
    const void* inputToken = nullptr;
    int outputOffset = 0x7fffffff;
    const void* outputToken = nullptr;
    // The tree the formatter rewrite ran on (once per parse).
    const void* expandedRoot = nullptr;
};

namespace ChunkFormatting {

// Formats the chunk (re-parsing it when it was formatted before) and returns the formatted text;
// empty without a formatter. Widths 16 and 32 convert the text (a failed conversion adds message 116).
const String& FormatText(Chunk& chunk, ChunkFormatter* formatter, int width = 8);
// Wraps long lines only.
const String& Wrap(Chunk& chunk, ChunkFormatter* formatter, int width = 8);
// Offsets between the input (the chunk's statement text) and the formatted text; -1 when none.
int InputToFormattedOffset(Chunk& chunk, int offset);
int FormattedToInputOffset(Chunk& chunk, int offset);
// Prepares the tree for the formatter, once per parse: chains of expressions with one entry in the
// formatter's expression-text table become one flat expression, and table references with joins a
// flat list of JoinWith nodes. True when it rewrote something (the next parse call parses again).
bool ExpandBindVariables(Chunk& chunk, ChunkFormatter* formatter);

} // namespace ChunkFormatting

} // namespace dovek5
