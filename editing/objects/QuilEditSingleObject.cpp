#include "editing/objects/QuilEditSingleObject.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "editing/objects/CommitNestedObjectList.h"
#include "model/Base.h"
#include "model/QuilWrapper.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"

namespace {

com::Ptr<IQuilBase> RootOf(IQuilBase* original, IQuilBase* owner)
{
    if (original) return original->GetRoot();
    return owner ? owner->GetRoot() : nullptr;
}

const QString kObjectCantBeGiven = QStringLiteral("Object can't be given!");

} // namespace

TQuilEditSingleObject::TQuilEditSingleObject(IQuilBase* original, IQuilBase* owner)
    : TQuilEditObject(RootOf(original, owner).get()), FOwner(com::Query<IQuilBaseEditable>(owner)),
      FOriginal(com::Query<IQuilBaseEditable>(original))
{
}

TQuilEditSingleObject::TQuilEditSingleObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList)
    : TQuilEditSingleObject(original, owner)
{
    FMadeForList = true;
    FObjectList = objectList;
}

TQuilEditSingleObject::~TQuilEditSingleObject()
{
    ReleaseWorkingCopy();
}

void* TQuilEditSingleObject::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IQuilAODesignableForm, IQuilEditItemSource, IQuilEditSingleObject>(this, iid))
        return p;
    return TQuilEditObject::GetInterface(iid);
}

void TQuilEditSingleObject::Construct()
{
    FWorkingCopy = CreateWorkingCopy();
    if (FWorkingCopy && FOriginal) {
        AssignObject(FWorkingCopy.get(), com::Query<IQuilBase>(FOriginal).get());
        FWorkingCopy->SetId(FOriginal->GetId());
    }
    TQuilEditObject::Construct();
}

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::CreateWorkingCopy()
{
    const auto owner = com::Query<IQuilBase>(FOwner);
    if (!owner) return nullptr;
    const auto original = com::Query<IQuilBase>(FOriginal);
    const QByteArray className = original ? original->AsObject()->GetScriptClassNameA() : QByteArray();
    return com::Query<IQuilBaseEditable>(
        owner->CreateNewObjectByFactory(GetObjectType(), className, true, false));
}

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::CreateInOwner()
{
    return FOwner ? FOwner->CreateNewObjectEditable(GetObjectType(), true, true) : nullptr;
}

void TQuilEditSingleObject::ReleaseWorkingCopy()
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(FWorkingCopy)) internal->ReleaseTree();
    FWorkingCopy = nullptr;
}

GUID TQuilEditSingleObject::GetOwnerId()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto owner = original ? original->GetOwner() : com::Query<IQuilBase>(FOwner);
    return owner ? owner->GetId() : GUID();
}

// --- opening ---

void TQuilEditSingleObject::EnsureOpen()
{
    if (!FOpen && FWorkingCopy && FWorkingCopy->GetEditState() == EditState::Unchanged) Open();
}

void TQuilEditSingleObject::Open()
{
    if (!FWorkingCopy) return;
    FWorkingCopy->MarkModified();
    FOpen = true;
    LockObject(FWorkingCopy->GetId(), LockMode::Opened);
    Notify(FWorkingCopy->GetId(), GetOwnerId(), GUID(), FWorkingCopy->GetObjectType(), EditMessage::Opened,
           0);
}

void TQuilEditSingleObject::OpenNestedObject(const GUID& id, std::int32_t objectType)
{
    const auto object = FindNestedObject(id, objectType);
    if (!object || object->GetEditState() != EditState::Unchanged) return;
    object->MarkModified();
    FOpen = true;
    Notify(id, GUID(), GUID(), objectType, EditMessage::Opened, 0);
    LockObject(id, LockMode::Opened);
}

void TQuilEditSingleObject::DeleteNestedObject(const GUID& id, std::int32_t objectType)
{
    try {
        const auto object = FindNestedObject(id, objectType);
        if (!object || object->GetEditState() == EditState::ReadOnly) return;
        object->MarkDeleted();
        UnlockObject(id);
        LockObject(id, LockMode::Deleted);
        Notify(id, FWorkingCopy ? FWorkingCopy->GetId() : GUID(), GUID(), objectType,
               EditMessage::NestedDeleted, 0);
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("Classname: ") + ClassName(), false);
    }
}

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::FindNestedObject(const GUID&, std::int32_t)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

// --- cancel, close ---

void TQuilEditSingleObject::Cancel()
{
    if (FWorkingCopy && FWorkingCopy->GetEditState() == EditState::Modified) {
        // The typed values go too: a later change must not commit what was cancelled.
        if (const auto original = com::Query<IQuilBase>(FOriginal)) {
            AssignObject(FWorkingCopy.get(), original.get());
            CopyReferencesToWorkingCopy();
        }
        FWorkingCopy->MarkUnchanged();
        UnlockObject(FWorkingCopy->GetId());
        Notify(FWorkingCopy->GetId(), GUID(), GUID(), FWorkingCopy->GetObjectType(), EditMessage::Cancelled,
               0);
    }
    TQuilEditObject::Cancel();
}

void TQuilEditSingleObject::Close()
{
    TQuilEditObject::Close();
    ReleaseWorkingCopy();
}

// --- initialising ---

void TQuilEditSingleObject::InitializeEdit()
{
    std::erase_if(FRegisteredLists, [](const TRegisteredListRec& record) { return record.FromInitialize; });
    FTemplateInfos.clear();
    const std::size_t before = FRegisteredLists.size();
    RegisterTemplateLinks();
    CopyReferencesToWorkingCopy();
    for (const QString& name : FNestedListNames) {
        const auto internal = com::Query<_IQuilBaseInternal>(FOriginal);
        if (const auto list = internal ? internal->GetListProperty(name.toLatin1()) : nullptr)
            RegisterNestedList(name, list.get());
    }
    for (std::size_t i = before; i < FRegisteredLists.size(); ++i)
        FRegisteredLists[i].FromInitialize = true;
    if (FWorkingCopy && IsLockedOrModelLocked(FWorkingCopy->GetId()) &&
        FWorkingCopy->GetEditState() != EditState::Modified)
        FWorkingCopy->SetEditState(EditState::ReadOnly);
}

void TQuilEditSingleObject::RegisterNestedList(const QString& name, IQuilList* list, bool option)
{
    FRegisteredLists.push_back({name, FNextListNumber++, option, com::Ptr<IQuilList>(list)});
}

QString TQuilEditSingleObject::GetNestedListName(std::int32_t index)
{
    if (index < 0 || index >= GetNestedListCount()) return QString();
    return FRegisteredLists[static_cast<size_t>(index)].Name;
}

com::Ptr<IQuilListProxy> TQuilEditSingleObject::GetNestedList(const QString& name)
{
    for (const auto& record : FRegisteredLists)
        if (record.Name == name && record.List) return record.List->CreateProxy();
    return nullptr;
}

void TQuilEditSingleObject::RegisterTemplateLinks()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto tpl = original ? original->AsObject()->GetClassTemplate() : nullptr;
    const auto model = com::Query<_IQuilBaseInternal>(FModel);
    if (!tpl || !model) return;
    try {
        for (int i = 0; i < tpl->GetLinkCount(); ++i) {
            const auto link = tpl->GetLink(i);
            const auto opposite = link ? link->GetOpposite() : nullptr;
            if (!opposite || !link->GetFlag1() || opposite->GetOwned() || opposite->GetFlag1()) continue;
            const auto far = link->GetTargetTemplate();
            const auto ownerLink = far ? far->GetOwnerLink() : nullptr;
            if (!ownerLink)
                throw EQuilInternalException(
                    QStringLiteral(
                        "Error in packages\r\nError in metamodel, class %1 doesn't have aggregation "
                        "to its owner.")
                        .arg(far ? QString::fromLatin1(far->GetName()) : QString()),
                    QString(), kEditFrameworkErrorCode);
            const QByteArray listName = ownerLink->GetPropertyName();
            const auto list = model->GetListProperty(listName);
            RegisterNestedList(QString::fromLatin1(listName), list.get());
            FTemplateInfos.push_back({link->GetTargetPropertyName(), list, false,
                                      static_cast<std::uint8_t>(link->GetOwned() ? 1 : 0),
                                      far->GetObjectType(), link->GetSerial()});
        }
    } catch (const EQuilException& error) {
        ShowMessage(error.ErrorText, true);
    }
}

com::Ptr<IQuilBase> TQuilEditSingleObject::ReferenceOf(IQuilBase* object, const QByteArray& propertyName)
{
    if (!object) return nullptr;
    QuilAOVariant value;
    object->AsObject()->GetPropertyValueByName(QString::fromLatin1(propertyName), value);
    return value.Type == QuilAOType::Dispatch ? com::Query<IQuilBase>(value.DispatchValue) : nullptr;
}

void TQuilEditSingleObject::SetReference(IQuilBase* object, const QByteArray& propertyName, IQuilBase* value)
{
    if (!object) return;
    QuilAOVariant variant;
    variant.Type = QuilAOType::Dispatch;
    variant.DispatchValue = com::Query<IDispatch>(value);
    object->AsObject()->SetPropertyValueByName(QString::fromLatin1(propertyName), variant);
}

void TQuilEditSingleObject::CopyReferencesToWorkingCopy()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto copy = com::Query<IQuilBase>(FWorkingCopy);
    for (const auto& info : FTemplateInfos)
        if (!info.Keep)
            SetReference(copy.get(), info.PropertyName, ReferenceOf(original.get(), info.PropertyName).get());
}

void TQuilEditSingleObject::SwitchReferences()
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto copy = com::Query<IQuilBase>(FWorkingCopy);
    if (!original || !copy) return;
    for (const auto& info : FTemplateInfos) {
        const auto old = ReferenceOf(original.get(), info.PropertyName);
        const auto now = ReferenceOf(copy.get(), info.PropertyName);
        if (!ReferencesDiffer(old.get(), now.get())) continue;
        if (old) {
            original->AsObject()->UnlinkObjectByTemplate(old.get(), info.ObjectType, info.PropertyName,
                                                         info.LinkValue);
            old->AsObject()->UnlinkObjectByTemplate(original.get(), original->GetObjectType(), QByteArray(),
                                                    info.LinkValue);
        }
        if (now && !info.Keep) {
            original->AsObject()->LinkObjectByTemplate(now.get(), info.ObjectType, info.PropertyName,
                                                       info.LinkValue);
            now->AsObject()->LinkObjectByTemplate(original.get(), original->GetObjectType(), QByteArray(),
                                                  info.LinkValue);
        }
    }
}

void TQuilEditSingleObject::CopyReferenceProperties(IQuilBase* target, IQuilBase* source)
{
    if (!target || !source) return;
    TBase* from = source->AsObject();
    for (int i = 0; i < from->GetPropertyCount(); ++i) {
        const auto property = from->GetPropertyDef(i);
        if (!property) continue;
        const auto type = property->GetDataType();
        if (type != QuilAOType::Dispatch && type != QuilAOType::List) continue;
        if (!property->HasAttribute(1) || !property->HasAttribute(4) || property->HasAttribute(2)) continue;
        QuilAOVariant value;
        from->GetPropertyValueByIndex(i, value);
        target->AsObject()->SetPropertyValueByName(property->GetName(), value);
    }
}

void TQuilEditSingleObject::CloneNestedList(IQuilList* sourceList, IQuilList* targetList,
                                            std::int32_t objectType)
{
    if (!targetList) return;
    targetList->Clear();
    for (int i = 0; sourceList && i < sourceList->GetCount(); ++i) {
        const auto item = EditableAt(sourceList, i);
        const auto copy = item ? com::Query<IQuilBaseEditable>(item->Clone()) : nullptr;
        if (!copy) continue;
        copy->SetId(item->GetId());
        const auto wrapper = com::Query<IQuilWrapper>(copy);
        if (const auto wrapped = wrapper ? wrapper->GetWrappedObject() : nullptr)
            wrapper->SetWrappedObject(
                com::Query<IQuilBase>(FindNestedObject(wrapped->GetId(), objectType)).get());
        if (IsLockedOrModelLocked(item->GetId())) copy->SetEditState(EditState::ReadOnly);
        targetList->Add(copy.get());
    }
}

// --- designable forms ---

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::GetObject(std::int32_t position, QString& name,
                                                             std::int32_t& index)
{
    if (position != 0)
        RaiseEditError(kObjectCantBeGiven,
                       QStringLiteral("Required  object in position %1 in object of class %2 does not exist.")
                           .arg(position)
                           .arg(ClassName()));
    name = GetObjectName();
    index = 0;
    return FWorkingCopy;
}

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::GetObjectByNameIndexed(const QString& name, std::int32_t)
{
    if (name != GetObjectName())
        RaiseEditError(kObjectCantBeGiven,
                       QStringLiteral("Required object with name %1 in object of class %2 does not exist.")
                           .arg(name, ClassName()));
    return FWorkingCopy;
}

com::Ptr<IQuilBaseEditable> TQuilEditSingleObject::GetItem(std::int32_t index)
{
    return index == 0 ? FWorkingCopy : nullptr;
}

void TQuilEditSingleObject::SetLookupObjectID(const QString& propertyName, const QString& listName,
                                              const GUID& id)
{
    com::Ptr<IQuilList> list;
    for (const auto& record : FRegisteredLists)
        if (record.Name.compare(listName, Qt::CaseInsensitive) == 0) {
            list = record.List;
            break;
        }
    const auto object = BaseById(list.get(), id);
    const auto copy = com::Query<IQuilBase>(FWorkingCopy);
    if (!copy) return;
    QString property;
    TBase* target = copy->AsObject();
    for (int i = 0; i < target->GetPropertyCount(); ++i)
        if (const auto definition = target->GetPropertyDef(i);
            definition && definition->GetName().compare(propertyName, Qt::CaseInsensitive) == 0)
            property = definition->GetName();
    if (!property.isEmpty()) SetReference(copy.get(), property.toLatin1(), object.get());
}

// --- validation ---

bool TQuilEditSingleObject::CanCommit(QString& reason)
{
    reason.clear();
    return true;
}

com::Ptr<IEditObjectValidExceptionData> TQuilEditSingleObject::Validate()
{
    const auto result = Create<TEditObjectValidExceptionData>();
    RunValidityTests(result.get());
    return com::Ptr<IEditObjectValidExceptionData>(result.get());
}

void TQuilEditSingleObject::RunValidityTests(IEditObjectValidExceptionData* result)
{
    CheckDuplicateName(result);
}

bool TQuilEditSingleObject::SameName(IQuilBase* a, IQuilBase* b)
{
    return a && b && a->GetFormattedName().trimmed() == b->GetFormattedName().trimmed();
}

void TQuilEditSingleObject::CheckDuplicateName(IEditObjectValidExceptionData* result)
{
    const auto copy = com::Query<IQuilBase>(FWorkingCopy);
    if (!result || !copy || !FObjectList) return;
    for (int i = 0; i < FObjectList->GetCount(); ++i) {
        const auto other = BaseAt(FObjectList.get(), i);
        if (!other || other->GetId() == copy->GetId() || !SameName(copy.get(), other.get())) continue;
        result->AddWarning(QStringLiteral("Object %1 already exists.").arg(other->GetFormattedName()));
        return;
    }
}

// --- commit ---

void TQuilEditSingleObject::CheckCommittable()
{
    QString reason;
    if (!CanCommit(reason)) throw EQuilException(reason);
    if (const auto result = Validate(); result && result->HasErrors()) throw EEditObjectInvalid(result);
}

void TQuilEditSingleObject::Commit()
{
    CheckCommittable();
    TQuilEditObject::Commit();
}

void TQuilEditSingleObject::BeforeCommit(const GUID& transactionId)
{
    // Nested lists may hold changes while the working copy itself is unchanged: the step is always
    // opened; one that records nothing is dropped.
    BeginUndoStep();
    if (const auto original = com::Query<IQuilBase>(FOriginal); original && FWorkingCopy) {
        if (FWorkingCopy->GetEditState() == EditState::Modified) original->BeforeChange(2);
        if (FWorkingCopy->GetEditState() == EditState::Deleted) original->BeforeChange(3);
    }
    TQuilEditObject::BeforeCommit(transactionId);
    if (FNewMode) CreateNewOriginal(transactionId);
}

void TQuilEditSingleObject::CreateNewOriginal(const GUID& transactionId)
{
    const auto owner = com::Query<IQuilBase>(FOwner);
    const auto created = owner ? owner->CreateNewObjectInternal(GetObjectType(), false, true) : nullptr;
    if (!created || !FWorkingCopy) return;
    created->BeforeChange(1);
    FOriginal = com::Query<IQuilBaseEditable>(created);
    FWorkingCopy->SetId(created->GetId());
    AssignObject(FOriginal.get(), com::Query<IQuilBase>(FWorkingCopy).get());
    FWorkingCopy->MarkUnchanged();
    created->NotifyRootKind(EditMessage::Added);
    Notify(created->GetId(), owner->GetId(), transactionId, created->GetObjectType(), EditMessage::Added, 0);
    FNewMode = false;
}

void TQuilEditSingleObject::CommitChanges(const GUID& transactionId)
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    if (FWorkingCopy && original) {
        switch (FWorkingCopy->GetEditState()) {
        case EditState::Modified:
            // A failure here is rolled back by the commit, which also gives back the lock.
            original->BeforeChange(2);
            BeforeAssignToOriginal();
            FOriginal->AssignFrom(com::Query<IQuilBase>(FWorkingCopy).get());
            AfterAssignToOriginal();
            SwitchReferences();
            FWorkingCopy->MarkUnchanged();
            UnlockObject(FWorkingCopy->GetId());
            Notify(FWorkingCopy->GetId(), GetOwnerId(), transactionId, FWorkingCopy->GetObjectType(),
                   EditMessage::Modified, 0);
            break;
        case EditState::Deleted: {
            const GUID id = FWorkingCopy->GetId();
            original->Delete();
            FWorkingCopy->MarkRemoved();
            Notify(id, id, transactionId, FWorkingCopy->GetObjectType(), EditMessage::Deleted, 0);
            break;
        }
        default:
            break;
        }
    }
    FOpen = false;
}

void TQuilEditSingleObject::AfterCommit(const GUID& transactionId)
{
    TQuilEditObject::AfterCommit(transactionId);
    NotifyEditSinks(GUID(), 0, FormEvent::Refresh, 0, 0);
    EndUndoStep();
}

void TQuilEditSingleObject::CommitNestedList(IQuilBase*, const GUID& transactionId, IQuilList* originalList,
                                             IQuilList* workingList)
{
    const auto command = Create<TCommitNestedObjectList>(static_cast<IQuilEditObject*>(this), originalList,
                                                         workingList, transactionId);
    command->Execute();
}

void TQuilEditSingleObject::CommitAndStartNew()
{
    Commit();
    FNewMode = true;
    ReleaseWorkingCopy();
    FOriginal = nullptr;
    FWorkingCopy = CreateWorkingCopy();
    if (!FWorkingCopy) return;
    if (FModel) FWorkingCopy->SetName(FModel->GetNewObjectBaseName(GetObjectType()));
    FWorkingCopy->SetEditState(EditState::New);
}

void TQuilEditSingleObject::CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    if (FWorkingCopy) items.push_back(FWorkingCopy);
    for (const auto& record : FRegisteredLists)
        AddListItems(items, record.List.get());
}

void TQuilEditSingleObject::SaveCommitState()
{
    FSavedNewMode = FNewMode;
    FSavedOriginal = FOriginal;
}

void TQuilEditSingleObject::RestoreCommitState()
{
    FNewMode = FSavedNewMode;
    FOriginal = FSavedOriginal;
    FSavedOriginal = nullptr;
}

// --- following the model ---

void TQuilEditSingleObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                         const GUID& transactionId, std::int32_t objectType,
                                         std::uint8_t kind, std::int32_t parameter)
{
    TQuilEditObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    const std::uint8_t state = FWorkingCopy ? FWorkingCopy->GetEditState() : 0;
    MapModelMessage(sender, objectId, objectType, kind, state, parameter);
}

void TQuilEditSingleObject::MapModelMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType,
                                            std::uint8_t kind, std::uint8_t state, std::int32_t parameter)
{
    if (!FWorkingCopy) return;
    const GUID copyId = FWorkingCopy->GetId();
    const auto event = [&](std::uint8_t code, std::uint8_t eventState) {
        NotifyEditSinks(objectId, objectType, code, eventState, parameter);
    };
    if (objectId == copyId && !objectId.isNull()) {
        if (sender == GetId()) {
            switch (kind) {
            case EditMessage::Opened:
            case EditMessage::Modified:
                event(FormEvent::OwnModified, FWorkingCopy->GetEditState());
                break;
            case EditMessage::NestedDeleted:
                event(FormEvent::OwnDeleted, FWorkingCopy->GetEditState());
                break;
            case EditMessage::Deleted:
                event(FormEvent::RemovedElsewhere, FWorkingCopy->GetEditState());
                break;
            case EditMessage::Cancelled:
                event(FormEvent::OwnCancelled, FWorkingCopy->GetEditState());
                break;
            default:
                break;
            }
            return;
        }
        const auto original = com::Query<IQuilBase>(FOriginal);
        switch (kind) {
        case EditMessage::ObjectChanged:
            event(FormEvent::ItemAdded, FWorkingCopy->GetEditState());
            break;
        case EditMessage::Opened:
            FWorkingCopy->MarkDiscarded();
            event(FormEvent::ItemChanged, FWorkingCopy->GetEditState());
            break;
        case EditMessage::NestedDeleted:
            FWorkingCopy->MarkDiscarded();
            event(FormEvent::ItemRemoved, FWorkingCopy->GetEditState());
            break;
        case EditMessage::Added:
            FWorkingCopy->MarkUnchanged();
            event(FormEvent::ItemAdded, state);
            break;
        case EditMessage::Deleted:
        case EditMessage::Removing:
            UnlockObject(copyId);
            FWorkingCopy->MarkRemoved();
            LeaveNavigator(objectId);
            event(FormEvent::ItemRemoved, FWorkingCopy->GetEditState());
            break;
        case EditMessage::Modified:
            // Pending changes of this edit object win over another's commit.
            if (FWorkingCopy->GetEditState() == EditState::Modified) break;
            if (original) AssignObject(FWorkingCopy.get(), original.get());
            CopyReferencesToWorkingCopy();
            if (FWorkingCopy->GetEditState() != EditState::Removed) FWorkingCopy->MarkUnchanged();
            event(FormEvent::ItemChanged, FWorkingCopy->GetEditState());
            break;
        case EditMessage::Cancelled:
            if (original) AssignObject(FWorkingCopy.get(), original.get());
            FWorkingCopy->MarkUnchanged();
            event(FormEvent::Cancelled, FWorkingCopy->GetEditState());
            break;
        case EditMessage::ListReordered:
            event(FormEvent::Reordered, FWorkingCopy->GetEditState());
            break;
        default:
            break;
        }
        return;
    }
    if (FModel && objectId == FModel->GetId()) {
        switch (kind) {
        case EditMessage::Changed:
            event(FormEvent::ModelChanged, 0);
            break;
        case EditMessage::ModelLocked:
            if (!FStateBeforeModelLock) FStateBeforeModelLock = FWorkingCopy->GetEditState();
            FWorkingCopy->SetEditState(EditState::ReadOnly);
            NotifyEditSinks(copyId, objectType, FormEvent::ModifiedElsewhere, EditState::ReadOnly, parameter);
            break;
        case EditMessage::ModelUnlocked:
            // The state from before the lock comes back: changes the user had made stay pending.
            FWorkingCopy->SetEditState(FStateBeforeModelLock.value_or(EditState::Unchanged));
            FStateBeforeModelLock.reset();
            NotifyEditSinks(copyId, objectType, FormEvent::ModifiedElsewhere, FWorkingCopy->GetEditState(),
                            parameter);
            break;
        default:
            break;
        }
        return;
    }
    if (kind == EditMessage::CommitBegins || kind == EditMessage::CommitEnds || objectType == 0) return;
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto copy = com::Query<IQuilBase>(FWorkingCopy);
    for (const auto& info : FTemplateInfos) {
        if (info.ObjectType != objectType) continue;
        if (kind == EditMessage::Deleted || kind == EditMessage::Removing) {
            const auto referenced = ReferenceOf(copy.get(), info.PropertyName);
            if (referenced && referenced->GetId() == objectId)
                SetReference(copy.get(), info.PropertyName, nullptr);
        } else if (kind == EditMessage::Added) {
            const auto referenced = ReferenceOf(original.get(), info.PropertyName);
            if (referenced && referenced->GetId() == objectId)
                SetReference(copy.get(), info.PropertyName, referenced.get());
        }
        NotifyEditSinks(copyId, FWorkingCopy->GetObjectType(), FormEvent::OwnModified, 0, parameter);
    }
}

void TQuilEditSingleObject::MapNestedItemMessage(const GUID& sender, const GUID& objectId,
                                                 IQuilList* originalList, IQuilList* workingList,
                                                 std::int32_t objectType, std::int32_t wrapperType,
                                                 std::uint8_t kind, std::int32_t parameter)
{
    const auto event = [&](std::uint8_t code, std::int32_t type, const GUID& id) {
        NotifyEditSinks(id, type, code, 0, parameter);
    };
    if (sender == GetId()) {
        switch (kind) {
        case EditMessage::ObjectChanged:
        case EditMessage::Added:
            event(FormEvent::AddedElsewhere, objectType, objectId);
            break;
        case EditMessage::Opened:
        case EditMessage::Modified:
            event(FormEvent::ModifiedElsewhere, objectType, objectId);
            break;
        case EditMessage::NestedDeleted:
        case EditMessage::Deleted:
            event(FormEvent::RemovedElsewhere, objectType, objectId);
            break;
        case EditMessage::Cancelled:
            event(FormEvent::Cancelled, objectType, objectId);
            break;
        default:
            break;
        }
        return;
    }
    const auto item = EditableById(workingList, objectId);
    const auto original = BaseById(originalList, objectId);
    switch (kind) {
    case EditMessage::Opened:
        if (item) item->MarkDiscarded();
        event(FormEvent::ModifiedElsewhere, objectType, objectId);
        break;
    case EditMessage::NestedDeleted:
        if (item) item->MarkDiscarded();
        event(FormEvent::RemovedElsewhere, objectType, objectId);
        break;
    case EditMessage::Added: {
        if (!original) break;
        com::Ptr<IQuilBaseEditable> target = item;
        if (target) {
            target->MarkUnchanged();
        } else if (const auto owner = original->GetOwner()) {
            target = com::Query<IQuilBaseEditable>(owner->CreateNewObjectByFactory(
                objectType, original->AsObject()->GetScriptClassNameA(), true, false));
            if (!target) break;
            target->SetId(objectId);
            OnWorkingItemCreated(target.get());
            if (workingList) workingList->Add(target.get());
        }
        if (!target) break;
        target->AssignFrom(original.get());
        AfterAssignObject(original.get(), target.get());
        event(FormEvent::AddedElsewhere, objectType, objectId);
        break;
    }
    case EditMessage::Deleted:
    case EditMessage::Removing:
        if (!item) break;
        if (const auto wrapper = FindWrapperForType(objectId, wrapperType, true))
            event(FormEvent::RemovedElsewhere, wrapperType, wrapper->GetId());
        item->MarkRemoved();
        event(FormEvent::RemovedElsewhere, objectType, objectId);
        break;
    case EditMessage::Modified:
        if (!original) break;
        if (!item)
            RaiseEditError(QStringLiteral("Modified object has not been found!"),
                           QStringLiteral("Temp object ") + original->GetName() +
                               QStringLiteral(" is not available."));
        item->AssignFrom(original.get());
        AfterAssignObject(original.get(), item.get());
        item->MarkUnchanged();
        event(FormEvent::ModifiedElsewhere, objectType, objectId);
        break;
    case EditMessage::Cancelled:
        CancelListItem(objectId, originalList, workingList);
        event(FormEvent::Cancelled, objectType, objectId);
        break;
    default:
        break;
    }
}
