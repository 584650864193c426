#include "model/copy/CopyManager.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "model/Category.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/QuilCustomObject.h"
#include "model/QuilHashList.h"
#include "model/RootBaseIntf.h"
#include "model/common/ToDo.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"
#include "scripting/PropertyFunctions.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"
#include "scripting/QuilDispInterfacedList.h"

#include "platform/com/Guid.h"

#include <QPoint>

#include <algorithm>
#include <climits>

namespace {

// The shapes that show the model objects a diagram draws as shapes of their own.
struct TShapeTypeRow {
    std::int32_t ObjectType;
    std::int32_t ShapeType;
};
constexpr TShapeTypeRow kShapeTypes[] = {
    {ModelObjectType::Note, WorkSpaceObjectType::ShapeNote},
    {ModelObjectType::Image, WorkSpaceObjectType::ShapeImage},
    {ModelObjectType::Rectangle, WorkSpaceObjectType::ShapeRectangle},
};

TBase* BaseObjectOf(IUnknown* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->AsObject() : nullptr;
}

com::Ptr<IQuilList> CopiedListOf(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
        return com::Query<IQuilList>(value.DispatchValue);
    }
    if (value.Type == QuilAOType::List && value.ListValue) return com::Query<IQuilList>(value.ListValue);
    return nullptr;
}

// A stored property that copies carry over.
bool IsCopiedProperty(IQuilAOProperty* property)
{
    return property && property->HasAttribute(cp_store) && !property->HasAttribute(cp_NotForCopy) &&
           !property->HasAttribute(cp_LinkOnly) && !property->HasAttribute(cp_Obsolete);
}

// A reference that the copy re-points.
bool IsFixedReference(IQuilAOProperty* property)
{
    return property && property->HasAttribute(cp_store) && property->HasAttribute(cp_LinkOnly) &&
           (property->HasAttribute(cp_CopyAutoFindOutside) || property->HasAttribute(cp_CopyAutoFindInside));
}

QString ClassNameOf(IUnknown* object)
{
    const auto scripting = com::Query<IQuilAO>(object);
    return scripting ? scripting->GetScriptClassName() : QString();
}

bool SameClass(IUnknown* a, IUnknown* b)
{
    return ClassNameOf(a).compare(ClassNameOf(b), Qt::CaseInsensitive) == 0;
}

// Index of the last property of the object's class with that name; -1 when none.
int LastPropertyIndexOf(IUnknown* object, const QString& name)
{
    const auto properties = com::Query<IPropertyList>(object);
    for (int i = properties ? properties->GetPropertyCount() - 1 : -1; i >= 0; --i)
        if (const auto property = properties->GetPropertyDef(i);
            property && property->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The objects an object-valued property holds: each item of a list property, else the value.
std::vector<com::Ptr<IQuilBase>> ReferencedBy(IUnknown* object, int index, IQuilAOProperty* property)
{
    std::vector<com::Ptr<IQuilBase>> result;
    const auto scripting = com::Query<IQuilAO>(object);
    if (!scripting || !property) return result;
    QuilAOVariant value;
    scripting->GetPropertyValueByIndex(index, value);
    if (property->HasAttribute(cp_list)) {
        const auto list = CopiedListOf(value);
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (auto item = com::Query<IQuilBase>(list->Get(i))) result.push_back(std::move(item));
        return result;
    }
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue)
        if (auto item = com::Query<IQuilBase>(value.DispatchValue)) result.push_back(std::move(item));
    return result;
}

std::int32_t TypeOf(const com::Ptr<IQuilBase>& object)
{
    return object ? object->GetObjectType() : 0;
}

} // namespace

// ---- pair entries ---------------------------------------------------------------------------------------

void* TPairWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore, IPairWrapper>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

GUID TPairByOldObj::GetKey()
{
    return FPair && FPair->Original ? FPair->Original->GetId() : com::NullGuid;
}

GUID TPairByNewObj::GetKey()
{
    const auto& object = FByOriginal ? FPair->Original : FPair->Copy;
    return object ? object->GetId() : com::NullGuid;
}

// ---- construction -----------------------------------------------------------------------------------------

TCopyManager::TCopyManager(IQuilBase* root)
    : FPairsByOriginal(Create<TQuilHashList>().get()), FPairsByCopy(Create<TQuilHashList>().get()),
      FSourceRoot(root)
{
}

TCopyManager::~TCopyManager()
{
    // The index entries point at the pair records: they go first.
    TCopyManager::ResetLookups();
}

void* TCopyManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICopyManagerEx, ICopyManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TCopyManager::ResetLookups()
{
    FPendingIds.clear();
    if (FPairsByOriginal) FPairsByOriginal->Clear();
    if (FPairsByCopy) FPairsByCopy->Clear();
}

void TCopyManager::ClearSourceRoot()
{
    FSourceRoot = nullptr;
}

// ---- originals --------------------------------------------------------------------------------------------

_TOriginalRecord* TCopyManager::FindOriginalRecord(const TOriginalRecords& list, const GUID& id)
{
    const int index = IndexOfOriginalRecord(list, id);
    return index >= 0 ? list[index].get() : nullptr;
}

int TCopyManager::IndexOfOriginalRecord(const TOriginalRecords& list, const GUID& id)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->Object && list[i]->Object->GetId() == id) return static_cast<int>(i);
    return -1;
}

int TCopyManager::FindShapeRecord(const TOriginalRecords& list, std::int32_t objectType, const GUID& id)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& object = list[i]->Object;
        if (!object || object->GetObjectType() != objectType) continue;
        const auto shape = com::Query<IWorkSpaceObject>(object);
        if (shape && shape->GetParentBaseId() == id) return static_cast<int>(i);
    }
    return -1;
}

void TCopyManager::AddObject(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if ((IsShapeObjectType(type) || IsLineObjectType(type)) &&
        FindOriginalRecord(FOriginals, object->GetId()))
        return;
    auto record = std::make_unique<_TOriginalRecord>();
    record->Object = object;
    FOriginals.push_back(std::move(record));
}

void TCopyManager::AddObjectId(const GUID& id)
{
    if (std::find(FPendingIds.begin(), FPendingIds.end(), id) == FPendingIds.end()) FPendingIds.push_back(id);
}

void TCopyManager::AddExtraOriginal(IQuilBase* object)
{
    if (!object) return;
    const GUID id = object->GetId();
    if (FindOriginalRecord(FOriginals, id) || FindOriginalRecord(FExtraOriginals, id)) return;
    const auto owner = GetCopyOwner(object);
    auto record = std::make_unique<_TOriginalRecord>();
    record->Object = object;
    record->CopyOwner = owner;
    record->Creator = owner;
    FExtraOriginals.push_back(std::move(record));
}

void TCopyManager::AddOriginal(IQuilBase* object)
{
    if (!object) return;
    const GUID id = object->GetId();
    // An object that is copied anyway is not copied a second time under the same id.
    if (FindOriginalRecord(FExtraOriginals, id) || FindOriginalRecord(FOriginals, id)) return;
    auto record = std::make_unique<_TOriginalRecord>();
    record->Object = object;
    record->CopyOwner = FTarget;
    record->Creator = object->GetOwner();
    FExtraOriginals.push_back(std::move(record));
    ProcessOriginal(object);
}

com::Ptr<IQuilBase> TCopyManager::GetCopyOwner(IQuilBase* object)
{
    if (com::Query<IQuilCustomObject>(object) || com::Query<ICategory>(object) || com::Query<IToDO>(object))
        return FSourceRoot;
    return nullptr;
}

bool TCopyManager::IsShapeObjectType(std::int32_t objectType)
{
    return objectType == ModelObjectType::Note || objectType == ModelObjectType::Image;
}

bool TCopyManager::IsLineObjectType(std::int32_t objectType)
{
    return objectType == ModelObjectType::NoteLine;
}

std::int32_t TCopyManager::ShapeTypeForObjectType(std::int32_t objectType)
{
    for (const auto& row : kShapeTypes)
        if (row.ObjectType == objectType) return row.ShapeType;
    return 0;
}

// ---- pairs
// --------------------------------------------------------------------------------------------------

void TCopyManager::RecordPair(IQuilBase* copy, IQuilBase* original, bool topLevel)
{
    auto pair = std::make_unique<_TPairRecord>();
    pair->Copy = copy;
    pair->Original = original;
    pair->TopLevel = topLevel;
    _TPairRecord* record = pair.get();
    FPairs.push_back(std::move(pair));
    FPairsByOriginal->Add(static_cast<IQuilBaseCore*>(New<TPairByOldObj>(record)));
    FPairsByCopy->Add(static_cast<IQuilBaseCore*>(New<TPairByNewObj>(record, FExternal)));
}

namespace {

_TPairRecord* PairOf(IQuilList* index, const GUID& id)
{
    const auto entry = com::Query<IPairWrapper>(index ? index->GetById(id) : nullptr);
    return entry ? entry->GetPair() : nullptr;
}

} // namespace

_TPairRecord* TCopyManager::FindPairByOriginal(IQuilBase* original)
{
    return original ? PairOf(FPairsByOriginal.get(), original->GetId()) : nullptr;
}

_TPairRecord* TCopyManager::FindPairByCopy(IQuilBase* copy)
{
    return copy ? PairOf(FPairsByCopy.get(), copy->GetId()) : nullptr;
}

com::Ptr<IQuilBase> TCopyManager::FindCopy(IQuilBase* original)
{
    const auto* pair = FindPairByOriginal(original);
    return pair ? pair->Copy : nullptr;
}

com::Ptr<IQuilBase> TCopyManager::FindOriginal(IQuilBase* copy)
{
    const auto* pair = FindPairByCopy(copy);
    return pair ? pair->Original : nullptr;
}

// ---- paste
// ----------------------------------------------------------------------------------------------------

void TCopyManager::Paste(IQuilBase* target)
{
    if (!target) throw EQuilInternalException(QStringLiteral("Nothing to paste into"));
    FTarget = target;
    ResolvePendingIds();
    FilterOriginals();
    PrepareOriginals();
    ProcessOriginals();
    CopyAll(target);
    FinishCopy();
    if (!FExternal) AnnounceCopies();
}

void TCopyManager::PasteKeepingNames(IQuilBase* target)
{
    FKeepNames = true;
    Paste(target);
}

void TCopyManager::PasteAt(IQuilBase* target, std::int32_t x, std::int32_t y)
{
    FPasteX = x;
    FPasteY = y;
    FAtPastePosition = true;
    const auto internal = com::Query<_IQuilBaseInternal>(target);
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    if (history) history->BeginStep(target->GetId(), QStringLiteral("copying"));
    // The step is closed also when the paste fails, so that later changes do not fall into it.
    try {
        Paste(target);
    } catch (...) {
        if (history) history->EndStep();
        throw;
    }
    if (history) history->EndStep();
}

void TCopyManager::ResolvePendingIds()
{
    const std::vector<GUID> ids = std::move(FPendingIds);
    FPendingIds.clear();
    if (!FSourceRoot) return;
    for (const GUID& id : ids)
        if (const auto object = FSourceRoot->FindObjectById(id)) AddObject(object.get());
}

void TCopyManager::FilterOriginals()
{
    const auto isOriginal = [this](IUnknown* object) {
        const auto base = com::Query<IQuilBase>(object);
        return base && FindOriginalRecord(FOriginals, base->GetId()) != nullptr;
    };
    for (int i = static_cast<int>(FOriginals.size()) - 1; i >= 0; --i) {
        _TOriginalRecord* record = FOriginals[i].get();
        const auto& object = record->Object;
        bool keep = true;
        if (FObjectTypeFilter != 0 && TypeOf(object) != FObjectTypeFilter) {
            keep = false;
        } else if (const auto link = com::Query<IQuilLinkObject>(object)) {
            record->IsLink = true;
            keep = isOriginal(link->GetO1().get()) && isOriginal(link->GetO2().get());
        } else if (const auto line = com::Query<IWorkSpaceLine>(object)) {
            keep =
                isOriginal(line->GetWorkSpaceShape1().get()) && isOriginal(line->GetWorkSpaceShape2().get());
        }
        if (!keep) FOriginals.erase(FOriginals.begin() + i);
    }
}

void TCopyManager::PrepareOriginals()
{
    const bool intoWorkSpace = com::Query<IWorkSpace>(FTarget) != nullptr;
    const bool intoWrapper = com::Query<IExternalCopyWrapper>(FTarget) != nullptr;
    for (const auto& record : FOriginals) {
        const auto shape = com::Query<IWorkSpaceObject>(record->Object);
        if (shape) {
            const auto stored = com::Query<IStoredParentBaseId>(shape);
            const GUID shownId = stored ? stored->GetStoredParentBaseId() : shape->GetParentBaseId();
            if (const auto* shown = shownId.isNull() ? nullptr : FindOriginalRecord(FOriginals, shownId))
                if (!com::SameObject(shape->GetParentBase().get(), shown->Object.get()))
                    shape->SetParentBase(shown->Object.get());
        }
        if (intoWorkSpace) {
            record->CopyOwner = shape ? FTarget : FSourceRoot;
            record->Creator = record->CopyOwner;
        } else if (intoWrapper) {
            record->CopyOwner = FTarget;
            record->Creator = record->Object->GetOwner();
        } else {
            record->CopyOwner = FTarget;
            record->Creator = FTarget;
        }
    }
}

void TCopyManager::ProcessOriginals()
{
    for (std::size_t i = 0; i < FOriginals.size(); ++i) {
        const com::Ptr<IQuilBase> object = FOriginals[i]->Object;
        ProcessOriginal(object.get());
    }
}

void TCopyManager::ProcessOriginal(IQuilBase* object)
{
    if (!object) return;
    if (FExternal) {
        // Referenced objects travel with the copied objects into the transfer wrapper.
        TBase::WalkTree(object, nullptr, [this](IQuilBase* examined, void*, bool&) {
            const com::Ptr<IQuilBase> keep(examined);
            const auto properties = com::Query<IPropertyList>(examined);
            for (int i = 0; properties && i < properties->GetPropertyCount(); ++i) {
                const auto property = properties->GetPropertyDef(i);
                if (!property || property->GetDataType() != QuilAOType::Dispatch ||
                    !property->HasAttribute(cp_store) || !property->HasAttribute(cp_CopyAutoFindOutside))
                    continue;
                for (const auto& referenced : ReferencedBy(examined, i, property.get()))
                    if (CanCopyObject(referenced.get())) AddOriginal(referenced.get());
            }
            AfterReferencesCollected(examined);
        });
        return;
    }
    if (FNoToDoItems) return;
    const auto holder = com::Query<IToDoItemsHolder>(object);
    const auto items = holder ? holder->GetToDoItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        // An item already taken along (shared by two originals, or added itself) is copied once.
        if (!item || FindOriginalRecord(FExtraOriginals, item->GetId()) ||
            FindOriginalRecord(FOriginals, item->GetId()))
            continue;
        auto record = std::make_unique<_TOriginalRecord>();
        record->Object = item;
        record->CopyOwner = FSourceRoot;
        record->Creator = FSourceRoot;
        FExtraOriginals.push_back(std::move(record));
    }
}

// ---- copying
// ----------------------------------------------------------------------------------------------------

namespace {

bool RefusesCopy(IQuilBase* object)
{
    const auto extended = com::Query<ICopyExtended>(object);
    return extended && !extended->CanBeCopied();
}

} // namespace

void TCopyManager::CopyAll(IQuilBase* target)
{
    const auto ownerOf = [this, target](const _TOriginalRecord& record) {
        const bool own = record.CopyOwner && !FExternal;
        return std::make_pair(own ? record.CopyOwner : com::Ptr<IQuilBase>(target),
                              own ? record.Creator : com::Ptr<IQuilBase>(target));
    };

    for (std::size_t i = 0; i < FOriginals.size(); ++i) {
        const _TOriginalRecord& record = *FOriginals[i];
        if (record.IsLink || RefusesCopy(record.Object.get())) continue;
        const auto [owner, creator] = ownerOf(record);
        CopyObject(record.Object.get(), owner.get(), creator.get(), true, false);
    }

    for (std::size_t i = 0; i < FExtraOriginals.size(); ++i) {
        const _TOriginalRecord& record = *FExtraOriginals[i];
        if (RefusesCopy(record.Object.get())) continue;
        const com::Ptr<IQuilBase> owner = record.CopyOwner ? record.CopyOwner : com::Ptr<IQuilBase>(target);
        CopyObject(record.Object.get(), owner.get(), owner.get(), true, true);
    }

    // A link is copied only between copies of both its ends.
    for (std::size_t i = 0; i < FOriginals.size(); ++i) {
        const _TOriginalRecord& record = *FOriginals[i];
        if (!record.IsLink || RefusesCopy(record.Object.get())) continue;
        const auto link = com::Query<IQuilLinkObject>(record.Object);
        const auto end1 = link ? FindCopy(link->GetO1().get()) : nullptr;
        const auto end2 = link ? FindCopy(link->GetO2().get()) : nullptr;
        if (!end1 || !end2) continue;
        const auto [owner, creator] = ownerOf(record);
        const auto copy = CopyObject(record.Object.get(), owner.get(), creator.get(), true, false);
        const auto copyLink = com::Query<IQuilLinkObject>(copy);
        if (!copyLink) continue;
        copyLink->SetO1(end1.get());
        copyLink->SetO2(end2.get());
        end1->LinkObject(copy.get(), QByteArray(), 0);
        end2->LinkObject(copy.get(), QByteArray(), 0);
    }

    for (std::size_t i = 0; i < FOriginals.size(); ++i) {
        const auto line = com::Query<IWorkSpaceLine>(FOriginals[i]->Object);
        if (!line) continue;
        const auto copy = com::Query<IWorkSpaceLine>(FindCopy(FOriginals[i]->Object.get()));
        const auto shape1 = FindCopy(line->GetWorkSpaceShape1().get());
        const auto shape2 = FindCopy(line->GetWorkSpaceShape2().get());
        if (!copy || !shape1 || !shape2) continue;
        copy->AssignWorkSpaceShape1(shape1.get());
        copy->AssignWorkSpaceShape2(shape2.get());
        shape1->LinkObject(copy.get(), QByteArray(), 0);
        shape2->LinkObject(copy.get(), QByteArray(), 0);
    }

    for (std::size_t i = 0; i < FPairs.size(); ++i) {
        const com::Ptr<IQuilBase> original = FPairs[i]->Original;
        const com::Ptr<IQuilBase> copy = FPairs[i]->Copy;
        FixReferences(original.get(), copy.get());
    }
}

com::Ptr<IQuilBase> TCopyManager::CopyObject(IQuilBase* original, IQuilBase* owner, IQuilBase* creator,
                                             bool topLevel, bool extra)
{
    if (!original || !creator) return nullptr;
    const std::int32_t type = original->GetObjectType();
    com::Ptr<IQuilBase> copy;
    if (FExternal) {
        const auto serializable = com::Query<IQuilBaseSerializable>(original);
        copy = creator->CreateNewObjectByFactory(
            type, serializable ? serializable->GetScriptClassNameA() : QByteArray(), true, false);
    } else {
        copy = creator->CreateNewObjectInternal(type, true, false);
    }
    if (!copy) {
        if (TBase* base = BaseObjectOf(creator)) base->RaiseCannotCreateInternal(type);
        throw EQuilInternalException(QStringLiteral("Cannot create object of type %1").arg(type));
    }

    RecordPair(copy.get(), original, topLevel);
    if (const auto extended = com::Query<ICopyExtended>(copy)) extended->BeforeCopy(original, this);
    CopyProperties(original, copy.get());
    if (FExternal) {
        // The id is part of the key of the pair look-up by copy only outside external mode.
        copy->SetId(original->GetId());
    } else if (const auto internal = com::Query<_IQuilBaseInternal>(copy)) {
        internal->SetTempObj(false);
    }

    com::Ptr<IQuilBase> fileIn(owner);
    if (topLevel) {
        const GUID id = original->GetId();
        const _TOriginalRecord* record = FindOriginalRecord(FOriginals, id);
        if (!record) record = FindOriginalRecord(FExtraOriginals, id);
        // A record without an owner of its own was copied into the owner given.
        if (record && record->CopyOwner) fileIn = record->CopyOwner;
    }
    const auto wrapper = com::Query<IExternalCopyWrapper>(fileIn);
    if (extra && FExternal && topLevel && wrapper)
        wrapper->AddExtraObject(copy.get());
    else if (fileIn)
        fileIn->AddChildToList(copy.get());

    copy->BeforeChange(1);
    return copy;
}

void TCopyManager::CopyProperties(IQuilBase* original, IQuilBase* copy)
{
    const auto properties = com::Query<IPropertyList>(original);
    const auto from = com::Query<IQuilAO>(original);
    const auto to = com::Query<IQuilAO>(copy);
    const auto copyProperties = com::Query<IPropertyList>(copy);
    if (!properties || !from || !to || !copyProperties) return;
    const bool sameClass = SameClass(original, copy);

    for (int i = 0; i < properties->GetPropertyCount(); ++i) {
        const auto property = properties->GetPropertyDef(i);
        if (!IsCopiedProperty(property.get())) continue;
        const int counterpart = LastPropertyIndexOf(copy, property->GetName());
        if (counterpart >= 0 && !IsCopiedProperty(copyProperties->GetPropertyDef(counterpart).get()))
            continue;

        switch (property->GetDataType()) {
        case QuilAOType::Dispatch:
            // Owned objects are copied deeply; each copy is filed under the copy.
            for (const auto& child : ReferencedBy(original, i, property.get()))
                CopyObject(child.get(), copy, copy, false, false);
            break;
        case QuilAOType::List: {
            if (!sameClass) break;
            QuilAOVariant source;
            QuilAOVariant target;
            from->GetPropertyValueByIndex(i, source);
            to->GetPropertyValueByIndex(i, target);
            const auto holderOf = [](const QuilAOVariant& value) -> IUnknown* {
                return value.ListValue ? static_cast<IUnknown*>(value.ListValue.get())
                                       : static_cast<IUnknown*>(value.DispatchValue.get());
            };
            const auto texts = com::Query<IQuilSerializableList>(holderOf(source));
            const auto into = com::Query<IQuilSerializableList>(holderOf(target));
            if (!texts || !into || com::SameObject(texts.get(), into.get())) break;
            for (int k = 0; k < texts->GetCount(); ++k)
                into->AddText(texts->GetItemText(k));
            break;
        }
        default: {
            QuilAOVariant value;
            from->GetPropertyValueByIndex(i, value);
            if (sameClass) {
                to->SetPropertyValueByIndex(i, value);
            } else if (const auto match = FindMatchingProperty(copy, property.get())) {
                to->SetPropertyValueByIndex(match->GetPropertyIndex(), value);
            }
            break;
        }
        }
    }
}

com::Ptr<IQuilAOProperty> TCopyManager::FindMatchingProperty(IQuilBase* object, IQuilAOProperty* property)
{
    const auto properties = com::Query<IPropertyList>(object);
    if (!properties || !property) return nullptr;
    for (int i = 0; i < properties->GetPropertyCount(); ++i)
        if (const auto candidate = properties->GetPropertyDef(i);
            candidate && candidate->GetDataType() == property->GetDataType() &&
            candidate->GetName().compare(property->GetName(), Qt::CaseInsensitive) == 0)
            return candidate;
    return nullptr;
}

com::Ptr<IQuilAOProperty> TCopyManager::FindOppositeProperty(IQuilBase* object, IQuilAOProperty* property,
                                                             IQuilBase* referenced)
{
    TBase* base = BaseObjectOf(object);
    const auto tpl = base ? base->GetClassTemplate() : nullptr;
    if (!tpl || !property || !referenced) return nullptr;
    // The association whose end at this class is the property names the referenced class's end;
    // an association to the referenced object's own type is preferred.
    QByteArray opposite;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        if (!link || QString::fromLatin1(link->GetTargetPropertyName())
                             .compare(property->GetName(), Qt::CaseInsensitive) != 0)
            continue;
        const auto target = link->GetTargetTemplate();
        const bool ofType = target && target->GetObjectType() == referenced->GetObjectType();
        if (ofType || opposite.isEmpty()) opposite = link->GetPropertyName();
        if (ofType) break;
    }
    if (opposite.isEmpty()) return nullptr;
    const int index = LastPropertyIndexOf(referenced, QString::fromLatin1(opposite));
    const auto properties = com::Query<IPropertyList>(referenced);
    return index >= 0 && properties ? properties->GetPropertyDef(index) : nullptr;
}

void TCopyManager::AddPropertyReference(IQuilBase* object, IQuilAOProperty* property, IQuilBase* referenced)
{
    if (!object || !property || !referenced) return;
    LinkObjectToProperty(property, com::Query<IQuilAO>(object).get(), referenced);
    if (const auto opposite = FindOppositeProperty(object, property, referenced))
        LinkObjectToProperty(opposite.get(), com::Query<IQuilAO>(referenced).get(), object);
    else
        referenced->LinkObject(object, QByteArray(), 0);
}

void TCopyManager::FixReferences(IQuilBase* original, IQuilBase* copy)
{
    const auto properties = com::Query<IPropertyList>(original);
    const auto copyProperties = com::Query<IPropertyList>(copy);
    if (!properties || !copyProperties) return;
    const bool sameClass = SameClass(original, copy);
    const auto root = original->GetRoot();
    const bool inWrapper = com::Query<IExternalCopyWrapper>(root) != nullptr;

    for (int i = 0; i < properties->GetPropertyCount(); ++i) {
        const auto property = properties->GetPropertyDef(i);
        if (!property) continue;
        const auto counterpart =
            sameClass ? copyProperties->GetPropertyDef(i) : FindMatchingProperty(copy, property.get());
        if (!IsFixedReference(counterpart.get())) continue;
        for (const auto& referenced : ReferencedBy(original, i, property.get())) {
            com::Ptr<IQuilBase> reference = FindCopy(referenced.get());
            if (!reference && !counterpart->HasAttribute(cp_CopyAutoFindInside)) {
                reference = referenced;
                if (counterpart->HasAttribute(cp_CopyNoOwned) && inWrapper) {
                    // The wrapper's object stands for the copy now; the referenced object must not
                    // keep pointing back at it.
                    if (const auto opposite =
                            FindOppositeProperty(original, property.get(), referenced.get()))
                        UnlinkObjectFromProperty(opposite.get(), com::Query<IQuilAO>(referenced).get(),
                                                 original);
                    else
                        referenced->RemoveObjectLink(original, 0);
                }
            }
            if (reference) AddPropertyReference(copy, counterpart.get(), reference.get());
        }
    }
}

// ---- finishing
// ----------------------------------------------------------------------------------------------------

void TCopyManager::FinishCopy()
{
    // Lines come last, so that their end shapes are finished when they are.
    for (int i = static_cast<int>(FPairs.size()) - 2; i >= 0; --i) {
        if (!com::Query<IWorkSpaceLine>(FPairs[i]->Original)) continue;
        auto pair = std::move(FPairs[i]);
        FPairs.erase(FPairs.begin() + i);
        FPairs.push_back(std::move(pair));
    }

    const auto targetRoot = FTarget ? FTarget->GetRoot() : nullptr;
    const auto sourceRoot = com::Query<IQuilRootBase>(FSourceRoot);
    // Names are regenerated only for a paste of objects this instance copied out of this root.
    const bool renames = !FKeepNames && !FExternal && sourceRoot &&
                         com::SameObject(targetRoot.get(), FSourceRoot.get()) && !FSourceKey.isNull() &&
                         FSourceKey == sourceRoot->GetSenderKey();

    std::vector<com::Ptr<IWorkSpaceShape>> shapes;
    std::vector<com::Ptr<IWorkSpaceLine>> lines;
    for (std::size_t i = 0; i < FPairs.size(); ++i) {
        const com::Ptr<IQuilBase> original = FPairs[i]->Original;
        const com::Ptr<IQuilBase> copy = FPairs[i]->Copy;
        const bool topLevel = FPairs[i]->TopLevel;

        if (const auto shown = com::Query<IWorkSpaceObject>(original)) {
            const auto copied = com::Query<IWorkSpaceObject>(copy);
            const auto object = shown->GetParentBase();
            if (const auto objectCopy = FindCopy(object.get()); copied && objectCopy) {
                copied->SetParentBase(objectCopy.get());
            } else if (copied && object && !FExternal &&
                       com::SameObject(copy->GetRoot().get(), object->GetRoot().get())) {
                // Not copied with it: the copy shows the same object, as it will after the model
                // is loaded again.
                copied->SetParentBase(object.get());
            }
        }

        if (renames && topLevel)
            if (const auto naming = com::Query<IQuilBaseDefaultName>(copy)) naming->ResetNameToDefault();

        if (const auto extended = com::Query<ICopyExtended>(copy)) {
            if (topLevel)
                extended->AfterCopy(original.get(), copy.get(), this);
            else
                extended->AfterCopyPlain(original.get(), copy.get(), this);
        }

        if (!topLevel) continue;
        if (auto line = com::Query<IWorkSpaceLine>(copy))
            lines.push_back(std::move(line));
        else if (auto shape = com::Query<IWorkSpaceShape>(copy))
            shapes.push_back(std::move(shape));
    }

    if (FAtPastePosition && (!shapes.empty() || !lines.empty())) MoveToPastePosition(shapes, lines);

    if (com::Query<IWorkSpace>(FTarget))
        for (std::size_t i = 0; i < FOriginals.size(); ++i)
            EnsureShapeForCopy(FOriginals[i].get());
}

void TCopyManager::MoveToPastePosition(const std::vector<com::Ptr<IWorkSpaceShape>>& shapes,
                                       const std::vector<com::Ptr<IWorkSpaceLine>>& lines)
{
    std::int32_t left = INT_MAX;
    std::int32_t top = INT_MAX;
    for (const auto& shape : shapes) {
        left = std::min(left, shape->GetShapeLeft());
        top = std::min(top, shape->GetShapeTop());
    }
    for (const auto& line : lines)
        for (int i = 0; i < line->GetCountPoints(); ++i) {
            const QPoint point = line->GetPoint(i);
            left = std::min(left, point.x());
            top = std::min(top, point.y());
        }
    // Lines without points and no shapes: there is no position to move from.
    if (left == INT_MAX || top == INT_MAX) return;
    const std::int32_t dx = FPasteX - left;
    const std::int32_t dy = FPasteY - top;
    for (const auto& shape : shapes) {
        shape->SetShapeLeft(shape->GetShapeLeft() + dx);
        shape->SetShapeTop(shape->GetShapeTop() + dy);
    }
    for (const auto& line : lines) {
        for (int i = 0; i < line->GetCountPoints(); ++i)
            line->SetPoint(i, line->GetPoint(i) + QPoint(dx, dy));
        line->MoveBy(dx, dy);
    }
}

void TCopyManager::EnsureShapeForCopy(_TOriginalRecord* record)
{
    const auto workSpace = com::Query<IWorkSpace>(FTarget);
    if (!record || !record->Object || !workSpace) return;
    const std::int32_t type = record->Object->GetObjectType();
    if (!IsShapeObjectType(type)) return;
    const std::int32_t shapeType = ShapeTypeForObjectType(type);
    if (shapeType == 0 || FindShapeRecord(FOriginals, shapeType, record->Object->GetId()) >= 0) return;
    const auto copy = FindCopy(record->Object.get());
    if (!copy) return;
    const auto shape = workSpace->NewWorkSpaceShape(shapeType, copy.get());
    if (!shape) return;
    shape->SetShapeLeft(FPasteX);
    shape->SetShapeTop(FPasteY);
    shape->NotifyRootKind(6);
    shape->BeforeChange(1);
}

// ---- announcing
// -----------------------------------------------------------------------------------------------------

void TCopyManager::AnnounceCopies()
{
    const auto root = com::Query<IQuilRootBase>(FSourceRoot);
    if (!root) return;
    const auto sender = root->GetMessageSender();
    const GUID transaction = com::CreateGuid();
    const auto send = [&sender, &transaction](std::uint8_t kind) {
        if (sender)
            sender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0, kind, 0);
    };
    send(14);
    // The transaction is closed also when a listener fails.
    try {
        for (std::size_t i = 0; i < FPairs.size(); ++i) {
            const com::Ptr<IQuilBase> copy = FPairs[i]->Copy;
            const auto owner = copy->GetOwner();
            root->DispatchObjectMessage(com::NullGuid, copy->GetId(), owner ? owner->GetId() : com::NullGuid,
                                        transaction, copy->GetObjectType(), 6, 0);
        }
    } catch (...) {
        send(15);
        throw;
    }
    send(15);
}
