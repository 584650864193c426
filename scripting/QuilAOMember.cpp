#include "scripting/QuilAOMember.h"

#include "platform/com/Guid.h"
#include "scripting/MemberList.h"

TQuilAOMember::TQuilAOMember(IAbstractQuilAOClassDef* classDef) : FClassDef(classDef) {}

void TQuilAOMember::SetName(const QString& name)
{
    TQuilAOSerializableWrappableObject::SetName(name);
    // A member renamed after it joined an indexed list must be found by its new name.
    if (!FClassDef) return;
    com::Ptr<IMemberList> members = FClassDef->GetMemberList();
    if (auto* list = dynamic_cast<TMemberList*>(members.get())) list->MemberRenamed(this);
}

void TQuilAOMember::Remove()
{
    if (!FClassDef) return;
    com::Ptr<IMemberList> members = FClassDef->GetMemberList();
    if (members) {
        const int index = members->IndexOfId(FId);
        if (index >= 0) members->Delete(index);
    }
    FClassDef = nullptr;
}

void TQuilAOMember::CopyTo(IQuilAOMember* target)
{
    if (!target) return;
    target->SetId(FId);
    target->SetName(FName);
    if (com::Ptr<_IQuilAOMember> member = com::Query<_IQuilAOMember>(target))
        member->SetInherited(FInherited);
}

void TQuilAOMember::ReleaseReferences()
{
    FClassDef = nullptr;
}

bool TQuilAOMember::IsStoredProperty(IUnknown* property)
{
    return !FInherited && TQuilAOSerializableWrappableObject::IsStoredProperty(property);
}

void* TQuilAOMember::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOMember, _IQuilAOMember>(this, iid)) return p;
    return TQuilAOSerializableWrappableObject::GetInterface(iid);
}

GUID MemberGuid(const QString& text)
{
    GUID guid;
    return com::TryParseGuid(text, guid) ? guid : com::NameGuid(text);
}
