#pragma once
// The parse tables of one grammar, in the layout that Berkeley yacc writes in its backtracking mode.
// The build compiles each grammar (.y) with "byacc -B" and dovek5_grammar_extract turns the parser
// into a GrammarTableData; a grammar class passes it, with its keyword holder and its name, to the
// GrammarParser constructor.
//
// A packed look-up of (state or nonterminal s, token or state t) in a base array B is valid when B[s]
// is not 0, i = B[s] + t lies in 0..tableSize and check[i] == t; its result is table[i].
// Token 0 is the end of input, 256 the error token.

namespace dovek5 {

struct GrammarTableData {
    const char* const* auxTexts;   // one empty text; nothing reads it
    const int* ruleLhs;            // by rule: its left-hand nonterminal (rule 0: -1)
    const int* ruleLength;         // by rule: symbols on its right-hand side
    const int* defaultReduce;      // by state: rule to reduce without a lookahead, 0 = none
    const int* defaultGoto;        // by nonterminal: goto state when the packed look-up misses
    const int* shiftBase;          // by state
    const int* reduceBase;         // by state
    const int* conflictBase;       // by state
    const int* gotoBase;           // by nonterminal
    const int* table;              // packed: shift target, rule, conflict list start or goto target
    const int* check;              // packed: the token (or state) for which the cell is valid
    const int* conflictTable;      // lists: a shift state or -1, then rules, each ended by -1
    const char* const* tokenNames; // maxToken + 1 names, null where no token has the number
    const char* const* ruleTexts;  // one empty text
    int maxToken;
    int tableSize; // largest valid index of table and check
    int finalState;
    int ruleCount; // entries of ruleLhs
    int stateCount;
    int nonterminalCount;
    int conflictTableSize;
    const char* const* ruleDescriptions; // "lhs : rhs" per rule, for traces and dumps; may be null
    const unsigned short* ruleActions;   // by rule: the grammar's action label id, 0 = none
};

} // namespace dovek5
