#include "physical/PERWorkSpace.h"

#include "core/MessageSender.h"
#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "physical/PERIntf.h"
#include "physical/PERMembers.h"
#include "physical/PERModel.h"
#include "physical/PERStructure.h"
#include "physical/PERWorkSpaceLines.h"
#include "physical/PERWorkSpaceShapes.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOProperty.h"

#include <cmath>

using namespace permembers;

namespace {

constexpr std::int32_t kPERNoteLineModelType = 1003;
constexpr std::uint8_t kPERRecordAdded = 1;

// The mapped flag off: WorkSpaceTypeForObjectType leaves view relationships to the common types.
constexpr TWorkSpaceDiagramType kPERDiagramTypes[] = {
    {PERObjectType::Entity, PERObjectType::ShapeEntity, true},
    {PERObjectType::Relation, PERObjectType::LineRelation, false},
    {PERObjectType::View, PERObjectType::ShapeView, true},
    {PERObjectType::MaterializedView, PERObjectType::ShapeMaterializedView, true},
    {PERObjectType::RelationView, PERObjectType::LineRelationView, false, false},
};

com::Ptr<IHistoryManager> PERHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

com::Ptr<IMessageSender> PERMessageSenderOf(IQuilBase* object)
{
    const auto root = com::Query<IQuilRootBase>(object ? object->GetRoot() : nullptr);
    return root ? root->GetMessageSender() : nullptr;
}

TPERModel* PERModelBehind(IQuilBase* object)
{
    const auto root = object ? object->GetRoot() : nullptr;
    return root ? dynamic_cast<TPERModel*>(root->AsObject()) : nullptr;
}

// 25000 display pixels in 0.1 mm.
std::int32_t PERPixelsToLoMetric(std::int32_t pixelsPerInch)
{
    return static_cast<std::int32_t>(std::lround(25000.0 * 254.0 / static_cast<double>(pixelsPerInch)));
}

void PERScreenPixelsPerInch(std::int32_t& x, std::int32_t& y)
{
    x = 96;
    y = 96;
    if (const auto hook = WorkSpaceObjectServices().ScreenPixelsPerInch) hook(x, y);
}

TPERWorkSpace* PERWorkSpaceOf(TQuilAO* object)
{
    return &CheckedCast<TPERWorkSpace>(object);
}

} // namespace

std::span<const TWorkSpaceDiagramType> PERDiagramTypes()
{
    return kPERDiagramTypes;
}

TPERWorkSpace::TPERWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelWorkSpace(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TPERWorkSpace>();
}

void* TPERWorkSpace::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INotationSupport, IAutoFillSupport, IPERWorkSpace>(this, iid)) return p;
    return TModelWorkSpace::GetInterface(iid);
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TPERWorkSpace::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (auto object = TModelWorkSpace::CreateNewObjectByFactory(objectType, factoryName, temp, init))
        return object;
    const TBaseClass* cls = nullptr;
    switch (objectType) {
    case PERObjectType::WorkSpace:
        cls = &BaseClassOf<TPERWorkSpace>();
        break;
    case PERObjectType::ShapeEntity:
        cls = &BaseClassOf<TWorkSpaceShapePEREntity>();
        break;
    case PERObjectType::ShapeView:
        cls = &BaseClassOf<TWorkSpaceShapePERView>();
        break;
    case PERObjectType::LineRelation:
        cls = &BaseClassOf<TWorkSpaceLinePERRelation>();
        break;
    case PERObjectType::LineRelationView:
        cls = &BaseClassOf<TWorkspaceLinePERRelationView>();
        break;
    case PERObjectType::ShapeMaterializedView:
        cls = &BaseClassOf<TWorkSpaceShapePERMaterializedView>();
        break;
    default:
        RaiseCannotCreateInternal(objectType);
    }
    return CreateObjectOfClass(*cls, temp, init, factoryName);
}

void TPERWorkSpace::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!ClearPERMarkSetting(property, FDisplayKeyMark, FDisplayNotNullMark))
        TModelWorkSpace::ClearPropertyValue(property);
}

// ---- the workspace kind -----------------------------------------------------------------------------

com::Ptr<IWorkSpaceLine> TPERWorkSpace::NewWorkSpaceLineForLinkType(std::int32_t linkObjectType,
                                                                    IQuilBase* shape1, IQuilBase* shape2)
{
    std::int32_t lineType = 0;
    switch (linkObjectType) {
    case kPERNoteLineModelType:
        lineType = WorkSpaceObjectType::LineNote;
        break;
    case PERObjectType::Relation:
    case PERObjectType::NonIdentifyingRelation:
        lineType = PERObjectType::LineRelation;
        break;
    case PERObjectType::RelationView:
        lineType = PERObjectType::LineRelationView;
        break;
    default:
        break;
    }
    return NewWorkSpaceLineOfType(lineType, shape1, shape2);
}

// ---- filling ----------------------------------------------------------------------------------------

void TPERWorkSpace::AddAllObjects(bool, const GUID& transactionId)
{
    const auto model = com::Query<IPERModel>(GetRoot());
    if (!model) return;
    const QList<GUID> shown = ShownObjectIds();
    InUndoStep(PERHistoryOf(this).get(), FBaseId, [&] {
        AddShapesForObjects(model->GetEntities().get(), shown, PERObjectType::ShapeEntity, 2000, 1000, 30);
        AddShapesForObjects(model->GetViews().get(), shown, PERObjectType::ShapeView, 1000, 100, 10);
        AddShapesForObjects(model->GetMaterializedViews().get(), shown, PERObjectType::ShapeMaterializedView,
                            1000, 100, 10);
        FillRelationships(transactionId, nullptr);
    });
}

void TPERWorkSpace::FillRelationships(const GUID& transactionId, IQuilList* given)
{
    const auto model = com::Query<IPERModel>(GetRoot());
    if (!model) return;
    QList<GUID> chosen;
    const auto shown = IndexShapes(given, &chosen);
    QList<GUID> drawn = DrawnLinkIds();
    InUndoStep(PERHistoryOf(this).get(), FBaseId, [&] {
        FillLinkLines(model->GetRelations().get(), PERObjectType::LineRelation, shown, chosen, drawn,
                      transactionId);
        FillLinkLines(model->GetRelationViews().get(), PERObjectType::LineRelationView, shown, chosen, drawn,
                      transactionId);
        const auto first =
            given && given->GetCount() > 1 ? com::Query<IWorkSpaceShape>(given->Get(0)) : nullptr;
        if (first)
            MiniAutoLayout(first->GetShapeLeft(), first->GetShapeTop(), first->GetShapeLeft() + 300,
                           first->GetShapeTop() + 300, given, AutoLayoutDirection::TopDown);
    });
}

void TPERWorkSpace::AnnounceInTransaction(IQuilBase* object, const GUID& transactionId)
{
    if (const auto sender = PERMessageSenderOf(this))
        sender->ObjectMessage(com::NullGuid, object->GetId(), FBaseId, transactionId, object->GetObjectType(),
                              ObjectMessageKind::Created, 0);
}

std::int32_t TPERWorkSpace::DiagramExtentX()
{
    std::int32_t x = 0, y = 0;
    PERScreenPixelsPerInch(x, y);
    return PERPixelsToLoMetric(x);
}

std::int32_t TPERWorkSpace::DiagramExtentY()
{
    std::int32_t x = 0, y = 0;
    PERScreenPixelsPerInch(x, y);
    return PERPixelsToLoMetric(y);
}

void TPERWorkSpace::PlaceCompletionRow(IWorkSpaceShape* anchor, const QList<IWorkSpaceShape*>& shapes,
                                       bool above, bool nested)
{
    if (!anchor || shapes.isEmpty()) return;
    // 64-bit arithmetic: the positions come from files and may be anywhere in the 32-bit range.
    const std::int64_t factor = nested ? 2 : 1;
    const std::int64_t left = anchor->GetShapeLeft();
    const std::int64_t top = anchor->GetShapeTop();
    const std::int64_t width = anchor->GetWidth();
    const std::int64_t height = anchor->GetHeight();
    const std::int64_t n = shapes.size();
    std::int64_t y = above ? top - 2 * height : top + 2 * height;
    const std::int64_t rowWidth = n * width + (n - 1) * width;
    std::int64_t x = left + width / 2 - rowWidth / 2;
    if (x < 0) x = 0;
    if (y < 0) y = top < height ? top + 2 * height * factor : 0;
    const std::int64_t maxX = DiagramExtentX();
    const std::int64_t maxY = DiagramExtentY();
    if (maxX < x + rowWidth) x = maxX - rowWidth;
    if (maxY < y + height) y = maxY - (top + height) < height ? top - 2 * height * factor : maxY - height;
    const auto clamp32 = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    for (int i = 0; i < shapes.size(); ++i) {
        shapes[i]->SetShapeTop(clamp32(y));
        shapes[i]->SetShapeLeft(clamp32(x + 2 * width * i));
    }
}

void TPERWorkSpace::AnnounceWorkSpaceBatch()
{
    const auto sender = PERMessageSenderOf(this);
    if (!sender) return;
    const GUID transaction = com::CreateGuid();
    sender->ObjectMessage(com::NullGuid, com::NullGuid, FBaseId, transaction, 0, 0, 0);
    sender->ObjectMessage(com::NullGuid, FBaseId, FBaseId, transaction, 0,
                          ObjectMessageKind::BeginTransaction, 0);
    sender->ObjectMessage(com::NullGuid, com::NullGuid, FBaseId, transaction, 0, 1, 0);
}

void TPERWorkSpace::CompleteEntities(IWorkSpaceShape* shape, bool nested, bool announce, bool parents)
{
    const auto entity = com::Query<IPEREntity>(shape ? shape->GetParentBase() : nullptr);
    if (!entity) return;
    if (announce) AnnounceWorkSpaceBatch();
    // The other ends and the relationships, in parallel, in the entity's relationship order.
    QList<com::Ptr<IPEREntity>> others;
    QList<com::Ptr<IQuilBase>> relations;
    const auto list = entity->GetRelations();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(list->Get(i));
        if (!relation) continue;
        const auto parent = relation->GetParentEntity();
        const auto child = relation->GetChildEntity();
        if (!parent || !child) continue;
        const auto& self = parents ? child : parent;
        if (self->GetId() != entity->GetId()) continue;
        others << (parents ? parent : child);
        relations << com::Query<IQuilBase>(relation);
    }
    const QString caption = (parents ? QStringLiteral("Complete Parent Entity to Entity ")
                                     : QStringLiteral("Complete Child Entity to Entity ")) +
                            QLatin1Char('"') + entity->GetName() + QLatin1Char('"');
    const auto work = [&] {
        QList<com::Ptr<IWorkSpaceShape>> created;
        for (const auto& other : others) {
            if (FindShapeByParentBaseId(other->GetId())) continue;
            if (const auto added = NewWorkSpaceShape(PERObjectType::ShapeEntity, other.get()))
                created << added;
        }
        QList<IWorkSpaceShape*> row;
        for (const auto& added : created)
            row << added.get();
        PlaceCompletionRow(shape, row, parents, nested);
        for (const auto& added : created) {
            added->BeforeChange(kPERRecordAdded);
            added->NotifyRootKind(ObjectMessageKind::Created);
        }
        for (int i = 0; i < relations.size(); ++i) {
            if (FindLineByParentBaseId(relations[i]->GetId())) continue;
            const auto otherShape = FindShapeByParentBaseId(others[i]->GetId());
            if (!otherShape) continue;
            const auto line =
                parents ? NewWorkSpaceLineOfType(PERObjectType::LineRelation, otherShape.get(), shape)
                        : NewWorkSpaceLineOfType(PERObjectType::LineRelation, shape, otherShape.get());
            if (!line) continue;
            line->SetParentBase(relations[i].get());
            line->BeforeChange(kPERRecordAdded);
            line->NotifyRootKind(ObjectMessageKind::Created);
        }
    };
    if (nested)
        work();
    else
        InUndoStep(PERHistoryOf(this).get(), FBaseId, caption, work);
}

void TPERWorkSpace::CompleteParentEntities(IWorkSpaceShape* shape, bool nested, bool announce)
{
    CompleteEntities(shape, nested, announce, true);
}

void TPERWorkSpace::CompleteChildEntities(IWorkSpaceShape* shape, bool nested, bool announce)
{
    CompleteEntities(shape, nested, announce, false);
}

void TPERWorkSpace::CompleteChildAndParentEntities(IWorkSpaceShape* shape)
{
    if (!shape) return;
    const QString caption =
        QStringLiteral("Complete Child and Parent Entity to Entity \"%1\"").arg(shape->GetName());
    InUndoStep(PERHistoryOf(this).get(), FBaseId, caption, [&] {
        AnnounceWorkSpaceBatch();
        CompleteEntities(shape, true, false, true);
        CompleteEntities(shape, true, false, false);
    });
}

// ---- layout and relationship ends -------------------------------------------------------------------

void TPERWorkSpace::ReconnectLineEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end)
{
    MoveRelationEnd(lineId, shapeId, end);
}

void TPERWorkSpace::MoveRelationEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end)
{
    const auto line = FindLineById(lineId);
    const auto shape = FindShapeById(shapeId);
    if (!line || !shape || shape->GetObjectType() != PERObjectType::ShapeEntity) return;
    const auto current = end == 1 ? line->GetWorkSpaceShape1() : line->GetWorkSpaceShape2();
    if (current && current->GetId() == shapeId) return;
    if (line->GetObjectType() != PERObjectType::LineRelation) return;
    auto* model = PERModelBehind(this);
    const auto relation = line->GetParentBase();
    const auto target = shape->GetParentBase();
    if (!model || !relation || !target) return;
    const auto other = end == 1 ? line->GetWorkSpaceShape2() : line->GetWorkSpaceShape1();
    InUndoStep(PERHistoryOf(this).get(), model->GetId(), [&] {
        const auto moved = model->MoveRelation(relation->GetId(), target->GetId(), end == 1);
        if (!moved || FAutoFill || !other) return;
        // With AutoFill on the model has drawn the new line already.
        const auto added =
            end == 1 ? NewWorkSpaceLineOfType(PERObjectType::LineRelation, shape.get(), other.get())
                     : NewWorkSpaceLineOfType(PERObjectType::LineRelation, other.get(), shape.get());
        if (!added) return;
        added->SetParentBase(moved.get());
        added->NotifyRootKind(ObjectMessageKind::Created);
        added->BeforeChange(kPERRecordAdded);
    });
}

void TPERWorkSpace::MoveRelationEndWithKey(const GUID& lineId, const GUID& shapeId, std::int32_t end,
                                           IUnknown* key)
{
    ReconnectLineEndInModel(lineId, shapeId, key, end);
}

void TPERWorkSpace::ReconnectLineEndInModel(const GUID& lineId, const GUID& shapeId, IUnknown* context,
                                            std::int32_t end)
{
    auto* model = PERModelBehind(this);
    if (model) model->SetPresetKey(context);
    try {
        ReconnectLineEnd(lineId, shapeId, end);
    } catch (...) {
        if (model) model->SetPresetKey(nullptr);
        throw;
    }
    if (model) model->SetPresetKey(nullptr);
}

// ---- script members ---------------------------------------------------------------------------------

void TPERWorkSpaceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using W = IPERWorkSpace;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Workspace"));
    const std::initializer_list<std::int32_t> stored = {cp_store, cp_Feature};
    r.Property("DisplayIndexes", "{6104A190-1B3D-4E0B-9C03-C657882BD3E7}", Boolean,
               &GetFlag<W, &W::GetDisplayIndexes>, &SetFlag<W, &W::SetDisplayIndexes>)
        .Caption("Display Indexes")
        .Attributes(stored);
    r.Property("AlignInColumns", "{0DF5A34B-9371-436E-A8F6-5FA79293FD8B}", Boolean,
               &GetFlag<W, &W::GetAlignInColumns>, &SetFlag<W, &W::SetAlignInColumns>)
        .Caption("Align In Column")
        .Attributes(stored);
    r.Property("AutoFill", "{F0822A57-A6FA-44ED-9CD1-C530D8EBAEC9}", Boolean, &GetFlag<W, &W::GetAutoFill>,
               &SetFlag<W, &W::SetAutoFill>)
        .Caption("Auto Complete")
        .Attributes(stored);
    r.Property("DisplayMode", "{815E882D-87B4-42B6-8A32-54DC39A97D1A}", Integer,
               &GetInt<W, &W::GetDisplayMode>, &SetInt<W, &W::SetDisplayMode>)
        .Caption("Display Mode")
        .Attributes(stored);
    r.Property("Notation", "{821F995B-05E6-48C1-B0EE-3467F81C2A03}", Integer, &GetInt<W, &W::GetNotation>,
               &SetInt<W, &W::SetNotation>)
        .Caption("Notation")
        .Attributes(stored);
    r.Property("DisplayDictTypesAsDataTypes", "{2DA7FCBE-35E3-40A4-BF57-0F26468BC004}", Boolean,
               &GetFlag<W, &W::GetDisplayDictTypesAsDataTypes>,
               &SetFlag<W, &W::SetDisplayDictTypesAsDataTypes>)
        .Caption("Display Dictionary Types as User Data Type")
        .Attributes(stored);
    r.Property("DisplayTypes", "{AA6C2A66-C329-447C-9E28-610185756C9B}", Boolean,
               &GetFlag<W, &W::GetDisplayTypes>, &SetFlag<W, &W::SetDisplayTypes>)
        .Caption("Display Types")
        .Attributes(stored);
    r.Property("DisplayGraphicalKeys", "{A5DCEA20-60E6-497B-86E1-7B615CB3E87C}", Boolean,
               &GetFlag<W, &W::GetDisplayGraphicalKeys>, &SetFlag<W, &W::SetDisplayGraphicalKeys>)
        .Caption("Display Keys Graphically")
        .Attributes(stored);
    r.Property("Gradient", "{B0A19F38-C513-4B6E-9C99-B73CED18A069}", Boolean, &GetFlag<W, &W::GetGradient>,
               &SetFlag<W, &W::SetGradient>)
        .Caption("Gradient")
        .Attributes(stored);
    r.Property("DisplayKeyMark", "{59F62874-04A0-4E09-A82C-51BA654509F4}", Boolean,
               &GetFlag<W, &W::GetDisplayKeyMark>, &SetFlag<W, &W::SetDisplayKeyMark>)
        .Caption("Display Key Mark")
        .Attributes(stored)
        .DefaultText("True");
    r.Property("DisplayNotNullMark", "{A4B1A2CB-618C-45F6-B612-0AAABE4C2F4B}", Boolean,
               &GetFlag<W, &W::GetDisplayNotNullMark>, &SetFlag<W, &W::SetDisplayNotNullMark>)
        .Caption("Display Not Null Mark")
        .Attributes(stored)
        .DefaultText("True");
    r.Property("ShapeList", "{3EAB5315-EBF8-4658-9E17-72CDFF707D58}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(PERWorkSpaceOf(object)->GetShapes());
               })
        .Caption("Shape List")
        .Attributes({cp_store, cp_list, cp_Feature})
        .AllowedFactories({"TWorkSpaceShapePEREntityFactory", "TWorkSpaceShapePERMaterializedViewFactory",
                           "TWorkSpaceShapePERViewFactory", "TWorkSpaceShapeCategoriesFactory",
                           "TWorkSpaceShapeModelTitleFactory", "TWorkSpaceShapeNoteFactory",
                           "TWorkSpaceShapeImageFactory", "TWorkSpaceShapeRectangleFactory",
                           "TWorkSpaceShapeEllipseFactory", "TWorkSpaceShapeSimpleTextFactory",
                           "TWorkspaceShapeLabelEllipseFactory", "TWorkspaceShapeLabelQuadrangleFactory"})
        .Override();
    r.Property("LineList", "{E8915649-AD5C-494B-8410-7A73E75DC4B9}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(PERWorkSpaceOf(object)->GetLines());
               })
        .Caption("Line List")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature})
        .AllowedFactories({"TWorkSpaceLinePERRelationFactory", "TWorkSpaceLineNoteFactory",
                           "TWorkSpaceLinePERRelationViewFactory"})
        .Override();
}

void RegisterPERWorkSpaceClasses()
{
    RegisterPERClass(PERObjectType::WorkSpace, &BaseClassOf<TPERWorkSpace>());
}
