#include "packages/PackageIntf.h"

#include "platform/com/Guid.h"

namespace {

GUID GuidOf(const char* text)
{
    GUID id;
    com::TryParseGuid(QString::fromLatin1(text), id);
    return id;
}

} // namespace

GUID UserPackageId()
{
    static const GUID id = GuidOf("{557B2EB1-4B4F-40A8-9E75-073862035409}");
    return id;
}

GUID RootPackageId()
{
    static const GUID id = GuidOf("{D298A54F-70EB-4E00-A119-7E8EA5914219}");
    return id;
}
