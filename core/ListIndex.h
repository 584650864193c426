#pragma once
// The bounds check every list of the framework shares.

#include "platform/rtl/Exception.h"

#include <QtGlobal>

// Raises "List index out of bounds (%d)" unless 0 <= index < count.
inline void CheckListIndex(qsizetype index, qsizetype count)
{
    if (index < 0 || index >= count) throw rtl::EListError::IndexOutOfBounds(static_cast<int>(index));
}
