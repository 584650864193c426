#include "MDFixtures.h"

#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpace.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

namespace mdtest {

namespace {

TMDModelDef* g_mdDefinition = nullptr;

com::Ptr<IModelDef> FindMDDefinition(const GUID& id)
{
    if (g_mdDefinition && g_mdDefinition->GetId() == id) return com::Ptr<IModelDef>(g_mdDefinition);
    return nullptr;
}

com::Ptr<IQuilBase> CreateMDModelOfFile(IUnknown*, std::int32_t objectType, const QByteArray& className,
                                        IModelDef*)
{
    if (objectType != MDObjectType::Model) return nullptr;
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(Create<TMDModel>(nullptr, className).get()));
}

} // namespace

void MetamodelTest::SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    FSavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    SeedWorkSpaceRandom(33);
    Def = Create<TMDModelDef>(nullptr, QByteArray());
    Def->NewId();
    Def->SetName(QStringLiteral("Metamodel"));
    g_mdDefinition = Def.get();
    ModelFileServices().FindModelDef = &FindMDDefinition;
    ModelFileServices().CreateModel = &CreateMDModelOfFile;
    LogCount = GlobalLog->GetCount();
}

void MetamodelTest::TearDown()
{
    for (const auto& model : Models)
        com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->ReleaseTree();
    Models.clear();
    ModelFileServices().FindModelDef = nullptr;
    ModelFileServices().CreateModel = nullptr;
    g_mdDefinition = nullptr;
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(Def.get()))->ReleaseTree();
    Def = nullptr;
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = FSavedManager;
    FSavedManager = nullptr;
}

com::Ptr<TMDModel> MetamodelTest::NewModel()
{
    auto model = Create<TMDModel>(nullptr, QByteArray());
    model->NewId();
    model->SetModelDef(Def.get());
    model->InitNewObject();
    model->SetName(QStringLiteral("Test Metamodel"));
    Models.push_back(model);
    return model;
}

com::Ptr<TMDWorkSpace> MetamodelTest::NewWorkSpace(TMDModel* model, bool autoFill, const QString& name)
{
    const auto object = model->NewWorkSpace(name);
    const auto workSpace = com::Ptr<TMDWorkSpace>(dynamic_cast<TMDWorkSpace*>(object->AsObject()));
    workSpace->StoreAutoFill(autoFill);
    return workSpace;
}

com::Ptr<TMDClass> MetamodelTest::ClassOf(const com::Ptr<IMDClass>& object)
{
    return com::Ptr<TMDClass>(object ? dynamic_cast<TMDClass*>(object->AsObject()) : nullptr);
}

com::Ptr<TMDProperty> MetamodelTest::NewProperty(IMDClass* owner, const QString& name)
{
    const auto object = owner->CreateNewObject(MDObjectType::Property, QString());
    if (!name.isEmpty()) object->SetName(name);
    return com::Ptr<TMDProperty>(dynamic_cast<TMDProperty*>(object->AsObject()));
}

com::Ptr<TMDMethod> MetamodelTest::NewMethod(IMDClass* owner, const QString& name)
{
    const auto object = owner->CreateNewObject(MDObjectType::Method, QString());
    if (!name.isEmpty()) object->SetName(name);
    return com::Ptr<TMDMethod>(dynamic_cast<TMDMethod*>(object->AsObject()));
}

com::Ptr<TMDMethodParam> MetamodelTest::NewParam(IMDMethod* method, const QString& name)
{
    const auto object = method->CreateNewObject(MDObjectType::MethodParam, QString());
    if (!name.isEmpty()) object->SetName(name);
    return com::Ptr<TMDMethodParam>(dynamic_cast<TMDMethodParam*>(object->AsObject()));
}

com::Ptr<IMDDataType> MetamodelTest::DataType(const char* name)
{
    return Def->FindDataType(QByteArray(name));
}

QString MetamodelTest::ModelText(IQuilBase* model)
{
    const auto formatter = Create<TFormatterModelXML>();
    formatter->SetIndentedOutput(true);
    formatter->Serialize(com::Query<IQuilBaseSerializable>(model).get());
    return formatter->GetIndentedText();
}

com::Ptr<TMDModel> MetamodelTest::SaveAndLoad(TMDModel* model, const QString& fileName)
{
    EXPECT_TRUE(
        SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model)).get(), fileName));
    const auto loaded = LoadModelXmlFile(nullptr, fileName);
    if (!loaded) return nullptr;
    auto typed = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(loaded->AsObject()));
    Models.push_back(typed);
    return typed;
}

QStringList MetamodelTest::NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace mdtest
