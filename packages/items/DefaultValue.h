#pragma once
// Default values of scripting classes (object types 112 and 113): a container named after a class
// holds one value per property, named after the property. When the class is loaded the package
// manager makes them the defaults of the class's properties, so that new objects start with them.

#include "core/BaseList.h"
#include "model/CopyManagerIntf.h"
#include "packages/items/PackageLoadableItem.h"

#include "platform/com/Variant.h"

#include <cstdint>

namespace PackageObjectType {
constexpr std::int32_t DefaultValue = 113;
} // namespace PackageObjectType

struct IDefaultValuesContainer : virtual IUnknown {
    ZMR_INTERFACE("{2B1567DC-1493-42F4-A1BB-F75EFC2D3FFB}")
    virtual com::Ptr<IQuilList> GetDefaultValues() = 0;
};

struct IDefaultValue : virtual IUnknown {
    ZMR_INTERFACE("{F4186B93-631E-4B6B-B170-C3EBAF536339}")
    virtual VARIANT GetValue() = 0;
    virtual void SetValue(const VARIANT& value) = 0;
};

class TDefaultValuesContainerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TDefaultValuesContainerFactory, TBaseFactory, "ClassDefaultValues")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultValueFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TDefaultValueFactory, TBaseFactory, "DefaultValue")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultValue : public TBase, public virtual IDefaultValue {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultValueFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::DefaultValue; }
    QString GetObjectTypeName() override { return QStringLiteral("Default Value"); }
    QString GetDefaultObjectName() override { return QStringLiteral("DefaultValue"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultValue); }

    VARIANT GetValue() override { return FValue; }
    void SetValue(const VARIANT& value) override { FValue = value; }
    void CopyAllProperties(IQuilBase* source) override;

protected:
    void* GetInterface(const IID& iid) override;

    VARIANT FValue;
};

class TDefaultValuesContainer : public TPackageLoadableItem,
                                public virtual ICopyExtended,
                                public virtual IDefaultValuesContainer {
public:
    TDefaultValuesContainer(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultValuesContainerFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::DefaultValuesContainer; }
    QString GetObjectTypeName() override { return QStringLiteral("Default Values Container"); }
    QString GetDefaultObjectName() override { return QStringLiteral("ClassDefaultValues"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultValuesContainer); }

    com::Ptr<IQuilList> GetDefaultValues() override;

    // --- ICopyExtended ---
    // Loads the container when a package owns it; answers IsLoaded.
    bool CanBeCopied() override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override { InitNewObject(); }
    void AfterCopy(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}

    // --- TBase ---
    // Type 113 only; any other type raises.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void InitNewObject() override;
    void ConsolidateReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<TBaseList> FDefaultValues;
};
