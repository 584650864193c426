#pragma once
// Code fragments: a piece of a script that is not a whole statement is wrapped in the texts that open
// and close the blocks around it (as the statement splitter recorded them in span records), with
// dummy statements where a grammar needs one, so that it parses; a fragment list over the wrapped
// text reports positions in the source script's terms.

#include <string>
#include <vector>

namespace dovek5 {

class Chunk;
class ChunkList;

// Where a line of the wrapper's prefix came from in the source script.
struct FragmentLineOrigin {
    bool known = false;
    int offset = 0;
    int line = 1;
    int column = 1;
};

struct FragmentWrap {
    std::string text;
    int sourceByteOffset = 0;
    // The source offset (list position unit) at which the wrapped text's line index starts.
    int baseOffset = 0;
    int prefixLength = 0;
    int bodyLength = 0;
    // The line the wrapped text starts on in source terms (may lie before line 1 when the prefix has
    // more lines than the body's line number), and the body's own line and column.
    int firstLine = 1;
    int bodyLine = 1;
    int bodyColumn = 1;
    // One entry per line of the wrapped text that lies in the prefix.
    std::vector<FragmentLineOrigin> prefixLines;
};

// The wrapped text of the bytes [startByte, endByte) of the script, which begin in first and end in
// last (null when they end in no chunk).
FragmentWrap WrapFragment(const ChunkList& list, Chunk* first, Chunk* last, int startByte, int endByte);

} // namespace dovek5
