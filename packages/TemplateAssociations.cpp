#include "packages/TemplateAssociations.h"

#include "core/QuilList.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ScriptLookup.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/TemplateLinks.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOClassDef.h"

namespace {

// The class definition an external class definition item holds, read on first use.
com::Ptr<IAbstractQuilAOClassDef> ClassDefOf(IUnknown* item)
{
    const auto definition = com::Query<IExtQuilAOClassDef>(item);
    if (!definition) return nullptr;
    if (!definition->GetExtClassDef()) definition->Deserialize();
    return definition->GetExtClassDef();
}

class TAssociationEnd : public com::Object<IBaseTemplateAssociationEnd> {
public:
    explicit TAssociationEnd(com::Ptr<ITemplateLink> link) : FLink(std::move(link)) {}
    QString GetName() override { return FLink->GetName(); }
    QString GetRoleName() override { return FLink->GetRoleName(); }
    QByteArray GetClassName() override { return FLink->GetClassName(); }
    std::int32_t GetObjectType() override { return FLink->GetObjectType(); }
    bool GetOwned() override { return FLink->GetOwned(); }
    bool GetMany() override { return FLink->GetMany(); }

private:
    com::Ptr<ITemplateLink> FLink;
};

class TAssociationPackage : public com::Object<IBaseTemplatePackage> {
public:
    explicit TAssociationPackage(com::Ptr<IPackage> package) : FPackage(std::move(package)) {}
    QString GetName() override { return com::Query<IQuilBaseCore>(FPackage)->GetName(); }
    bool IsVisibleFor(IUnknown* modelDef) override
    {
        return PackageVisibleFor(FPackage.get(), com::Query<IQuilBase>(modelDef).get());
    }
    com::Ptr<IAbstractQuilAOClassDef> FindClassDef(const QByteArray& className) override
    {
        const com::Ptr<IQuilList> definitions = FPackage->GetQuilAOFactoryDefs();
        for (int i = 0; definitions && i < definitions->GetCount(); ++i) {
            const auto item = definitions->Get(i);
            if (item && rtl::ToAnsi(item->GetName()) == className) return ClassDefOf(item.get());
        }
        return nullptr;
    }

private:
    com::Ptr<IPackage> FPackage;
};

// The package that holds an item: the first owner that is a package.
com::Ptr<IPackage> PackageOf(IQuilBase* item)
{
    com::Ptr<IQuilBase> owner = item ? item->GetOwner() : nullptr;
    for (int depth = 0; owner && depth < 64; ++depth) {
        if (const auto package = com::Query<IPackage>(owner)) return package;
        owner = owner->GetOwner();
    }
    return nullptr;
}

class TAssociation : public com::Object<IBaseTemplateAssociation> {
public:
    explicit TAssociation(com::Ptr<ITemplateLinks> links) : FLinks(std::move(links))
    {
        if (const auto link = FLinks->GetLink1())
            FEnd1 = com::Ptr<IBaseTemplateAssociationEnd>(new TAssociationEnd(link));
        if (const auto link = FLinks->GetLink2())
            FEnd2 = com::Ptr<IBaseTemplateAssociationEnd>(new TAssociationEnd(link));
        if (const auto package = PackageOf(com::Query<IQuilBase>(FLinks).get()))
            FPackage = com::Ptr<IBaseTemplatePackage>(new TAssociationPackage(package));
    }
    GUID GetId() override { return com::Query<IQuilBaseCore>(FLinks)->GetId(); }
    QString GetName() override { return com::Query<IQuilBaseCore>(FLinks)->GetName(); }
    bool GetExternal() override { return FLinks->GetExternal(); }
    com::Ptr<IBaseTemplateAssociationEnd> GetEnd1() override { return FEnd1; }
    com::Ptr<IBaseTemplateAssociationEnd> GetEnd2() override { return FEnd2; }
    com::Ptr<IBaseTemplatePackage> GetPackage() override { return FPackage; }

private:
    com::Ptr<ITemplateLinks> FLinks;
    com::Ptr<IBaseTemplateAssociationEnd> FEnd1;
    com::Ptr<IBaseTemplateAssociationEnd> FEnd2;
    com::Ptr<IBaseTemplatePackage> FPackage;
};

} // namespace

std::vector<com::Ptr<IBaseTemplateAssociation>>
TPackageTemplateAssociations::GetAssociationsOfClass(const QByteArray& className)
{
    std::vector<com::Ptr<IBaseTemplateAssociation>> result;
    const com::Ptr<IPackageManager> manager = PackageManager;
    const auto list = manager ? com::Query<ITemplateLinksList>(manager->GetTemplateLinks()) : nullptr;
    const com::Ptr<IQuilList> links = list ? list->GetLinksOfClass(className) : nullptr;
    for (int i = 0; links && i < links->GetCount(); ++i)
        if (const auto item = com::Query<ITemplateLinks>(links->Get(i)))
            result.push_back(com::Ptr<IBaseTemplateAssociation>(new TAssociation(item)));
    return result;
}

std::vector<com::Ptr<IAbstractQuilAOClassDef>>
TPackageTemplateAssociations::FindClassDefs(const QByteArray& className, IUnknown* modelDef)
{
    std::vector<com::Ptr<IAbstractQuilAOClassDef>> result;
    const com::Ptr<IPackageManager> manager = PackageManager;
    if (!manager) return result;
    const com::Ptr<IQuilList> found =
        manager->FindExtQuilAOClassDefs(rtl::FromAnsi(className), com::Query<IQuilBase>(modelDef).get());
    for (int i = 0; found && i < found->GetCount(); ++i)
        if (const auto definition = ClassDefOf(found->Get(i).get())) result.push_back(definition);
    return result;
}

void RegisterPackageTemplateAssociations()
{
    SetBaseTemplateAssociationSource(new TPackageTemplateAssociations);
}

void UnregisterPackageTemplateAssociations()
{
    SetBaseTemplateAssociationSource(nullptr);
}
