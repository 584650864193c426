#include "logical/LERModelExternalCopyWrapper.h"

#include "model/PrototypePattern.h"
#include "model/QuilListOfLists.h"

void TLERModelExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
}

TLERModelExternalCopyWrapper::TLERModelExternalCopyWrapper(IQuilBase* owner,
                                                           const QByteArray& scriptClassName)
    : TModelExternalCopyWrapper(owner, scriptClassName)
{
    FDomains = AddOwnedList(QStringLiteral("Domains"));
    FRules = AddOwnedList(QStringLiteral("Rules"));
    FDefaults = AddOwnedList(QStringLiteral("Defaults"));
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

com::Ptr<IQuilList> TLERModelExternalCopyWrapper::KindListOf(IQuilBase* object)
{
    if (com::Query<ILERDomain>(object)) return FDomains;
    if (com::Query<ILERRule>(object)) return FRules;
    if (com::Query<ILERDefault>(object)) return FDefaults;
    return nullptr;
}

void TLERModelExternalCopyWrapper::RemoveOwnedObject(IQuilBase* object)
{
    if (const auto list = KindListOf(object))
        list->Remove(object);
    else
        TModelExternalCopyWrapper::RemoveOwnedObject(object);
}

void TLERModelExternalCopyWrapper::AddToTypedList(IQuilBase* object)
{
    TModelExternalCopyWrapper::AddToTypedList(object);
    if (const auto list = KindListOf(object)) list->Add(object);
}

com::Ptr<IQuilList> TLERModelExternalCopyWrapper::GetListForInterface(const IID& iid)
{
    if (iid == IID_OF(ILERDomain)) return FDomains;
    if (iid == IID_OF(ILERRule)) return FRules;
    if (iid == IID_OF(ILERDefault)) return FDefaults;
    return TModelExternalCopyWrapper::GetListForInterface(iid);
}
