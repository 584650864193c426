#include "logical/LERWorkSpace.h"

#include "core/MessageSender.h"
#include "core/QuilList.h"
#include "logical/LERBase.h"
#include "logical/LERMembers.h"
#include "logical/LERWorkSpaceLines.h"
#include "logical/LERWorkSpaceShapes.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/RootBase.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

#include <algorithm>

using namespace lermembers;

namespace {

constexpr std::int32_t kNoteLineModelType = 1003;
constexpr std::uint8_t kRecordAdded = 1;

// Model object type, diagram object type and whether it is a shape.
struct TDiagramType {
    std::int32_t ObjectType;
    std::int32_t DiagramType;
    bool Shape;
};
constexpr TDiagramType kDiagramTypes[] = {
    {LERObjectType::Entity, LERObjectType::ShapeEntity, true},
    {LERObjectType::Relation, LERObjectType::LineRelation, false},
    {LERObjectType::Inheritance, LERObjectType::ShapeInheritance, true},
    {LERObjectType::InheritanceParentLink, LERObjectType::LineInheritanceParent, false},
    {LERObjectType::InheritanceChildLink, LERObjectType::LineInheritanceChild, false},
};

GUID ShownIdOf(IUnknown* diagramObject)
{
    const auto object = com::Query<IWorkSpaceObject>(diagramObject);
    return object ? object->GetParentBaseId() : com::NullGuid;
}

void SendTransaction(IQuilBase* root, const GUID& transactionId, std::uint8_t kind)
{
    const auto rootBase = com::Query<IQuilRootBase>(root);
    const auto sender = rootBase ? rootBase->GetMessageSender() : nullptr;
    if (sender) sender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transactionId, 0, kind, 0);
}

// The change message of a new diagram object under the transaction of the fill that made it.
void AnnounceInTransaction(IQuilBase* object, const GUID& transactionId)
{
    const auto root = com::Query<IQuilRootBase>(object->GetRoot());
    if (!root) return;
    const auto owner = object->GetOwner();
    root->DispatchObjectMessage(com::NullGuid, object->GetId(), owner ? owner->GetId() : com::NullGuid,
                                transactionId, object->GetObjectType(), ObjectMessageKind::Created, 0);
}

TLERWorkSpace* WorkSpaceOf(TQuilAO* object)
{
    return &CheckedCast<TLERWorkSpace>(object);
}

} // namespace

TLERWorkSpace::TLERWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpaceRecursive(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TLERWorkSpace>();
}

void* TLERWorkSpace::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INotationSupport, ILERWorkSpace>(this, iid)) return p;
    return TWorkSpaceRecursive::GetInterface(iid);
}

com::Ptr<ILERModel> TLERWorkSpace::Model()
{
    return LERModelOf(this);
}

void TLERWorkSpace::SetDisplayMode(std::int32_t value)
{
    FDisplayMode = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TLERWorkSpace::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (auto object = TWorkSpaceRecursive::CreateNewObjectByFactory(objectType, factoryName, temp, init))
        return object;
    const TBaseClass* cls = nullptr;
    switch (objectType) {
    case LERObjectType::WorkSpace:
        cls = &BaseClassOf<TLERWorkSpace>();
        break;
    case LERObjectType::ShapeEntity:
        cls = &BaseClassOf<TLERWorkSpaceShapeEntity>();
        break;
    case LERObjectType::LineRelation:
        cls = &BaseClassOf<TLERWorkSpaceLineRelation>();
        break;
    case LERObjectType::ShapeInheritance:
        cls = &BaseClassOf<TLERWorkSpaceShapeInheritance>();
        break;
    case LERObjectType::LineInheritanceParent:
        cls = &BaseClassOf<TLERWorkSpaceLineInheritanceParent>();
        break;
    case LERObjectType::LineInheritanceChild:
        cls = &BaseClassOf<TLERWorkSpaceLineInheritanceChild>();
        break;
    default:
        return nullptr;
    }
    // The model reader gives every inheritance shape this class name whatever the file says; new
    // ones get it too, so that a saved model reads back to the same text.
    if (objectType == LERObjectType::ShapeInheritance && factoryName.isEmpty())
        return CreateObjectOfClass(*cls, temp, init, QByteArrayLiteral("ILERWorkSpaceShapeInheritance"));
    return CreateObjectOfClass(*cls, temp, init, factoryName);
}

void TLERWorkSpace::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case LERObjectType::ShapeEntity:
    case LERObjectType::ShapeInheritance:
        GetShapes()->Add(object);
        break;
    case LERObjectType::LineRelation:
    case LERObjectType::LineInheritanceParent:
    case LERObjectType::LineInheritanceChild:
        GetLines()->Add(object);
        break;
    case LERObjectType::WorkSpace:
        FWorkSpaces->Add(object);
        break;
    default:
        TWorkSpaceRecursive::AddChildToList(object);
        break;
    }
    RegisterInModel(object);
}

QString TLERWorkSpace::GenerateChildName(IQuilBase* child)
{
    if (!child || child->GetObjectType() != LERObjectType::WorkSpace) return QString();
    const auto model = com::Query<IModel>(GetRoot());
    return model ? model->GenerateNameWithKey(child, FWorkSpaces.get(), GetRoot().get()) : QString();
}

com::Ptr<IWorkSpace> TLERWorkSpace::CreateSubWorkSpace(const QString& name)
{
    const auto child = CreateNewObjectInternal(LERObjectType::WorkSpace, false, true);
    if (name.trimmed().isEmpty())
        child->AssignDefaultName();
    else
        child->SetName(name);
    return com::Query<IWorkSpace>(child);
}

void TLERWorkSpace::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!ClearMarkSetting(property, FDisplayUniqueIdentifierMark, FDisplayMandatoryMark))
        TWorkSpaceRecursive::ClearPropertyValue(property);
}

void TLERWorkSpace::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    // Recorded before the shapes move, an undo gives them back in their order.
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        BeforeChange(2);
        const auto shapes = com::Query<IInterfaceList>(GetShapes());
        for (int i = shapes->GetCount() - 1; i >= 0; --i) {
            const auto shape = com::Query<IQuilBase>(shapes->Get(i));
            if (!shape || shape->GetObjectType() != LERObjectType::ShapeInheritance) continue;
            shapes->Delete(i);
            shapes->Add(shape.get());
        }
        TWorkSpaceRecursive::Remove(sender);
    });
}

// ---- the workspace kind -----------------------------------------------------------------------------

bool TLERWorkSpace::IsShapeType(std::int32_t objectType)
{
    using namespace WorkSpaceObjectType;
    if (objectType == LERObjectType::ShapeEntity || objectType == LERObjectType::ShapeInheritance)
        return true;
    return objectType >= ShapeNote && objectType <= ShapeLabelEllipse && objectType != LineNote &&
           objectType != Page;
}

bool TLERWorkSpace::IsLineType(std::int32_t objectType)
{
    return objectType == LERObjectType::LineRelation || objectType == LERObjectType::LineInheritanceParent ||
           objectType == LERObjectType::LineInheritanceChild || objectType == WorkSpaceObjectType::LineNote;
}

std::int32_t TLERWorkSpace::WorkSpaceTypeForObjectType(std::int32_t objectType)
{
    for (const auto& entry : kDiagramTypes)
        if (entry.ObjectType == objectType || entry.DiagramType == objectType) return entry.DiagramType;
    return TWorkSpaceRecursive::WorkSpaceTypeForObjectType(objectType);
}

std::int32_t TLERWorkSpace::GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    for (const auto& entry : kDiagramTypes)
        if (entry.ObjectType == type) {
            isShape = isShape || entry.Shape;
            return entry.DiagramType;
        }
    return TWorkSpaceRecursive::GetWorkSpaceObjectTypeFor(object, isShape);
}

com::Ptr<IWorkSpaceLine> TLERWorkSpace::NewWorkSpaceLineForLinkType(std::int32_t linkObjectType,
                                                                    IQuilBase* shape1, IQuilBase* shape2)
{
    std::int32_t lineType = 0;
    switch (linkObjectType) {
    case kNoteLineModelType:
        lineType = WorkSpaceObjectType::LineNote;
        break;
    case LERObjectType::Relation:
    case LERObjectType::RelationLink1:
    case LERObjectType::RelationLink2:
        lineType = LERObjectType::LineRelation;
        break;
    case LERObjectType::InheritanceParentLink:
        lineType = LERObjectType::LineInheritanceParent;
        break;
    case LERObjectType::InheritanceChildLink:
        lineType = LERObjectType::LineInheritanceChild;
        break;
    default:
        return nullptr;
    }
    return NewWorkSpaceLineOfType(lineType, shape1, shape2);
}

// ---- filling ----------------------------------------------------------------------------------------

void TLERWorkSpace::AddShapesForObjects(IQuilList* objects, const QList<GUID>& skip, std::int32_t shapeType)
{
    for (int i = 0; objects && i < objects->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(objects->Get(i));
        if (!object || skip.contains(object->GetId())) continue;
        const auto shape = NewWorkSpaceShape(shapeType, object.get());
        if (!shape) continue;
        shape->SetShapeLeft(10 + WorkSpaceRandomBelow(1000));
        shape->SetShapeTop(10 + WorkSpaceRandomBelow(100));
        shape->BeforeChange(kRecordAdded);
        shape->NotifyRootKind(ObjectMessageKind::Created);
    }
}

com::Ptr<IWorkSpaceLine> TLERWorkSpace::LineForLink(IQuilBase* link, std::int32_t lineType,
                                                    IWorkSpaceShape* shape1, IWorkSpaceShape* shape2)
{
    if (!shape1 || !shape2) return nullptr;
    const auto line = NewWorkSpaceLineOfType(lineType, shape1, shape2);
    if (line) line->SetParentBase(link);
    return line;
}

void TLERWorkSpace::AddLinesForLinks(IQuilList* links, const QList<GUID>& skip, const TShapeIndex& shapes,
                                     std::int32_t lineType)
{
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = com::Query<IQuilLinkObject>(links->Get(i));
        const auto object = com::Query<IQuilBase>(link);
        if (!link || skip.contains(object->GetId())) continue;
        const auto o1 = link->GetO1();
        const auto o2 = link->GetO2();
        if (!o1 || !o2) continue;
        const auto line = LineForLink(object.get(), lineType, shapes.value(o1->GetId()).get(),
                                      shapes.value(o2->GetId()).get());
        if (!line) continue;
        line->BeforeChange(kRecordAdded);
        line->NotifyRootKind(ObjectMessageKind::Created);
    }
}

void TLERWorkSpace::AddAllObjects(bool replace, const GUID&)
{
    const auto model = Model();
    if (!model) return;
    const auto history = HistoryOf(this);
    InUndoStep(history.get(), FBaseId, [&] {
        QList<GUID> skip;
        const auto shapes = com::Query<IInterfaceList>(GetShapes());
        const auto lines = com::Query<IInterfaceList>(GetLines());
        if (!replace) {
            for (int i = 0; i < shapes->GetCount(); ++i)
                skip << ShownIdOf(shapes->Get(i).get());
            for (int i = 0; i < lines->GetCount(); ++i)
                skip << ShownIdOf(lines->Get(i).get());
        } else {
            for (int i = lines->GetCount() - 1; i >= 0; --i)
                if (i < lines->GetCount())
                    if (const auto line = com::Query<IQuilBase>(lines->Get(i))) line->Delete();
            for (int i = shapes->GetCount() - 1; i >= 0; --i)
                if (i < shapes->GetCount())
                    if (const auto shape = com::Query<IQuilBase>(shapes->Get(i))) shape->Delete();
        }
        AddShapesForObjects(model->GetEntities().get(), skip, LERObjectType::ShapeEntity);
        AddShapesForObjects(model->GetInheritances().get(), skip, LERObjectType::ShapeInheritance);
        TShapeIndex index;
        for (int i = 0; i < shapes->GetCount(); ++i)
            if (const auto shape = com::Query<IWorkSpaceShape>(shapes->Get(i)))
                if (!index.contains(shape->GetParentBaseId())) index.insert(shape->GetParentBaseId(), shape);
        AddLinesForLinks(model->GetRelations().get(), skip, index, LERObjectType::LineRelation);
        AddLinesForLinks(model->GetInheritancesParent().get(), skip, index,
                         LERObjectType::LineInheritanceParent);
        AddLinesForLinks(model->GetInheritancesChild().get(), skip, index,
                         LERObjectType::LineInheritanceChild);
    });
}

void TLERWorkSpace::FillRelationships(const GUID& transactionId, IQuilList* given)
{
    const auto model = Model();
    if (!model) return;
    const auto shapes = com::Query<IInterfaceList>(GetShapes());
    const auto lines = com::Query<IInterfaceList>(GetLines());
    TShapeIndex allShapes;
    QList<GUID> newObjects;
    for (int i = 0; i < shapes->GetCount(); ++i) {
        const auto shape = com::Query<IWorkSpaceShape>(shapes->Get(i));
        if (!shape) continue;
        const GUID shown = shape->GetParentBaseId();
        if (!allShapes.contains(shown)) allShapes.insert(shown, shape);
        if (!given || given->IndexOfId(shape->GetId()) >= 0) newObjects << shown;
    }
    QList<GUID> drawn;
    for (int i = 0; i < lines->GetCount(); ++i)
        drawn << ShownIdOf(lines->Get(i).get());

    // A link whose end is new and whose ends are both shown gets its line.
    const auto fillLinks = [&](IQuilList* links, std::int32_t lineType) {
        for (int i = 0; links && i < links->GetCount(); ++i) {
            const auto link = com::Query<IQuilLinkObject>(links->Get(i));
            const auto object = com::Query<IQuilBase>(link);
            if (!link || drawn.contains(object->GetId())) continue;
            const auto o1 = link->GetO1();
            const auto o2 = link->GetO2();
            if (!o1 || !o2 || !(newObjects.contains(o1->GetId()) || newObjects.contains(o2->GetId())))
                continue;
            const auto line = LineForLink(object.get(), lineType, allShapes.value(o1->GetId()).get(),
                                          allShapes.value(o2->GetId()).get());
            if (!line) continue;
            AnnounceInTransaction(line.get(), transactionId);
            line->BeforeChange(kRecordAdded);
        }
    };

    const auto history = HistoryOf(this);
    InUndoStep(history.get(), FBaseId, [&] {
        fillLinks(model->GetRelations().get(), LERObjectType::LineRelation);
        const auto inheritances = model->GetInheritances();
        for (int i = 0; inheritances && i < inheritances->GetCount(); ++i) {
            const auto inheritance = com::Query<ILERInheritance>(inheritances->Get(i));
            if (!inheritance || allShapes.contains(inheritance->GetId())) continue;
            const auto parentLink = inheritance->GetParentLink();
            const auto parent = parentLink ? parentLink->GetEntity() : nullptr;
            if (!parent || !allShapes.contains(parent->GetId())) continue;
            bool childShown = false;
            bool anyNew = newObjects.contains(parent->GetId());
            const auto children = inheritance->GetChildLinks();
            for (int c = 0; children && c < children->GetCount(); ++c) {
                const auto link = com::Query<ILERInheritanceChildLink>(children->Get(c));
                const auto child = link ? link->GetEntity() : nullptr;
                if (!child || !allShapes.contains(child->GetId())) continue;
                childShown = true;
                anyNew = anyNew || newObjects.contains(child->GetId());
            }
            if (!childShown || !anyNew) continue;
            const auto parentShape = allShapes.value(parent->GetId());
            const auto shape = NewWorkSpaceShape(LERObjectType::ShapeInheritance, inheritance.get());
            if (!shape) continue;
            shape->SetShapeLeft(parentShape->GetShapeLeft());
            shape->SetShapeTop(parentShape->GetShapeTop() + 2 * parentShape->GetHeight());
            AnnounceInTransaction(shape.get(), transactionId);
            shape->BeforeChange(kRecordAdded);
            newObjects << inheritance->GetId();
            allShapes.insert(inheritance->GetId(), shape);
        }
        fillLinks(model->GetInheritancesParent().get(), LERObjectType::LineInheritanceParent);
        fillLinks(model->GetInheritancesChild().get(), LERObjectType::LineInheritanceChild);
        const auto first =
            given && given->GetCount() > 1 ? com::Query<IWorkSpaceShape>(given->Get(0)) : nullptr;
        if (first)
            MiniAutoLayout(first->GetShapeLeft(), first->GetShapeTop(), 300, 300, given,
                           AutoLayoutDirection::TopDown);
    });
}

void TLERWorkSpace::CompleteWorkSpace(IQuilList* objects, const TWorkSpaceArea& area)
{
    for (int i = objects ? objects->GetCount() - 1 : -1; i >= 0; --i) {
        const auto inheritance = com::Query<ILERInheritance>(objects->Get(i));
        if (!inheritance) continue;
        const auto addOnce = [&](IQuilBase* link) {
            if (link && objects->IndexOfId(link->GetId()) < 0) objects->Add(link);
        };
        addOnce(com::Query<IQuilBase>(inheritance->GetParentLink()).get());
        const auto children = inheritance->GetChildLinks();
        for (int c = 0; children && c < children->GetCount(); ++c)
            addOnce(com::Query<IQuilBase>(children->Get(c)).get());
    }
    TWorkSpaceRecursive::CompleteWorkSpace(objects, area);
}

void TLERWorkSpace::AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                               std::int32_t lineMode)
{
    const auto engine = CreateAutoLayoutEngine(kind);
    if (!engine) return;
    LayoutShapes(engine.get(), TWorkSpaceArea{0, 0, width, height}, GetShapes().get(), lineMode, QString());
}

com::Ptr<IWorkSpaceShape> TLERWorkSpace::CreateInheritanceShape(ILERInheritance* inheritance)
{
    if (!inheritance) return nullptr;
    const auto root = GetRoot();
    const GUID transaction = com::CreateGuid();
    SendTransaction(root.get(), transaction, ObjectMessageKind::BeginTransaction);
    com::Ptr<IWorkSpaceShape> shape;
    try {
        InUndoStep(HistoryOf(this).get(), FBaseId, [&] {
            shape = NewWorkSpaceShape(LERObjectType::ShapeInheritance, inheritance);
            if (!shape) return;
            const auto parentLink = inheritance->GetParentLink();
            const auto parent = parentLink ? parentLink->GetEntity() : nullptr;
            const auto children = inheritance->GetChildLinks();
            const auto firstLink = children && children->GetCount() > 0
                                       ? com::Query<ILERInheritanceChildLink>(children->Get(0))
                                       : nullptr;
            const auto child = firstLink ? firstLink->GetEntity() : nullptr;
            const auto parentShape = parent ? FindShapeByParentBaseId(parent->GetId()) : nullptr;
            const auto childShape = child ? FindShapeByParentBaseId(child->GetId()) : nullptr;
            if (parentShape && childShape) {
                shape->SetShapeLeft(static_cast<std::int32_t>(
                    (std::int64_t{parentShape->GetShapeLeft()} + childShape->GetShapeLeft()) / 2));
                shape->SetShapeTop(static_cast<std::int32_t>(
                    (std::int64_t{parentShape->GetShapeTop()} + childShape->GetShapeTop()) / 2));
            }
            std::vector<com::Ptr<IWorkSpaceLine>> lines;
            if (const auto link = com::Query<IQuilLinkObject>(parentLink))
                lines.push_back(
                    CreateWorkspaceLineByLinkInterface(link.get(), LERObjectType::LineInheritanceParent));
            for (int c = 0; children && c < children->GetCount(); ++c)
                if (const auto link = com::Query<IQuilLinkObject>(children->Get(c)))
                    lines.push_back(
                        CreateWorkspaceLineByLinkInterface(link.get(), LERObjectType::LineInheritanceChild));
            shape->NotifyRootKind(ObjectMessageKind::Created);
            for (const auto& line : lines)
                if (line) line->NotifyRootKind(ObjectMessageKind::Created);
        });
    } catch (...) {
        SendTransaction(root.get(), transaction, ObjectMessageKind::EndTransaction);
        throw;
    }
    SendTransaction(root.get(), transaction, ObjectMessageKind::EndTransaction);
    return shape;
}

com::Ptr<IWorkSpaceLine> TLERWorkSpace::CreateChildInheritanceLine(ILERInheritanceChildLink* link)
{
    const auto linkObject = com::Query<IQuilLinkObject>(link);
    if (!linkObject) return nullptr;
    const auto line =
        CreateWorkspaceLineByLinkInterface(linkObject.get(), LERObjectType::LineInheritanceChild);
    if (line) line->NotifyRootKind(ObjectMessageKind::Created);
    return line;
}

// ---- script members ---------------------------------------------------------------------------------

void TLERWorkSpaceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using W = ILERWorkSpace;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Workspace"));
    r.Function("CreateInheritance", "{44BA2D76-B0F7-423B-8226-60BF2729996A}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto inheritance = ArgAs<ILERInheritance>(call.Params[0]);
                   result = DispatchOf(WorkSpaceOf(call.Object)->CreateInheritanceShape(inheritance.get()));
               })
        .Param("ParentBase", Dispatch);
    r.Function("CreateChildInheritance", "{05EC7B32-85C8-44EE-965C-CB6ED6253565}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto link = ArgAs<ILERInheritanceChildLink>(call.Params[0]);
                   result = DispatchOf(WorkSpaceOf(call.Object)->CreateChildInheritanceLine(link.get()));
               })
        .Param("ParentBase", Dispatch);
    r.Property("Align", "{2620341C-C2C4-4C1F-8CC4-EF92AB0DB235}", Boolean, &BoolGetter<W, &W::GetAlign>,
               &BoolSetter<W, &W::SetAlign>)
        .Caption("Align")
        .Attributes({cp_store});
    r.Property("DisplayDataType", "{F50E3F77-2921-484B-823D-006D8D1CF4FC}", Boolean,
               &BoolGetter<W, &W::GetDisplayDataType>, &BoolSetter<W, &W::SetDisplayDataType>)
        .Caption("Display Data Type")
        .Attributes({cp_store});
    r.Property("GraphicalKey", "{E7040150-6144-4122-A682-088298F9107B}", Boolean,
               &BoolGetter<W, &W::GetGraphicalKey>, &BoolSetter<W, &W::SetGraphicalKey>)
        .Caption("Graphical Key")
        .Attributes({cp_store});
    r.Property(
         "DisplayMode", "{43244242-74BD-4824-A01B-6B602AD2CB97}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(FaceOf<W>(object)->GetDisplayMode());
         },
         &IntSetter<W, &W::SetDisplayMode>)
        .Caption("Display Mode")
        .Attributes({cp_store});
    r.Property("DisplayDomainName", "{11B0CC6D-182C-4929-9A91-4A45D1ED95BD}", Boolean,
               &BoolGetter<W, &W::GetDisplayDomainName>, &BoolSetter<W, &W::SetDisplayDomainName>)
        .Caption("Display Domain Name")
        .Attributes({cp_store});
    r.Property("AutoFill", "{D76B35B2-1C36-4CE2-97AD-A5CE871D88A2}", Boolean, &BoolGetter<W, &W::GetAutoFill>,
               &BoolSetter<W, &W::SetAutoFill>)
        .Caption("Auto Complete")
        .Attributes({cp_store});
    r.Property("Notation", "{950B576A-7B44-4B6E-AC9B-85D547301CF0}", Integer, &IntGetter<W, &W::GetNotation>,
               &IntSetter<W, &W::SetNotation>)
        .Caption("Notation")
        .Attributes({cp_store, cp_editable});
    r.Property("Gradient", "{9BF10064-B2CF-4974-A4D2-5FFEC01D9C7C}", Boolean, &BoolGetter<W, &W::GetGradient>,
               &BoolSetter<W, &W::SetGradient>)
        .Caption("Gradient")
        .Attributes({cp_store});
    r.Property("DisplayMandatoryMark", "{47FE3F91-577C-45AD-B39F-3E0707F8E907}", Boolean,
               &BoolGetter<W, &W::GetDisplayMandatoryMark>, &BoolSetter<W, &W::SetDisplayMandatoryMark>)
        .Caption("Display Mandatory Mark")
        .Attributes({cp_store, cp_Feature})
        .DefaultText("true");
    r.Property("DisplayUniqueIdentifierMark", "{A9FD1F05-C9BE-4836-80C0-EC2099FF1BCC}", Boolean,
               &BoolGetter<W, &W::GetDisplayUniqueIdentifierMark>,
               &BoolSetter<W, &W::SetDisplayUniqueIdentifierMark>)
        .Caption("Display Unique Identifier Mark")
        .Attributes({cp_store, cp_Feature})
        .DefaultText("true");
    r.Property("LineList", "{0504E719-782E-463A-B2E7-7FC7CFB17332}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(WorkSpaceOf(object)->GetLines());
               })
        .Caption("LineList")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature})
        .AllowedFactories({"TLERWorkSpaceLineInheritanceParentFactory", "TLERWorkSpaceLineRelationFactory",
                           "TLERWorkSpaceLineInheritanceChildFactory", "TWorkSpaceLineNoteFactory"})
        .Override();
    r.Property("ShapeList", "{ACEB1B4F-B53D-4D7C-9363-C4E8A9440E8B}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(WorkSpaceOf(object)->GetShapes());
               })
        .Caption("Shape List")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature})
        .AllowedFactories({"TLERWorkSpaceShapeEntityFactory", "TLERWorkSpaceShapeInheritanceFactory",
                           "TWorkSpaceShapeCategoriesFactory", "TWorkSPaceShapeModelTitleFactory",
                           "TWorkspaceShapeNoteFactory", "TWorkSpaceShapeImageFactory",
                           "TWorkSpaceShapeRectangleFactory", "TWorkSpaceShapeEllipseFactory",
                           "TWorkSpaceShapeSimpleTextFactory", "TWorkspaceshapeLabelEllipseFactory",
                           "TWorkspaceshapeLabelQuadrangleFactory"})
        .Override();
}
