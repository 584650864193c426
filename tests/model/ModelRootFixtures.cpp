#include "ModelRootFixtures.h"

#include "core/ObjectManager.h"
#include "core/QuilList.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "platform/com/Guid.h"

namespace modelroottest {

int& LiveObjects()
{
    static int count = 0;
    return count;
}

namespace {

const TBaseClass* TestObjectClass(std::int32_t objectType)
{
    switch (objectType) {
    case ModelObjectType::ToDo:
        return &BaseClassOf<TRTToDo>();
    case ModelObjectType::Note:
        return &BaseClassOf<TRTNote>();
    case ModelObjectType::NoteLine:
        return &BaseClassOf<TRTNoteLine>();
    case ModelObjectType::Image:
        return &BaseClassOf<TRTImage>();
    case ModelObjectType::WorkingSet:
        return &BaseClassOf<TRTWorkingSet>();
    case ModelObjectType::CodeGenerator:
        return &BaseClassOf<TRTCodeGenerator>();
    default:
        // The diagram objects of the common objects.
        return wstest::WorkSpaceTestObjectClass(objectType);
    }
}

const TBaseClass* TestVerificator2Class(IModel*)
{
    return &BaseClassOf<TRTVerificator2>();
}

} // namespace

TRTModel::TRTModel(IQuilBase* owner, const QByteArray& scriptClassName) : TModel(owner, scriptClassName)
{
    FBaseClass = &BaseClassOf<TRTModel>();
    ++LiveObjects();
}

TRTModel::~TRTModel()
{
    --LiveObjects();
}

com::Ptr<IQuilBase> TRTModel::NewWorkSpace(const QString& name)
{
    auto workSpace = CreateObjectOfClass(BaseClassOf<TRTWorkSpace>(), false, true, QByteArray());
    workSpace->SetName(name);
    return workSpace;
}

void TRTModel::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == kWorkSpaceType) {
        FWorkSpaces->Add(object);
        return;
    }
    TModel::AddChildToList(object);
}

com::Ptr<IQuilBase> TRTModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    if (objectType == kWorkSpaceType)
        return CreateObjectOfClass(BaseClassOf<TRTWorkSpace>(), temp, init, factoryName);
    return TModel::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void ModelRootTest::SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    FSavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    ModelServices().CommonObjectClass = &TestObjectClass;
    ModelServices().Verificator2Class = &TestVerificator2Class;
    FBefore = LiveObjects();
    FBeforeDiagram = wstest::LiveObjects();
    Def = new TRTModelDef;
    Def->Id = com::Guid("{6A000000-0000-0000-0000-000000000001}");
    Sink = new TRTSink;
}

void ModelRootTest::TearDown()
{
    for (const auto& [point, cookie] : FAdvised)
        point->Unadvise(cookie);
    FAdvised.clear();
    for (const auto& model : Models)
        com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
    Models.clear();
    EXPECT_EQ(LiveObjects(), FBefore) << "a released model tree must go completely";
    EXPECT_EQ(wstest::LiveObjects(), FBeforeDiagram) << "so must its diagrams";
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = FSavedManager;
    FSavedManager = nullptr;
    ModelServices() = TModelServices();
    Def = nullptr;
    Sink = nullptr;
}

com::Ptr<TRTModel> ModelRootTest::NewModel(bool withDefinition, bool init)
{
    auto model = Create<TRTModel>(nullptr, QByteArray());
    model->NewId();
    model->CreateTemplateLists();
    if (withDefinition) model->SetModelDef(Def.get());
    if (init) model->InitNewObject();
    Models.push_back(model);
    return model;
}

void ModelRootTest::Listen(TModel* model)
{
    const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
    ASSERT_TRUE(container);
    com::Ptr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Sink.get()), cookie), S_OK);
    FAdvised.push_back({point, cookie});
}

QStringList ModelRootTest::NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace modelroottest
