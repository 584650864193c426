#include "scripting/MemberList.h"

#include "core/QuilLog.h"
#include "platform/com/DispatchIdStamp.h"
#include "platform/rtl/CodePage.h"

#include <algorithm>

// --- TPropertyList ---

int TPropertyList::IndexOfName(const QByteArray& name)
{
    const QString wanted = rtl::AnsiAsciiUpper(rtl::FromAnsi(name));
    for (int i = GetCount() - 1; i >= 0; --i) {
        const com::Ptr<INamedObject> named = com::Query<INamedObject>(FList[static_cast<std::size_t>(i)]);
        if (named && named->GetUpperName() == wanted) return i;
    }
    return -1;
}

void* TPropertyList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOPropertyList>(this, iid)) return p;
    return TNamedList::GetInterface(iid);
}

// --- TMemberList ---

namespace {

// The name index runs in descending order of names.
bool IndexEntryAbove(const TMemeberRec& entry, const QString& name)
{
    return entry.Name > name;
}

} // namespace

TMemberList::TMemberList(IAbstractQuilAOClassDef* owner)
    : FOwner(owner), FProperties(Create<TPropertyList>()), FDynamicProperties(Create<TQuilInterfaceList>()),
      FLookupGeneration(NewDispatchIdGeneration())
{
}

void* TMemberList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMemberNameIndex, IMemberList>(this, iid)) return p;
    return TNamedList::GetInterface(iid);
}

int TMemberList::Append(IQuilAOMember* member)
{
    ForgetNameLookups();
    const int index = TNamedList::Add(member);
    if (!FIsIndexed || !member) return index;
    // The new member has the highest id, so it answers for its name from now on.
    const QString name = member->GetUpperName();
    auto at = std::partition_point(FNameIndex.begin(), FNameIndex.end(),
                                   [&](const TMemeberRec& entry) { return IndexEntryAbove(entry, name); });
    if (at != FNameIndex.end() && at->Name == name)
        at->MemberIndex = index;
    else
        FNameIndex.insert(at, TMemeberRec{name, index});
    return index;
}

int TMemberList::AddMember(IQuilAOMember* member)
{
    if (com::Ptr<_IQuilAOMember> own = com::Query<_IQuilAOMember>(member)) own->SetClassDef(FOwner.get());
    return Add(member);
}

int TMemberList::Add(IQuilAOMember* member)
{
    if (member && QuilAOMemberKind::IsProperty(member->GetKind()))
        if (com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(member))
            return AddProperty(property.get());
    return Append(member);
}

int TMemberList::Add(IUnknown* item)
{
    // Found by its type rather than by asking: a definition object that lacks an interface makes a
    // scripting wrapper of itself to answer.
    if (auto* member = dynamic_cast<IQuilAOMember*>(item)) return Add(member);
    return TNamedList::Add(item);
}

int TMemberList::AddProperty(IQuilAOProperty* property)
{
    const int index = Append(property);
    com::Ptr<_IQuilAOProperty> own = com::Query<_IQuilAOProperty>(property);
    const int propertyIndex = FProperties->Add(property);
    if (own) own->SetPropertyIndex(propertyIndex);
    if (property->GetIsDynamic()) {
        // Every dynamic property learns its position: a native one needs it as much as a package
        // one to reach the value that each object keeps.
        const int dynamicIndex = FDynamicProperties->Add(property);
        if (own) own->SetDynamicIndex(dynamicIndex);
    }
    return index;
}

void TMemberList::OverrideProperty(IQuilAOProperty* property)
{
    const QString name = property->GetName();
    const int memberIndex = TNamedList::IndexOfName(rtl::ToAnsi(name));
    if (memberIndex < 0) {
        const QString className = FOwner ? FOwner->GetName() : QString();
        GlobalLog->AddMessage(
            QStringLiteral("Property ") + className + QLatin1Char('.') + name +
                QStringLiteral(" isn't defined in it's base class. Not able to override it."),
            QString(), 1004, 6, 0, false);
        return;
    }
    com::Ptr<IQuilAOProperty> old = com::Query<IQuilAOProperty>(GetMember(memberIndex));
    com::Ptr<_IQuilAOProperty> own = com::Query<_IQuilAOProperty>(property);
    Put(memberIndex, property);

    int propertyIndex = FProperties->IndexOfName(rtl::ToAnsi(name));
    if (propertyIndex >= 0)
        FProperties->Put(propertyIndex, property);
    else
        propertyIndex = FProperties->Add(property);
    if (own) own->SetPropertyIndex(propertyIndex);

    if (!property->GetIsDynamic()) return;
    int dynamicIndex = old ? old->GetDynamicIndex() : -1;
    if (dynamicIndex >= 0 && dynamicIndex < FDynamicProperties->GetCount())
        FDynamicProperties->Put(dynamicIndex, property);
    else
        dynamicIndex = FDynamicProperties->Add(property);
    if (own) own->SetDynamicIndex(dynamicIndex);
}

template <class Member, class Interface>
static com::Ptr<Interface> NewMember(TMemberList& list, IAbstractQuilAOClassDef* owner)
{
    com::Ptr<Member> member(New<Member>(owner));
    list.Add(static_cast<IQuilAOMember*>(member.get()));
    return com::Ptr<Interface>(member.get());
}

com::Ptr<IQuilAOProperty> TMemberList::NewProperty()
{
    return NewMember<TQuilAOProperty, IQuilAOProperty>(*this, Owner());
}

com::Ptr<IQuilAOProcedure> TMemberList::NewProcedure()
{
    return NewMember<TQuilAOProcedure, IQuilAOProcedure>(*this, Owner());
}

com::Ptr<IQuilAOFunction> TMemberList::NewFunction()
{
    return NewMember<TQuilAOFunction, IQuilAOFunction>(*this, Owner());
}

com::Ptr<IQuilAOExtProperty> TMemberList::NewExtProperty()
{
    return NewMember<TQuilAOExtProperty, IQuilAOExtProperty>(*this, Owner());
}

com::Ptr<IQuilAOExtProcedure> TMemberList::NewExtProcedure()
{
    return NewMember<TQuilAOExtProcedure, IQuilAOExtProcedure>(*this, Owner());
}

com::Ptr<IQuilAOExtFunction> TMemberList::NewExtFunction()
{
    return NewMember<TQuilAOExtFunction, IQuilAOExtFunction>(*this, Owner());
}

int TMemberList::IndexOfId(const GUID& id)
{
    for (int i = 0; i < GetCount(); ++i) {
        const com::Ptr<IQuilAOMember> member = GetMember(i);
        if (member && member->GetId() == id) return i;
    }
    return -1;
}

com::Ptr<IQuilAOMember> TMemberList::GetMember(int index)
{
    return com::Query<IQuilAOMember>(TNamedList::Get(index));
}

com::Ptr<IQuilAOProperty> TMemberList::GetProperty(int propertyIndex)
{
    return com::Query<IQuilAOProperty>(FProperties->Get(propertyIndex));
}

void TMemberList::PutMember(int index, IQuilAOMember* member)
{
    Put(index, member);
}

void TMemberList::Delete(int index)
{
    ForgetNameLookups();
    const com::Ptr<IQuilAOMember> member = GetMember(index);
    if (member && QuilAOMemberKind::IsProperty(member->GetKind())) {
        const com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(member);
        const int propertyIndex = property ? property->GetPropertyIndex() : -1;
        if (propertyIndex >= 0 && propertyIndex < FProperties->GetCount() &&
            com::Identity(FProperties->Get(propertyIndex).get()) == com::Identity(property.get()))
            FProperties->Put(propertyIndex, nullptr);
        const int dynamicIndex = property && property->GetIsDynamic() ? property->GetDynamicIndex() : -1;
        if (dynamicIndex >= 0 && dynamicIndex < FDynamicProperties->GetCount())
            FDynamicProperties->Put(dynamicIndex, nullptr);
    }
    TNamedList::Delete(index);
    RefreshNameIndex();
}

void TMemberList::Clear()
{
    ForgetNameLookups();
    for (int i = 0; i < GetCount(); ++i)
        if (com::Ptr<_IQuilAOMember> member = com::Query<_IQuilAOMember>(TNamedList::Get(i)))
            member->ReleaseReferences();
    for (int i = 0; i < FProperties->GetCount(); ++i)
        if (com::Ptr<_IQuilAOMember> property = com::Query<_IQuilAOMember>(FProperties->Get(i)))
            property->ReleaseReferences();
    FProperties->Clear();
    FDynamicProperties->Clear();
    TNamedList::Clear();
    FNameIndex.clear();
}

void TMemberList::Insert(int index, IUnknown* item)
{
    ForgetNameLookups();
    TNamedList::Insert(index, item);
    RefreshNameIndex();
}

void TMemberList::Put(int index, IUnknown* item)
{
    ForgetNameLookups();
    TNamedList::Put(index, item);
    RefreshNameIndex();
}

void TMemberList::Exchange(int index1, int index2)
{
    ForgetNameLookups();
    TNamedList::Exchange(index1, index2);
    RefreshNameIndex();
}

void TMemberList::SetCount(int count)
{
    ForgetNameLookups();
    TNamedList::SetCount(count);
    RefreshNameIndex();
}

void TMemberList::MemberRenamed(IQuilAOMember* member)
{
    ForgetNameLookups();
    // The named list's look-up cache holds names as they were when the member joined.
    const int index = IndexOf(member);
    if (index >= 0)
        for (int i = FNameCache.Count() - 1; i >= 0; --i)
            if (FNameCache.GetIndex(i) == index) FNameCache.Delete(i);
    RefreshNameIndex();
}

void TMemberList::ForgetNameLookups()
{
    std::lock_guard lock(FLookupLock);
    FLookups.clear();
    FLookupGeneration = NewDispatchIdGeneration();
}

QVarLengthArray<int, 4> IMemberList::MemberIdsOfName(const QString& name)
{
    const QString upperName = rtl::AnsiAsciiUpper(name);
    QVarLengthArray<int, 4> ids;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const com::Ptr<IQuilAOMember> member = GetMember(i);
        if (member && member->GetUpperName() == upperName) ids.append(i);
    }
    return ids;
}

QVarLengthArray<int, 4> TMemberList::MemberIdsOfName(const QString& name)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(FLookupLock);
        const auto found = FLookups.constFind(name);
        if (found != FLookups.constEnd()) return found.value();
        generation = FLookupGeneration;
    }
    const QString upperName = rtl::AnsiAsciiUpper(name);
    QVarLengthArray<int, 4> ids;
    const int start = FIsIndexed ? FindInNameIndex(upperName) : GetCount() - 1;
    for (int i = start; i >= 0; --i) {
        const com::Ptr<IQuilAOMember> member = GetMember(i);
        if (member && member->GetUpperName() == upperName) ids.append(i);
    }
    std::lock_guard lock(FLookupLock);
    // An answer found while the list changed is not kept.
    if (generation != FLookupGeneration) return ids;
    // Names asked by scripts are not bounded: the kept answers are.
    if (FLookups.size() >= 4096) FLookups.clear();
    FLookups.insert(name, ids);
    return ids;
}

void TMemberList::BuildNameIndex()
{
    FNameIndex.clear();
    for (int i = GetCount() - 1; i >= 0; --i) {
        const com::Ptr<IQuilAOMember> member = GetMember(i);
        if (!member) continue;
        const QString name = member->GetUpperName();
        auto at = std::partition_point(FNameIndex.begin(), FNameIndex.end(), [&](const TMemeberRec& entry) {
            return IndexEntryAbove(entry, name);
        });
        // Walking downwards, the first member of a name has its highest id.
        if (at == FNameIndex.end() || at->Name != name) FNameIndex.insert(at, TMemeberRec{name, i});
    }
    FIsIndexed = true;
}

void TMemberList::RefreshNameIndex()
{
    if (FIsIndexed) BuildNameIndex();
}

int TMemberList::FindInNameIndex(const QString& upperName)
{
    auto at = std::partition_point(FNameIndex.begin(), FNameIndex.end(), [&](const TMemeberRec& entry) {
        return IndexEntryAbove(entry, upperName);
    });
    return at != FNameIndex.end() && at->Name == upperName ? at->MemberIndex : -1;
}
