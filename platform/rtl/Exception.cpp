#include "platform/rtl/Exception.h"

#include "platform/rtl/CodePage.h"

namespace rtl {

Exception::Exception(const QString& message) : FAnsiMessage(ToAnsi(message)) {}

Exception::~Exception() = default;

QString Exception::Message() const
{
    return FromAnsi(FAnsiMessage);
}

void Exception::SetMessage(const QString& message)
{
    FAnsiMessage = ToAnsi(message);
}

EListError EListError::IndexOutOfBounds(int index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace rtl
