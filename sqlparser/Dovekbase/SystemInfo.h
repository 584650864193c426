#pragma once
// What the library asks of the operating system.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

// The system's text for an error code, without trailing blanks, line breaks and dots.
String SystemErrorText(int code);

} // namespace dovek5
