// The model's diagram and maintenance operations: deletion of diagram objects through the model,
// links drawn between shapes, repair, duplicate names and verification.

#include "model/Model.h"

#include "core/PointList.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/datasource/DefaultDataSourceRE.h"
#include "model/datasource/REAliasServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

#include <functional>
#include <set>

namespace {

void CollectDepthFirst(IQuilBase* owner, std::vector<com::Ptr<IQuilBase>>& objects)
{
    TBase* base = owner->AsObject();
    const auto lists = base ? base->GetOwnedLists() : nullptr;
    for (int i = 0; lists && i < lists->GetCount(); ++i) {
        // Raw access: an entry that is no object (an unresolved placeholder) is skipped here.
        const auto list = com::Query<IInterfaceList>(lists->Get(i));
        for (int j = 0; list && j < list->GetCount(); ++j) {
            const auto object = com::Query<IQuilBase>(list->Get(j));
            if (!object) continue;
            objects.push_back(object);
            CollectDepthFirst(object.get(), objects);
        }
    }
}

// The names of the properties of the object's script class that carry every code of with and none
// of without; Dispatch properties only when dispatchOnly.
QList<QByteArray> ListPropertyNames(IQuilBase* object, std::initializer_list<std::int32_t> with,
                                    std::initializer_list<std::int32_t> without, bool dispatchOnly)
{
    QList<QByteArray> names;
    TBase* base = object->AsObject();
    if (!base) return names;
    for (int i = 0; i < base->GetPropertyCount(); ++i) {
        const auto property = base->GetPropertyDef(i);
        if (!property) continue;
        bool fits = !dispatchOnly || property->GetDataType() == QuilAOType::Dispatch;
        for (const auto code : with)
            fits = fits && property->HasAttribute(code);
        for (const auto code : without)
            fits = fits && !property->HasAttribute(code);
        if (fits) names << property->GetName().toLatin1();
    }
    return names;
}

// Removed or being removed.
bool IsGone(IQuilBase* object)
{
    TBase* base = object->AsObject();
    return object->IsDeleted() || (base && base->GetDeleteState() != 0);
}

QString FormattedNameOf(IUnknown* object)
{
    if (const auto formatted = com::Query<IFormattedName>(object)) return formatted->GetFormattedName();
    if (const auto base = com::Query<IQuilBase>(object)) return base->GetName();
    return QString();
}

} // namespace

// ---- workspaces -----------------------------------------------------------------------------------

com::Ptr<IWorkSpace> TModel::GetWorkSpace(int index)
{
    if (index < 0 || index >= FWorkSpaces->GetCount()) return nullptr;
    return com::Query<IWorkSpace>(FWorkSpaces->Get(index));
}

com::Ptr<IWorkSpace> TModel::FindWorkSpaceById(const GUID& id)
{
    return com::Query<IWorkSpace>(FindObjectById(id));
}

std::vector<com::Ptr<IWorkSpace>> TModel::AllWorkSpaces()
{
    std::vector<com::Ptr<IWorkSpace>> all;
    // A sub-workspace is reached once even if a list were to hold it twice.
    std::set<IUnknown*> seen;
    std::function<void(IQuilList*)> walk = [&](IQuilList* list) {
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto workSpace = com::Query<IWorkSpace>(list->Get(i));
            if (!workSpace || !seen.insert(com::Identity(workSpace.get())).second) continue;
            all.push_back(workSpace);
            if (const auto recursive = com::Query<IWorkSpaceRecursive>(workSpace))
                walk(recursive->GetWorkSpaces().get());
        }
    };
    walk(FWorkSpaces.get());
    return all;
}

bool TModel::IsShownOnAnyWorkSpace(const GUID& objectId, bool asLine)
{
    for (const auto& workSpace : AllWorkSpaces()) {
        const bool shown = asLine ? static_cast<bool>(workSpace->FindLineByParentBaseId(objectId))
                                  : static_cast<bool>(workSpace->FindShapeByParentBaseId(objectId));
        if (shown) return true;
    }
    return false;
}

void TModel::DeleteShapesOfObjectInWorkSpaces(const GUID& objectId)
{
    // Workspaces with sub-workspaces pass the call on to them.
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
        if (const auto workSpace = com::Query<IWorkSpace>(FWorkSpaces->Get(i)))
            workSpace->DeleteShapesOfObject(objectId);
}

void TModel::DeleteLinesOfObjectInWorkSpaces(const GUID& objectId)
{
    for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
        if (const auto workSpace = com::Query<IWorkSpace>(FWorkSpaces->Get(i)))
            workSpace->DeleteLinesOfObject(objectId);
}

void TModel::ReanchorAllLines()
{
    for (const auto& workSpace : AllWorkSpaces())
        workSpace->ReanchorAllLines();
}

com::Ptr<IWorkSpace> TModel::WorkSpaceOrRaise(const GUID& workSpaceId)
{
    if (auto workSpace = FindWorkSpaceById(workSpaceId)) return workSpace;
    throw EQuilException(
        QStringLiteral("Workspace %1 has not been found in the model.").arg(com::GuidToString(workSpaceId)));
}

namespace {

com::Ptr<IWorkSpaceShape> ShapeOrRaise(IWorkSpace* workSpace, const GUID& shapeId)
{
    auto shape = workSpace->FindShapeById(shapeId);
    if (!shape)
        throw EQuilException(QStringLiteral("Shape %1 has not been found in workspace \"%2\".")
                                 .arg(com::GuidToString(shapeId), workSpace->GetName()));
    if (!shape->GetParentBase())
        throw EQuilException(QStringLiteral("Shape %1 in workspace \"%2\" shows no object.")
                                 .arg(com::GuidToString(shapeId), workSpace->GetName()));
    return shape;
}

} // namespace

// ---- deletion through the model ---------------------------------------------------------------------

void TModel::DeleteObjectOfShape(const GUID& workSpaceId, const GUID& shapeId)
{
    const auto shape = WorkSpaceOrRaise(workSpaceId)->FindShapeById(shapeId);
    if (!shape) return;
    const auto shown = shape->GetParentBase();
    if (!shown) return;
    shown->Remove(shown.get());
    if (IsGone(shown.get()) && !IsGone(shape.get())) shape->Remove(shape.get());
}

void TModel::DeleteObjectOfLine(const GUID& workSpaceId, const GUID& lineId)
{
    const auto line = WorkSpaceOrRaise(workSpaceId)->FindLineById(lineId);
    if (!line) return;
    InUndoStep(FHistoryManager.get(), FBaseId, [&] {
        const auto shown = line->GetParentBase();
        line->BeforeChange(kChangeDelete);
        if (!shown) return;
        shown->BeforeChange(kChangeDelete);
        shown->Delete();
    });
}

void TModel::DeleteShape(const GUID& workSpaceId, const GUID& shapeId)
{
    const auto shape = WorkSpaceOrRaise(workSpaceId)->FindShapeById(shapeId);
    if (!shape) return;
    InUndoStep(FHistoryManager.get(), FBaseId, [&] {
        const auto shown = shape->GetParentBase();
        if (shape->DeletesShownObject() && shown) {
            shape->BeforeChange(kChangeDelete);
            shown->BeforeChange(kChangeDelete);
            shown->Delete();
            return;
        }
        shape->BeforeChange(kChangeDelete);
        shape->Delete();
    });
}

void TModel::DeleteLine(const GUID& workSpaceId, const GUID& lineId)
{
    const auto line = WorkSpaceOrRaise(workSpaceId)->FindLineById(lineId);
    if (!line) return;
    InUndoStep(FHistoryManager.get(), FBaseId, [&] {
        const auto shown = line->GetParentBase();
        if (line->DeletesShownObject() && shown)
            shown->Delete();
        else
            line->Delete();
    });
}

// ---- shapes and links ---------------------------------------------------------------------------------

com::Ptr<IQuilBase> TModel::AddShapeToWorkSpace(const GUID& workSpaceId, std::int32_t objectType,
                                                IQuilBase* shownObject, std::int32_t left, std::int32_t top)
{
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return nullptr;
    const auto shape = workSpace->NewWorkSpaceShape(objectType, shownObject);
    if (!shape) return nullptr;
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
    shape->NotifyRootKind(ObjectMessageKind::Created);
    return com::Query<IQuilBase>(shape);
}

com::Ptr<IQuilBase> TModel::NewLinkInWorkSpace(std::int32_t linkType, const GUID& shapeId1,
                                               const GUID& shapeId2, const GUID& workSpaceId,
                                               const TPointList* points, bool lockPoints)
{
    // Everything the link needs is found before anything is created or recorded.
    const auto workSpace = WorkSpaceOrRaise(workSpaceId);
    const auto shape1 = ShapeOrRaise(workSpace.get(), shapeId1);
    const auto shape2 = ShapeOrRaise(workSpace.get(), shapeId2);
    const auto history = FHistoryManager;
    com::Ptr<IWorkSpaceLine> line;
    InUndoStep(history.get(), FBaseId, [&] {
        const auto params = Create<_TLinkObjectInternalParams>();
        params->SetLineId(workSpaceId);
        const auto link =
            CreateLinkObjectNotify(shape1->GetParentBase().get(), shape2->GetParentBase().get(),
                                   static_cast<_ILinkObjectInternalParams*>(params.get()), linkType);
        if (!link) return;
        line = workSpace->NewWorkSpaceLineForLinkType(linkType, shape1.get(), shape2.get());
        if (!line) return;
        line->SetParentBase(link.get());
        if (lockPoints) line->SetLockPointsInRightAngledMode(true);
        for (int i = 0; points && i < points->Count(); ++i)
            line->AddPoint(points->GetPoint(i));
        if (history) line->BeforeChange(kChangeNew);
        line->NotifyRootKind(ObjectMessageKind::Created);
        if (history) {
            shape1->BeforeChange(kChangeModify);
            shape2->BeforeChange(kChangeModify);
        }
    });
    return com::Query<IQuilBase>(line);
}

com::Ptr<IQuilBase> TModel::AddLinkBetweenShapes(std::int32_t linkType, const GUID& sourceShapeId,
                                                 const GUID& targetShapeId, const GUID& workSpaceId)
{
    const auto workSpace = WorkSpaceOrRaise(workSpaceId);
    const auto source = ShapeOrRaise(workSpace.get(), sourceShapeId);
    const auto target = ShapeOrRaise(workSpace.get(), targetShapeId);
    const auto link = CreateLinkObjectNotify(source->GetParentBase().get(), target->GetParentBase().get(),
                                             nullptr, linkType);
    if (!link) return nullptr;
    const auto line = workSpace->NewWorkSpaceLineForLinkType(linkType, source.get(), target.get());
    if (!line) return nullptr;
    line->SetParentBase(link.get());
    line->NotifyRootKind(ObjectMessageKind::Created);
    return com::Query<IQuilBase>(line);
}

// ---- verification ---------------------------------------------------------------------------------

bool TModel::VerifyWith(IUnknown* verificator, IQuilBase* object, std::int32_t flag)
{
    const auto checker = com::Query<IVerificator>(verificator);
    return checker && checker->VerifyObject(object, this, flag);
}

bool TModel::VerifyWithDefault()
{
    return VerifyWith(GetDefaultVerificator().get(), Self(), 0);
}

bool TModel::VerifyWithVerificator(IUnknown* verificator)
{
    return VerifyWith(verificator, Self(), 0);
}

bool TModel::CallVerifyModel(IUnknown* verificator, IUnknown* withObject, std::int32_t direction,
                             IUnknown* onObject)
{
    const auto script = com::Query<IQuilAO>(verificator);
    if (!script) return false;
    TQuilAOVariantList params;
    params[0] = QuilAODispatchValue(com::Query<IDispatch>(withObject).get());
    params[1] = QuilAODispatchValue(com::Query<IDispatch>(onObject).get());
    params[2] = QuilAOIntegerValue(direction);
    QuilAOVariant result;
    script->CallFunction(QStringLiteral("VerifyModel"), params, result);
    return result.BooleanValue();
}

// ---- maintenance ----------------------------------------------------------------------------------

void TModel::Repair()
{
    const com::Ptr<IQuilBase> keep(Self());
    std::vector<com::Ptr<IQuilBase>> objects;
    CollectDepthFirst(Self(), objects);

    // Entries that are no model objects (unresolved placeholders, nil) leave the stored lists, the
    // model's own lists included.
    std::vector<com::Ptr<IQuilBase>> holders{keep};
    holders.insert(holders.end(), objects.begin(), objects.end());
    for (const auto& object : holders)
        for (const auto& name : ListPropertyNames(object.get(), {cp_store, cp_list}, {}, false)) {
            const auto list = object->AsObject()->GetListProperty(name);
            // Read raw: the typed access refuses the very entries that must go.
            const auto raw = com::Query<IInterfaceList>(list);
            for (int i = raw ? raw->GetCount() - 1 : -1; i >= 0; --i)
                if (!com::Query<IModelBase>(raw->Get(i))) list->Delete(i);
        }

    DeleteBrokenNoteLines();

    const auto upkeepOf = [](const com::Ptr<IQuilBase>& object) -> com::Ptr<IQuilBaseReferenceUpkeep> {
        if (IsGone(object.get())) return nullptr;
        return com::Query<IQuilBaseReferenceUpkeep>(object);
    };
    for (const auto& object : objects)
        if (const auto upkeep = upkeepOf(object)) upkeep->CheckValidity();
    for (const auto& object : objects)
        if (const auto upkeep = upkeepOf(object)) upkeep->ClearReferenceLists();
    for (const auto& object : objects)
        if (const auto upkeep = upkeepOf(object)) upkeep->RestoreBackLinks();

    // Diagram objects that show nothing go, on every workspace at every depth.
    for (const auto& workSpace : AllWorkSpaces()) {
        for (int i = workSpace->GetShapeCount() - 1; i >= 0; --i) {
            if (i >= workSpace->GetShapeCount()) continue;
            const auto shape = workSpace->GetShape(i);
            if (shape && !shape->GetParentBase()) shape->Remove(Self());
        }
        for (int i = workSpace->GetLineCount() - 1; i >= 0; --i) {
            if (i >= workSpace->GetLineCount()) continue;
            const auto line = workSpace->GetLine(i);
            if (line && !line->GetParentBase()) line->Remove(Self());
        }
    }

    GlobalLog->AddMessage(QStringLiteral("Repair Done"), QStringLiteral("Test Start"), 0, 1, 0, false);
}

namespace {

void CollectDuplicates(IQuilBase* object, IQuilList* result, std::set<IUnknown*>& visited)
{
    // An object reached through two lists is walked once.
    if (!visited.insert(com::Identity(object)).second) return;
    for (const auto& name : ListPropertyNames(object, {cp_store, cp_list}, {cp_LinkOnly}, true)) {
        const auto list = object->AsObject()->GetListProperty(name);
        if (!list) continue;
        std::set<GUID> added;
        const auto add = [&](const com::Ptr<IQuilBaseCore>& entry) {
            if (added.insert(entry->GetId()).second) result->Add(entry.get());
        };
        const auto raw = com::Query<IInterfaceList>(list);
        const auto entryAt = [&](int index) -> com::Ptr<IQuilBaseCore> {
            return raw ? com::Query<IQuilBaseCore>(raw->Get(index)) : list->Get(index);
        };
        const int count = list->GetCount();
        for (int i = 0; i < count; ++i) {
            const auto entry = entryAt(i);
            if (!entry) continue;
            const QString name = FormattedNameOf(entry.get());
            for (int j = i + 1; j < count; ++j) {
                const auto other = entryAt(j);
                if (!other || FormattedNameOf(other.get()) != name) continue;
                add(entry);
                add(other);
            }
            if (const auto child = com::Query<IQuilBase>(entry))
                CollectDuplicates(child.get(), result, visited);
        }
    }
}

} // namespace

com::Ptr<IQuilList> TModel::FindDuplicateNames()
{
    com::Ptr<IQuilList> result(Create<TQuilList>().get());
    std::set<IUnknown*> visited;
    CollectDuplicates(Self(), result.get(), visited);
    return result;
}

com::Ptr<IREAlias> TModel::GetDefaultREDataSource()
{
    com::Ptr<IREAlias> result;
    const auto find = REAliasServices().FindAliasByName;
    for (int i = 0; i < FDefaultDataSources->GetCount(); ++i) {
        const auto source = com::Query<IDefaultDataSourceRE>(FDefaultDataSources->Get(i));
        const auto own = source ? source->GetAlias() : nullptr;
        const auto named = com::Query<IQuilBase>(own);
        if (!named) continue;
        const auto managers = find ? find(named->GetName()) : nullptr;
        result = managers ? managers : own;
    }
    return result;
}
