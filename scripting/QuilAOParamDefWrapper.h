#pragma once
// The scripting object that stands for a parameter or result definition of an external member.

#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOWrapper.h"

#include <QString>

struct IQuilAOParamDefWrapper : virtual IUnknown {
    ZMR_INTERFACE("{AB4657CC-6480-4406-8D2F-7EA34861B5F8}")
    // "Integer", "String"...
    virtual QString GetDataTypeName() = 0;
    // An unknown type name raises EQuilInternalException (code 1002) and changes nothing.
    virtual void SetDataTypeName(const QString& name) = 0;
};

class TQuilAOParamDefWrapper : public TQuilAOSerializableWrapper, public IQuilAOParamDefWrapper {
public:
    using TQuilAOSerializableWrapper::TQuilAOSerializableWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    QString GetDataTypeName() override;
    void SetDataTypeName(const QString& name) override;

    // The wrapped definition; raises rtl::EIntfCastError when the wrapper wraps none.
    com::Ptr<IQuilAOParamDef> ParamDef() const;

protected:
    void* GetInterface(const IID& iid) override;
};

// Key "ParamDef": "DataType" after the members of the serializable wrapper.
class TQuilAOParamDefWrapperFactory : public TQuilAOSerializableWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOParamDefWrapperFactory, TQuilAOSerializableWrapperFactory, "ParamDef")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};
