#include "editing/objects/QuilEditNavigableSingleObject.h"

#include "core/QuilList.h"
#include "model/Base.h"
#include "model/Category.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/NamingConvention.h"
#include "model/common/ToDo.h"

namespace {

constexpr std::int32_t kPermissionObjectType = 1020;
constexpr std::int32_t kUserObjectType = 1015;
constexpr std::int32_t kUserGroupObjectType = 1017;

} // namespace

// --- navigator entries ---

TQuilNavigableObject::TQuilNavigableObject(const GUID& id, const QString& name) : FName(name)
{
    FId = id;
}

void* TQuilNavigableObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

// --- navigable edit objects ---

TQuilEditNavigableSingleObject::TQuilEditNavigableSingleObject(IQuilBase* original, IQuilBase* owner,
                                                               IQuilList* objectList)
    : TQuilEditSingleObject(original, owner, objectList), FNavigator(Create<TQuilList>().get())
{
}

void* TQuilEditNavigableSingleObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilNavigableEditObject>(this, iid)) return p;
    return TQuilEditSingleObject::GetInterface(iid);
}

void TQuilEditNavigableSingleObject::RebuildNavigator()
{
    FNavigator->Clear();
    for (int i = 0; FObjectList && i < FObjectList->GetCount(); ++i)
        if (const auto object = BaseAt(FObjectList.get(), i))
            FNavigator->Add(static_cast<IQuilBaseCore*>(
                Create<TQuilNavigableObject>(object->GetId(), object->GetFormattedName()).get()));
}

void TQuilEditNavigableSingleObject::InitializeEdit()
{
    TQuilEditSingleObject::InitializeEdit();
    if (!FSkipNavigator) RebuildNavigator();
    if (FWorkingCopy && !IsLockedOrModelLocked(FWorkingCopy->GetId()))
        FWorkingCopy->SetEditState(EditState::Unchanged);
}

void TQuilEditNavigableSingleObject::NavigateTo(const GUID& id)
{
    const auto object = BaseById(FObjectList.get(), id);
    if (!object || !FWorkingCopy) return;
    FOriginal = com::Query<IQuilBaseEditable>(object);
    AssignObject(FWorkingCopy.get(), object.get());
    FWorkingCopy->SetId(id);
    if (IsLockedOrModelLocked(id)) FWorkingCopy->SetEditState(EditState::ReadOnly);
    const bool skip = FSkipNavigator;
    FSkipNavigator = true;
    try {
        InitializeEdit();
    } catch (...) {
        FSkipNavigator = skip;
        throw;
    }
    FSkipNavigator = skip;
}

com::Ptr<IQuilBase> TQuilEditNavigableSingleObject::CreateNewInList()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto owner = original ? original->GetOwner() : com::Query<IQuilBase>(FOwner);
    if (!owner) return nullptr;
    const auto history = GetHistoryManager();
    if (history) history->BeginStep(GUID(), QString());
    com::Ptr<IQuilBase> object;
    try {
        object = owner->CreateNewObjectInternal(GetObjectType(), false, false);
        if (object) {
            const QString name = owner->GenerateChildName(object.get());
            const auto caption = com::Query<ICaptionSupport>(object);
            if (caption &&
                (com::Query<INamingConventionSupport>(object) || com::Query<IModelGenerableObject>(object)))
                caption->SetCaption(name);
            else
                object->SetName(name);
            object->InitNewObject();
            AfterCreateNewInList(object.get());
            object->NotifyRootKind(EditMessage::Added);
            object->BeforeChange(1);
        }
    } catch (...) {
        if (history) history->EndStep();
        throw;
    }
    if (history) history->EndStep();
    return object;
}

QString TQuilEditNavigableSingleObject::GetOwnerCaption()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto owner = original ? original->GetOwner() : nullptr;
    return owner ? owner->GetFormattedName() : QString();
}

void TQuilEditNavigableSingleObject::LeaveNavigator(const GUID& id)
{
    const int index = FNavigator->IndexOfId(id);
    if (index >= 0) FNavigator->Delete(index);
}

void TQuilEditNavigableSingleObject::OnModelEvent(const GUID& sender, const GUID& objectId,
                                                  const GUID& ownerId, const GUID& transactionId,
                                                  std::int32_t objectType, std::uint8_t kind,
                                                  std::int32_t parameter)
{
    TQuilEditSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                        parameter);
    if (objectType != GetObjectType()) return;
    if (kind != EditMessage::Added && kind != EditMessage::Deleted && kind != EditMessage::Modified) return;
    if (FObjectList) RebuildNavigator();
    NotifyEditSinks(objectId, objectType, FormEvent::OwnChanged, 0, parameter);
}

// --- with to-do items and permissions ---

TQuilEditNavigableSingleObjectExtended::TQuilEditNavigableSingleObjectExtended(IQuilBase* original,
                                                                               IQuilBase* owner,
                                                                               IQuilList* objectList)
    : TQuilEditNavigableSingleObject(original, owner, objectList), FToDoItems(Create<TQuilList>().get()),
      FPermissions(Create<TQuilList>().get())
{
    RegisterNestedList(QStringLiteral("InstanceUserGroupRelations"), FPermissions.get());
}

TQuilEditNavigableSingleObjectExtended::~TQuilEditNavigableSingleObjectExtended()
{
    ReleaseItemTrees(FToDoItems.get());
    ReleaseItemTrees(FPermissions.get());
}

void* TQuilEditNavigableSingleObjectExtended::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDoItemsOwnerEditObject>(this, iid)) return p;
    return TQuilEditNavigableSingleObject::GetInterface(iid);
}

com::Ptr<IQuilList> TQuilEditNavigableSingleObjectExtended::ModelToDoItems()
{
    const auto holder = com::Query<IToDoItemsHolder>(FModel);
    return holder ? holder->GetToDoItems() : nullptr;
}

com::Ptr<IQuilList> TQuilEditNavigableSingleObjectExtended::OriginalPermissions()
{
    const auto internal = com::Query<_IQuilBaseInternal>(FOriginal);
    return internal ? internal->GetListProperty("InstanceUserGroupRelations") : nullptr;
}

void TQuilEditNavigableSingleObjectExtended::InitializeEdit()
{
    TQuilEditNavigableSingleObject::InitializeEdit();
    if (HasToDoItems())
        CloneListItems(TToDoItemEditObjectManager::ToDoItemsOf(com::Query<IQuilBase>(FOriginal).get()).get(),
                       FToDoItems.get(), 0);
    if (HasUserPermissions()) CloneListItems(OriginalPermissions().get(), FPermissions.get(), 0);
}

void TQuilEditNavigableSingleObjectExtended::CommitChanges(const GUID& transactionId)
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    if (HasToDoItems()) {
        const auto command = Create<TToDoCommitNestedObjectList>(static_cast<IQuilEditObject*>(this),
                                                                 ModelToDoItems().get(), FToDoItems.get(),
                                                                 transactionId, original.get(), FModel.get());
        command->Execute();
    }
    if (HasUserPermissions()) CommitPermissions(transactionId);
    TQuilEditNavigableSingleObject::CommitChanges(transactionId);
}

void TQuilEditNavigableSingleObjectExtended::CommitPermissions(const GUID& transactionId)
{
    const auto command = Create<TCommitNestedObjectList>(
        static_cast<IQuilEditObject*>(this), OriginalPermissions().get(), FPermissions.get(), transactionId);
    command->Execute();
}

void TQuilEditNavigableSingleObjectExtended::Cancel()
{
    TQuilEditNavigableSingleObject::Cancel();
    const auto original = com::Query<IQuilBase>(FOriginal);
    if (HasToDoItems()) {
        CancelListItems(GUID(), FToDoItems.get());
        // What was typed goes as well: the list is the model's again.
        CloneListItems(TToDoItemEditObjectManager::ToDoItemsOf(original.get()).get(), FToDoItems.get(), 0);
    }
    if (HasUserPermissions()) {
        CancelListItems(GUID(), FPermissions.get());
        CloneListItems(OriginalPermissions().get(), FPermissions.get(), 0);
    }
}

void TQuilEditNavigableSingleObjectExtended::Close()
{
    TQuilEditNavigableSingleObject::Close();
    ReleaseItemTrees(FToDoItems.get());
    ReleaseItemTrees(FPermissions.get());
}

com::Ptr<IQuilBaseEditable> TQuilEditNavigableSingleObjectExtended::FindNestedObject(const GUID& id,
                                                                                     std::int32_t objectType)
{
    if (objectType == kToDoItemObjectType)
        return HasToDoItems() ? EditableById(FToDoItems.get(), id) : nullptr;
    if (objectType == kPermissionObjectType)
        return HasUserPermissions() ? EditableById(FPermissions.get(), id) : nullptr;
    return TQuilEditNavigableSingleObject::FindNestedObject(id, objectType);
}

com::Ptr<IQuilBaseEditable> TQuilEditNavigableSingleObjectExtended::AddNewToDoItem()
{
    return TToDoItemEditObjectManager::AddNew(static_cast<IQuilEditObject*>(this));
}

com::Ptr<IQuilBaseEditable> TQuilEditNavigableSingleObjectExtended::InsertNewToDoItem(std::int32_t position)
{
    return TToDoItemEditObjectManager::InsertNew(position, static_cast<IQuilEditObject*>(this));
}

void TQuilEditNavigableSingleObjectExtended::CollectWorkingItems(
    std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    TQuilEditNavigableSingleObject::CollectWorkingItems(items);
    AddListItems(items, FToDoItems.get());
}

void TQuilEditNavigableSingleObjectExtended::OnModelEvent(const GUID& sender, const GUID& objectId,
                                                          const GUID& ownerId, const GUID& transactionId,
                                                          std::int32_t objectType, std::uint8_t kind,
                                                          std::int32_t parameter)
{
    TQuilEditNavigableSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                                 parameter);
    if (objectType == kToDoItemObjectType && HasToDoItems()) {
        const auto modelList = ModelToDoItems();
        if (TToDoItemEditObjectManager::IsItemOfObject(modelList.get(), FToDoItems.get(),
                                                       com::Query<IQuilBase>(FWorkingCopy).get(), objectId))
            MapNestedListMessage(sender, objectId, modelList.get(), FToDoItems.get(), objectType, kind,
                                 parameter);
        return;
    }
    if (!HasUserPermissions()) return;
    if (objectType == kUserObjectType || objectType == kUserGroupObjectType) {
        if (kind == EditMessage::Added)
            NotifyEditSinks(objectId, objectType, FormEvent::AddedElsewhere, 0, 0);
        if (kind == EditMessage::Deleted)
            NotifyEditSinks(objectId, objectType, FormEvent::RemovedElsewhere, 0, 0);
        if (kind == EditMessage::Modified)
            NotifyEditSinks(objectId, objectType, FormEvent::ModifiedElsewhere, 0, 0);
    } else if (objectType == kPermissionObjectType) {
        MapNestedListMessage(sender, objectId, OriginalPermissions().get(), FPermissions.get(), objectType,
                             kind, parameter);
    }
}

// --- user-defined kinds ---

TCustomEditSingleObject::TCustomEditSingleObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList)
    : TQuilEditNavigableSingleObject(original, owner, objectList)
{
    if (!original) return;
    FObjectType = original->GetObjectType();
    FCustomClassName = original->AsObject()->GetScriptClassName();
    const auto provider = com::Query<IModelDefProvider>(original->GetRoot());
    const auto definition = provider ? provider->GetModelDef() : nullptr;
    const QString suffix = definition ? QString::fromLatin1(definition->GetAbbrev()) : QString();
    if (!suffix.isEmpty() && FCustomClassName.endsWith(suffix)) FCustomClassName.chop(suffix.size());
}

void* TCustomEditSingleObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCustomEditSingleObject>(this, iid)) return p;
    return TQuilEditNavigableSingleObject::GetInterface(iid);
}
