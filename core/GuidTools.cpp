#include "core/GuidTools.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

HRESULT NewGUID(QUuid& guid)
{
    guid = com::CreateGuid();
    return guid.isNull() ? E_FAIL : S_OK;
}

bool GUIDsEqual(const QUuid& a, const QUuid& b)
{
    return a.toRfc4122() == b.toRfc4122();
}

bool IsNullGUID(const QUuid& guid)
{
    return guid.isNull();
}

QUuid StrToGUIDDef(const QByteArray& text)
{
    if (text.isEmpty()) return com::NullGuid;
    const QString wide = rtl::FromAnsi(text);
    QUuid guid;
    if (!com::TryParseGuid(wide, guid))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(wide));
    return guid;
}

bool IsValidGUIDString(const QByteArray& text)
{
    try {
        StrToGUIDDef(text);
        return true;
    } catch (const rtl::EConvertError&) {
        return false;
    }
}
