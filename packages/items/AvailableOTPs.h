#pragma once
// Available object types (object type 114): per scripting class, the properties a package makes
// available beyond a reference class structure (supported containers, 115) and the reference
// properties it takes away (unsupported containers, 116). A container is named after its class
// and lists property entries (123) named after the properties.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"

#include <cstdint>

struct IClassDefStruct;
struct rPropertyStruct;

namespace PackageObjectType {
constexpr std::int32_t AvailableOTPsSupported = 115;
constexpr std::int32_t AvailableOTPsUnSupported = 116;
constexpr std::int32_t AvailableOTPsProperty = 123;
} // namespace PackageObjectType

struct IAvailableOTPs : virtual IUnknown {
    ZMR_INTERFACE("{126D7D2F-7CBA-4FD6-B8EE-62AD7F8B055C}")
    virtual com::Ptr<IQuilList> GetSupported() = 0;
    virtual com::Ptr<IQuilList> GetUnSupported() = 0;
    // Brings the containers up to date with the change from the reference structure to the edited
    // one (a copy of it is consumed); the owning package becomes modified.
    virtual void UpdateFromClassStructure(IClassDefStruct* reference, IClassDefStruct* edited) = 0;
};

struct IAvailableOTPsClassContainer : virtual IUnknown {
    ZMR_INTERFACE("{8D46539A-FA5F-43A9-BE0A-6982A50E8EAE}")
    virtual std::int32_t GetClassObjectType() = 0;
    virtual void SetClassObjectType(std::int32_t type) = 0;
    virtual com::Ptr<IQuilList> GetProperties() = 0;
};

class TAvailableOTPsFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TAvailableOTPsFactory, TBaseFactory, "AvailableOTPs")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TAvailableOTPsClassContainerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TAvailableOTPsClassContainerFactory, TBaseFactory, "AvailableOTPsClassContainer")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TAvailableOTPsClassContainerSupportedFactory : public TAvailableOTPsClassContainerFactory {
    ZMR_QUILAO_FACTORY(TAvailableOTPsClassContainerSupportedFactory, TAvailableOTPsClassContainerFactory,
                       "AvailableOTPsClassContainerSupported")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TAvailableOTPsClassContainerUnSupportedFactory : public TAvailableOTPsClassContainerFactory {
    ZMR_QUILAO_FACTORY(TAvailableOTPsClassContainerUnSupportedFactory, TAvailableOTPsClassContainerFactory,
                       "AvailableOTPsClassContainerUnSupported")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TAvailableOTPsPropertyFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TAvailableOTPsPropertyFactory, TBaseFactory, "AvailableOTPsProperty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TAvailableOTPsProperty : public TBase {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TAvailableOTPsPropertyFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::AvailableOTPsProperty; }
    QString GetObjectTypeName() override { return QStringLiteral("AvailableOTPs Property"); }
    QString GetDefaultObjectName() override { return QStringLiteral("AvailableOTPsProperty"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TAvailableOTPsProperty); }
};

class TAvailableOTPsClassContainer : public TBase, public virtual IAvailableOTPsClassContainer {
public:
    TAvailableOTPsClassContainer(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TAvailableOTPsClassContainerFactory::StaticClass();
    }
    QString GetObjectTypeName() override { return QStringLiteral("AvailableOTPs Class Container"); }
    QString GetDefaultObjectName() override { return QStringLiteral("AvailableOTPsClassContainer"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TAvailableOTPsClassContainer); }

    std::int32_t GetClassObjectType() override { return FObjectType; }
    void SetClassObjectType(std::int32_t type) override { FObjectType = type; }
    com::Ptr<IQuilList> GetProperties() override;

    // Property entries (123) only; other types create nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<TBaseList> FProperties;
    std::int32_t FObjectType = 0;
};

class TAvailableOTPsClassContainerSupported : public TAvailableOTPsClassContainer {
public:
    using TAvailableOTPsClassContainer::TAvailableOTPsClassContainer;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TAvailableOTPsClassContainerSupportedFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::AvailableOTPsSupported; }
    std::int64_t GetInstanceSize() override { return sizeof(TAvailableOTPsClassContainerSupported); }
};

class TAvailableOTPsClassContainerUnSupported : public TAvailableOTPsClassContainer {
public:
    using TAvailableOTPsClassContainer::TAvailableOTPsClassContainer;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TAvailableOTPsClassContainerUnSupportedFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::AvailableOTPsUnSupported; }
    std::int64_t GetInstanceSize() override { return sizeof(TAvailableOTPsClassContainerUnSupported); }
};

class TAvailableOTPs : public TPackageLoadableItem, public virtual IAvailableOTPs {
public:
    // Loaded from its creation on.
    TAvailableOTPs(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TAvailableOTPsFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::AvailableOTPs; }
    QString GetObjectTypeName() override { return QStringLiteral("AvailableOTPs"); }
    QString GetDefaultObjectName() override { return QStringLiteral("AvailableOTPs"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TAvailableOTPs); }

    com::Ptr<IQuilList> GetSupported() override;
    com::Ptr<IQuilList> GetUnSupported() override;
    void UpdateFromClassStructure(IClassDefStruct* reference, IClassDefStruct* edited) override;

    // 115 makes a supported container, 116 an unsupported one; other types create nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;
    void Compare(IClassDefStruct* reference, IClassDefStruct* current);
    // A property of the class that the package adds, with everything below it.
    void Add(IClassDefStruct* classStruct, rPropertyStruct* entry);
    // Deletes the property's entry from the class's container of the list; false when none had it.
    bool DeleteEntry(TBaseList* list, IClassDefStruct* classStruct, rPropertyStruct* entry);
    void Enter(TBaseList* list, std::int32_t containerType, IClassDefStruct* classStruct,
               rPropertyStruct* entry);
    // Drops the containers of the entry's sub-classes (and theirs) from both lists.
    void DropSubClassContainers(rPropertyStruct* entry, int depth);

    com::Ptr<TBaseList> FSupported;
    com::Ptr<TBaseList> FUnSupported;
};
