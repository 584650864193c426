#include "sqlparser/Dovekbase/SystemInfo.h"

#include <cstring>

namespace dovek5 {

String SystemErrorText(int code)
{
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    String text(strerror_r(code, buffer, sizeof buffer));
    text.TrimRight(" \t\r\n.");
    return text;
}

} // namespace dovek5
