#include "packages/items/PackageLoadableItem.h"

#include "model/RootBaseIntf.h"

#include "platform/com/Guid.h"

namespace {

constexpr std::uint8_t kNotification = 21;
constexpr std::int32_t kLoadedCode = 2;

} // namespace

void TPackageLoadableItem::Load()
{
    if (IsLoaded()) return;
    const auto package = com::Query<IPackage>(FOwner);
    if (!package) return;
    const com::Ptr<IQuilBase> keep(Self());
    FLoaded = package->LoadItem(Self()) ? 1 : 0;
    if (!FLoaded) return;
    const auto root = GetRoot();
    const auto manager = com::Query<IPackageManager>(root);
    const auto sender = manager ? manager->GetMessageSender() : nullptr;
    if (!sender) return;
    const auto rootBase = com::Query<IQuilRootBase>(root);
    const GUID senderKey = rootBase ? rootBase->GetSenderKey() : com::NullGuid;
    // The message names the item twice: as the object and as the transaction.
    sender->ObjectMessage(senderKey, FBaseId, FOwner ? FOwner->GetId() : com::NullGuid, FBaseId,
                          GetObjectType(), kNotification, kLoadedCode);
}

void TPackageLoadableItem::BeforeLoad()
{
    switch (FLoadState) {
    case 0:
        FLoadState = 1;
        break;
    case 2:
        FLoadState = 8;
        break;
    case 9:
        FLoadState = 10;
        break;
    default:
        break;
    }
}

void TPackageLoadableItem::AfterLoad()
{
    switch (FLoadState) {
    case 1:
        FLoadState = 2;
        break;
    case 8:
        FLoadState = 9;
        break;
    case 10:
        FLoadState = 11;
        FLoaded = 1;
        break;
    default:
        break;
    }
}

bool TPackageLoadableItem::GetOpenedReadOnly()
{
    const auto owner = com::Query<IPackageLoadableItem>(FOwner);
    return owner && owner->GetOpenedReadOnly();
}

bool TPackageLoadableItem::IsReadOnly()
{
    const auto owner = com::Query<IPackageLoadableItem>(FOwner);
    return owner && owner->IsReadOnly();
}

void TPackageLoadableItem::InitNewObject()
{
    TPackageItem::InitNewObject();
    FLoaded = 1;
}

void TPackageLoadableItem::AddChildToList(IQuilBase* object)
{
    TPackageItem::AddChildToList(object);
    const auto root = GetRoot();
    if (root && root->GetObjectType() == PackageObjectType::PackageManager) root->AddChildToList(object);
}

void TPackageLoadableItem::Delete()
{
    if (const auto package = com::Query<IPackageLoadableItem>(FOwner); package && !package->IsLoaded())
        package->Load();
    TPackageItem::Delete();
}

bool TPackageLoadableItem::OwnerReadsInPasses()
{
    const auto package = com::Query<IPackage>(FOwner);
    return package && package->GetLoadState() != -1;
}

void* TPackageLoadableItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageLoadableItem, IPackageLoadableItemInternal>(this, iid)) return p;
    return TPackageItem::GetInterface(iid);
}
