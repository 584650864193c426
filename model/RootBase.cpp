#include "model/RootBase.h"

#include "core/ObjectManager.h"
#include "core/TextTools.h"
#include "model/HistoryManager.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "model/RootBaseServices.h"
#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyManager.h"
#include "model/copy/ExternalCopyWrapper.h"
#include "model/copy/InterfaceSupport.h"

TRootBaseServices& RootBaseServices()
{
    static TRootBaseServices services;
    return services;
}

TRootBase::TRootBase(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName) {}

void* TRootBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMessageBroadcast, IRootCopySupport, IQuilRootBase, IQuilRootSenderKey>(
            this, iid))
        return p;
    return TBase::GetInterface(iid);
}

void TRootBase::Remove(IQuilBase* sender)
{
    // A root that goes records nothing more.
    if (const com::Ptr<IHistoryManager> history = GetHistoryManager()) history->SetBusy(true);
    TBase::Remove(sender);
}

void TRootBase::CopyAllProperties(IQuilBase* source)
{
    TBase::CopyAllProperties(source);
    if (auto* root = source ? dynamic_cast<TRootBase*>(source->AsObject()) : nullptr)
        FRootInteger = root->GetRootInteger();
}

void TRootBase::SetStateFlag(std::uint8_t flag)
{
    if (flag == FStateFlag) return;
    FStateFlag = flag;
    StateFlagChanged();
}

GUID TRootBase::GetSenderKey()
{
    if (const auto source = RootBaseServices().GetApplicationSenderKey) return source();
    if (!GlobalObjectManager) return com::NullGuid;
    const auto sender = GlobalObjectManager->GetApplicationSender();
    return sender ? sender->GetId() : com::NullGuid;
}

void TRootBase::DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                      std::int32_t parameter)
{
    HandleObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    BroadcastMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
}

void TRootBase::BroadcastMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                 const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                 std::int32_t parameter)
{
    if (const auto messageSender = GetMessageSender())
        messageSender->ObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
}

com::Ptr<ILockManager> TRootBase::QueryMessageSender()
{
    if (!GlobalObjectManager) return nullptr;
    return GlobalObjectManager->GetLockManager(GetSenderKey());
}

com::Ptr<IExternalCopyWrapper> TRootBase::CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data)
{
    if (const auto create = RootBaseServices().CreateExternalCopyWrapper) return create(source, data);
    return com::Ptr<IExternalCopyWrapper>(Create<TExternalCopyWrapper>(source, QByteArray()).get());
}

com::Ptr<ICopyManager> TRootBase::CreateCopyManager()
{
    if (const auto create = RootBaseServices().CreateCopyManager) return create(Self());
    return com::Ptr<ICopyManager>(Create<TCopyManager>(Self()).get());
}

com::Ptr<IExternalCopyManager> TRootBase::CreateExternalCopyManager()
{
    if (const auto create = RootBaseServices().CreateExternalCopyManager) return create(Self());
    return com::Ptr<IExternalCopyManager>(Create<TExternalCopyManager>(Self()).get());
}

// --- name functions ---

namespace {

// Known here only by their ids: offered by objects that take part in naming conventions, and the
// marker of generable model objects.
constexpr GUID kNamingConventionSupportIid = com::Guid("{91A3627C-870E-4EDC-9990-D9B3723895A8}");
constexpr GUID kGenerableObjectIid = com::Guid("{5B32693A-B2D5-45C1-A5B0-D821DED79366}");

QString DisplayNameOf(IQuilBaseCore* item)
{
    if (SupportsInterface(item, kNamingConventionSupportIid) || SupportsInterface(item, kGenerableObjectIid))
        if (const auto caption = com::Query<ICaptionSupport>(item)) return caption->GetCaption();
    return item->GetName();
}

} // namespace

QString MakeUniqueName(const QString& base, IQuilList* list)
{
    for (qint64 number = 1;; ++number) {
        QString name = base + QString::number(number);
        if (!list || list->IndexOfName(name) < 0) return name;
    }
}

int FindOtherWithName(const QString& name, IQuilList* list, const GUID& id)
{
    if (!list) return -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto item = list->Get(i);
        if (item && item->GetId() != id && DisplayNameOf(item.get()) == name) return i;
    }
    return -1;
}

QString MakeUniqueNameExcept(const QString& name, IQuilList* list, const GUID& id)
{
    const TTrailingNumber split = SplitTrailingNumber(name);
    QString result = name;
    // 64 bits, so that a name ending in the largest 32-bit number still finds a successor.
    qint64 number = split.Number;
    while (FindOtherWithName(result, list, id) >= 0)
        result = split.Text + QString::number(++number);
    return result;
}
