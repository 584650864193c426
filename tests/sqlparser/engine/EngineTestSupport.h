#pragma once
// Helpers of the parser engine's tests: scripts of the test language split and parsed, the messages of
// a chunk as texts, the toy grammar's token numbers of a text, byacc's own parser run on them, and
// xmllint.

#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

struct Script {
    std::unique_ptr<dovek5::ChunkList> list;
    std::vector<dovek5::Chunk*> chunks;
    dovek5::Chunk* First() const { return chunks.empty() ? nullptr : chunks.front(); }
};

// The script split into its chunks (not parsed).
Script Split(const std::string& text, dovek5::ShellSettings settings = toy::ToySettings());
// The first chunk of the script, parsed (with autocompletion when asked).
Script ParseFirst(const std::string& text, bool autocomplete = false);

// "number:severity:text" of each merged message (severity 4 included).
std::vector<std::string> Messages(const dovek5::Chunk& chunk);
// The full text of each message.
std::vector<std::string> MessageTexts(dovek5::Chunk& chunk);

// The toy grammar's token numbers for a statement text.
std::vector<int> TokenNumbers(const std::string& statement);
// The rules byacc's own parser reduces outside its trial parses for the token numbers.
std::vector<int> YaccReductions(const std::vector<int>& tokens, bool* accepted = nullptr);

// xmllint's verdict on a text: "" when it is well-formed, else its complaint.
std::string XmlLint(const std::string& xml);

// The tree of a chunk as the dump shows it (kinds and texts).
std::string TreeDump(const dovek5::Chunk& chunk, int flags = 0x14);

} // namespace enginetest
