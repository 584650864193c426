#include "model/ModelBase.h"

#include "model/QuilCustomObject.h"

void* TBaseClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IBaseClassDef>(this, iid)) return p;
    return TQuilAOClassDef::GetInterface(iid);
}

void* TModelBaseClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelBaseClassDef, IBaseTemplateModelClassDef>(this, iid)) return p;
    return TBaseClassDef::GetInterface(iid);
}

void* TModelGenerableObjectClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelGenerableObjectClassDef>(this, iid)) return p;
    return TModelBaseClassDef::GetInterface(iid);
}

void* TModelBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelBase>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilAOClassDef> TModelBase::CreateClassDef(const QString& key)
{
    com::Ptr<IQuilAOClassDef> classDef = TBase::CreateClassDef(key);
    if (auto* typed = dynamic_cast<TBaseClassDef*>(classDef.get())) typed->SetObjectType(GetObjectType());
    if (auto* model = dynamic_cast<TModelBaseClassDef*>(classDef.get()))
        if (const auto provider = com::Query<IModelDefProvider>(GetRoot()))
            model->SetModelDef(provider->GetModelDef().get());
    return classDef;
}

com::Ptr<IQuilBase> TModelBase::CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                                   const QByteArray& className)
{
    return CreateQuilCustomObject(owner, definition, className);
}
