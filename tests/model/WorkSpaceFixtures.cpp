#include "WorkSpaceFixtures.h"

#include "core/QuilList.h"
#include "model/QuilListOfLists.h"
#include "model/RootBase.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOVariant.h"

#include "platform/com/Guid.h"

namespace wstest {

int& LiveObjects()
{
    static int count = 0;
    return count;
}

const TBaseClass* WorkSpaceTestObjectClass(std::int32_t objectType)
{
    switch (objectType) {
    case ModelObjectType::Image:
        return &BaseClassOf<TWSImage>();
    case ModelObjectType::Rectangle:
        return &BaseClassOf<TWSRectangle>();
    case ModelObjectType::NoteLine:
        return &BaseClassOf<TWSNoteLink>();
    case WorkSpaceObjectType::ShapeImage:
        return &BaseClassOf<TWSImageShape>();
    case WorkSpaceObjectType::ShapeRectangle:
        return &BaseClassOf<TWSRectangleShape>();
    case WorkSpaceObjectType::LineNote:
        return &BaseClassOf<TWSNoteLineLine>();
    default:
        return nullptr;
    }
}

void IndexInRoot(IQuilBase* child)
{
    const auto internal = com::Query<_IQuilBaseInternal>(child);
    if (!child || (internal && internal->IsTempObj())) return;
    const auto registry = com::Query<IObjectRegistry>(child->GetRoot());
    if (!registry) return;
    if (registry->GetAllObjects()->IndexOfId(child->GetId()) < 0) registry->RegisterObject(child);
}

namespace {

// True when the child went into an owned list of the owner just now: filing appends, so it is the
// last item of that list. A child filed nowhere (a page before it takes its slot) is not indexed.
bool JustFiled(IQuilBase* owner, IQuilBase* child)
{
    const auto internal = com::Query<_IQuilBaseInternal>(owner);
    const auto lists = internal ? internal->GetOwnedLists() : nullptr;
    for (int i = 0; lists && i < lists->GetCount(); ++i)
        if (const auto list = com::Query<IQuilList>(lists->Get(i)); list && list->GetCount() > 0)
            if (com::Identity(list->Get(list->GetCount() - 1).get()) == com::Identity(child)) return true;
    return false;
}

} // namespace

// ---- the workspace kind -------------------------------------------------------------------------

void TWSWorkSpaceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("SubWorkSpaces", "{6A200000-0000-0000-0000-000000000010}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   auto* workSpace = dynamic_cast<TWSWorkSpace*>(object);
                   value = QuilAODispatchValue(
                       com::Query<IDispatch>(workSpace ? workSpace->GetWorkSpaces() : nullptr).get());
               })
        .ReadOnly()
        .Attributes({1, 2});
}

TWSWorkSpace::TWSWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpaceRecursive(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TWSWorkSpace>();
    SetDefaultObjectName(QStringLiteral("Workspace"));
}

bool TWSWorkSpace::IsShapeType(std::int32_t objectType)
{
    using namespace WorkSpaceObjectType;
    return objectType == kShapeType || (objectType >= ShapeNote && objectType <= ShapeLabelEllipse &&
                                        objectType != LineNote && objectType != Page);
}

bool TWSWorkSpace::IsLineType(std::int32_t objectType)
{
    return objectType == kLineType || objectType == WorkSpaceObjectType::LineNote;
}

com::Ptr<IQuilList> TWSWorkSpace::RootList(const QString& name)
{
    const auto root = GetRoot();
    const auto internal = com::Query<_IQuilBaseInternal>(root);
    const auto lists = internal ? internal->GetOwnedLists() : nullptr;
    for (int i = 0; lists && i < lists->GetCount(); ++i)
        if (const auto list = com::Query<IQuilList>(lists->Get(i)); list && list->GetName() == name)
            return list;
    return nullptr;
}

void TWSWorkSpace::FillRelationships(const GUID& transactionId, IQuilList* shapes)
{
    WorkTransactions.push_back(transactionId);
    if (FailWork) throw EQuilInternalException(QStringLiteral("fill failed"));
    const auto links = RootList(QStringLiteral("Links"));
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = com::Query<IQuilLinkObject>(links->Get(i));
        if (shapes) {
            const auto o1 = link->GetO1();
            const auto o2 = link->GetO2();
            const auto shown = [&](IQuilBase* object) {
                for (int k = 0; object && k < shapes->GetCount(); ++k)
                    if (const auto shape = com::Query<IWorkSpaceObject>(shapes->Get(k));
                        shape && shape->GetParentBaseId() == object->GetId())
                        return true;
                return false;
            };
            if (!shown(o1.get()) || !shown(o2.get())) continue;
        }
        CreateWorkspaceLineByParentobject(com::Query<IQuilBase>(link).get(), kLineType);
    }
}

void TWSWorkSpace::AddAllObjects(bool replace, const GUID& transactionId)
{
    WorkTransactions.push_back(transactionId);
    if (FailWork) throw EQuilInternalException(QStringLiteral("add failed"));
    const auto entities = RootList(QStringLiteral("Entities"));
    for (int i = 0; entities && i < entities->GetCount(); ++i) {
        const auto entity = com::Query<IQuilBase>(entities->Get(i));
        if (replace) DeleteShapesOfObject(entity->GetId());
        if (FindShapeByParentBaseId(entity->GetId())) continue;
        const QPoint at = GetRandomPosition();
        const auto shape = NewWorkSpaceShape(kShapeType, entity.get());
        shape->SetShapeLeft(at.x());
        shape->SetShapeTop(at.y());
    }
}

com::Ptr<IWorkSpaceLine> TWSWorkSpace::NewWorkSpaceLineForLinkType(std::int32_t linkObjectType,
                                                                   IQuilBase* shape1, IQuilBase* shape2)
{
    if (linkObjectType == kLinkType) return NewWorkSpaceLineOfType(kLineType, shape1, shape2);
    if (linkObjectType == ModelObjectType::NoteLine)
        return NewWorkSpaceLineOfType(WorkSpaceObjectType::LineNote, shape1, shape2);
    return nullptr;
}

std::int32_t TWSWorkSpace::WorkSpaceTypeForObjectType(std::int32_t objectType)
{
    if (objectType == kEntityType || objectType == kShapeType) return kShapeType;
    if (objectType == kLinkType || objectType == kLineType) return kLineType;
    return TWorkSpaceRecursive::WorkSpaceTypeForObjectType(objectType);
}

std::int32_t TWSWorkSpace::GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape)
{
    const std::int32_t type = object ? WorkSpaceTypeForObjectType(object->GetObjectType()) : 0;
    if (type != 0) isShape = IsShapeType(type);
    return type;
}

com::Ptr<IWorkSpace> TWSWorkSpace::CreateSubWorkSpace(const QString& name)
{
    if (FailWork) throw EQuilInternalException(QStringLiteral("no sub-workspace"));
    const auto child = CreateNewObjectInternal(kWorkSpaceType, false, true);
    if (name.trimmed().isEmpty())
        child->AssignDefaultName();
    else
        child->SetName(name);
    return com::Query<IWorkSpace>(child);
}

com::Ptr<IQuilBase> TWSWorkSpace::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    switch (objectType) {
    case kShapeType:
        return CreateObjectOfClass(BaseClassOf<TWSShape>(), temp, init, factoryName);
    case kLineType:
        return CreateObjectOfClass(BaseClassOf<TWSLine>(), temp, init, factoryName);
    case kWorkSpaceType:
        return CreateObjectOfClass(BaseClassOf<TWSWorkSpace>(), temp, init, factoryName);
    default:
        return TWorkSpaceRecursive::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
}

void TWSWorkSpace::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kShapeType:
        GetShapes()->Add(object);
        break;
    case kLineType:
        GetLines()->Add(object);
        break;
    case kWorkSpaceType:
        FWorkSpaces->Add(object);
        break;
    default:
        TWorkSpaceRecursive::AddChildToList(object);
        if (!JustFiled(Self(), object)) return;
    }
    IndexInRoot(object);
}

// ---- the model kind -----------------------------------------------------------------------------

TWSModel::TWSModel(IQuilBase* owner, const QByteArray& scriptClassName) : TModel(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TWSModel>();
    FEntities = NewOwnedList(QStringLiteral("Entities"));
    FLinks = NewOwnedList(QStringLiteral("Links"));
}

com::Ptr<IQuilBase> TWSModel::NewWorkSpace(const QString& name)
{
    auto workSpace = CreateObjectOfClass(BaseClassOf<TWSWorkSpace>(), false, true, QByteArray());
    workSpace->SetName(name);
    return workSpace;
}

com::Ptr<IQuilBase> TWSModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    switch (objectType) {
    case kWorkSpaceType:
        if (FailWorkSpaceCreation) throw EQuilInternalException(QStringLiteral("no workspace"));
        return CreateObjectOfClass(BaseClassOf<TWSWorkSpace>(), temp, init, factoryName);
    case kEntityType:
        return CreateObjectOfClass(BaseClassOf<TWSEntity>(), temp, init, factoryName);
    case kLinkType:
        return CreateObjectOfClass(BaseClassOf<TWSLink>(), temp, init, factoryName);
    default:
        return TModel::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
}

void TWSModel::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kWorkSpaceType:
        FWorkSpaces->Add(object);
        break;
    case kEntityType:
        FEntities->Add(object);
        break;
    case kLinkType:
        FLinks->Add(object);
        break;
    default:
        TModel::AddChildToList(object);
        if (!JustFiled(Self(), object)) return;
    }
    IndexInRoot(object);
}

com::Ptr<IQuilBase> TWSModel::NewEntity(const QString& name)
{
    const auto entity = CreateNewObjectInternal(kEntityType, false, true);
    entity->SetName(name);
    return entity;
}

com::Ptr<IQuilBase> TWSModel::NewLink(IQuilBase* o1, IQuilBase* o2, std::int32_t linkType)
{
    const auto link = CreateNewObjectInternal(linkType, false, true);
    const auto ends = com::Query<IQuilLinkObject>(link);
    ends->SetO1(o1);
    ends->SetO2(o2);
    return link;
}

com::Ptr<IQuilBase> TWSModel::NewCommonObject(std::int32_t objectType)
{
    return CreateNewObjectInternal(objectType, false, true);
}

// ---- messages and the test base -----------------------------------------------------------------

std::vector<std::uint8_t> TWSSink::Kinds() const
{
    std::vector<std::uint8_t> kinds;
    for (const auto& m : Messages)
        kinds.push_back(m.Kind);
    return kinds;
}

void WorkSpaceTest::SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    FSavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    ModelServices().CommonObjectClass = &WorkSpaceTestObjectClass;
    ModelBaseServices().GetUndoSteps = [] { return 20; };
    FBefore = LiveObjects();
    Sink = new TWSSink;
}

void WorkSpaceTest::TearDown()
{
    for (const auto& [point, cookie] : FAdvised)
        point->Unadvise(cookie);
    FAdvised.clear();
    for (const auto& model : Models)
        com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
    Models.clear();
    EXPECT_EQ(LiveObjects(), FBefore) << "a released model tree must go completely";
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = FSavedManager;
    FSavedManager = nullptr;
    ModelServices() = TModelServices();
    ModelBaseServices() = TModelBaseServices();
    WorkSpaceServices() = TWorkSpaceServices();
    Sink = nullptr;
}

com::Ptr<TWSModel> WorkSpaceTest::NewModel()
{
    auto model = Create<TWSModel>(nullptr, QByteArray());
    model->NewId();
    model->CreateTemplateLists();
    model->InitNewObject();
    // Recording starts as after loading.
    if (const auto history = HistoryOf(model.get())) history->SetBusy(false);
    Models.push_back(model);
    return model;
}

com::Ptr<TWSWorkSpace> WorkSpaceTest::NewWorkSpace(TWSModel* model, const QString& name)
{
    const auto workSpace = model->NewWorkSpaceWithUndo(name);
    return com::Ptr<TWSWorkSpace>(dynamic_cast<TWSWorkSpace*>(workSpace->AsObject()));
}

void WorkSpaceTest::Listen(TModel* model)
{
    const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
    ASSERT_TRUE(container);
    com::Ptr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), cookie), S_OK);
    FAdvised.push_back({point, cookie});
}

com::Ptr<IHistoryManager> WorkSpaceTest::HistoryOf(IQuilBase* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->GetHistoryManager() : nullptr;
}

} // namespace wstest
