#pragma once
// The first layer of model objects on top of TBase: an object of a model knows the model
// definition of its root, and its scripting class definition records its object type and that
// model definition (the package associations that apply depend on it).
//
// TModelBase also holds the class definitions of model classes: TBaseClassDef (object type),
// TModelBaseClassDef (model definition) and TModelGenerableObjectClassDef.

#include "model/Base.h"
#include "model/ModelBaseServices.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/QuilAOClassDef.h"

#include <cstdint>

struct IBaseClassDef : virtual IUnknown {
    ZMR_INTERFACE("{20DBF737-79CA-4744-BEC6-4B360F15043D}")
};

struct IModelBaseClassDef : virtual IUnknown {
    ZMR_INTERFACE("{3BCC3875-8088-4B2E-8564-3C049E2AE922}")
};

struct IModelGenerableObjectClassDef : virtual IUnknown {
    ZMR_INTERFACE("{9760BF3E-217E-4FD1-B2A9-1B341976364E}")
};

// The class definition of a class of objects with an object type.
class TBaseClassDef : public TQuilAOClassDef, public IBaseClassDef {
    ZMR_QUILAO_CLASSDEF(TBaseClassDef, TQuilAOClassDef)
public:
    void SetObjectType(std::int32_t objectType) { FObjectType = objectType; }
    std::int32_t GetObjectType() override { return FObjectType; }

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FObjectType = 0;
};

// The class definition of a model class: also the model definition its objects are built on.
class TModelBaseClassDef : public TBaseClassDef,
                           public IModelBaseClassDef,
                           public IBaseTemplateModelClassDef {
    ZMR_QUILAO_CLASSDEF(TModelBaseClassDef, TBaseClassDef)
public:
    // The model definition (an IModelDef), nil when the class was made outside a model.
    com::Ptr<IUnknown> GetModelDef() override { return com::Ptr<IUnknown>(FModelDef.get()); }
    com::Ptr<IModelDef> GetModelDefinition() const { return FModelDef; }
    void SetModelDef(IModelDef* modelDef) { FModelDef = modelDef; }
    // IsModelClassDef: model classes are object-type classes, so the QuilAO manager lists their
    // object types.
    bool IsObjectTypeClass() override { return true; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IModelDef> FModelDef;
};

class TModelGenerableObjectClassDef : public TModelBaseClassDef, public IModelGenerableObjectClassDef {
    ZMR_QUILAO_CLASSDEF(TModelGenerableObjectClassDef, TModelBaseClassDef)
protected:
    void* GetInterface(const IID& iid) override;
};

// A marker: the object belongs to a model.
struct IModelBase : virtual IQuilBase {
    ZMR_INTERFACE("{D7B5A0F3-A987-4E8C-A21E-5DF52C678155}")
};

class TModelBase : public TBase, public virtual IModelBase {
public:
    using TBase::TBase;

    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TModelBaseClassDef::StaticClass();
    }
    // The definition of GetClassDefClass, given the object type and the model definition of the
    // root (when the root offers one).
    com::Ptr<IQuilAOClassDef> CreateClassDef(const QString& key) override;
    // A TQuilCustomObject for the custom-object definition.
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override;

protected:
    void* GetInterface(const IID& iid) override;
};
