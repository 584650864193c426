#pragma once
// Scripting extensions (object type 111): a package item that holds extension members.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"

struct IQuilAOExtension : virtual IUnknown {
    ZMR_INTERFACE("{04D3C706-2497-48A5-8C50-704C7AFF4440}")
    virtual com::Ptr<IQuilList> GetMembers() = 0;
};

class TQuilAOExtensionFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtensionFactory, TBaseFactory, "QuilAOExtension")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilAOExtension : public TPackageLoadableItem, public virtual IQuilAOExtension {
public:
    TQuilAOExtension(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilAOExtensionFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::QuilAOExtension; }
    QString GetObjectTypeName() override { return QStringLiteral("QuilAO Extension"); }
    QString GetDefaultObjectName() override { return QStringLiteral("QuilAOExtension"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TQuilAOExtension); }

    com::Ptr<IQuilList> GetMembers() override;
    // Scripting members stored under the extension (object types 401 to 403) make no object.
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<TBaseList> FExtensionMembers;
};
