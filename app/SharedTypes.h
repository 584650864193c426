#pragma once
// Small program-wide vocabulary: the names of the object message kinds, the captions of edit
// states, and the GUID array.

#include <QByteArray>
#include <QUuid>

#include <cstdint>
#include <vector>

using TGUIDArray = std::vector<QUuid>;

// Kinds 0 to 23; codes outside give an empty text.
inline constexpr int ObjectMessageKindCount = 24;
QByteArray ObjectMessageKindName(int kind);

// The state column of an edited item: 0 "-", 1 "A", 2 "E", 3 "D", 4 "CD", 5 "n/a"; any other
// state gives an empty text.
QByteArray EditStateCaption(std::uint8_t state);
