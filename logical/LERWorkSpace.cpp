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
constexpr std::uint8_t kShapeRecordAdded = 1;

constexpr TWorkSpaceDiagramType kDiagramTypes[] = {
    {LERObjectType::Entity, LERObjectType::ShapeEntity, true},
    {LERObjectType::Relation, LERObjectType::LineRelation, false},
    {LERObjectType::Inheritance, LERObjectType::ShapeInheritance, true},
    {LERObjectType::InheritanceParentLink, LERObjectType::LineInheritanceParent, false},
    {LERObjectType::InheritanceChildLink, LERObjectType::LineInheritanceChild, false},
};

void SendTransaction(IQuilBase* root, const GUID& transactionId, std::uint8_t kind)
{
    const auto rootBase = com::Query<IQuilRootBase>(root);
    const auto sender = rootBase ? rootBase->GetMessageSender() : nullptr;
    if (sender) sender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transactionId, 0, kind, 0);
}

TLERWorkSpace* WorkSpaceOf(TQuilAO* object)
{
    return &CheckedCast<TLERWorkSpace>(object);
}

} // namespace

std::span<const TWorkSpaceDiagramType> LERDiagramTypes()
{
    return kDiagramTypes;
}

TLERWorkSpace::TLERWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelWorkSpace(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TLERWorkSpace>();
}

void* TLERWorkSpace::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INotationSupport, IAutoFillSupport, ILERWorkSpace>(this, iid)) return p;
    return TModelWorkSpace::GetInterface(iid);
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
    if (auto object = TModelWorkSpace::CreateNewObjectByFactory(objectType, factoryName, temp, init))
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

void TLERWorkSpace::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!ClearMarkSetting(property, FDisplayUniqueIdentifierMark, FDisplayMandatoryMark))
        TModelWorkSpace::ClearPropertyValue(property);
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
        TModelWorkSpace::Remove(sender);
    });
}

// ---- the workspace kind -----------------------------------------------------------------------------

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

void TLERWorkSpace::AddAllObjects(bool replace, const GUID&)
{
    const auto model = Model();
    if (!model) return;
    const auto history = HistoryOf(this);
    InUndoStep(history.get(), FBaseId, [&] {
        if (replace) {
            const auto shapes = com::Query<IInterfaceList>(GetShapes());
            const auto lines = com::Query<IInterfaceList>(GetLines());
            for (int i = lines->GetCount() - 1; i >= 0; --i)
                if (i < lines->GetCount())
                    if (const auto line = com::Query<IQuilBase>(lines->Get(i))) line->Delete();
            for (int i = shapes->GetCount() - 1; i >= 0; --i)
                if (i < shapes->GetCount())
                    if (const auto shape = com::Query<IQuilBase>(shapes->Get(i))) shape->Delete();
        }
        const QList<GUID> skip = replace ? QList<GUID>() : ShownObjectIds();
        AddShapesForObjects(model->GetEntities().get(), skip, LERObjectType::ShapeEntity, 1000, 100, 10);
        AddShapesForObjects(model->GetInheritances().get(), skip, LERObjectType::ShapeInheritance, 1000, 100,
                            10);
        QList<GUID> shown;
        const auto index = IndexShapes(nullptr, &shown);
        QList<GUID> drawn = skip;
        FillLinkLines(model->GetRelations().get(), LERObjectType::LineRelation, index, shown, drawn,
                      com::NullGuid);
        FillLinkLines(model->GetInheritancesParent().get(), LERObjectType::LineInheritanceParent, index,
                      shown, drawn, com::NullGuid);
        FillLinkLines(model->GetInheritancesChild().get(), LERObjectType::LineInheritanceChild, index, shown,
                      drawn, com::NullGuid);
    });
}

void TLERWorkSpace::FillRelationships(const GUID& transactionId, IQuilList* given)
{
    const auto model = Model();
    if (!model) return;
    QList<GUID> newObjects;
    TShapeIndex allShapes = IndexShapes(given, &newObjects);
    QList<GUID> drawn = DrawnLinkIds();
    // A link whose end is new and whose ends are both shown gets its line.
    const auto fillLinks = [&](IQuilList* links, std::int32_t lineType) {
        FillLinkLines(links, lineType, allShapes, newObjects, drawn, transactionId);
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
            shape->BeforeChange(kShapeRecordAdded);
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
    TModelWorkSpace::CompleteWorkSpace(objects, area);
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
