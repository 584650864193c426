#include "sqlparser/Dovekbase/Regex.h"

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/DLList.h"

#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

// Node codes of the program.
enum : unsigned char {
    OpEnd = 0,
    OpBol = 1,
    OpEol = 2,
    OpAny = 3,
    OpAnyOf = 4,
    OpAnyBut = 5,
    OpBranch = 6,
    OpBack = 7,
    OpExactly = 8,
    OpNothing = 9,
    OpStar = 10,
    OpPlus = 11,
    OpWordStart = 12,
    OpWordEnd = 13,
    OpMinStar = 14,
    OpMinPlus = 15,
    OpOpen = 20,  // 21 to 29: group 1 to 9 opens
    OpClose = 30, // 31 to 39: group 1 to 9 closes
};

// Flags of a parsed piece.
enum : int {
    HasWidth = 1, // cannot match the empty string
    Simple = 2,   // a single-byte node, fit for the repeat nodes
    SpStart = 4,  // starts with * or ?
};

constexpr unsigned HeaderSize = 3;
constexpr int MaxDepth = 3000;

bool IsQuantifier(char c)
{
    return c == '*' || c == '+' || c == '?';
}

} // namespace

// Parses a pattern and emits its program. Positions in the program are indexes, so that the growing
// buffer may move.
class RegexCompiler {
public:
    RegexCompiler(Regex& regex, const char* pattern) : FRegex(regex), FParse(pattern) {}
    ~RegexCompiler() { std::free(FCode); }

    bool Run()
    {
        Emit(Regex::ProgramTag);
        int flags;
        if (Parse(false, flags) < 0) return false;
        if (FSize >= Regex::MaxProgramSize) return Fail("regexp too big");
        unsigned char* program = static_cast<unsigned char*>(std::malloc((FSize + 7) & ~7u));
        if (!program) return Fail("out of space");
        std::memcpy(program, FCode, FSize);
        FRegex.FreeProgram();
        FRegex.FProgram = program;
        FRegex.FProgramSize = FSize;
        SetHints(flags);
        return true;
    }

private:
    bool Fail(const char* message)
    {
        FRegex.Error(message);
        return false;
    }

    void Emit(unsigned char byte)
    {
        if (FSize == FCapacity) {
            // Past the program limit the size is only counted; the pattern fails as too big.
            if (FSize >= 2 * Regex::MaxProgramSize) {
                ++FSize;
                FOverflow = true;
                return;
            }
            FCapacity = FCapacity ? FCapacity * 2 : 64;
            FCode = static_cast<unsigned char*>(std::realloc(FCode, FCapacity));
            if (!FCode) std::abort();
        }
        FCode[FSize++] = byte;
    }

    int Node(unsigned char op)
    {
        const int at = int(FSize);
        Emit(op);
        Emit(0);
        Emit(0);
        return at;
    }

    unsigned char Op(int node) const { return FCode[node]; }

    int NextOf(int node) const
    {
        const int offset = (FCode[node + 1] << 8) | FCode[node + 2];
        if (!offset) return -1;
        return Op(node) == OpBack ? node - offset : node + offset;
    }

    // Links the last node of the chain that starts at p to val.
    void Tail(int p, int val)
    {
        if (p < 0 || FOverflow) return;
        int scan = p;
        for (int next; (next = NextOf(scan)) >= 0;)
            scan = next;
        const int offset = Op(scan) == OpBack ? scan - val : val - scan;
        FCode[scan + 1] = static_cast<unsigned char>((offset >> 8) & 0xFF);
        FCode[scan + 2] = static_cast<unsigned char>(offset & 0xFF);
    }

    void OperandTail(int p, int val)
    {
        if (p < 0 || FOverflow || Op(p) != OpBranch) return;
        Tail(p + int(HeaderSize), val);
    }

    // Inserts a node header in front of the operand at opnd.
    void Insert(unsigned char op, int opnd)
    {
        Emit(0);
        Emit(0);
        Emit(0);
        if (FOverflow) return;
        std::memmove(FCode + opnd + HeaderSize, FCode + opnd, FSize - HeaderSize - unsigned(opnd));
        FCode[opnd] = op;
        FCode[opnd + 1] = 0;
        FCode[opnd + 2] = 0;
    }

    // The whole pattern or a group's alternatives.
    int Parse(bool paren, int& flags)
    {
        flags = HasWidth;
        int group = 0;
        int ret = -1;
        if (paren) {
            if (FGroups >= int(Regex::Groups)) {
                Fail("too many ()");
                return -1;
            }
            group = FGroups++;
            ret = Node(static_cast<unsigned char>(OpOpen + group));
        }
        int branchFlags;
        int br = Branch(branchFlags);
        if (br < 0) return -1;
        if (ret >= 0)
            Tail(ret, br);
        else
            ret = br;
        if (!(branchFlags & HasWidth)) flags &= ~HasWidth;
        flags |= branchFlags & SpStart;
        while (*FParse == '|') {
            ++FParse;
            br = Branch(branchFlags);
            if (br < 0) return -1;
            Tail(ret, br);
            if (!(branchFlags & HasWidth)) flags &= ~HasWidth;
            flags |= branchFlags & SpStart;
        }
        const int ender = Node(static_cast<unsigned char>(paren ? OpClose + group : int(OpEnd)));
        Tail(ret, ender);
        for (br = ret; br >= 0 && !FOverflow; br = NextOf(br))
            OperandTail(br, ender);
        if (paren) {
            if (*FParse++ != ')') {
                Fail("unmatched ()");
                return -1;
            }
        } else if (*FParse) {
            Fail(*FParse == ')' ? "unmatched ()" : "junk on end");
            return -1;
        }
        return ret;
    }

    int Branch(int& flags)
    {
        flags = 0;
        const int ret = Node(OpBranch);
        int chain = -1;
        while (*FParse && *FParse != '|' && *FParse != ')') {
            int pieceFlags;
            const int latest = Piece(pieceFlags);
            if (latest < 0) return -1;
            flags |= pieceFlags & HasWidth;
            if (chain < 0)
                flags |= pieceFlags & SpStart;
            else
                Tail(chain, latest);
            chain = latest;
        }
        if (chain < 0) Node(OpNothing);
        return ret;
    }

    int Piece(int& flags)
    {
        int atomFlags;
        const int ret = Atom(atomFlags);
        if (ret < 0) return -1;
        const char op = *FParse;
        if (!IsQuantifier(op)) {
            flags = atomFlags;
            return ret;
        }
        if (!(atomFlags & HasWidth) && op != '?') {
            Fail("*+ operand could be empty");
            return -1;
        }
        flags = op != '+' ? SpStart : HasWidth;
        ++FParse;
        const bool minimal = (op == '*' || op == '+') && *FParse == '?';
        if (*FParse == '?') ++FParse;
        if (op == '*' && (atomFlags & Simple)) {
            Insert(minimal ? OpMinStar : OpStar, ret);
        } else if (op == '*') {
            // x* as a branch of (x, back to the branch) and (nothing).
            Insert(OpBranch, ret);
            OperandTail(ret, Node(OpBack));
            OperandTail(ret, ret);
            Tail(ret, Node(OpBranch));
            Tail(ret, Node(OpNothing));
        } else if (op == '+' && (atomFlags & Simple)) {
            Insert(minimal ? OpMinPlus : OpPlus, ret);
        } else if (op == '+') {
            // x+ as x, then a branch of (back to x) and (nothing).
            const int next = Node(OpBranch);
            Tail(ret, next);
            Tail(Node(OpBack), ret);
            Tail(next, Node(OpBranch));
            Tail(ret, Node(OpNothing));
        } else {
            // x? as a branch of (x) and (nothing).
            Insert(OpBranch, ret);
            Tail(ret, Node(OpBranch));
            const int next = Node(OpNothing);
            Tail(ret, next);
            OperandTail(ret, next);
        }
        if (IsQuantifier(*FParse)) {
            Fail("nested *?+");
            return -1;
        }
        return ret;
    }

    int Atom(int& flags)
    {
        flags = 0;
        const char c = *FParse;
        switch (c) {
        case '^':
            ++FParse;
            return Node(OpBol);
        case '$':
            ++FParse;
            return Node(OpEol);
        case '.':
            ++FParse;
            flags = HasWidth | Simple;
            return Node(OpAny);
        case '[':
            ++FParse;
            flags = HasWidth | Simple;
            return ByteSet();
        case '(': {
            ++FParse;
            int groupFlags;
            const int ret = Parse(true, groupFlags);
            flags = groupFlags & (HasWidth | SpStart);
            return ret;
        }
        case '\0':
        case '|':
        case ')':
            Fail("internal urp");
            return -1;
        case '?':
        case '+':
        case '*':
            Fail("?+* follows nothing");
            return -1;
        case '\\':
            if (FParse[1] == '\0') {
                Fail("trailing \\");
                return -1;
            }
            if (FParse[1] == '<' || FParse[1] == '>') {
                const bool start = FParse[1] == '<';
                FParse += 2;
                return Node(start ? OpWordStart : OpWordEnd);
            }
            break;
        default:
            break;
        }
        return Literal(flags);
    }

    int ByteSet()
    {
        int ret;
        if (*FParse == '^') {
            ret = Node(OpAnyBut);
            ++FParse;
        } else {
            ret = Node(OpAnyOf);
        }
        unsigned prev = 0;
        if (*FParse == ']' || *FParse == '-') {
            prev = static_cast<unsigned char>(*FParse);
            Emit(static_cast<unsigned char>(*FParse++));
        }
        while (*FParse && *FParse != ']') {
            if (*FParse == '-') {
                ++FParse;
                if (*FParse == ']' || *FParse == '\0') {
                    prev = '-';
                    Emit('-');
                    continue;
                }
                const unsigned from = prev + 1;
                const unsigned to = static_cast<unsigned char>(*FParse);
                if (from > to + 1) {
                    Fail("invalid [] range");
                    return -1;
                }
                for (unsigned b = from; b <= to; ++b)
                    if (b) Emit(static_cast<unsigned char>(b));
                prev = to;
                ++FParse;
            } else {
                prev = static_cast<unsigned char>(*FParse);
                Emit(static_cast<unsigned char>(*FParse++));
            }
        }
        Emit(0);
        if (*FParse != ']') {
            Fail("unmatched []");
            return -1;
        }
        ++FParse;
        return ret;
    }

    // A run of literal bytes; before a quantifier its last byte is left to be the quantifier's atom.
    int Literal(int& flags)
    {
        const int ret = Node(OpExactly);
        unsigned count = 0;
        for (;;) {
            const char c = *FParse;
            if (c == '\0' || std::strchr("$().[^|", c) || IsQuantifier(c)) break;
            const char* start = FParse;
            char byte = c;
            if (c == '\\') {
                const char n = FParse[1];
                if (n == '\0' || n == '<' || n == '>') break;
                byte = n;
                FParse += 2;
            } else {
                ++FParse;
            }
            if (count >= 1 && IsQuantifier(*FParse)) {
                FParse = start;
                break;
            }
            Emit(static_cast<unsigned char>(byte));
            ++count;
        }
        if (count == 0) {
            Fail("internal urp");
            return -1;
        }
        Emit(0);
        flags = HasWidth | (count == 1 ? Simple : 0);
        return ret;
    }

    void SetHints(int flags)
    {
        Regex& r = FRegex;
        r.FFirstChar = 0;
        r.FAnchored = false;
        r.FMust = nullptr;
        r.FMustLength = 0;
        const unsigned char* program = r.FProgram;
        auto next = [program](int node) {
            const int offset = (program[node + 1] << 8) | program[node + 2];
            if (!offset) return -1;
            return program[node] == OpBack ? node - offset : node + offset;
        };
        int scan = 1;
        if (program[next(scan)] != OpEnd) return;
        scan += int(HeaderSize);
        if (program[scan] == OpExactly)
            r.FFirstChar = program[scan + HeaderSize];
        else if (program[scan] == OpBol)
            r.FAnchored = true;
        if (!(flags & SpStart)) return;
        for (; scan >= 0; scan = next(scan)) {
            if (program[scan] != OpExactly) continue;
            const char* operand = reinterpret_cast<const char*>(program + scan + HeaderSize);
            const unsigned length = unsigned(std::strlen(operand));
            if (length >= r.FMustLength) {
                r.FMust = operand;
                r.FMustLength = length;
            }
        }
    }

    Regex& FRegex;
    const char* FParse;
    int FGroups = 1;
    unsigned char* FCode = nullptr;
    unsigned FSize = 0;
    unsigned FCapacity = 0;
    bool FOverflow = false;
};

// Runs a program over a text with backtracking, within a budget of steps and a recursion depth.
class RegexMatcher {
public:
    RegexMatcher(Regex& regex, const char* text) : FRegex(regex), FProgram(regex.FProgram), FBol(text)
    {
        FBudget = 1000000 + 64 * (long long)std::strlen(text);
    }

    bool Try(const char* at)
    {
        for (unsigned i = 0; i < Regex::Groups; ++i)
            FRegex.FStart[i] = FRegex.FEnd[i] = nullptr;
        FInput = at;
        if (!Run(1)) return false;
        FRegex.FStart[0] = at;
        FRegex.FEnd[0] = FInput;
        return true;
    }
    bool Aborted() const { return FAborted; }

private:
    int NextOf(int node) const
    {
        const int offset = (FProgram[node + 1] << 8) | FProgram[node + 2];
        if (!offset) return -1;
        return FProgram[node] == OpBack ? node - offset : node + offset;
    }
    const char* Operand(int node) const
    {
        return reinterpret_cast<const char*>(FProgram + node + HeaderSize);
    }
    bool Fail(const char* message)
    {
        if (!FAborted) FRegex.Error(message);
        FAborted = true;
        return false;
    }
    bool Spend()
    {
        if (FAborted) return false;
        if (--FBudget < 0) return Fail("match too complex");
        return true;
    }

    bool MatchesOne(int node, char c) const
    {
        if (c == '\0') return false;
        switch (FProgram[node]) {
        case OpAny:
            return true;
        case OpExactly:
            return *Operand(node) == c;
        case OpAnyOf:
            return std::strchr(Operand(node), c) != nullptr;
        case OpAnyBut:
            return std::strchr(Operand(node), c) == nullptr;
        default:
            return false;
        }
    }

    // How often the single-byte node matches from the input on; the input moves past the matches.
    long long Repeat(int node)
    {
        const char* scan = FInput;
        switch (FProgram[node]) {
        case OpAny:
            scan += std::strlen(scan);
            break;
        case OpExactly:
        case OpAnyOf:
        case OpAnyBut:
            while (MatchesOne(node, *scan))
                ++scan;
            break;
        default:
            Fail("internal foulup");
            return 0;
        }
        const long long count = scan - FInput;
        FInput = scan;
        return count;
    }

    bool Run(int scan)
    {
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(FDepth);
        if (FDepth > MaxDepth) return Fail("match too complex");
        while (scan >= 0) {
            if (!Spend()) return false;
            int next = NextOf(scan);
            const unsigned char op = FProgram[scan];
            switch (op) {
            case OpBol:
                if (FInput != FBol) return false;
                break;
            case OpEol:
                if (*FInput) return false;
                break;
            case OpWordStart:
                if (!chars::IsWord(*FInput) || (FInput > FBol && chars::IsWord(FInput[-1]))) return false;
                break;
            case OpWordEnd:
                if (chars::IsWord(*FInput) || FInput == FBol || !chars::IsWord(FInput[-1])) return false;
                break;
            case OpAny:
                if (!*FInput) return false;
                ++FInput;
                break;
            case OpExactly: {
                const char* operand = Operand(scan);
                if (*operand != *FInput) return false;
                const size_t length = std::strlen(operand);
                if (length > 1 && std::strncmp(operand, FInput, length) != 0) return false;
                FInput += length;
                break;
            }
            case OpAnyOf:
            case OpAnyBut:
                if (!MatchesOne(scan, *FInput)) return false;
                ++FInput;
                break;
            case OpNothing:
            case OpBack:
                break;
            case OpBranch: {
                if (next < 0 || FProgram[next] != OpBranch) {
                    next = scan + int(HeaderSize);
                    break;
                }
                do {
                    const char* save = FInput;
                    if (Run(scan + int(HeaderSize))) return true;
                    if (FAborted) return false;
                    FInput = save;
                    scan = NextOf(scan);
                } while (scan >= 0 && FProgram[scan] == OpBranch);
                return false;
            }
            case OpStar:
            case OpPlus: {
                const char nextChar = next >= 0 && FProgram[next] == OpExactly ? *Operand(next) : '\0';
                const long long minimum = op == OpStar ? 0 : 1;
                const char* save = FInput;
                long long count = Repeat(scan + int(HeaderSize));
                while (count >= minimum) {
                    if (nextChar == '\0' || *FInput == nextChar) {
                        if (Run(next)) return true;
                        if (FAborted) return false;
                    }
                    if (!Spend()) return false;
                    --count;
                    FInput = save + count;
                }
                return false;
            }
            case OpMinStar:
            case OpMinPlus: {
                const int operand = scan + int(HeaderSize);
                const char nextChar = next >= 0 && FProgram[next] == OpExactly ? *Operand(next) : '\0';
                if (op == OpMinPlus) {
                    if (!MatchesOne(operand, *FInput)) return false;
                    ++FInput;
                }
                for (;;) {
                    if (nextChar == '\0' || *FInput == nextChar) {
                        const char* save = FInput;
                        if (Run(next)) return true;
                        if (FAborted) return false;
                        FInput = save;
                    }
                    if (!MatchesOne(operand, *FInput)) return false;
                    ++FInput;
                    if (!Spend()) return false;
                }
            }
            case OpEnd:
                return true;
            default:
                if (op > OpOpen && op <= OpOpen + 9) {
                    const int n = op - OpOpen;
                    const char* save = FInput;
                    if (!Run(next)) return false;
                    if (!FRegex.FStart[n]) FRegex.FStart[n] = save;
                    return true;
                }
                if (op > OpClose && op <= OpClose + 9) {
                    const int n = op - OpClose;
                    const char* save = FInput;
                    if (!Run(next)) return false;
                    if (!FRegex.FEnd[n]) FRegex.FEnd[n] = save;
                    return true;
                }
                return Fail("memory corruption");
            }
            scan = next;
        }
        return Fail("corrupted pointers");
    }

    Regex& FRegex;
    const unsigned char* FProgram;
    const char* FBol;
    const char* FInput = nullptr;
    long long FBudget;
    int FDepth = 0;
    bool FAborted = false;
};

Regex::~Regex()
{
    FreeProgram();
}

void Regex::FreeProgram()
{
    std::free(FProgram);
    FProgram = nullptr;
    FProgramSize = 0;
    FMust = nullptr;
    FMustLength = 0;
    FFirstChar = 0;
    FAnchored = false;
}

bool Regex::Compile(const char* pattern)
{
    if (!pattern) {
        Error("NULL parameter");
        return false;
    }
    // "\n" in a pattern stands for a line feed.
    String text(pattern);
    text.Replace("\\n", "\n");
    RegexCompiler compiler(*this, text.Text());
    return compiler.Run();
}

bool Regex::Match(const char* text)
{
    if (!text) {
        Error("NULL parameter");
        return false;
    }
    if (!FProgram) return true;
    if (FProgram[0] != ProgramTag) {
        Error("corrupted program");
        return false;
    }
    if (FMust && !std::strstr(text, FMust)) return false;
    RegexMatcher matcher(*this, text);
    if (FAnchored) return matcher.Try(text);
    const char* s = text;
    if (FFirstChar) {
        while ((s = std::strchr(s, char(FFirstChar))) != nullptr) {
            if (matcher.Try(s)) return true;
            if (matcher.Aborted()) return false;
            ++s;
        }
        return false;
    }
    do {
        if (matcher.Try(s)) return true;
        if (matcher.Aborted()) return false;
    } while (*s++);
    return false;
}

bool Regex::Substitute(const char* source, char* destination, unsigned size)
{
    if (!source || !destination) {
        Error("NULL parm to regsub");
        return false;
    }
    if (!FProgram || FProgram[0] != ProgramTag) {
        Error("damaged regexp fed to regsub");
        if (size) *destination = 0;
        return false;
    }
    if (!size) return false;
    char* dst = destination;
    unsigned room = size - 1; // one byte always stays for the terminator
    for (const char* src = source; *src && room > 0;) {
        char c = *src++;
        int group = -1;
        if (c == '\\' && *src >= '0' && *src <= '9') {
            group = *src++ - '0';
        } else if (c == '\\' && (*src == '\\')) {
            c = *src++;
        } else if (c == '\\' && *src) {
            *dst++ = c;
            --room;
            if (!room) break;
            c = *src++;
        }
        if (group < 0) {
            *dst++ = c;
            --room;
            continue;
        }
        if (!FStart[group] || !FEnd[group]) continue;
        unsigned length = unsigned(FEnd[group] - FStart[group]);
        if (length > room) length = room;
        std::memcpy(dst, FStart[group], length);
        dst += length;
        room -= length;
        if (length && dst[-1] == '\0') {
            *dst = 0;
            Error("damaged match string");
            return false;
        }
    }
    *dst = 0;
    return true;
}

void Regex::Error(const char* message)
{
    String text;
    text.AppendFormat("regexp: %.1000s", message ? message : "");
    if (FErrorMode) {
        FErrorText = text;
        FErrorMode = false;
        return;
    }
    if (FErrorText.Length() + 1 + text.Length() > 4095) return;
    FErrorText += '\n';
    FErrorText += text;
}

String Regex::TakeErrorText()
{
    FErrorMode = true;
    return FErrorText;
}

// --- String operations ---------------------------------------------------------------------------

namespace {

// A pattern compiled for one String operation, with the error mode armed.
bool CompileTemporary(Regex& regex, const char* pattern)
{
    return pattern && regex.Compile(pattern);
}

String GroupOrWhole(const Regex& regex)
{
    const unsigned n = regex.MatchStart(1) && regex.MatchEnd(1) ? 1 : 0;
    String result;
    result.Append(regex.MatchStart(n), unsigned(regex.MatchEnd(n) - regex.MatchStart(n)));
    return result;
}

bool MixedTemplates(const ReplaceTemplates& templates)
{
    if (!templates.t[0]) return false;
    for (unsigned i = 1; i < 10; ++i)
        if (templates.t[i]) return true;
    return false;
}

} // namespace

bool String::ReplaceMatches(Regex& regex, const ReplaceTemplates& templates, unsigned limit)
{
    if (!FLength || !regex.HasProgram()) return false;
    const String source(*this);
    const char* text = source.Text();
    const char* end = text + source.Length();
    String result(FHeap);
    result.Reserve(FLength);
    const char* work = text;
    bool replaced = false;
    for (unsigned done = 0; done < limit && work <= end && regex.Match(work); ++done) {
        bool applied = false;
        for (unsigned n = 0; n < 10 && regex.MatchStart(n) && regex.MatchEnd(n); ++n) {
            const char* tmpl = templates.t[n];
            if (!tmpl) continue;
            const char* start = regex.MatchStart(n);
            if (start < work) continue;
            result.Append(work, unsigned(start - work));
            unsigned backslashes = 0;
            for (const char* p = tmpl; *p; ++p)
                backslashes += *p == '\\';
            const size_t size = size_t(backslashes) * source.Length() + std::strlen(tmpl) + 1;
            char* buffer = static_cast<char*>(std::malloc(size));
            if (!buffer) break;
            regex.Substitute(tmpl, buffer, unsigned(size));
            result += buffer;
            std::free(buffer);
            work = regex.MatchEnd(n);
            applied = true;
            replaced = true;
        }
        if (!applied) break;
        // An empty match: copy one byte and move on, so the next search starts further.
        if (regex.MatchEnd(0) == regex.MatchStart(0) && work <= regex.MatchStart(0)) {
            if (work >= end) break;
            result.Append(work, 1);
            ++work;
        }
    }
    if (!replaced) return false;
    if (work < end) result.Append(work, unsigned(end - work));
    *this = result;
    return true;
}

bool String::ReplaceAll(Regex& regex, const ReplaceTemplates& templates)
{
    if (MixedTemplates(templates)) return false;
    return ReplaceMatches(regex, templates, 2147483647u);
}

bool String::ReplaceAll(const char* pattern, const ReplaceTemplates& templates)
{
    Regex regex;
    if (MixedTemplates(templates) || !CompileTemporary(regex, pattern)) return false;
    return ReplaceMatches(regex, templates, 2147483647u);
}

bool String::ReplaceFirst(Regex& regex, const ReplaceTemplates& templates)
{
    if (MixedTemplates(templates)) return false;
    return ReplaceMatches(regex, templates, 1);
}

bool String::ReplaceFirst(const char* pattern, const ReplaceTemplates& templates)
{
    Regex regex;
    if (MixedTemplates(templates) || !CompileTemporary(regex, pattern)) return false;
    return ReplaceMatches(regex, templates, 1);
}

String String::FirstMatch(Regex& regex) const
{
    if (!FLength || !regex.HasProgram() || !regex.Match(Text())) return String();
    return GroupOrWhole(regex);
}

String String::FirstMatch(const char* pattern) const
{
    Regex regex;
    if (!CompileTemporary(regex, pattern)) return String();
    return FirstMatch(regex);
}

StringList* String::AllMatches(Regex& regex) const
{
    if (!regex.HasProgram()) return nullptr;
    auto* list = new StringList;
    const char* text = Text();
    const char* end = text + FLength;
    for (const char* work = text; FLength && work <= end && regex.Match(work);) {
        String* item = new String(GroupOrWhole(regex));
        const unsigned n = regex.MatchStart(1) && regex.MatchEnd(1) ? 1 : 0;
        const char* partEnd = regex.MatchEnd(n);
        const bool empty = partEnd == regex.MatchStart(n);
        list->Append(item);
        work = empty ? partEnd + 1 : partEnd;
        if (work <= regex.MatchStart(0)) work = regex.MatchStart(0) + 1;
    }
    return list;
}

StringList* String::AllMatches(const char* pattern) const
{
    Regex regex;
    if (!CompileTemporary(regex, pattern)) return nullptr;
    return AllMatches(regex);
}

} // namespace dovek5
