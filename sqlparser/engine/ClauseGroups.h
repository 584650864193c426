#pragma once
// Clause-occurrence checks: grammar actions register each clause occurrence under an item number in a
// numbered group of the chunk, and evaluate the group when the enclosing construct is reduced: a
// repeated item inside the construct is reported (messages 101, 102, 504) and the records inside it
// are consumed. Actions can also require (105) or forbid (103) an item. Items of 2000 and above only
// mark an occurrence.

namespace dovek5 {

class Chunk;
class SyntaxNode;
struct Token;
struct ClauseGroup;

namespace ClauseGroups {

void Register(Chunk& chunk, int item, int groupId, const SyntaxNode* node);
// A registration of a token range (a token that has no node yet).
void RegisterTokens(Chunk& chunk, int item, int groupId, const Token* first, const Token* last);
void Require(Chunk& chunk, int item, const char* text, const SyntaxNode* node, int groupId);
void Forbid(Chunk& chunk, int item, const char* text, const SyntaxNode* node, int groupId);
// The duplicate check over the span of the node for the first group with the id.
void Evaluate(Chunk& chunk, int groupId, const SyntaxNode* spanNode);
// The node's own kind as the group id.
void EvaluateOwnGroup(Chunk& chunk, const SyntaxNode* node);
// In test mode, message 1114 (severity 4) for every group that still holds records.
void ReportUnconsumed(Chunk& chunk);
// Records left in a group (for tests).
int RecordCount(const Chunk& chunk, int groupId);
// Deletes the chunk's groups (with its parse results).
void Clear(Chunk& chunk);

} // namespace ClauseGroups

} // namespace dovek5
