#include "model/workspace/ModelWorkSpace.h"

#include "core/QuilList.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

namespace {

constexpr std::uint8_t kModelWorkSpaceRecordAdded = 1;

GUID ShownObjectIdOf(IUnknown* diagramObject)
{
    const auto object = com::Query<IWorkSpaceObject>(diagramObject);
    return object ? object->GetParentBaseId() : com::NullGuid;
}

bool IsCommonWorkSpaceShapeType(std::int32_t objectType)
{
    using namespace WorkSpaceObjectType;
    return objectType >= ShapeNote && objectType <= ShapeLabelEllipse && objectType != LineNote &&
           objectType != Page;
}

} // namespace

TModelWorkSpace::TModelWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpaceRecursive(owner, scriptClassName)
{
}

// ---- the kind's types -------------------------------------------------------------------------------

bool TModelWorkSpace::IsShapeType(std::int32_t objectType)
{
    // Every shape kind the workspace holds, so that an unlinked shape of any kind leaves the list.
    for (const auto& entry : DiagramTypes())
        if (entry.Shape && entry.DiagramType == objectType) return true;
    return IsCommonWorkSpaceShapeType(objectType);
}

bool TModelWorkSpace::IsLineType(std::int32_t objectType)
{
    for (const auto& entry : DiagramTypes())
        if (!entry.Shape && entry.DiagramType == objectType) return true;
    return objectType == WorkSpaceObjectType::LineNote;
}

std::int32_t TModelWorkSpace::WorkSpaceTypeForObjectType(std::int32_t objectType)
{
    for (const auto& entry : DiagramTypes())
        if (entry.Mapped && (entry.ObjectType == objectType || entry.DiagramType == objectType))
            return entry.DiagramType;
    return TWorkSpaceRecursive::WorkSpaceTypeForObjectType(objectType);
}

std::int32_t TModelWorkSpace::GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    for (const auto& entry : DiagramTypes())
        if (entry.ObjectType == type) {
            isShape = isShape || entry.Shape;
            return entry.DiagramType;
        }
    return TWorkSpaceRecursive::GetWorkSpaceObjectTypeFor(object, isShape);
}

// ---- children ---------------------------------------------------------------------------------------

void TModelWorkSpace::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    const auto entry = std::find_if(DiagramTypes().begin(), DiagramTypes().end(),
                                    [type](const TWorkSpaceDiagramType& e) { return e.DiagramType == type; });
    if (entry != DiagramTypes().end())
        (entry->Shape ? GetShapes() : GetLines())->Add(object);
    else if (type == GetObjectType())
        FWorkSpaces->Add(object);
    else
        TWorkSpaceRecursive::AddChildToList(object);
    if (const auto registry = com::Query<IObjectRegistry>(GetRoot())) registry->RegisterObject(object);
}

QString TModelWorkSpace::GenerateChildName(IQuilBase* child)
{
    if (!child || child->GetObjectType() != GetObjectType()) return QString();
    const auto model = com::Query<IModel>(GetRoot());
    return model ? model->GenerateNameWithKey(child, FWorkSpaces.get(), GetRoot().get()) : QString();
}

com::Ptr<IWorkSpace> TModelWorkSpace::CreateSubWorkSpace(const QString& name)
{
    const auto child = CreateNewObjectInternal(GetObjectType(), false, true);
    if (name.trimmed().isEmpty())
        child->AssignDefaultName();
    else
        child->SetName(name);
    return com::Query<IWorkSpace>(child);
}

void TModelWorkSpace::AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                                 std::int32_t orientation)
{
    // A kind without an engine has nothing to lay out with: nothing moves.
    const auto engine = CreateAutoLayoutEngine(kind);
    if (!engine) return;
    LayoutShapes(engine.get(), TWorkSpaceArea{0, 0, width, height}, GetShapes().get(), orientation,
                 AutoLayoutCaption());
}

// ---- filling ----------------------------------------------------------------------------------------

QList<GUID> TModelWorkSpace::ShownObjectIds()
{
    QList<GUID> ids;
    const auto shapes = com::Query<IInterfaceList>(GetShapes());
    for (int i = 0; i < shapes->GetCount(); ++i)
        ids << ShownObjectIdOf(shapes->Get(i).get());
    return ids + DrawnLinkIds();
}

QList<GUID> TModelWorkSpace::DrawnLinkIds()
{
    QList<GUID> ids;
    const auto lines = com::Query<IInterfaceList>(GetLines());
    for (int i = 0; i < lines->GetCount(); ++i)
        ids << ShownObjectIdOf(lines->Get(i).get());
    return ids;
}

TModelWorkSpace::TShapeIndex TModelWorkSpace::IndexShapes(IQuilList* given, QList<GUID>* chosen)
{
    TShapeIndex index;
    const auto shapes = com::Query<IInterfaceList>(GetShapes());
    for (int i = 0; i < shapes->GetCount(); ++i) {
        const auto shape = com::Query<IWorkSpaceShape>(shapes->Get(i));
        if (!shape) continue;
        const GUID shown = shape->GetParentBaseId();
        if (!index.contains(shown)) index.insert(shown, shape);
        if (chosen && (!given || given->IndexOfId(shape->GetId()) >= 0)) *chosen << shown;
    }
    return index;
}

void TModelWorkSpace::AddShapesForObjects(IQuilList* objects, const QList<GUID>& skip, std::int32_t shapeType,
                                          std::int32_t width, std::int32_t height, std::int32_t offset)
{
    for (int i = 0; objects && i < objects->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(objects->Get(i));
        if (!object || skip.contains(object->GetId())) continue;
        const auto shape = NewWorkSpaceShape(shapeType, object.get());
        if (!shape) continue;
        shape->SetShapeLeft(WorkSpaceRandomBelow(width) + offset);
        shape->SetShapeTop(WorkSpaceRandomBelow(height) + offset);
        shape->NotifyRootKind(ObjectMessageKind::Created);
        shape->BeforeChange(kModelWorkSpaceRecordAdded);
    }
}

com::Ptr<IWorkSpaceLine> TModelWorkSpace::LineForLink(IQuilBase* link, std::int32_t lineType,
                                                      IWorkSpaceShape* shape1, IWorkSpaceShape* shape2)
{
    if (!shape1 || !shape2) return nullptr;
    const auto line = NewWorkSpaceLineOfType(lineType, shape1, shape2);
    if (line) line->SetParentBase(link);
    return line;
}

void TModelWorkSpace::FillLinkLines(IQuilList* links, std::int32_t lineType, const TShapeIndex& shown,
                                    const QList<GUID>& chosen, QList<GUID>& drawn, const GUID& transactionId)
{
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = com::Query<IQuilLinkObject>(links->Get(i));
        const auto object = com::Query<IQuilBase>(link);
        if (!link || drawn.contains(object->GetId())) continue;
        const auto o1 = link->GetO1();
        const auto o2 = link->GetO2();
        if (!o1 || !o2 || !(chosen.contains(o1->GetId()) || chosen.contains(o2->GetId()))) continue;
        const auto line = LineForLink(object.get(), lineType, shown.value(o1->GetId()).get(),
                                      shown.value(o2->GetId()).get());
        if (!line) continue;
        AnnounceInTransaction(line.get(), transactionId);
        line->BeforeChange(kModelWorkSpaceRecordAdded);
        drawn << object->GetId();
    }
}

void TModelWorkSpace::AnnounceInTransaction(IQuilBase* object, const GUID& transactionId)
{
    const auto root = com::Query<IQuilRootBase>(object->GetRoot());
    if (!root) return;
    const auto owner = object->GetOwner();
    root->DispatchObjectMessage(com::NullGuid, object->GetId(), owner ? owner->GetId() : com::NullGuid,
                                transactionId, object->GetObjectType(), ObjectMessageKind::Created, 0);
}

bool ClearMarkSettingToTrue(IQuilAOProperty* property, std::initializer_list<TMarkSetting> settings)
{
    const QString name = property ? property->GetName() : QString();
    for (const auto& setting : settings)
        if (name == QLatin1String(setting.Name)) {
            *setting.Value = true;
            return true;
        }
    return false;
}
