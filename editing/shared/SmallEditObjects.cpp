#include "editing/shared/SmallEditObjects.h"

#include "core/QuilList.h"
#include "model/Base.h"
#include "model/Model.h"
#include "model/validvalues/ValidValueIntf.h"
#include "model/workspace/WorkSpacePageIntf.h"

namespace {

void IndexInRootOf(IQuilBase* object)
{
    const auto registry = com::Query<IObjectRegistry>(object->GetRoot());
    const auto all = registry ? registry->GetAllObjects() : nullptr;
    if (registry && (!all || all->IndexOfId(object->GetId()) < 0)) registry->RegisterObject(object);
}

bool IsIndexed(IQuilBase* object)
{
    const auto registry = com::Query<IObjectRegistry>(object->GetRoot());
    const auto all = registry ? registry->GetAllObjects() : nullptr;
    return all && all->IndexOfId(object->GetId()) >= 0;
}

// A temporary copy of source made by owner (filed nowhere), with source's id and values.
com::Ptr<IQuilBaseEditable> CopyFor(IQuilBase* owner, IQuilBase* source)
{
    if (!owner || !source) return nullptr;
    const auto copy = com::Query<IQuilBaseEditable>(owner->CreateNewObjectByFactory(
        source->GetObjectType(), source->AsObject()->GetScriptClassNameA(), true, false));
    if (!copy) return nullptr;
    copy->AssignProperties(source);
    copy->SetId(source->GetId());
    return copy;
}

} // namespace

// --- valid values ---

void* TValidValuesEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValuesEditObject>(this, iid)) return p;
    return TQuilEditSingleObject::GetInterface(iid);
}

std::int32_t TValidValuesEditObject::GetObjectType()
{
    return FOriginal ? FOriginal->GetObjectType() : 0;
}

com::Ptr<IQuilBaseEditable> TValidValuesEditObject::CreateWorkingCopy()
{
    const auto values = com::Query<IValidValues>(FOriginal);
    const TBaseClass* cls = values ? values->GetClassType() : nullptr;
    if (!cls) return TQuilEditSingleObject::CreateWorkingCopy();
    const auto original = com::Query<IQuilBase>(FOriginal);
    const com::Ptr<TBase> copy =
        cls->Create(com::Query<IQuilBase>(FOwner).get(), original->AsObject()->GetScriptClassNameA());
    copy->SetTempObj(true);
    copy->CreateTemplateLists();
    return com::Query<IQuilBaseEditable>(static_cast<IQuilBase*>(copy.get()));
}

com::Ptr<IQuilList> TValidValuesEditObject::WorkingValues()
{
    const auto values = com::Query<IValidValues>(FWorkingCopy);
    return values ? values->GetValues() : nullptr;
}

com::Ptr<IQuilList> TValidValuesEditObject::EditedValues()
{
    const auto values = com::Query<IValidValues>(FOriginal);
    return values ? values->GetValues() : nullptr;
}

void TValidValuesEditObject::InitializeEdit()
{
    TQuilEditSingleObject::InitializeEdit();
    RefillValues();
}

void TValidValuesEditObject::RefillValues()
{
    const auto working = WorkingValues();
    const auto edited = EditedValues();
    const auto copyOwner = com::Query<IQuilBase>(FWorkingCopy);
    if (!working || !edited) return;
    ReleaseItemTrees(working.get());
    for (int i = 0; i < edited->GetCount(); ++i) {
        const auto value = BaseAt(edited.get(), i);
        const auto copy = CopyFor(copyOwner.get(), value.get());
        if (!copy) continue;
        if (IsLockedOrModelLocked(value->GetId())) copy->SetEditState(EditState::ReadOnly);
        working->Add(copy.get());
        const auto editedValue = com::Query<IValidValue>(value);
        const auto workingValue = com::Query<IValidValue>(copy);
        if (editedValue->SupportsRange() && editedValue->GetRange())
            if (const auto range = CopyFor(com::Query<IQuilBase>(copy).get(),
                                           com::Query<IQuilBase>(editedValue->GetRange()).get()))
                workingValue->SetRange(com::Query<IValidValueRange>(range).get());
        if (editedValue->SupportsEnumeration())
            CloneListItems(editedValue->GetEnumeration().get(), workingValue->GetEnumeration().get(), 0);
    }
}

com::Ptr<IQuilBaseEditable> TValidValuesEditObject::FindNestedObject(const GUID& id, std::int32_t objectType)
{
    const auto values = com::Query<IValidValues>(FWorkingCopy);
    if (!values || objectType != values->GetValueObjectType()) return nullptr;
    return EditableById(values->GetValues().get(), id);
}

void TValidValuesEditObject::DeleteEnumerationItem(const GUID& valueId, const GUID& itemId)
{
    const auto value = EditableById(WorkingValues().get(), valueId);
    const auto enumeration = com::Query<IValidValue>(value);
    const auto items = enumeration ? enumeration->GetEnumeration() : nullptr;
    const int index = items ? items->IndexOfId(itemId) : -1;
    if (index < 0) return;
    if (const auto internal = com::Query<_IQuilBaseInternal>(items->Get(index))) internal->ReleaseTree();
    items->Delete(index);
    value->MarkModified();
}

void TValidValuesEditObject::CommitChanges(const GUID& transactionId)
{
    CommitNestedList(com::Query<IQuilBase>(FOriginal).get(), transactionId, EditedValues().get(),
                     WorkingValues().get());
    CommitRangesAndEnumerations();
    TQuilEditSingleObject::CommitChanges(transactionId);
}

void TValidValuesEditObject::CommitRangesAndEnumerations()
{
    const auto working = WorkingValues();
    const auto edited = EditedValues();
    for (int i = 0; working && i < working->GetCount(); ++i) {
        const auto workingValue = com::Query<IValidValue>(working->Get(i));
        const auto counterpartBase = BaseById(edited.get(), working->Get(i)->GetId());
        const auto counterpart = com::Query<IValidValue>(counterpartBase);
        if (!workingValue || !counterpart) continue;
        if (counterpart->SupportsRange()) {
            auto range = com::Query<IQuilBase>(counterpart->GetRange());
            if (!range) range = com::Query<IQuilBase>(counterpart->CreateRange());
            const auto workingRange = com::Query<IQuilBase>(workingValue->GetRange());
            if (range && workingRange) {
                range->BeforeChange(2);
                com::Query<IQuilBaseEditable>(range)->AssignProperties(workingRange.get());
                if (!IsIndexed(range.get())) IndexInRootOf(range.get());
            }
        }
        if (!counterpart->SupportsEnumeration()) continue;
        const auto items = counterpart->GetEnumeration();
        const auto workingItems = workingValue->GetEnumeration();
        counterpartBase->BeforeChange(2);
        for (int j = 0; j < items->GetCount(); ++j) {
            const auto item = BaseAt(items.get(), j);
            if (!item || workingItems->IndexOfId(item->GetId()) >= 0 || !IsIndexed(item.get())) continue;
            if (const auto model = com::Query<IModel>(item->GetRoot())) model->UnregisterObject(item.get());
            item->BeforeChange(3);
        }
        items->Clear();
        for (int j = 0; j < workingItems->GetCount(); ++j) {
            const auto source = BaseAt(workingItems.get(), j);
            const auto copy = CopyFor(counterpartBase.get(), source.get());
            if (!copy) continue;
            if (IsLockedOrModelLocked(source->GetId())) copy->SetEditState(EditState::ReadOnly);
            const auto copyBase = com::Query<IQuilBase>(copy);
            if (const auto internal = com::Query<_IQuilBaseInternal>(copyBase)) internal->SetTempObj(false);
            items->Add(copyBase.get());
            if (!IsIndexed(copyBase.get())) {
                IndexInRootOf(copyBase.get());
                copyBase->BeforeChange(1);
            }
        }
    }
}

void TValidValuesEditObject::Cancel()
{
    TQuilEditSingleObject::Cancel();
    CancelListItems(GUID(), WorkingValues().get());
    RefillValues();
}

void TValidValuesEditObject::Close()
{
    ReleaseItemTrees(WorkingValues().get());
    TQuilEditSingleObject::Close();
}

void TValidValuesEditObject::CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    TQuilEditSingleObject::CollectWorkingItems(items);
    AddListItems(items, WorkingValues().get());
}

void TValidValuesEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                          const GUID& transactionId, std::int32_t objectType,
                                          std::uint8_t kind, std::int32_t parameter)
{
    TQuilEditSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                        parameter);
    if (kind != EditMessage::Modified || sender == GetId()) return;
    // Another commit of the edited valid values or of one of its values.
    const bool edited = FOriginal && objectId == FOriginal->GetId();
    const auto values = EditedValues();
    if (!edited && !(values && values->IndexOfId(objectId) >= 0)) return;
    RefillValues();
    NotifyEditSinks(objectId, objectType, FormEvent::ItemChanged, 0, 0);
}

com::Ptr<IUnknown> NewValidValuesEditObject(IQuilBase* validValues)
{
    if (!validValues) return nullptr;
    const auto edit = CreateEditObject<TValidValuesEditObject>(validValues, validValues->GetOwner().get());
    return com::Ptr<IUnknown>(static_cast<IQuilEditObject*>(edit.get()));
}

// --- the workspace page ---

void* TWorkSpacePageEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpacePageEditObject>(this, iid)) return p;
    return TQuilEditSingleObject::GetInterface(iid);
}

namespace {

com::Ptr<IWorkSpacePage> PageOf(IQuilBaseEditable* copy)
{
    return com::Query<IWorkSpacePage>(copy);
}

} // namespace

std::int32_t TWorkSpacePageEditObject::GetWidth()
{
    return PageOf(FWorkingCopy.get())->GetPageWidth();
}
std::int32_t TWorkSpacePageEditObject::GetHeight()
{
    return PageOf(FWorkingCopy.get())->GetPageHeight();
}
std::int32_t TWorkSpacePageEditObject::GetMarginLeft()
{
    return PageOf(FWorkingCopy.get())->GetMarginLeft();
}
std::int32_t TWorkSpacePageEditObject::GetMarginTop()
{
    return PageOf(FWorkingCopy.get())->GetMarginTop();
}
std::int32_t TWorkSpacePageEditObject::GetMarginRight()
{
    return PageOf(FWorkingCopy.get())->GetMarginRight();
}
std::int32_t TWorkSpacePageEditObject::GetMarginBottom()
{
    return PageOf(FWorkingCopy.get())->GetMarginBottom();
}
bool TWorkSpacePageEditObject::GetFitToPage()
{
    return PageOf(FWorkingCopy.get())->GetFitToPage();
}
std::int32_t TWorkSpacePageEditObject::GetZoom()
{
    return PageOf(FWorkingCopy.get())->GetZoom();
}
std::int32_t TWorkSpacePageEditObject::GetOrientation()
{
    return PageOf(FWorkingCopy.get())->GetOrientation();
}
void TWorkSpacePageEditObject::SetWidth(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetPageWidth(value);
}
void TWorkSpacePageEditObject::SetHeight(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetPageHeight(value);
}
void TWorkSpacePageEditObject::SetMarginLeft(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetMarginLeft(value);
}
void TWorkSpacePageEditObject::SetMarginTop(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetMarginTop(value);
}
void TWorkSpacePageEditObject::SetMarginRight(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetMarginRight(value);
}
void TWorkSpacePageEditObject::SetMarginBottom(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetMarginBottom(value);
}
void TWorkSpacePageEditObject::SetFitToPage(bool value)
{
    PageOf(FWorkingCopy.get())->SetFitToPage(value);
}
void TWorkSpacePageEditObject::SetZoom(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetZoom(value);
}
void TWorkSpacePageEditObject::SetOrientation(std::int32_t value)
{
    PageOf(FWorkingCopy.get())->SetOrientation(value);
}

// --- workspaces ---

TWorkspaceEditObject::TWorkspaceEditObject(IQuilBase* workspace, IQuilBase* owner)
    : TQuilEditSingleObject(workspace, owner), FObjectType(workspace ? workspace->GetObjectType() : 0)
{
}

void* TWorkspaceEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkspaceEditObject>(this, iid)) return p;
    return TQuilEditSingleObject::GetInterface(iid);
}
