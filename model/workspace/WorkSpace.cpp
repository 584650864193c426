#include "model/workspace/WorkSpace.h"

#include "core/QuilException.h"
#include "core/QuilInterfaceList.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/QuilHashList.h"
#include "model/RootBase.h"
#include "model/RootBaseIntf.h"
#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpacePage.h"
#include "model/workspace/WorkSpaceShape.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The hash lists keep the names under which the writers file them.
template <class List> class TNamedWorkSpaceList : public List {
public:
    QString GetName() override { return FListName; }
    void SetName(const QString& name) override { FListName = name; }

private:
    QString FListName;
};

using TShapeList = TNamedWorkSpaceList<TQuilDoubleHashList>;
using TLineList = TNamedWorkSpaceList<TQuilHashList>;

// Common shape types, and the common line type, that every workspace files itself.
bool IsCommonShapeType(std::int32_t type)
{
    using namespace WorkSpaceObjectType;
    switch (type) {
    case ShapeNote:
    case ShapePicture:
    case ShapeModelTitle:
    case ShapeCategories:
    case ShapeImage:
    case ShapeRectangle:
    case ShapeEllipse:
    case ShapeSimpleText:
    case ShapeLabelQuadrangle:
    case ShapeLabelEllipse:
        return true;
    default:
        return false;
    }
}

// Model object type and the workspace object type that shows it.
struct TTypeMapping {
    std::int32_t ModelType;
    std::int32_t WorkSpaceType;
};

constexpr TTypeMapping kTypeMappings[] = {
    {ModelObjectType::Note, WorkSpaceObjectType::ShapeNote},
    {kPictureModelObjectType, WorkSpaceObjectType::ShapePicture},
    {ModelObjectType::NoteLine, WorkSpaceObjectType::LineNote},
    {ModelObjectType::ModelTitle, WorkSpaceObjectType::ShapeModelTitle},
    {ModelObjectType::Categories, WorkSpaceObjectType::ShapeCategories},
    {ModelObjectType::Image, WorkSpaceObjectType::ShapeImage},
    {ModelObjectType::Rectangle, WorkSpaceObjectType::ShapeRectangle},
    {ModelObjectType::Ellipse, WorkSpaceObjectType::ShapeEllipse},
    {ModelObjectType::SimpleText, WorkSpaceObjectType::ShapeSimpleText},
    {ModelObjectType::LabelQuadrangle, WorkSpaceObjectType::ShapeLabelQuadrangle},
    {ModelObjectType::LabelEllipse, WorkSpaceObjectType::ShapeLabelEllipse},
};

[[noreturn]] void RaiseAbstract()
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

GUID ParentIdOf(IUnknown* item)
{
    const auto object = com::Query<IWorkSpaceObject>(item);
    return object ? object->GetParentBaseId() : GUID{};
}

GUID WorkSpaceItemIdOf(IUnknown* item)
{
    const auto core = com::Query<IQuilBaseCore>(item);
    return core ? core->GetId() : GUID{};
}

// Every item of the list whose shown object has the id, in list order. Objects that show nothing
// never match, not even the null id.
std::vector<com::Ptr<IUnknown>> ItemsShowing(IQuilList* list, const GUID& id)
{
    std::vector<com::Ptr<IUnknown>> items;
    if (!list || id.isNull()) return items;
    const auto plain = com::Query<IInterfaceList>(list);
    for (int i = 0; i < plain->GetCount(); ++i) {
        const auto item = plain->Get(i);
        if (ParentIdOf(item.get()) == id) items.push_back(item);
    }
    return items;
}

com::Ptr<IUnknown> FirstShowing(IQuilList* list, const GUID& id)
{
    if (!list || id.isNull()) return nullptr;
    const auto plain = com::Query<IInterfaceList>(list);
    for (int i = 0; i < plain->GetCount(); ++i) {
        const auto item = plain->Get(i);
        if (ParentIdOf(item.get()) == id) return item;
    }
    return nullptr;
}

int CountWithId(IQuilList* list, const GUID& id)
{
    const auto plain = com::Query<IInterfaceList>(list);
    int count = 0;
    for (int i = 0; i < plain->GetCount(); ++i)
        if (WorkSpaceItemIdOf(plain->Get(i).get()) == id) ++count;
    return count;
}

com::Ptr<IInterfaceList> NewInterfaceList(const std::vector<com::Ptr<IUnknown>>& items)
{
    com::Ptr<IInterfaceList> list(Create<TQuilInterfaceList>().get());
    for (const auto& item : items)
        list->Add(item.get());
    return list;
}

// Raises the interface-cast error when the object lacks the interface; nil stays nil.
template <class I> com::Ptr<I> Required(IUnknown* object)
{
    if (!object) return nullptr;
    auto result = com::Query<I>(object);
    if (!result) throw rtl::EIntfCastError();
    return result;
}

void SendTransactionMessage(IQuilBase* root, const GUID& transactionId, std::uint8_t kind)
{
    const auto rootBase = com::Query<IQuilRootBase>(root);
    const auto sender = rootBase ? rootBase->GetMessageSender() : nullptr;
    if (sender) sender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transactionId, 0, kind, 0);
}

std::mt19937& OwnRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

std::int32_t WorkSpaceRandomBelow(std::int32_t bound)
{
    if (const auto hook = WorkSpaceServices().Random) return hook(bound);
    return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(OwnRandom());
}

TWorkSpaceServices& WorkSpaceServices()
{
    static TWorkSpaceServices services;
    return services;
}

void SeedWorkSpaceRandom(std::uint32_t seed)
{
    OwnRandom().seed(seed);
}

// ---- construction -------------------------------------------------------------------------------

TWorkSpace::TWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    FShapeList = Create<TShapeList>();
    FShapeList->SetName(QStringLiteral("ShapeList"));
    FOwnedLists->Add(static_cast<IQuilList*>(FShapeList.get()));
    FLineList = Create<TLineList>();
    FLineList->SetName(QStringLiteral("LineList"));
    FOwnedLists->Add(static_cast<IQuilList*>(FLineList.get()));

    FPageSlot = FOwnedObjects->Add(nullptr);
    const auto page = Create<TWorkSpacePage>(Self(), QByteArray());
    SetPage(static_cast<IQuilBase*>(page.get()));
    page->NewId();
}

TWorkSpace::~TWorkSpace() = default;

void* TWorkSpace::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpace>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

// ---- abstract operations of the kinds -----------------------------------------------------------

void TWorkSpace::FillRelationships(const GUID&, IQuilList*)
{
    RaiseAbstract();
}

void TWorkSpace::AddAllObjects(bool, const GUID&)
{
    RaiseAbstract();
}

com::Ptr<IWorkSpaceLine> TWorkSpace::NewWorkSpaceLineForLinkType(std::int32_t, IQuilBase*, IQuilBase*)
{
    RaiseAbstract();
}

void TWorkSpace::AutoLayout(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    RaiseAbstract();
}

std::int32_t TWorkSpace::GetWorkSpaceObjectTypeFor(IQuilBase*, bool&)
{
    return 0;
}

// ---- children -----------------------------------------------------------------------------------

com::Ptr<IQuilBase> TWorkSpace::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    const TBaseClass* cls = nullptr;
    if (objectType == WorkSpaceObjectType::Page)
        cls = &BaseClassOf<TWorkSpacePage>();
    else if (IsCommonShapeType(objectType) || objectType == WorkSpaceObjectType::LineNote)
        // The classes of the common diagram objects live with the objects they show.
        cls = CommonModelObjectClass(objectType);
    return cls ? CreateObjectOfClass(*cls, temp, init, factoryName) : nullptr;
}

void TWorkSpace::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (IsCommonShapeType(type))
        FShapeList->Add(object);
    else if (type == WorkSpaceObjectType::LineNote)
        FLineList->Add(object);
}

void TWorkSpace::UnlinkObject(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (IsShapeType(type))
        FShapeList->Remove(object);
    else if (IsLineType(type))
        FLineList->Remove(object);
}

std::int32_t TWorkSpace::WorkSpaceTypeForObjectType(std::int32_t objectType)
{
    for (const auto& mapping : kTypeMappings)
        if (mapping.ModelType == objectType || mapping.WorkSpaceType == objectType)
            return mapping.WorkSpaceType;
    return 0;
}

// ---- lists and look-ups -------------------------------------------------------------------------

com::Ptr<IQuilList> TWorkSpace::GetShapes()
{
    return com::Ptr<IQuilList>(static_cast<IQuilList*>(FShapeList.get()));
}

com::Ptr<IQuilList> TWorkSpace::GetLines()
{
    return com::Ptr<IQuilList>(static_cast<IQuilList*>(FLineList.get()));
}

int TWorkSpace::GetShapeCount()
{
    return FShapeList->GetCount();
}

int TWorkSpace::GetLineCount()
{
    return FLineList->GetCount();
}

com::Ptr<IWorkSpaceShape> TWorkSpace::GetShape(int index)
{
    return Required<IWorkSpaceShape>(GetShapes()->Get(index).get());
}

com::Ptr<IWorkSpaceLine> TWorkSpace::GetLine(int index)
{
    return Required<IWorkSpaceLine>(GetLines()->Get(index).get());
}

com::Ptr<IWorkSpaceShape> TWorkSpace::FindShapeById(const GUID& id)
{
    // The shape list's own look-up by id is the plain list's walk; the id index answers directly.
    const auto found = static_cast<TQuilHashList*>(FShapeList.get())->TQuilHashList::GetById(id);
    return com::Query<IWorkSpaceShape>(found);
}

com::Ptr<IWorkSpaceLine> TWorkSpace::FindLineById(const GUID& id)
{
    return com::Query<IWorkSpaceLine>(FLineList->GetById(id));
}

com::Ptr<IWorkSpaceShape> TWorkSpace::FindShapeByParentBaseId(const GUID& id)
{
    return com::Query<IWorkSpaceShape>(FirstShowing(GetShapes().get(), id));
}

com::Ptr<IWorkSpaceLine> TWorkSpace::FindLineByParentBaseId(const GUID& id)
{
    return com::Query<IWorkSpaceLine>(FirstShowing(GetLines().get(), id));
}

com::Ptr<IInterfaceList> TWorkSpace::GetShapesOfObject(const GUID& id)
{
    return NewInterfaceList(ItemsShowing(GetShapes().get(), id));
}

com::Ptr<IInterfaceList> TWorkSpace::GetLinesOfObject(const GUID& id)
{
    return NewInterfaceList(ItemsShowing(GetLines().get(), id));
}

int TWorkSpace::CountShapesById(const GUID& id)
{
    return CountWithId(GetShapes().get(), id);
}

int TWorkSpace::CountLinesById(const GUID& id)
{
    return CountWithId(GetLines().get(), id);
}

void TWorkSpace::NotifyShapesOfObject(const GUID& id, std::uint8_t kind)
{
    for (const auto& item : ItemsShowing(GetShapes().get(), id))
        com::Query<IQuilBase>(item)->NotifyRootKind(kind);
}

void TWorkSpace::NotifyLinesOfObject(const GUID& id, std::uint8_t kind)
{
    for (const auto& item : ItemsShowing(GetLines().get(), id))
        com::Query<IQuilBase>(item)->NotifyRootKind(kind);
}

void TWorkSpace::DeleteShapesOfObject(const GUID& objectId)
{
    const auto shapes = ItemsShowing(GetShapes().get(), objectId);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const auto shape = com::Query<IQuilBase>(*it);
        shape->BeforeChange(3);
        shape->Delete();
    }
}

void TWorkSpace::DeleteLinesOfObject(const GUID& objectId)
{
    const auto lines = ItemsShowing(GetLines().get(), objectId);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto line = com::Query<IQuilBase>(*it);
        line->Remove(line.get());
    }
}

void TWorkSpace::ClearAllLinePoints()
{
    for (int i = 0; i < GetLineCount(); ++i)
        GetLine(i)->ClearPoints();
}

void TWorkSpace::ReanchorAllLines()
{
    for (int i = 0; i < GetLineCount(); ++i)
        GetLine(i)->ReanchorEndPoints();
}

QPoint TWorkSpace::GetRandomPosition()
{
    const std::int32_t x = 10 + WorkSpaceRandomBelow(1000);
    const std::int32_t y = 10 + WorkSpaceRandomBelow(800);
    return QPoint(x, y);
}

// ---- page ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TWorkSpace::GetPage()
{
    if (FPageSlot < 0 || FPageSlot >= FOwnedObjects->GetCount()) return nullptr;
    return com::Query<IQuilBase>(com::Query<IInterfaceList>(FOwnedObjects)->Get(FPageSlot));
}

void TWorkSpace::SetPage(IQuilBase* page)
{
    if (FPageSlot < 0 || FPageSlot >= FOwnedObjects->GetCount()) return;
    com::Query<IInterfaceList>(FOwnedObjects)->Put(FPageSlot, page);
}

// ---- shapes and lines ---------------------------------------------------------------------------

com::Ptr<IWorkSpaceShape> TWorkSpace::NewWorkSpaceShape(std::int32_t objectType, IQuilBase* shownObject)
{
    const auto child = CreateNewObjectInternal(objectType, false, true);
    // A type this workspace does not create gives no shape.
    if (!child) return nullptr;
    const auto shape = Required<IWorkSpaceShape>(child.get());
    shape->SetParentBase(shownObject);
    FShapeList->AddParentKey(shape.get());
    shape->TakeWorkSpaceFormat();
    return shape;
}

com::Ptr<IWorkSpaceLine> TWorkSpace::NewWorkSpaceLineOfType(std::int32_t lineType, IQuilBase* shape1,
                                                            IQuilBase* shape2)
{
    const auto child = CreateNewObjectInternal(lineType, false, true);
    if (!child) return nullptr;
    const auto line = Required<IWorkSpaceLine>(child.get());
    line->AssignWorkSpaceShape1(shape1);
    line->AssignWorkSpaceShape2(shape2);
    if (shape1) shape1->LinkObject(child.get(), QByteArray(), 0);
    if (shape2) shape2->LinkObject(child.get(), QByteArray(), 0);
    line->TakeWorkSpaceFormat();
    return line;
}

com::Ptr<IWorkSpaceLine> TWorkSpace::NewWorkSpaceLineInternal(IQuilBase* parentBase,
                                                              std::int32_t lineObjectType, IQuilBase* shape1,
                                                              IQuilBase* shape2)
{
    const auto link = Required<IQuilLinkObject>(parentBase);
    const auto s1 = Required<IWorkSpaceShape>(shape1);
    const auto s2 = Required<IWorkSpaceShape>(shape2);
    const auto o1 = link ? link->GetO1() : nullptr;
    const auto o2 = link ? link->GetO2() : nullptr;
    // A shape that shows nothing cannot show an end of the link.
    const bool matches = s1 && s2 && o1 && o2 && !s1->GetParentBaseId().isNull() &&
                         s1->GetParentBaseId() == o1->GetId() && s2->GetParentBaseId() == o2->GetId();
    if (!matches)
        throw EQuilInternalException(
            QStringLiteral("Line can't be created!"),
            QStringLiteral("Linking objects on WorkSpace does not correspond to objects in model."), 1000, 0);

    const auto child = CreateNewObjectInternal(lineObjectType, false, false);
    if (!child) return nullptr;
    const auto line = Required<IWorkSpaceLine>(child.get());
    line->SetParentBase(parentBase);
    line->SetParentBaseId(parentBase->GetId());
    line->AssignWorkSpaceShape1(shape1);
    line->AssignWorkSpaceShape2(shape2);
    shape1->LinkObject(child.get(), QByteArray(" Lines"), 0);
    shape2->LinkObject(child.get(), QByteArray(" Lines"), 0);
    return line;
}

com::Ptr<IWorkSpaceLine> TWorkSpace::NewWorkSpaceLine(IQuilBase* parentBase, std::int32_t lineObjectType,
                                                      IQuilBase* shape1, IQuilBase* shape2)
{
    const auto line = NewWorkSpaceLineInternal(parentBase, lineObjectType, shape1, shape2);
    if (!line) return nullptr;
    line->InitNewObject();
    line->NotifyRootKind(ObjectMessageKind::Created);
    return line;
}

bool TWorkSpace::FindUndrawnLinkShapes(IQuilLinkObject* link, com::Ptr<IWorkSpaceShape>& shape1,
                                       com::Ptr<IWorkSpaceShape>& shape2)
{
    if (!link) return false;
    const auto o1 = link->GetO1();
    const auto o2 = link->GetO2();
    if (!o1 || !o2) return false;
    shape1 = FindShapeByParentBaseId(o1->GetId());
    shape2 = FindShapeByParentBaseId(o2->GetId());
    if (!shape1 || !shape2) return false;
    const GUID linkId = WorkSpaceItemIdOf(link);
    const GUID id1 = shape1->GetId();
    const GUID id2 = shape2->GetId();
    const auto lines = com::Query<IInterfaceList>(shape1->GetLineList());
    for (int i = 0; lines && i < lines->GetCount(); ++i) {
        const auto line = com::Query<IWorkSpaceLine>(lines->Get(i));
        if (!line) continue;
        const auto end1 = line->GetWorkSpaceShape1();
        const auto end2 = line->GetWorkSpaceShape2();
        const GUID e1 = end1 ? end1->GetId() : GUID{};
        const GUID e2 = end2 ? end2->GetId() : GUID{};
        const bool sameShapes = (e1 == id1 && e2 == id2) || (e1 == id2 && e2 == id1);
        if (sameShapes && line->GetParentBaseId() == linkId) return false;
    }
    return true;
}

com::Ptr<IWorkSpaceLine> TWorkSpace::CreateWorkspaceLineByParentobject(IQuilBase* link,
                                                                       std::int32_t lineObjectType)
{
    if (!link) return nullptr;
    const auto linkObject = Required<IQuilLinkObject>(link);
    com::Ptr<IWorkSpaceShape> shape1, shape2;
    if (!FindUndrawnLinkShapes(linkObject.get(), shape1, shape2)) return nullptr;
    return NewWorkSpaceLine(link, lineObjectType, shape1.get(), shape2.get());
}

com::Ptr<IWorkSpaceLine> TWorkSpace::CreateWorkspaceLineByLinkInterface(IQuilLinkObject* link,
                                                                        std::int32_t lineObjectType)
{
    if (!link) return nullptr;
    com::Ptr<IWorkSpaceShape> shape1, shape2;
    if (!FindUndrawnLinkShapes(link, shape1, shape2)) return nullptr;
    const auto line =
        NewWorkSpaceLineInternal(Required<IQuilBase>(link).get(), lineObjectType, shape1.get(), shape2.get());
    if (line) line->InitNewObject();
    return line;
}

com::Ptr<IWorkSpaceShape> TWorkSpace::AddShapeForObjectAt(std::int32_t left, std::int32_t top,
                                                          std::int32_t shapeType, const GUID& objectId)
{
    const auto model = GetRoot();
    const auto object = model ? model->FindObjectById(objectId) : nullptr;
    const auto shape = NewWorkSpaceShape(shapeType, object.get());
    if (!shape) return nullptr;
    shape->BeforeChange(1);
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
    shape->NotifyRootKind(ObjectMessageKind::Created);
    return shape;
}

// ---- extent -------------------------------------------------------------------------------------

namespace {

// The smallest coordinate over the lines that have points and all shapes; 0 when none takes part.
// A line without points has no position: it answers 0, which must not pull the minimum to 0.
std::int32_t MinCoordinate(TWorkSpace& workSpace, bool horizontal)
{
    bool any = false;
    std::int32_t result = 0;
    const auto take = [&](IUnknown* item) {
        const auto position = com::Query<IWorkSpaceMinPosition>(item);
        if (!position) return;
        const std::int32_t value = horizontal ? position->GetMinX() : position->GetMinY();
        result = any ? std::min(result, value) : value;
        any = true;
    };
    for (int i = 0; i < workSpace.GetLineCount(); ++i) {
        const auto line = workSpace.GetLine(i);
        if (line->GetCountPoints() > 0) take(line.get());
    }
    for (int i = 0; i < workSpace.GetShapeCount(); ++i)
        take(workSpace.GetShape(i).get());
    return result;
}

} // namespace

std::int32_t TWorkSpace::GetMinLeft()
{
    return MinCoordinate(*this, true);
}

std::int32_t TWorkSpace::GetMinTop()
{
    return MinCoordinate(*this, false);
}

std::int32_t TWorkSpace::GetMinLeftPx()
{
    return TWorkSpaceObject::LoMetricToPixelsX(GetMinLeft());
}

std::int32_t TWorkSpace::GetMinTopPx()
{
    return TWorkSpaceObject::LoMetricToPixelsY(GetMinTop());
}

bool TWorkSpace::AcceptSizeForGenerateERD()
{
    if (GetShapeCount() == 0) return true;
    // 64-bit: a drawing spread over the whole coordinate range must not wrap around and pass.
    const auto first = GetShape(0);
    std::int64_t l = first->GetLeft(), r = first->GetRight(), t = first->GetTop(), b = first->GetBottom();
    for (int i = 1; i < GetShapeCount(); ++i) {
        const auto shape = GetShape(i);
        l = std::min<std::int64_t>(l, shape->GetLeft());
        r = std::max<std::int64_t>(r, shape->GetRight());
        t = std::min<std::int64_t>(t, shape->GetTop());
        b = std::max<std::int64_t>(b, shape->GetBottom());
    }
    for (int i = 0; i < GetLineCount(); ++i) {
        const auto line = GetLine(i);
        if (const std::int32_t v = line->GetLeft(); v != -1) l = std::min<std::int64_t>(l, v);
        if (const std::int32_t v = line->GetRight(); v != -1) r = std::max<std::int64_t>(r, v);
        if (const std::int32_t v = line->GetTop(); v != -1) t = std::min<std::int64_t>(t, v);
        if (const std::int32_t v = line->GetBottom(); v != -1) b = std::max<std::int64_t>(b, v);
    }
    return ((r - l) / 100) * ((b - t) / 100) < 333000;
}

// ---- transactions -------------------------------------------------------------------------------

void TWorkSpace::AddAllObjectsInTransaction(bool replace)
{
    const auto root = GetRoot();
    const GUID transaction = com::CreateGuid();
    SendTransactionMessage(root.get(), transaction, ObjectMessageKind::BeginTransaction);
    try {
        AddAllObjects(replace, transaction);
    } catch (...) {
        SendTransactionMessage(root.get(), transaction, ObjectMessageKind::EndTransaction);
        throw;
    }
    SendTransactionMessage(root.get(), transaction, ObjectMessageKind::EndTransaction);
}

void TWorkSpace::FillRelationshipsInTransaction(IQuilList* shapes)
{
    const auto root = GetRoot();
    const GUID transaction = com::CreateGuid();
    SendTransactionMessage(root.get(), transaction, ObjectMessageKind::BeginTransaction);
    try {
        FillRelationships(transaction, shapes);
        const auto& services = WorkSpaceServices();
        if (services.UsageStatisticsAllowed && services.UsageStatisticsAllowed() && services.RecordFeatureUse)
            services.RecordFeatureUse(QStringLiteral("Fill Relationships"));
    } catch (...) {
        SendTransactionMessage(root.get(), transaction, ObjectMessageKind::EndTransaction);
        throw;
    }
    SendTransactionMessage(root.get(), transaction, ObjectMessageKind::EndTransaction);
}

// ---- copies -------------------------------------------------------------------------------------

void TWorkSpace::CopyShapesInto(IWorkSpace* target)
{
    for (int i = 0; i < GetShapeCount(); ++i) {
        const auto shape = GetShape(i);
        const auto copy = target->NewWorkSpaceShape(shape->GetObjectType(), shape->GetParentBase().get());
        if (!copy) continue;
        const GUID id = copy->GetId();
        com::Query<IQuilBaseEditable>(copy)->AssignProperties(shape.get());
        copy->SetId(id);
        copy->BeforeChange(1);
        copy->NotifyRootKind(ObjectMessageKind::Created);
    }
}

void TWorkSpace::CopyLinesInto(IWorkSpace* target)
{
    for (int i = 0; i < GetLineCount(); ++i) {
        const auto line = GetLine(i);
        const auto copy =
            target->CreateWorkspaceLineByParentobject(line->GetParentBase().get(), line->GetObjectType());
        // A line that shows no link, or a second line of the same link between the same shapes, has
        // no counterpart in the copy: it is skipped.
        if (!copy) continue;
        const GUID id = copy->GetId();
        com::Query<IQuilBaseEditable>(copy)->AssignProperties(line.get());
        copy->SetId(id);
        copy->BeforeChange(1);
        copy->NotifyRootKind(ObjectMessageKind::Created);
    }
}

com::Ptr<IWorkSpace> TWorkSpace::CreateCopy()
{
    const auto root = GetRoot();
    const auto history = root ? com::Query<_IQuilBaseInternal>(root)->GetHistoryManager() : nullptr;
    const GUID transaction = com::CreateGuid();
    SendTransactionMessage(root.get(), transaction, ObjectMessageKind::BeginTransaction);
    if (history)
        history->BeginStep(FBaseId, QStringLiteral("Create Copy of Workspace \"%1\"").arg(GetName()));
    // A failing step must not leave the undo step and the transaction open.
    const auto close = [&] {
        if (history) history->EndStep();
        SendTransactionMessage(root.get(), transaction, ObjectMessageKind::EndTransaction);
    };
    com::Ptr<IWorkSpace> copy;
    try {
        const auto owner = GetOwner();
        if (!owner) throw EQuilInternalException(QStringLiteral("Workspace without owner can't be copied!"));
        const auto child = owner->CreateNewObjectInternal(GetObjectType(), false, true);
        copy = Required<IWorkSpace>(child.get());
        if (!copy) throw EQuilInternalException(QStringLiteral("Workspace can't be copied!"));
        const GUID id = copy->GetId();
        com::Query<IQuilBaseEditable>(copy)->AssignProperties(Self());
        copy->SetName(copy->GetName() + QStringLiteral(" Copy"));
        copy->SetId(id);
        copy->NotifyRootKind(ObjectMessageKind::Created);
        copy->BeforeChange(1);
        CopyShapesInto(copy.get());
        CopyLinesInto(copy.get());
    } catch (...) {
        close();
        throw;
    }
    close();
    return copy;
}

void TWorkSpace::AssignOwnedLists(IQuilBase* source)
{
    const auto from = Required<IWorkSpace>(source);
    if (!from) return;
    for (int i = 0; i < from->GetShapeCount(); ++i) {
        const auto shape = from->GetShape(i);
        const auto copy = NewWorkSpaceShape(shape->GetObjectType(), shape->GetParentBase().get());
        if (copy) copy->Assign(shape.get());
    }
    for (int i = 0; i < from->GetLineCount(); ++i) {
        const auto line = from->GetLine(i);
        const auto child = CreateNewObjectInternal(line->GetObjectType(), false, false);
        if (!child) continue;
        child->Assign(line.get());
        Required<IWorkSpaceLine>(child.get())->SetParentBase(line->GetParentBase().get());
    }
}

void TWorkSpace::BeforeAssignFrom(IQuilBase* source)
{
    TModelObject::BeforeAssignFrom(source);
    const auto from = Required<IWorkSpace>(source);
    for (int i = 0; i < GetShapeCount(); ++i) {
        const auto shape = GetShape(i);
        shape->BeforeWorkSpaceFormatChange(from.get(), false);
        shape->ApplyWorkSpaceFormatChange(from.get());
    }
    for (int i = 0; i < GetLineCount(); ++i) {
        const auto line = GetLine(i);
        line->BeforeWorkSpaceFormatChange(from.get(), false);
        line->ApplyWorkSpaceFormatChange(from.get());
    }
}

// ---- lifecycle ----------------------------------------------------------------------------------

void TWorkSpace::InitNewObject()
{
    TModelObject::InitNewObject();
    FShadow = true;
    FRightAngledLines = false;
    if (!GetOwner()) return;
    const auto root = GetRoot();
    const auto model = com::Query<IModel>(root);
    const auto& services = WorkSpaceServices();
    if (services.ApplyModelConfig && model) services.ApplyModelConfig(this, model.get());
    if (services.GetGridSettings) services.GetGridSettings(FGridSize, FGrid, FGridVisible);
    // The page is in no list that the model indexes.
    if (model)
        if (const auto page = GetPage()) model->RegisterObject(page.get());
}

void TWorkSpace::BeforeChange(std::uint8_t kind)
{
    if (kind == 1)
        if (const auto page = GetPage()) page->BeforeChange(1);
    TModelObject::BeforeChange(kind);
}

com::Ptr<IQuilBase> TWorkSpace::OwningModel()
{
    // A sub-workspace's owner is a workspace: the model is the root, at any depth.
    const auto root = GetRoot();
    return com::Query<IModel>(root) ? root : nullptr;
}

void TWorkSpace::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    // The page goes in the workspace's own undo step: recorded before it, the workspace comes back
    // with its page.
    const auto root = com::Query<_IQuilBaseInternal>(GetRoot());
    const auto history = CanRecordHistory() && root ? root->GetHistoryManager() : nullptr;
    const auto model = OwningModel();
    InUndoStep(history.get(), FBaseId, [&] {
        BeforeChange(2);
        if (const auto page = GetPage()) {
            // The page, made with the workspace, may not know the history yet.
            if (const auto internal = com::Query<_IQuilBaseInternal>(page))
                internal->SetHistoryManager(history.get());
            page->Remove(Self());
            SetPage(nullptr);
        }
        TModelObject::Remove(sender);
    });
    auto* typed = model ? dynamic_cast<TModel*>(model->AsObject()) : nullptr;
    if (!typed) return;
    RemoveUnshownDiagramObjects(typed->GetLabelQuadrangles().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetLabelEllipses().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetImages().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetRectangles().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetEllipses().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetSimpleTexts().get(), model.get());
    RemoveUnshownDiagramObjects(typed->GetNoteLines().get(), model.get());
}

void TWorkSpace::RemoveUnshownDiagramObjects(IQuilList* list, IQuilBase* model)
{
    auto* typed = model ? dynamic_cast<TModel*>(model->AsObject()) : nullptr;
    if (!list || !typed) return;
    const auto workSpaces = typed->GetWorkSpaces();
    if (!workSpaces || workSpaces->GetCount() == 0) return;
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        if (i >= list->GetCount()) continue;
        const auto object = com::Query<IQuilBase>(list->Get(i));
        if (!object) continue;
        // Sub-workspaces count: an object drawn only there is still shown.
        const bool byLine = object->GetObjectType() == ModelObjectType::NoteLine;
        if (!typed->IsShownOnAnyWorkSpace(object->GetId(), byLine)) object->Remove(Self());
    }
}
