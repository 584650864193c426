#include "editing/windows/CustomCompleteEditObject.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/ModelBaseServices.h"
#include "model/QuilListOfLists.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <vector>

namespace {

GUID IdOfShape(IWorkSpaceShape* shape)
{
    return shape ? shape->GetId() : GUID();
}

bool SameShape(IWorkSpaceShape* a, IWorkSpaceShape* b)
{
    if (!a || !b) return !a && !b;
    return a->GetId() == b->GetId();
}

bool SameObject(IQuilBase* a, IQuilBase* b)
{
    return a && b && a->GetId() == b->GetId();
}

bool IsLive(IUnknown* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal && internal->GetDeleteState() == 0;
}

com::Ptr<IQuilList> NewNamedList(const QString& name)
{
    const auto list = Create<TQuilNamedObjectList>();
    list->SetName(name);
    return com::Ptr<IQuilList>(list.get());
}

} // namespace

// --- proxies ---

TCustomCompleteEditObjectProxy::TCustomCompleteEditObjectProxy(IQuilBase* object, bool initialState)
    // A scripting class of its own: the object's class would hand the proxy the object's accessors.
    : TBase(object, QByteArray()), FObject(object), FChecked(initialState), FOnWorkspace(initialState)
{
    if (object) SetId(object->GetId());
}

void* TCustomCompleteEditObjectProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICustomCompleteEditObjectProxy>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

QString TCustomCompleteEditObjectProxy::GetName()
{
    return FObject ? FObject->GetName() : QString();
}

void TCustomCompleteEditObjectProxy::ReleaseReferences()
{
    TBase::ReleaseReferences();
    FObject = nullptr;
    SetOwner(nullptr);
}

void* TShapeCompleteEditObjectProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IShapeCompleteEditObjectProxy>(this, iid)) return p;
    return TCustomCompleteEditObjectProxy::GetInterface(iid);
}

void* TLineCompleteEditObjectProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILineCompleteEditObjectProxy>(this, iid)) return p;
    return TCustomCompleteEditObjectProxy::GetInterface(iid);
}

void TLineCompleteEditObjectProxy::ReleaseReferences()
{
    TCustomCompleteEditObjectProxy::ReleaseReferences();
    FFromObject = nullptr;
    FToObject = nullptr;
    FFromShape = nullptr;
    FToShape = nullptr;
}

com::Ptr<IWorkSpaceShape> TLineCompleteEditObjectProxy::GetFromShape()
{
    return com::Query<IWorkSpaceShape>(FFromShape);
}

com::Ptr<IWorkSpaceShape> TLineCompleteEditObjectProxy::GetToShape()
{
    return com::Query<IWorkSpaceShape>(FToShape);
}

void TLineCompleteEditObjectProxy::SetFromShape(IWorkSpaceShape* shape)
{
    FFromShape = com::Query<IUnknown>(shape);
}

void TLineCompleteEditObjectProxy::SetToShape(IWorkSpaceShape* shape)
{
    FToShape = com::Query<IUnknown>(shape);
}

// --- the completion edit object ---

TCustomCompleteEditObject::TCustomCompleteEditObject(IWorkSpace* workspace)
    : TQuilEditObject(workspace ? workspace->GetRoot().get() : nullptr), FWorkspace(workspace),
      FProxyLists(Create<TQuilList>().get())
{
}

TCustomCompleteEditObject::~TCustomCompleteEditObject()
{
    ReleaseProxies();
}

void* TCustomCompleteEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICustomCompleteEditObject>(this, iid)) return p;
    return TQuilEditObject::GetInterface(iid);
}

void TCustomCompleteEditObject::Construct()
{
    TQuilEditObject::Construct();
    CreateProxyLists();
    InitializeEdit();
}

void TCustomCompleteEditObject::CreateProxyLists()
{
    FShapes = NewNamedList(QStringLiteral("Shapes"));
    FProxyLists->Add(FShapes.get());
    FLines = NewNamedList(QStringLiteral("Lines"));
    FProxyLists->Add(FLines.get());
}

void TCustomCompleteEditObject::ReleaseProxies()
{
    ReleaseItemReferences(FShapes.get());
    ReleaseItemReferences(FLines.get());
}

void TCustomCompleteEditObject::Close()
{
    TQuilEditObject::Close();
    ReleaseProxies();
}

std::int32_t TCustomCompleteEditObject::GetObjectType()
{
    return FWorkspace ? FWorkspace->GetObjectType() : 0;
}

bool TCustomCompleteEditObject::IsEmpty()
{
    return FShapes->GetCount() == 0 && FLines->GetCount() == 0;
}

com::Ptr<IModel> TCustomCompleteEditObject::GetWorkspaceModel()
{
    return com::Query<IModel>(FModel);
}

com::Ptr<IShapeCompleteEditObjectProxy> TCustomCompleteEditObject::GetShape(std::int32_t index)
{
    return com::Query<IShapeCompleteEditObjectProxy>(FShapes->Get(index));
}

com::Ptr<ILineCompleteEditObjectProxy> TCustomCompleteEditObject::GetLine(std::int32_t index)
{
    return com::Query<ILineCompleteEditObjectProxy>(FLines->Get(index));
}

// --- what the workspace shows ---

bool TCustomCompleteEditObject::IsObjectOnWorkspace(const GUID& objectId)
{
    for (int i = 0; FWorkspace && i < FWorkspace->GetShapeCount(); ++i) {
        const auto shape = FWorkspace->GetShape(i);
        if (shape->GetParentBaseId() == objectId && IsLive(shape.get())) return true;
    }
    return false;
}

bool TCustomCompleteEditObject::IsLinkOnWorkspace(const GUID& linkId)
{
    for (int i = 0; FWorkspace && i < FWorkspace->GetLineCount(); ++i) {
        const auto line = FWorkspace->GetLine(i);
        if (line->GetParentBaseId() == linkId && IsLive(line.get())) return true;
    }
    return false;
}

bool TCustomCompleteEditObject::IsLineOnWorkspace(IQuilBase* link, IWorkSpaceShape* from, IWorkSpaceShape* to)
{
    for (int i = 0; FWorkspace && i < FWorkspace->GetLineCount(); ++i) {
        const auto line = FWorkspace->GetLine(i);
        if (line->GetParentBaseId() != link->GetId()) continue;
        const auto first = line->GetWorkSpaceShape1();
        const auto second = line->GetWorkSpaceShape2();
        if (first && second && first->GetId() == IdOfShape(from) && second->GetId() == IdOfShape(to))
            return true;
    }
    return false;
}

void TCustomCompleteEditObject::RefreshOnWorkspaceFlags()
{
    for (int i = 0; i < FShapes->GetCount(); ++i)
        if (const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(FShapes->Get(i)))
            proxy->SetOnWorkspace(
                IsObjectOnWorkspace(proxy->GetObject() ? proxy->GetObject()->GetId() : GUID()));
    for (int i = 0; i < FLines->GetCount(); ++i)
        if (const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(FLines->Get(i)))
            proxy->SetOnWorkspace(
                IsLinkOnWorkspace(proxy->GetObject() ? proxy->GetObject()->GetId() : GUID()));
}

void TCustomCompleteEditObject::InitializeEdit()
{
    RefreshOnWorkspaceFlags();
}

// --- candidates ---

com::Ptr<ICustomCompleteEditObjectProxy> TCustomCompleteEditObject::FindShapeProxy(const GUID& objectId)
{
    for (int i = 0; i < FShapes->GetCount(); ++i) {
        const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(FShapes->Get(i));
        if (proxy && proxy->GetObject() && proxy->GetObject()->GetId() == objectId) return proxy;
    }
    return nullptr;
}

void TCustomCompleteEditObject::AddShapeProxy(IQuilBase* object)
{
    if (!object || FindShapeProxy(object->GetId())) return;
    const auto proxy = Create<TShapeCompleteEditObjectProxy>(object, IsObjectOnWorkspace(object->GetId()));
    FShapes->Add(static_cast<IShapeCompleteEditObjectProxy*>(proxy.get()));
}

com::Ptr<ILineCompleteEditObjectProxy>
TCustomCompleteEditObject::FindLineProxy(IQuilBase* link, IQuilBase* from, IQuilBase* to,
                                         IWorkSpaceShape* fromShape, IWorkSpaceShape* toShape)
{
    for (int i = 0; i < FLines->GetCount(); ++i) {
        const auto proxy = GetLine(i);
        if (!proxy || !SameObject(proxy->GetObject().get(), link)) continue;
        if (!SameObject(proxy->GetFromObject().get(), from) || !SameObject(proxy->GetToObject().get(), to))
            continue;
        if (SameShape(proxy->GetFromShape().get(), fromShape) &&
            SameShape(proxy->GetToShape().get(), toShape))
            return proxy;
    }
    return nullptr;
}

void TCustomCompleteEditObject::AddLineProxy(IQuilBase* link, IQuilBase* from, IQuilBase* to,
                                             IWorkSpaceShape* fromShape, IWorkSpaceShape* toShape,
                                             bool initialState)
{
    if (FindLineProxy(link, from, to, fromShape, toShape)) return;
    const auto proxy = Create<TLineCompleteEditObjectProxy>(link, initialState);
    proxy->SetFromObject(from);
    proxy->SetToObject(to);
    proxy->SetFromShape(fromShape);
    proxy->SetToShape(toShape);
    FLines->Add(static_cast<ILineCompleteEditObjectProxy*>(proxy.get()));
    FChanged = true;
}

void TCustomCompleteEditObject::AddLinesForLink(IQuilBase* link)
{
    const auto ends = com::Query<IQuilLinkObject>(link);
    if (!ends || !IsLive(link) || !FWorkspace) return;
    const auto first = ends->GetO1();
    const auto second = ends->GetO2();
    std::vector<com::Ptr<IWorkSpaceShape>> firstShapes;
    std::vector<com::Ptr<IWorkSpaceShape>> secondShapes;
    for (int i = 0; i < FWorkspace->GetShapeCount(); ++i) {
        const auto shape = FWorkspace->GetShape(i);
        const GUID shown = shape->GetParentBaseId();
        if (first && shown == first->GetId()) firstShapes.push_back(shape);
        if (second && shown == second->GetId()) secondShapes.push_back(shape);
    }
    if (firstShapes.empty() && secondShapes.empty()) {
        AddLineProxy(link, first.get(), second.get(), nullptr, nullptr, IsLinkOnWorkspace(link->GetId()));
        return;
    }
    if (firstShapes.empty()) {
        for (const auto& to : secondShapes)
            AddLineProxy(link, first.get(), second.get(), nullptr, to.get(), false);
        return;
    }
    for (const auto& from : firstShapes) {
        if (secondShapes.empty()) AddLineProxy(link, first.get(), second.get(), from.get(), nullptr, false);
        for (const auto& to : secondShapes)
            AddLineProxy(link, first.get(), second.get(), from.get(), to.get(),
                         IsLineOnWorkspace(link, from.get(), to.get()));
    }
}

// --- checking ---

void TCustomCompleteEditObject::CheckEnd(IWorkSpaceShape* shape, IQuilBase* object)
{
    if (shape) {
        if (const auto proxy = FindShapeProxy(shape->GetParentBaseId())) proxy->SetChecked(true);
        return;
    }
    if (!object) return;
    if (const auto proxy = FindShapeProxy(object->GetId())) {
        proxy->SetChecked(true);
        return;
    }
    // An end that is itself a link (a line ending at a line).
    for (int i = 0; i < FLines->GetCount(); ++i) {
        const auto proxy = GetLine(i);
        if (proxy && SameObject(proxy->GetObject().get(), object)) {
            proxy->SetChecked(true);
            return;
        }
    }
}

void TCustomCompleteEditObject::CheckLineEnds(ILineCompleteEditObjectProxy* line)
{
    if (!line || !line->GetChecked()) return;
    CheckEnd(line->GetFromShape().get(), line->GetFromObject().get());
    CheckEnd(line->GetToShape().get(), line->GetToObject().get());
}

void TCustomCompleteEditObject::UncheckLinesOf(ICustomCompleteEditObjectProxy* proxy)
{
    const auto object = proxy ? proxy->GetObject() : nullptr;
    if (!object) return;
    for (int i = 0; i < FLines->GetCount(); ++i) {
        const auto line = GetLine(i);
        if (line && (SameObject(line->GetFromObject().get(), object.get()) ||
                     SameObject(line->GetToObject().get(), object.get())))
            line->SetChecked(false);
    }
}

// --- the commit ---

void TCustomCompleteEditObject::ApplyAsUndoStep(const GUID& transactionId)
{
    BeginUndoStep();
    FChanged = false;
    ApplyChanges(transactionId);
    EndUndoStep();
    if (!FChanged) return;
    NotifyEditSinks(GUID(), 0, FormEvent::ModelChanged, 0, 0);
    FChanged = false;
}

void TCustomCompleteEditObject::ApplyChanges(const GUID& transactionId)
{
    const auto doomed = Create<TQuilList>();
    ApplyProxies(doomed.get(), transactionId);
    for (int i = doomed->GetCount() - 1; i >= 0; --i)
        if (const auto object = BaseAt(doomed.get(), i)) object->Delete();
    doomed->Clear();
}

void TCustomCompleteEditObject::ApplyProxies(IQuilList* deleteList, const GUID& transactionId)
{
    if (!FWorkspace) return;
    for (int i = FShapes->GetCount() - 1; i >= 0; --i) {
        const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(FShapes->Get(i));
        const auto object = proxy ? proxy->GetObject() : nullptr;
        if (!object) continue;
        if (proxy->GetChecked() && !proxy->GetOnWorkspace()) {
            const std::int32_t type = WorkspaceTypeForObjectType(object->GetObjectType());
            const auto shape = type != 0 ? FWorkspace->NewWorkSpaceShape(type, object.get()) : nullptr;
            if (!shape) continue;
            shape->SetShapeLeft(10 + WorkSpaceRandomBelow(1000));
            shape->SetShapeTop(10 + WorkSpaceRandomBelow(100));
            shape->NotifyRootKind(EditMessage::Added);
            shape->BeforeChange(1);
            proxy->SetOnWorkspace(true);
            FChanged = true;
        } else if (!proxy->GetChecked() && proxy->GetOnWorkspace()) {
            if (const auto shape = FWorkspace->FindShapeByParentBaseId(object->GetId()))
                deleteList->Add(shape.get());
            proxy->SetOnWorkspace(false);
        }
    }
    const auto sender = FModel ? FModel->GetMessageSender() : nullptr;
    for (int i = FLines->GetCount() - 1; i >= 0; --i) {
        const auto proxy = GetLine(i);
        const auto link = proxy ? proxy->GetObject() : nullptr;
        if (!link) continue;
        if (proxy->GetChecked() && !proxy->GetOnWorkspace()) {
            const std::int32_t type = WorkspaceTypeForObjectType(link->GetObjectType());
            const auto line = type != 0 ? FWorkspace->NewWorkSpaceLineOfType(
                                              type, com::Query<IQuilBase>(proxy->GetFromShape()).get(),
                                              com::Query<IQuilBase>(proxy->GetToShape()).get())
                                        : nullptr;
            if (!line) continue;
            line->SetParentBase(link.get());
            if (sender)
                sender->ObjectMessage(GetId(), line->GetId(), FWorkspace->GetId(), transactionId,
                                      line->GetObjectType(), EditMessage::Added, 0);
            line->BeforeChange(1);
            proxy->SetOnWorkspace(true);
            FChanged = true;
        } else if (!proxy->GetChecked() && proxy->GetOnWorkspace()) {
            if (const auto line = FWorkspace->FindLineByParentBaseId(link->GetId()))
                deleteList->Add(line.get());
            proxy->SetOnWorkspace(false);
        }
    }
}

// --- following the model and the workspace ---

void TCustomCompleteEditObject::WorkspaceShapeAdded(const GUID& id, std::int32_t objectType)
{
    const auto shape = FWorkspace ? FWorkspace->FindShapeById(id) : nullptr;
    if (!shape) return;
    const GUID objectId = shape->GetParentBaseId();
    if (const auto proxy = FindShapeProxy(objectId)) {
        proxy->SetOnWorkspace(true);
        proxy->SetChecked(true);
    }
    for (int i = 0; i < FLines->GetCount(); ++i) {
        const auto line = GetLine(i);
        if (!line) continue;
        if (line->GetFromObject() && line->GetFromObject()->GetId() == objectId && !line->GetFromShape())
            line->SetFromShape(FWorkspace->FindShapeById(id).get());
        if (line->GetToObject() && line->GetToObject()->GetId() == objectId && !line->GetToShape())
            line->SetToShape(FWorkspace->FindShapeById(id).get());
    }
    OnWorkspaceShapeAdded(shape.get());
    NotifyEditSinks(id, objectType, FormEvent::ItemAdded, 0, 0);
    FChanged = false;
}

void TCustomCompleteEditObject::WorkspaceShapeRemoved(const GUID& id, std::int32_t objectType)
{
    for (int i = 0; i < FLines->GetCount(); ++i) {
        const auto line = GetLine(i);
        if (!line) continue;
        if (IdOfShape(line->GetFromShape().get()) == id) line->SetFromShape(nullptr);
        if (IdOfShape(line->GetToShape().get()) == id) line->SetToShape(nullptr);
    }
    // Proxies that now stand for the same line become one (the link is not compared).
    for (int i = 0; i + 1 < FLines->GetCount(); ++i) {
        const auto kept = GetLine(i);
        for (int j = FLines->GetCount() - 1; j > i; --j) {
            const auto other = GetLine(j);
            if (!SameObject(kept->GetFromObject().get(), other->GetFromObject().get()) ||
                !SameObject(kept->GetToObject().get(), other->GetToObject().get()) ||
                !SameShape(kept->GetFromShape().get(), other->GetFromShape().get()) ||
                !SameShape(kept->GetToShape().get(), other->GetToShape().get()))
                continue;
            if (other->GetChecked()) kept->SetChecked(true);
            if (const auto internal = com::Query<_IQuilBaseInternal>(other)) internal->ReleaseReferences();
            FLines->Delete(j);
        }
    }
    InitializeEdit();
    NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, 0, 0);
}

void TCustomCompleteEditObject::WorkspaceLineAdded(const GUID& id, std::int32_t objectType)
{
    InitializeEdit();
    NotifyEditSinks(id, objectType, FormEvent::ItemAdded, 0, 0);
}

void TCustomCompleteEditObject::WorkspaceLineRemoved(const GUID& id, std::int32_t objectType)
{
    InitializeEdit();
    NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, 0, 0);
}

void TCustomCompleteEditObject::ObjectAddedToModel(const GUID& id, std::int32_t objectType)
{
    const auto object = FModel ? FModel->FindObjectById(id) : nullptr;
    if (!object || FindShapeProxy(id)) return;
    // A shape drawn together with the object arrives as a shape of the workspace.
    const auto proxy = Create<TShapeCompleteEditObjectProxy>(object.get(), false);
    FShapes->Add(static_cast<IShapeCompleteEditObjectProxy*>(proxy.get()));
    NotifyEditSinks(id, objectType, FormEvent::ItemAdded, 0, 0);
}

void TCustomCompleteEditObject::LinkAddedToModel(const GUID& id, std::int32_t objectType)
{
    const auto link = FModel ? FModel->FindObjectById(id) : nullptr;
    if (!link) return;
    AddLinesForLink(link.get());
    NotifyEditSinks(id, objectType, FormEvent::ItemAdded, 0, 0);
}

namespace {

// Deletes the proxies the test picks, the last first; answers whether any went.
template <class Test> bool DeleteProxies(IQuilList* list, const Test& test)
{
    bool any = false;
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        const auto item = list->Get(i);
        if (!test(item.get())) continue;
        if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseReferences();
        list->Delete(i);
        any = true;
    }
    return any;
}

} // namespace

void TCustomCompleteEditObject::ObjectRemovedFromModel(const GUID& id, std::int32_t objectType)
{
    FChanged = false;
    const auto isOf = [&](IUnknown* item) {
        const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(item);
        return proxy && proxy->GetObject() && proxy->GetObject()->GetId() == id;
    };
    const auto endsAt = [&](IUnknown* item) {
        const auto line = com::Query<ILineCompleteEditObjectProxy>(item);
        return line && ((line->GetFromObject() && line->GetFromObject()->GetId() == id) ||
                        (line->GetToObject() && line->GetToObject()->GetId() == id));
    };
    const bool shapes = DeleteProxies(FShapes.get(), isOf);
    const bool lines = DeleteProxies(FLines.get(), endsAt);
    if (shapes || lines) NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, 0, 0);
}

void TCustomCompleteEditObject::LinkRemovedFromModel(const GUID& id, std::int32_t objectType)
{
    const bool any = DeleteProxies(FLines.get(), [&](IUnknown* item) {
        const auto proxy = com::Query<ICustomCompleteEditObjectProxy>(item);
        return proxy && proxy->GetObject() && proxy->GetObject()->GetId() == id;
    });
    if (any) NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, 0, 0);
}

void TCustomCompleteEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                             const GUID& transactionId, std::int32_t objectType,
                                             std::uint8_t kind, std::int32_t parameter)
{
    TQuilEditObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    if (!FWorkspace) return;
    if (objectId == FWorkspace->GetId()) {
        if (kind == EditMessage::Removing)
            NotifyEditSinks(objectId, objectType, FormEvent::ItemRemoved, EditState::Removed, 0);
        return;
    }
    auto* workspace = dynamic_cast<TWorkSpace*>(FWorkspace->AsObject());
    if (workspace && ownerId == FWorkspace->GetId()) {
        const bool shape = workspace->IsShapeType(objectType);
        const bool line = workspace->IsLineType(objectType);
        if (kind == EditMessage::Added && shape) WorkspaceShapeAdded(objectId, objectType);
        if (kind == EditMessage::Added && line) WorkspaceLineAdded(objectId, objectType);
        if ((kind == EditMessage::Deleted || kind == EditMessage::Removing) && shape)
            WorkspaceShapeRemoved(objectId, objectType);
        if (kind == EditMessage::Deleted && line) WorkspaceLineRemoved(objectId, objectType);
        return;
    }
    if (CompletesObjectType(objectType)) {
        if (kind == EditMessage::Added) ObjectAddedToModel(objectId, objectType);
        if (kind == EditMessage::Deleted) ObjectRemovedFromModel(objectId, objectType);
    } else if (CompletesLinkType(objectType)) {
        if (kind == EditMessage::Added) LinkAddedToModel(objectId, objectType);
        if (kind == EditMessage::Deleted) LinkRemovedFromModel(objectId, objectType);
    }
}

// --- with the workspace's name and description ---

TWorkspaceCompleteEditObject::TWorkspaceCompleteEditObject(IWorkSpace* workspace)
    : TCustomCompleteEditObject(workspace)
{
}

TWorkspaceCompleteEditObject::~TWorkspaceCompleteEditObject()
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(FWorkingCopy)) internal->ReleaseTree();
}

void* TWorkspaceCompleteEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkspaceCompleteEditObject>(this, iid)) return p;
    return TCustomCompleteEditObject::GetInterface(iid);
}

void TWorkspaceCompleteEditObject::Construct()
{
    const auto owner = FWorkspace ? FWorkspace->GetOwner() : nullptr;
    if (owner)
        FWorkingCopy = com::Query<IWorkSpace>(owner->CreateNewObjectByFactory(
            FWorkspace->GetObjectType(), FWorkspace->AsObject()->GetScriptClassNameA(), true, false));
    TCustomCompleteEditObject::Construct();
}

void TWorkspaceCompleteEditObject::Close()
{
    TCustomCompleteEditObject::Close();
    if (const auto internal = com::Query<_IQuilBaseInternal>(FWorkingCopy)) internal->ReleaseTree();
    FWorkingCopy = nullptr;
}

void TWorkspaceCompleteEditObject::InitializeEdit()
{
    TCustomCompleteEditObject::InitializeEdit();
    const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy);
    if (!copy || !FWorkspace) return;
    copy->AssignProperties(FWorkspace.get());
    if (IsLockedOrModelLocked(copy->GetId()) && copy->GetEditState() != EditState::Modified)
        copy->SetEditState(EditState::ReadOnly);
}

QString TWorkspaceCompleteEditObject::GetName()
{
    return FWorkingCopy ? FWorkingCopy->GetName() : QString();
}

void TWorkspaceCompleteEditObject::SetName(const QString& name)
{
    if (FWorkingCopy) FWorkingCopy->SetName(name);
}

QString TWorkspaceCompleteEditObject::GetDescription()
{
    return FWorkingCopy ? FWorkingCopy->GetDescription() : QString();
}

void TWorkspaceCompleteEditObject::SetDescription(const QString& description)
{
    if (FWorkingCopy) FWorkingCopy->SetDescription(description);
}

std::uint8_t TWorkspaceCompleteEditObject::GetEditState()
{
    const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy);
    return copy ? copy->GetEditState() : 0;
}

void TWorkspaceCompleteEditObject::SetEditState(std::uint8_t state)
{
    if (const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy)) copy->SetEditState(state);
}

void TWorkspaceCompleteEditObject::BeginEdit()
{
    if (!FEditing && GetEditState() == EditState::Unchanged) StartEdit();
}

void TWorkspaceCompleteEditObject::StartEdit()
{
    const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy);
    if (!copy || !FWorkspace) return;
    copy->MarkModified();
    FEditing = true;
    LockObject(copy->GetId(), LockMode::Opened);
    const auto owner = FWorkspace->GetOwner();
    Notify(FWorkspace->GetId(), owner ? owner->GetId() : GUID(), GUID(), FWorkspace->GetObjectType(),
           EditMessage::Opened, 0);
}

void TWorkspaceCompleteEditObject::Commit()
{
    TCustomCompleteEditObject::Commit();
    const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy);
    if (!copy || !FWorkspace) return;
    // Only an edited copy is written: an unchanged one may hold values the workspace has changed
    // since the dialog opened.
    if (copy->GetEditState() == EditState::Modified)
        com::Query<IQuilBaseEditable>(FWorkspace)->AssignProperties(FWorkingCopy.get());
    copy->SetEditState(EditState::Unchanged);
    FEditing = false;
    UnlockObject(copy->GetId());
    Notify(copy->GetId(), GUID(), GUID(), copy->GetObjectType(), EditMessage::Modified, 0);
    NotifyEditSinks(copy->GetId(), copy->GetObjectType(), FormEvent::OwnModified, copy->GetEditState(), 0);
}

void TWorkspaceCompleteEditObject::Cancel()
{
    const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy);
    if (copy) {
        switch (copy->GetEditState()) {
        case EditState::New:
            copy->SetEditState(EditState::ReadOnly);
            break;
        case EditState::Modified:
            copy->SetEditState(EditState::Unchanged);
            // What was typed goes too.
            if (FWorkspace) copy->AssignProperties(FWorkspace.get());
            UnlockObject(copy->GetId());
            Notify(copy->GetId(), GUID(), GUID(), copy->GetObjectType(), EditMessage::Cancelled, 0);
            break;
        case EditState::Deleted:
        case EditState::Removed:
            copy->SetEditState(EditState::Unchanged);
            break;
        default:
            break;
        }
    }
    FEditing = false;
    TCustomCompleteEditObject::Cancel();
}

void TWorkspaceCompleteEditObject::UpdateEditState(std::uint8_t kind)
{
    // The copy's state after another edit object's message about the workspace; 0xFF: unchanged.
    constexpr std::uint8_t keep = 0xFF;
    struct Row {
        std::uint8_t State;
        std::uint8_t Opened, NestedDeleted, Deleted, Modified, Cancelled;
    };
    static constexpr Row table[] = {
        {EditState::Unchanged, EditState::ReadOnly, EditState::Deleted, EditState::Removed,
         EditState::Unchanged, keep},
        {EditState::Modified, keep, EditState::Deleted, EditState::Removed, EditState::Unchanged, keep},
        {EditState::Deleted, keep, keep, EditState::Removed, keep, keep},
        {EditState::ReadOnly, keep, keep, keep, EditState::Unchanged, EditState::Unchanged},
    };
    const std::uint8_t state = GetEditState();
    for (const Row& row : table) {
        if (row.State != state) continue;
        std::uint8_t next = keep;
        switch (kind) {
        case EditMessage::Opened:
            next = row.Opened;
            break;
        case EditMessage::NestedDeleted:
            next = row.NestedDeleted;
            break;
        case EditMessage::Deleted:
        case EditMessage::Removing:
            next = row.Deleted;
            break;
        case EditMessage::Modified:
            next = row.Modified;
            break;
        case EditMessage::Cancelled:
            next = row.Cancelled;
            break;
        default:
            break;
        }
        if (next != keep) SetEditState(next);
        return;
    }
}

void TWorkspaceCompleteEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                                const GUID& transactionId, std::int32_t objectType,
                                                std::uint8_t kind, std::int32_t parameter)
{
    TCustomCompleteEditObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                            parameter);
    if (sender == GetId() || !FWorkspace || objectId != FWorkspace->GetId()) return;
    UpdateEditState(kind);
    switch (kind) {
    case EditMessage::Opened:
        NotifyEditSinks(objectId, objectType, FormEvent::OwnModified, GetEditState(), 0);
        break;
    case EditMessage::NestedDeleted:
        NotifyEditSinks(objectId, objectType, FormEvent::OwnDeleted, GetEditState(), 0);
        break;
    case EditMessage::Modified:
        if (const auto copy = com::Query<IQuilBaseEditable>(FWorkingCopy))
            copy->AssignProperties(FWorkspace.get());
        NotifyEditSinks(objectId, objectType, FormEvent::OwnModified, GetEditState(), 0);
        break;
    default:
        break;
    }
}
