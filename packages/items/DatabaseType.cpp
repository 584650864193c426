#include "packages/items/DatabaseType.h"

#include "platform/com/Guid.h"

namespace {

const char* const kTable[DatabaseTypeTableSize] = {
    "{00000000-0000-0000-0000-000000000000}", "{5CA75D87-202F-4ED0-8118-B088253F00D3}",
    "{0B2E851B-9790-43ED-ABD5-C447CF03DD42}", "{95BEFFA5-BD69-4473-9F9A-9FCAEF367913}",
    "{4A258423-7181-4D8E-8522-3B13820E7B32}", "{A737C55F-1D67-4836-8223-987EBA473D85}",
    "{9F155706-FFEA-4A2B-A4B0-CD8F46964EE5}", "{8AA0B1B9-23AF-4CF0-A9AF-CEB2DB923EC0}",
    "{FACDA44C-9069-4F71-BF0D-15E7A80980CB}", "{5E04CD0F-3ED3-4B38-A3B5-2C2D66ABBBB0}",
    "{2A47098A-D169-49B6-8333-04038F6DA9B8}", "{A3BF0828-07B2-42B4-B309-67F5CC026E1F}",
    "{97AE5CB6-1812-47A9-813A-AE75DBD99041}", "{A12098B6-62F5-4A39-A676-35F4308EAE11}",
    "{67B542B4-B770-43F4-9E02-10945D096EFD}", "{15F2BA6E-1A13-4377-A151-732CCAAA3B96}",
    "{F22901E6-E25F-4497-99FD-0E7F64D4AD27}", "{EEA04465-4446-4797-AFCE-37FEF0498AD2}",
};

} // namespace

GUID DatabaseTypeTableId(int index)
{
    GUID id = com::NullGuid;
    if (index >= 0 && index < DatabaseTypeTableSize)
        com::TryParseGuid(QString::fromLatin1(kTable[index]), id);
    return id;
}

// No members of its own: name and id are the base object's.
void TDatabaseTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

void* TDatabaseType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDatabaseType>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

std::int32_t TDatabaseType::GetIndex()
{
    const GUID id = GetId();
    for (int i = 0; i < DatabaseTypeTableSize; ++i)
        if (DatabaseTypeTableId(i) == id) return i;
    return 0;
}
