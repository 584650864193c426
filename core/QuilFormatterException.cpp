#include "core/QuilFormatterException.h"

#include "platform/rtl/CodePage.h"

EQuilFormatterException::EQuilFormatterException(const QByteArray& text)
    : EQuilFormatterException(rtl::FromAnsi(text), QString())
{
}

EQuilFormatterException::EQuilFormatterException(const QString& text, const QString& details)
    : EQuilInternalException(text, details, 1020, 5, 0)
{
}
