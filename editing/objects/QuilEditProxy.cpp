#include "editing/objects/QuilEditProxy.h"

#include "editing/objects/EditObjectIntf.h"

TQuilEditProxy::TQuilEditProxy(IQuilBase* wrapped, IQuilEditObject* editObject,
                               const QByteArray& scriptClassName)
    : TModelObject(nullptr, scriptClassName), FWrapped(wrapped), FEditObject(editObject)
{
}

TQuilEditProxy::~TQuilEditProxy() = default;

const TQuilAOFactoryClass* TQuilEditProxy::GetQuilAOFactoryClass() const
{
    return FWrapped ? FWrapped->AsObject()->GetQuilAOFactoryClass() : TModelObject::GetQuilAOFactoryClass();
}

com::Ptr<IQuilBase> TQuilEditProxy::GetRoot()
{
    return FWrapped ? FWrapped->GetRoot() : nullptr;
}

QString TQuilEditProxy::GenerateNameInRoot(IQuilBase* object)
{
    return FWrapped ? FWrapped->GenerateNameInRoot(object) : TModelObject::GenerateNameInRoot(object);
}

void TQuilEditProxy::ReleaseReferences()
{
    TModelObject::ReleaseReferences();
    FWrapped = nullptr;
    FEditObject = nullptr;
}

com::Ptr<IQuilEditObject> TQuilEditProxy::GetEditObject()
{
    return com::Query<IQuilEditObject>(FEditObject);
}
