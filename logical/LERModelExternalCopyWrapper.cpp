#include "logical/LERModelExternalCopyWrapper.h"

#include "model/PrototypePattern.h"
#include "model/QuilListOfLists.h"

namespace {

com::Ptr<IQuilList> NewLERWrapperList(IQuilList* ownedLists, const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    ownedLists->Add(list.get());
    return list;
}

} // namespace

void TLERModelExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
}

TLERModelExternalCopyWrapper::TLERModelExternalCopyWrapper(IQuilBase* owner,
                                                           const QByteArray& scriptClassName)
    : TModelExternalCopyWrapper(owner, scriptClassName)
{
    FDomains = NewLERWrapperList(FOwnedLists.get(), QStringLiteral("Domains"));
    FRules = NewLERWrapperList(FOwnedLists.get(), QStringLiteral("Rules"));
    FDefaults = NewLERWrapperList(FOwnedLists.get(), QStringLiteral("Defaults"));
}

const TQuilAOFactoryClass* TLERModelExternalCopyWrapper::GetQuilAOFactoryClass() const
{
    return &TLERModelExternalCopyWrapperFactory::StaticClass();
}

void* TLERModelExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERModelExternalCopyWrapper, IObjectRegistry>(this, iid)) return p;
    return TModelExternalCopyWrapper::GetInterface(iid);
}

void TLERModelExternalCopyWrapper::RemoveOwnedObject(IQuilBase* object)
{
    if (com::Query<ILERDomain>(object))
        FDomains->Remove(object);
    else if (com::Query<ILERRule>(object))
        FRules->Remove(object);
    else if (com::Query<ILERDefault>(object))
        FDefaults->Remove(object);
    else
        TModelExternalCopyWrapper::RemoveOwnedObject(object);
}

void TLERModelExternalCopyWrapper::AddToTypedList(IQuilBase* object)
{
    TModelExternalCopyWrapper::AddToTypedList(object);
    if (com::Query<ILERDomain>(object))
        FDomains->Add(object);
    else if (com::Query<ILERRule>(object))
        FRules->Add(object);
    else if (com::Query<ILERDefault>(object))
        FDefaults->Add(object);
}

com::Ptr<IQuilList> TLERModelExternalCopyWrapper::GetListForInterface(const IID& iid)
{
    if (iid == IID_OF(ILERDomain)) return FDomains;
    if (iid == IID_OF(ILERRule)) return FRules;
    if (iid == IID_OF(ILERDefault)) return FDefaults;
    return TModelExternalCopyWrapper::GetListForInterface(iid);
}
