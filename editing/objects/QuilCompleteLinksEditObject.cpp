#include "editing/objects/QuilCompleteLinksEditObject.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/LinkObject.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QSet>

// --- the proxy ---

TQuilCompleteLinksProxy::TQuilCompleteLinksProxy() : TBase(nullptr, QByteArray()) {}

void* TQuilCompleteLinksProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCompleteLinksProxy>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TQuilCompleteLinksProxy::ReleaseReferences()
{
    TBase::ReleaseReferences();
    FFirstShape = nullptr;
    FSecondShape = nullptr;
    FLinkObject = nullptr;
}

com::Ptr<IWorkSpaceShape> TQuilCompleteLinksProxy::GetFirstShape()
{
    return com::Query<IWorkSpaceShape>(FFirstShape);
}

void TQuilCompleteLinksProxy::SetFirstShape(IWorkSpaceShape* shape)
{
    FFirstShape = com::Query<IUnknown>(shape);
}

com::Ptr<IWorkSpaceShape> TQuilCompleteLinksProxy::GetSecondShape()
{
    return com::Query<IWorkSpaceShape>(FSecondShape);
}

void TQuilCompleteLinksProxy::SetSecondShape(IWorkSpaceShape* shape)
{
    FSecondShape = com::Query<IUnknown>(shape);
}

// --- the edit object ---

TQuilCompleteLinksEditObject::TQuilCompleteLinksEditObject(IWorkSpace* workspace)
    : TQuilEditObject(workspace ? workspace->GetRoot().get() : nullptr), FWorkspace(workspace),
      FLinkProxies(Create<TQuilList>().get()), FLinkLists(Create<TQuilList>().get())
{
}

TQuilCompleteLinksEditObject::~TQuilCompleteLinksEditObject()
{
    ClearItems();
}

void* TQuilCompleteLinksEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCompleteLinksEditObject>(this, iid)) return p;
    return TQuilEditObject::GetInterface(iid);
}

void TQuilCompleteLinksEditObject::Construct()
{
    TQuilEditObject::Construct();
    CollectLinkLists();
    InitializeEdit();
}

void TQuilCompleteLinksEditObject::ClearItems()
{
    ReleaseItemReferences(FLinkProxies.get());
}

void TQuilCompleteLinksEditObject::Close()
{
    TQuilEditObject::Close();
    ClearItems();
    FLinkLists->Clear();
}

void TQuilCompleteLinksEditObject::InitializeEdit()
{
    ClearItems();
    if (!FWorkspace) return;
    QSet<QUuid> drawn;
    for (int i = 0; i < FWorkspace->GetLineCount(); ++i)
        if (const auto shown = FWorkspace->GetLine(i)->GetParentBase()) drawn.insert(shown->GetId());
    for (int l = 0; l < FLinkLists->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(FLinkLists->Get(l));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto link = BaseAt(list.get(), i);
            const auto ends = com::Query<IQuilLinkObject>(link);
            if (!ends || drawn.contains(link->GetId())) continue;
            const auto first = ends->GetO1();
            const auto second = ends->GetO2();
            const auto firstShape = first ? FWorkspace->FindShapeByParentBaseId(first->GetId()) : nullptr;
            const auto secondShape = second ? FWorkspace->FindShapeByParentBaseId(second->GetId()) : nullptr;
            if (!firstShape || !secondShape) continue;
            const auto proxy = Create<TQuilCompleteLinksProxy>();
            proxy->SetId(link->GetId());
            proxy->SetName(link->GetName());
            proxy->SetFirstName(first->GetName());
            proxy->SetSecondName(second->GetName());
            proxy->SetObjectType(link->GetObjectType());
            proxy->SetLinkObject(link.get());
            proxy->SetFirstShape(firstShape.get());
            proxy->SetSecondShape(secondShape.get());
            FLinkProxies->Add(static_cast<IQuilBase*>(proxy.get()));
        }
    }
}

void TQuilCompleteLinksEditObject::SetLinkChecked(const GUID& id, bool checked)
{
    if (const auto proxy = com::Query<IQuilCompleteLinksProxy>(FLinkProxies->GetById(id)))
        proxy->SetChecked(checked);
}

void TQuilCompleteLinksEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                                const GUID& transactionId, std::int32_t objectType,
                                                std::uint8_t kind, std::int32_t parameter)
{
    // Only the model's own end reaches the dialog: it closes.
    TQuilEditObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
}

void TQuilCompleteLinksEditObject::CommitChanges(const GUID& transactionId)
{
    if (!FWorkspace || !FModel) return;
    for (int i = 0; i < FLinkProxies->GetCount(); ++i) {
        const auto proxy = com::Query<IQuilCompleteLinksProxy>(FLinkProxies->Get(i));
        const auto link = proxy ? proxy->GetLinkObject() : nullptr;
        if (!proxy || !proxy->GetChecked() || !link) continue;
        const std::int32_t lineType = GetLineType(proxy->GetObjectType());
        const auto line =
            FWorkspace->NewWorkSpaceLineOfType(lineType, com::Query<IQuilBase>(proxy->GetFirstShape()).get(),
                                               com::Query<IQuilBase>(proxy->GetSecondShape()).get());
        if (!line) continue;
        line->SetParentBase(link.get());
        line->BeforeChange(1);
        FModel->DispatchObjectMessage(GetId(), line->GetId(), FWorkspace->GetId(), transactionId, lineType,
                                      EditMessage::Added, 0);
    }
}

void TQuilCompleteLinksEditObject::AfterCommit(const GUID& transactionId)
{
    TQuilEditObject::AfterCommit(transactionId);
    EndUndoStep();
    InitializeEdit();
}
