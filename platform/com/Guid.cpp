#include "platform/com/Guid.h"

#include "platform/com/Com.h"

namespace com {

namespace {
// Namespace of the program's name-based ids.
constexpr QUuid kNameSpace = Guid("{6D3C1F0A-7B2E-4E58-9A41-2C7F5E0B8D93}");
} // namespace

QString GuidToString(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QByteArray GuidToAnsi(const QUuid& guid)
{
    return guid.toByteArray(QUuid::WithBraces).toUpper();
}

bool TryParseGuid(QStringView text, QUuid& guid)
{
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
        if (dash ? c != u'-' : !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    guid = QUuid::fromString(text);
    return true;
}

QUuid CreateGuid()
{
    return QUuid::createUuid();
}

QUuid NameGuid(const QString& name)
{
    return QUuid::createUuidV5(kNameSpace, name);
}

} // namespace com
