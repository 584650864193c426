#include "packages/items/QuilAOExtension.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

void TQuilAOExtensionFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Members", "{AFAEBEA2-14F8-4E59-A021-0D6CAF44D862}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto members = dynamic_cast<TQuilAOExtension*>(object)->GetMembers();
                   value = QuilAODispatchValue(com::Query<IDispatch>(members).get());
               })
        .Caption("Members")
        .Attributes({1, 2})
        .ReadOnly();
}

TQuilAOExtension::TQuilAOExtension(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName), FExtensionMembers(Create<TBaseList>())
{
    FExtensionMembers->SetName(QStringLiteral("ExtensionMembers"));
    FOwnedLists->Add(static_cast<IQuilList*>(FExtensionMembers.get()));
}

void* TQuilAOExtension::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtension>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

com::Ptr<IQuilList> TQuilAOExtension::GetMembers()
{
    return com::Ptr<IQuilList>(FExtensionMembers.get());
}

com::Ptr<IQuilBaseSerializable> TQuilAOExtension::CreateObjectForLoading(std::int32_t objectType,
                                                                         const QByteArray& className)
{
    if (objectType >= 401 && objectType <= 403) return nullptr;
    return TPackageLoadableItem::CreateObjectForLoading(objectType, className);
}
