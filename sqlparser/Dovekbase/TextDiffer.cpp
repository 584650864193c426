#include "sqlparser/Dovekbase/TextDiffer.h"

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/CharClass.h"

#include <cstring>

namespace dovek5 {

namespace {

bool IsWhite(char c)
{
    return chars::IsSpace(c) || (c >= 1 && c <= 4);
}

String Padded(const String& text, unsigned width, char c)
{
    String padded(text);
    if (padded.Length() < width) padded.AppendRepeated(c, width - padded.Length());
    return padded;
}

} // namespace

int TextDiffer::Side::Next()
{
    if (pending) {
        pending = false;
        return last;
    }
    if (!at || !*at) return 0;
    bool skipped = false;
    while (*at && IsWhite(*at)) {
        ++at;
        skipped = true;
    }
    if (!*at) return 0;
    const char c = *at;
    if (!chars::IsAlnum(c)) {
        lastPosition = unsigned(at - start);
        ++at;
        wasWord = false;
        last = static_cast<unsigned char>(c);
        return last;
    }
    if (skipped && wasWord) {
        // One blank stands for the run between two words; the word character comes next.
        if (chars::IsDigit(char(last))) last = static_cast<unsigned char>(c);
        wasWord = false;
        return ' ';
    }
    if (chars::IsAlpha(c) && !skipped && wasWord && chars::IsDigit(char(last))) {
        lastPosition = unsigned(at - start);
        ++at;
        last = static_cast<unsigned char>(c);
        pending = true;
        wasWord = true;
        return ' ';
    }
    lastPosition = unsigned(at - start);
    ++at;
    last = static_cast<unsigned char>(c);
    wasWord = true;
    return last;
}

void TextDiffer::Side::SkipToSemicolon()
{
    pending = false;
    while (at && *at && *at != ';')
        ++at;
    wasWord = false;
}

void TextDiffer::Position(const char* text, unsigned position, unsigned& line, unsigned& column)
{
    line = 1;
    unsigned lineStart = 0;
    for (unsigned i = 0; i < position && text[i]; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = position - lineStart + 1;
}

String TextDiffer::Excerpt(const char* text, unsigned position, int linesBefore, int linesAfter,
                           const char* extra)
{
    // Back to the line feed that starts the excerpt (one at the position itself counts).
    unsigned start = 0;
    int found = 0;
    for (long j = long(position); j >= 0 && linesBefore > 0; --j) {
        if (text[j] == '\n' && ++found == linesBefore) {
            start = unsigned(j) + 1;
            break;
        }
    }
    String out;
    auto caret = [&](unsigned column) {
        String line;
        line.AppendRepeated('-', column > 0 ? column - 1 : 0);
        line += "^--";
        if (line.Length() < 50) line.AppendRepeated('-', 50 - line.Length());
        out += '\n';
        out += line;
        if (extra && *extra) {
            out += '\n';
            out += extra;
            out += '\n';
            out.AppendRepeated('-', line.Length());
            out += '\n';
        }
    };
    bool reached = false;
    bool caretDone = false;
    unsigned column = 0;
    unsigned lineStart = start;
    int linesLeft = linesAfter;
    for (unsigned i = start;; ++i) {
        const char c = text[i];
        if (i == position && !reached) {
            reached = true;
            column = i - lineStart + 1;
        }
        if (!c) {
            if (!caretDone) caret(reached ? column : i - lineStart);
            break;
        }
        if (c == '\n') {
            if (reached && !caretDone) {
                caret(column);
                caretDone = true;
                out += '\n';
                lineStart = i + 1;
                if (linesLeft <= 0) break;
                continue;
            }
            out += '\n';
            lineStart = i + 1;
            if (caretDone && --linesLeft <= 0) break;
            continue;
        }
        out += c == '\t' || static_cast<unsigned char>(c) < 5 ? ' ' : c;
    }
    out += '\n';
    return out;
}

String TextDiffer::Block(bool first)
{
    String out = String::Format("\nDovek5 v%-20.20s\n", FullVersionText());
    out += "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";
    out += "@                                                                @\n";
    if (first) {
        out += "@       CONTENT DIFFERENCE FOUND BETWEEN OUTPUT AND INPUT        @\n";
        out += "@          (this is a formatter error, please report)            @\n";
    } else {
        out += "@       NEXT CONTENT DIFFERENCE                                  @\n";
    }
    out += "@                                                                @\n";
    unsigned line, column;
    Position(FInput.start, FInput.lastPosition, line, column);
    out += Padded(String::Format("@@@@@@@@@@@@@  INPUT FILE  @LINE %u  COL %u ", line, column), 66, '@');
    out += "\n@\n";
    out += Excerpt(FInput.start, FInput.lastPosition, 5, 3, "");
    out += "@\n";
    Position(FOutput.start, FOutput.lastPosition, line, column);
    out += Padded(String::Format("@@@@@@@@@@@@@  FORMATTED FILE  @LINE %u  COL  %u ", line, column), 66, '@');
    out += "\n@\n";
    out += Excerpt(FOutput.start, FOutput.lastPosition, 5, 3, "");
    out += "@\n";
    out += "@@@@@@@@@@@@@  END OF DIFFERENCE, resyncing on ';'  @@@@@@@@@@@@@@\n\n";
    return out;
}

String TextDiffer::Compare(const char* input, const char* output, int maxDifferences)
{
    FInput = Side();
    FOutput = Side();
    FInput.start = FInput.at = input ? input : "";
    FOutput.start = FOutput.at = output ? output : "";
    String report;
    if (maxDifferences <= 0) {
        report.AppendFormat("\n@@@@@@@@@@  QUITTING, more than %d differences found @@@@@@@@@@@@@@\n",
                            maxDifferences);
        return report;
    }
    int differences = 0;
    for (;;) {
        const int c = FInput.Next();
        const int d = FOutput.Next();
        if (chars::Upper(char(c)) == chars::Upper(char(d))) {
            if (c == 0) {
                if (differences)
                    report += "\n\n@@@@@@@@@@@@@@@@  NO FURTHER DIFFERENCES FOUND  @@@@@@@@@@@@@@@@@@\n";
                return report;
            }
            continue;
        }
        report += Block(differences == 0);
        ++differences;
        FInput.SkipToSemicolon();
        FOutput.SkipToSemicolon();
        if (!*FInput.at || !*FOutput.at) {
            FInput.at += std::strlen(FInput.at);
            FOutput.at += std::strlen(FOutput.at);
        }
        if (differences >= maxDifferences) {
            report.AppendFormat("\n@@@@@@@@@@  QUITTING, more than %d differences found @@@@@@@@@@@@@@\n",
                                maxDifferences);
            return report;
        }
    }
}

} // namespace dovek5
