#include "sqlparser/engine/TreeRuleValidator.h"

#include "sqlparser/Dovekbase/StringSink.h"
#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <algorithm>
#include <string>

namespace dovek5 {

namespace {

constexpr int EndMarker = 47825103;

bool IsOperator(int v)
{
    return v >= 3 && v <= 31;
}

// The rules of the kinds the grammars build so far.
const std::vector<int>& BuiltInRules()
{
    // clang-format off
    static const std::vector<int> table = {
        2, RPN_Todo, RPN_Unknown, RPN_NoCode, 0,
        // A chunk holds statements, or is made of a comment.
        RPN_Chunk, 4, RPN_StmtList, RPN_DanglingTokens, 0,
        RPN_Chunk, 10, RPN_ChunkComment, 0,
        RPN_StmtList, 4, RPN_Stmt, RPN_Label, RPT_Semicolon, RPN_Pragma, 0,
        RPN_Stmt, 16, RPN_StmtList, 0,
        RPN_CreateTable, 29, RPT_CREATE, 21, RPN_QName, 200, 1001, 16, RPN_Stmt, 0,
        RPN_DropIndex, 29, RPT_DROP, 16, RPN_Stmt, 0,
        RPN_TableElementList, 16, RPN_CreateTable, 0,
        RPN_ColumnSpec, 16, RPN_TableElementList, 21, RPN_DataType, 200, 1001, 0,
        RPN_SelectItem, 16, RPN_SelectList, 0,
        EndMarker, 0, 0,
    };
    // clang-format on
    return table;
}

String ShortName(int kind)
{
    String s(Environment::GetRpName(kind));
    if (s.Length() >= 4 && s.At(3) == '_') s.RemoveLeft(4);
    return s;
}

bool KindListed(const std::vector<int>& args, int kind)
{
    return std::find(args.begin(), args.end(), kind) != args.end();
}

} // namespace

TreeRuleValidator& TreeRuleValidator::Instance()
{
    static TreeRuleValidator validator(BuiltInRules());
    return validator;
}

TreeRuleValidator::TreeRuleValidator(const std::vector<int>& table) : FTable(table)
{
    size_t i = 0;
    if (i < FTable.size() && FTable[i] == 2) {
        for (; i < FTable.size() && FTable[i] != 0; ++i)
            FIgnored.push_back(FTable[i]);
        ++i;
    }
    while (i < FTable.size()) {
        if (FTable[i] == EndMarker) break;
        const size_t start = i;
        while (i < FTable.size() && FTable[i] != 0 && !IsOperator(FTable[i]))
            ++i;
        for (size_t k = start; k < i; ++k)
            FIndex[FTable[k]].push_back(i);
        while (i < FTable.size() && FTable[i] != 0)
            ++i;
        ++i;
    }
}

bool TreeRuleValidator::Ignored(int kind) const
{
    return KindListed(FIgnored, kind);
}

String TreeRuleValidator::EvaluateRule(const SyntaxNode* node, size_t at, unsigned& errors) const
{
    const String name = ShortName(int(node->kind));
    std::string text;
    std::vector<int> allowed;
    auto finding = [&](const std::string& line, bool counted) {
        if (!text.empty()) text += '\n';
        text += line;
        if (counted) ++errors;
    };
    auto kindName = [](int kind) { return std::string(ShortName(kind).Text()); };
    const std::string n = name.Text();
    size_t i = at;
    while (i < FTable.size() && FTable[i] != 0) {
        const int op = FTable[i++];
        std::vector<int> args;
        while (i < FTable.size() && FTable[i] != 0 && !IsOperator(FTable[i])) {
            if (args.size() == 500) return String("RULE ERROR: right hand side of operator is too long");
            args.push_back(FTable[i++]);
        }
        auto ancestorCheck = [&](int levels, const char* what) {
            const SyntaxNode* a = node;
            for (int k = 0; k < levels && a; ++k)
                a = a->parent;
            if (!a)
                finding(n + ": " + what + " missing", true);
            else if (!Ignored(int(a->kind)) && !KindListed(args, int(a->kind)))
                finding(n + ": invalid " + what + " " + kindName(int(a->kind)), true);
        };
        switch (op) {
        case 4:
            allowed.insert(allowed.end(), args.begin(), args.end());
            break;
        case 5:
        case 6:
        case 9:
            for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling) {
                const int k = int(c->kind);
                const bool token = IsTokenKind(k);
                if (op == 5 && !token && !Ignored(k) && !KindListed(args, k))
                    finding(n + ": invalid child node " + kindName(k), true);
                if (op == 6 && token && !KindListed(args, k))
                    finding(n + ": invalid child token " + kindName(k), true);
                if (op == 9 && token && KindListed(args, k))
                    finding(n + ": invalid child token " + kindName(k), true);
            }
            break;
        case 7:
            for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling)
                if (KindListed(args, int(c->kind)))
                    finding(n + ": child " + kindName(int(c->kind)) + " not allowed", true);
            break;
        case 10:
            allowed.insert(allowed.end(), args.begin(), args.end());
            for (int k : args)
                if (!node->FindChild(k)) finding(n + ": child " + kindName(k) + " missing", true);
            break;
        case 14:
        case 29: {
            if (args.size() != 1) {
                finding(n + ": RULE ERROR: should have one parameters: node-id", false);
                break;
            }
            const SyntaxNode* c = op == 29 ? node->firstChild : node->lastChild;
            if (c && int(c->kind) != args[0] && !Ignored(int(c->kind)))
                finding("Invalid first node, expecting " + kindName(args[0]), false);
            break;
        }
        case 16:
            ancestorCheck(1, "parent");
            break;
        case 26:
            if (!node->parent)
                finding(n + ": parent missing", true);
            else if (KindListed(args, int(node->parent->kind)))
                finding(n + ": invalid parent " + kindName(int(node->parent->kind)), true);
            break;
        case 19:
            ancestorCheck(2, "grandparent");
            break;
        case 20:
            ancestorCheck(3, "greatgrandparent");
            break;
        case 27:
            ancestorCheck(4, "great-greatgrandparent");
            break;
        case 18: {
            int language = node->GetLanguageId();
            if (language == 21) language = 20;
            if (!KindListed(args, language + 100)) {
                std::string names;
                for (int a : args) {
                    if (!names.empty()) names += ", ";
                    names += Environment::GetLanguageName(a - 100);
                }
                finding(std::string("this rule not for ") + Environment::GetLanguageName(language) +
                            " but only for " + names,
                        true);
            }
            break;
        }
        case 21: {
            if (args.size() != 3) {
                finding(n + ": RULE ERROR: should have three parameters: node-id, rel-op, number", false);
                break;
            }
            if (args[2] == 1000) {
                finding(n + ": RULE ERROR: invalid value third parameter", false);
                break;
            }
            if (args[1] < 199 || args[1] > 201) {
                finding(n + ": RULE ERROR: invalid relational operator", false);
                break;
            }
            const unsigned want = unsigned(args[2] - 1000);
            unsigned count = 0;
            for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling)
                count += args[0] == 32 || int(c->kind) == args[0];
            const bool ok = args[1] == 199 ? count < want : args[1] == 200 ? count == want : count > want;
            if (!ok)
                finding(std::string("expecting count of ") +
                            (args[0] == 32 ? "all children" : "child " + kindName(args[0])) + " " +
                            (args[1] == 199   ? "<"
                             : args[1] == 200 ? "=="
                                              : ">") +
                            " " + std::to_string(want),
                        true);
            break;
        }
        case 8:
            if (!args.empty()) {
                finding(n + ": RULE ERROR: does not need parameters", false);
                break;
            }
            if (node->ChildCount() % 2 == 0) {
                finding("Expecting an odd number (1, 3, 5, ...) of children in a list", false);
                break;
            }
            {
                unsigned position = 1;
                const int odd = node->firstChild ? int(node->firstChild->kind) : 0;
                const int even = node->firstChild && node->firstChild->nextSibling
                                     ? int(node->firstChild->nextSibling->kind)
                                     : 0;
                for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling, ++position) {
                    const int want = position % 2 ? odd : even;
                    if (int(c->kind) != want)
                        finding(n + ": child number " + std::to_string(position) + " must be " +
                                    kindName(want),
                                false);
                }
            }
            break;
        default:
            // 3, 28, 30, 31: markers; value-category operators check nothing yet.
            break;
        }
    }
    if (!allowed.empty())
        for (const SyntaxNode* c = node->firstChild; c; c = c->nextSibling) {
            const int k = int(c->kind);
            if (!Ignored(k) && !KindListed(allowed, k)) finding(n + ": invalid child " + kindName(k), true);
        }
    return String(text.c_str());
}

String TreeRuleValidator::Validate(const SyntaxNode* node) const
{
    if (!node || Ignored(int(node->kind))) return String();
    const auto rules = FIndex.find(int(node->kind));
    if (rules == FIndex.end()) return String();
    std::string result;
    bool first = true;
    for (size_t at : rules->second) {
        unsigned errors = 0;
        const std::string text = EvaluateRule(node, at, errors).Text();
        if (text.empty()) return String();
        const bool expr = text.find("Expr:") != std::string::npos;
        if (first) {
            result = expr ? "Expr: contains errors :" + text : text;
            first = false;
        } else if (!expr) {
            result += "\n(" + std::to_string(errors) + ") OR:\n" + text;
        }
    }
    std::string out = "\n==> ";
    for (char c : result) {
        out += c;
        if (c == '\n') out += "==> ";
    }
    for (size_t p = out.find("\n==> OR:"); p != std::string::npos; p = out.find("\n==> OR:", p + 1))
        out.replace(p, 8, "\nOR:\n==> ");
    return String(out.c_str());
}

void DumpTreeRuleFindings(const SyntaxNode& node, StringSink& out)
{
    const String findings = TreeRuleValidator::Instance().Validate(&node);
    if (!findings.IsEmpty()) out.Write(findings.Text());
}

} // namespace dovek5
