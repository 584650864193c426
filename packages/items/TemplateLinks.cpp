#include "packages/items/TemplateLinks.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

namespace {

TTemplateLinks* LinksOf(TQuilAO* object)
{
    return dynamic_cast<TTemplateLinks*>(object);
}

template <com::Ptr<ITemplateLink> (TTemplateLinks::*Getter)()>
void EndGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>((LinksOf(object)->*Getter)()).get());
}

template <void (TTemplateLinks::*Setter)(ITemplateLink*)>
void EndSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (LinksOf(object)->*Setter)(com::Query<ITemplateLink>(value.DispatchValue).get());
}

bool HasClass(const com::Ptr<ITemplateLink>& end, const QByteArray& className)
{
    return end && end->GetClassName() == className;
}

} // namespace

void TTemplateLinksFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    using namespace QuilAOType;
    r.Property(
         "External", "{5B8E1D37-2C46-4F09-B7A2-E4D61C9F3B01}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(LinksOf(object)->GetExternal());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LinksOf(object)->SetExternal(value.BooleanValue());
         })
        .Caption("External Properties")
        .Attributes({1, 16});
    r.Property("Association1", "{5B8E1D37-2C46-4F09-B7A2-E4D61C9F3B02}", Dispatch,
               &EndGetter<&TTemplateLinks::GetLink1>, &EndSetter<&TTemplateLinks::SetLink1>)
        .Caption("Association1")
        .Attributes({1, 16});
    r.Property("Association2", "{5B8E1D37-2C46-4F09-B7A2-E4D61C9F3B03}", Dispatch,
               &EndGetter<&TTemplateLinks::GetLink2>, &EndSetter<&TTemplateLinks::SetLink2>)
        .Caption("Association2")
        .Attributes({1, 16});
    r.Property("Link1", "{5B8E1D37-2C46-4F09-B7A2-E4D61C9F3B04}", Dispatch,
               &EndGetter<&TTemplateLinks::GetLink1>, &EndSetter<&TTemplateLinks::SetLink1>)
        .Attributes({1, 16, 31});
    r.Property("Link2", "{5B8E1D37-2C46-4F09-B7A2-E4D61C9F3B05}", Dispatch,
               &EndGetter<&TTemplateLinks::GetLink2>, &EndSetter<&TTemplateLinks::SetLink2>)
        .Attributes({1, 16, 31});
}

// ---- the item ------------------------------------------------------------------------------------

void* TTemplateLinks::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ITemplateLinks>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

com::Ptr<IQuilBaseSerializable> TTemplateLinks::CreateObjectForLoading(std::int32_t objectType,
                                                                       const QByteArray& className)
{
    if (objectType != PackageObjectType::TemplateLink)
        return TPackageLoadableItem::CreateObjectForLoading(objectType, className);
    const auto end = Create<TTemplateLink>();
    return com::Query<IQuilBaseSerializable>(static_cast<ITemplateLink*>(end.get()));
}

void TTemplateLinks::ReleaseReferences()
{
    FLink1 = nullptr;
    FLink2 = nullptr;
    TPackageLoadableItem::ReleaseReferences();
}

// ---- the list ------------------------------------------------------------------------------------

void* TTemplateLinksList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ITemplateLinksList>(this, iid)) return p;
    return TBaseList::GetInterface(iid);
}

com::Ptr<IQuilList> TTemplateLinksList::GetLinksOfClass(const QByteArray& className)
{
    const auto result = Create<TQuilList>();
    for (int i = 0; i < GetCount(); ++i) {
        const auto links = com::Query<ITemplateLinks>(Get(i));
        if (links && (HasClass(links->GetLink1(), className) || HasClass(links->GetLink2(), className)))
            result->Add(Get(i).get());
    }
    return com::Ptr<IQuilList>(result.get());
}
