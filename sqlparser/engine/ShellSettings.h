#pragma once
// The settings of a parser session that a chunk list copies when it is made, and that each chunk
// inherits from the chunk before it (commands inside a script change them for the chunks after).

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

struct SqlPlusSettings {
    char commandSeparator = ';';
    char sqlTerminator = ';';
    char escape = 0;
    char define = '&';
    char blockTerminator = '.';
    bool sqlBlankLines = false;
    bool commandSeparatorOn = false;
    // a*10000 + b*100 + c for a version a.b.c
    int compatibility = 0;
    bool embeddedStartAsComment = false;
    bool terminatorCheck = true;
};

struct ShellSettings {
    int languageId = 0;
    uint32_t languageExtensions = 0;
    bool eightBitIsUtf8 = true;
    String encodingName;
    String chunkTerminator; // at most 100 characters
    bool batchChunkTypeIsBatch = false;
    bool batchChunkTypeIsTopItem = false;
    bool commentedTerminatorEnabled = false;
    bool sessionFlag = false;
    bool doubleQuotedIdentifier = false;
    bool decimalPointIsComma = false;
    String stringDelimiter = "'";
    String parameterMarkerPrefix;
    String parameterMarkerSuffix;
    String parameterMarkerEscape;
    String userBatchRegexp; // at most 1000 characters
    bool keepAllWhitespace = false;
    SqlPlusSettings sqlPlus;
    int targetSqlVersion = 0;
    int parseInfoVersion = 0;
    uint32_t parseInfoFlags = 0;
    bool validateGeneratedParseInfo = false;
};

} // namespace dovek5
