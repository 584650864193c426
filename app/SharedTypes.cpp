#include "app/SharedTypes.h"

#include <iterator>

namespace {

constexpr const char* kObjectMessageKindNames[ObjectMessageKindCount] = {
    "Refresh",
    "Refresh All Children",
    "No change",
    "Mark as added",
    "Mark as modified",
    "mark as removed",
    "Add",
    "Delete",
    "Delete intern.",
    "Modify",
    "Add link",
    "Remove link",
    "Mark As Add link",
    "Mark as remove link",
    "Start transaction",
    "End transaction",
    "Rollback",
    "GR Change",
    "Resorted",
    "Lock exclusive",
    "Unlock exclusive",
    "Custom",
    "Root object modify",
    "Remove item",
};

constexpr const char* kEditStateCaptions[] = {"-", "A", "E", "D", "CD", "n/a"};

} // namespace

QByteArray ObjectMessageKindName(int kind)
{
    if (kind < 0 || kind >= ObjectMessageKindCount) return QByteArray();
    return QByteArray(kObjectMessageKindNames[kind]);
}

QByteArray EditStateCaption(std::uint8_t state)
{
    if (state >= std::size(kEditStateCaptions)) return QByteArray();
    return QByteArray(kEditStateCaptions[state]);
}
