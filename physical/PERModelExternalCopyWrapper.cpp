#include "physical/PERModelExternalCopyWrapper.h"

#include "model/QuilListOfLists.h"
#include "model/copy/InterfaceSupport.h"
#include "physical/PERIntf.h"
#include "physical/PERObjectBase.h"
#include "physical/PERUserIntf.h"

void TPERModelExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
}

TPERModelExternalCopyWrapper::TPERModelExternalCopyWrapper(IQuilBase* owner,
                                                           const QByteArray& scriptClassName)
    : TModelExternalCopyWrapper(owner, scriptClassName)
{
    FPERObjects = AddOwnedList(QStringLiteral("PERObjects"));
    FUserGroupRelations = AddOwnedList(QStringLiteral("UserGroupRelations"));
}

const TQuilAOFactoryClass* TPERModelExternalCopyWrapper::GetQuilAOFactoryClass() const
{
    return &TPERModelExternalCopyWrapperFactory::StaticClass();
}

void* TPERModelExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERModelExternalCopyWrapper>(this, iid)) return p;
    return TModelExternalCopyWrapper::GetInterface(iid);
}

void TPERModelExternalCopyWrapper::RemoveOwnedObject(IQuilBase* object)
{
    if (SupportsInterface(object, IID_OF(IUserGroupRelation)))
        FUserGroupRelations->Remove(object);
    else if (SupportsInterface(object, IID_OF(IPERBase)))
        FPERObjects->Remove(object);
    else
        TModelExternalCopyWrapper::RemoveOwnedObject(object);
}

void TPERModelExternalCopyWrapper::AddToTypedList(IQuilBase* object)
{
    TModelExternalCopyWrapper::AddToTypedList(object);
    if (SupportsInterface(object, IID_OF(IUserGroupRelation)))
        FUserGroupRelations->Add(object);
    else if (SupportsInterface(object, IID_OF(IPERBase)) &&
             !SupportsInterface(object, IID_OF(IPERCustomObjectNaming)))
        FPERObjects->Add(object);
}

com::Ptr<IQuilList> TPERModelExternalCopyWrapper::GetListForInterface(const IID& iid)
{
    if (iid == IID_OF(IUserGroupRelation)) return FUserGroupRelations;
    if (iid == IID_OF(IPERBase)) return FPERObjects;
    return TModelExternalCopyWrapper::GetListForInterface(iid);
}

com::Ptr<IQuilBase> TPERModelExternalCopyWrapper::CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                                                     const QByteArray& className)
{
    return CreatePERCustomChild(owner ? owner : static_cast<IQuilBase*>(Self()), definition, className,
                                false);
}
