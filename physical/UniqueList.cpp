#include "physical/UniqueList.h"

#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

TUniqueList::TUniqueList(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName)
{
    FConflicts = NewPERList(QStringLiteral("Conflicts"));
}

void* TUniqueList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUniqueList>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TVerUniqueList::CreateNewObjectByFactory(std::int32_t objectType,
                                                             const QByteArray& factoryName, bool temp,
                                                             bool init)
{
    if (objectType != 1246) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TUniqueConflict>(), temp, init, factoryName);
}

void TVerUniqueList::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == 1246)
        FConflicts->Add(object);
    else
        TUniqueList::AddChildToList(object);
}

void TUniqueListFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("UniqueList"));
    r.Property("SortedProperties", "{C64B1D10-A779-450D-89A7-9483DAF4C07C}", WideString,
               &GetText<IUniqueList, &IUniqueList::GetSortedProperties>,
               &SetText<IUniqueList, &IUniqueList::SetSortedProperties>);
    r.Property("AddOnlyNotEmptyProperties", "{1B4304B1-C5B7-47C7-9D75-13060EB77194}", Boolean,
               &GetFlag<IUniqueList, &IUniqueList::GetAddOnlyNotEmptyProperties>,
               &SetFlag<IUniqueList, &IUniqueList::SetAddOnlyNotEmptyProperties>)
        .Caption("Add Only Not Empty Properties");
    r.Property("Conflicts", "{DEF8D11E-EB8E-4DB0-B771-5809145BED3E}", Dispatch,
               &GetList<IUniqueList, &IUniqueList::GetConflicts>)
        .ReadOnly()
        .Attributes({2});
}

TUniqueConflict::TUniqueConflict(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    FObjects = NewPERList(QStringLiteral("Objects"));
}

void* TUniqueConflict::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUniqueConflict>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TUniqueConflictFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IUniqueConflict"));
}
