#pragma once
// Template links: an association between two scripting classes, declared by a package. The item
// owns its two ends; the package manager keeps every item in its "TemplateList", where the class
// template manager finds the links of a class.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"
#include "packages/items/TemplateLink.h"

#include <QByteArray>

struct ITemplateLinks : virtual IUnknown {
    ZMR_INTERFACE("{E07EA3AB-1D00-4D20-8EB6-BFA6DE8D509E}")
    virtual com::Ptr<ITemplateLink> GetLink1() = 0;
    virtual void SetLink1(ITemplateLink* value) = 0;
    virtual com::Ptr<ITemplateLink> GetLink2() = 0;
    virtual void SetLink2(ITemplateLink* value) = 0;
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
};

class TTemplateLinksFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTemplateLinksFactory, TBaseFactory, "Associations")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTemplateLinks : public TPackageLoadableItem, public virtual ITemplateLinks {
public:
    using TPackageLoadableItem::TPackageLoadableItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTemplateLinksFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::TemplateLinks; }
    QString GetObjectTypeName() override { return QStringLiteral("Template Links"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TTemplateLinks); }

    com::Ptr<ITemplateLink> GetLink1() override { return FLink1; }
    void SetLink1(ITemplateLink* value) override { FLink1 = value; }
    com::Ptr<ITemplateLink> GetLink2() override { return FLink2; }
    void SetLink2(ITemplateLink* value) override { FLink2 = value; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }

    // --- reading ---
    // Makes an end for object type 108; other types as the base does.
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override;
    // The ends are held by Link1 and Link2, not filed in a list.
    void AddLoadedChild(IUnknown*) override {}
    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

    bool FExternal = false;
    com::Ptr<ITemplateLink> FLink1;
    com::Ptr<ITemplateLink> FLink2;
};

struct ITemplateLinksList : virtual IUnknown {
    ZMR_INTERFACE("{4180E0D9-91CC-457E-87E6-044D2DBAC545}")
    // A new list of the items one of whose ends has the class name (case counts).
    virtual com::Ptr<IQuilList> GetLinksOfClass(const QByteArray& className) = 0;
};

// The package manager's list of template-link items.
class TTemplateLinksList : public TBaseList, public virtual ITemplateLinksList {
public:
    com::Ptr<IQuilList> GetLinksOfClass(const QByteArray& className) override;

protected:
    void* GetInterface(const IID& iid) override;
};
