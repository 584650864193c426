#include "LERFixtures.h"

#include "core/QuilList.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpace.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

namespace lertest {

namespace {

TLERModelDef* g_definition = nullptr;

struct TDataTypeRow {
    const char* Name;
    const char* Param1;
};
constexpr TDataTypeRow kDataTypes[] = {
    {"VarChar(%p1)", "Length"},  {"Bigint", ""},  {"Byte", ""},   {"Character(%p1)", "Length"},
    {"Float(%p1)", "Precision"}, {"Integer", ""}, {"VarChar", ""}};

com::Ptr<IModelDef> FindDefinition(const GUID& id)
{
    if (g_definition && g_definition->GetId() == id) return com::Ptr<IModelDef>(g_definition);
    return nullptr;
}

com::Ptr<IQuilBase> CreateModelOfFile(IUnknown*, std::int32_t objectType, const QByteArray& className,
                                      IModelDef*)
{
    if (objectType != LERObjectType::Model) return nullptr;
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(Create<TLERModel>(nullptr, className).get()));
}

} // namespace

int TMessageLog::Count(std::uint8_t kind, std::int32_t objectType) const
{
    int count = 0;
    for (const auto& message : Messages)
        if (message.Kind == kind && message.ObjectType == objectType) ++count;
    return count;
}

void LogicalTest::SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    FSavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    ModelBaseServices().GetUndoSteps = [] { return 50; };
    SeedWorkSpaceRandom(31);
    Def = Create<TLERModelDef>(nullptr, QByteArray());
    Def->NewId();
    Def->SetName(QStringLiteral("Logical"));
    Def->SetAbbrev(QByteArrayLiteral("LER"));
    for (const auto& row : kDataTypes) {
        const auto dataType =
            Def->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
        dataType->SetName(QString::fromLatin1(row.Name));
        com::Query<ILERDataType>(dataType)->SetParam1Name(QString::fromLatin1(row.Param1));
    }
    Def->SortDataTypes();
    g_definition = Def.get();
    ModelFileServices().FindModelDef = &FindDefinition;
    ModelFileServices().CreateModel = &CreateModelOfFile;
    Log = new TMessageLog;
}

void LogicalTest::TearDown()
{
    for (const auto& [point, cookie] : FAdvised)
        point->Unadvise(cookie);
    FAdvised.clear();
    for (const auto& model : Models)
        com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->ReleaseTree();
    Models.clear();
    ModelFileServices().FindModelDef = nullptr;
    ModelFileServices().CreateModel = nullptr;
    ModelBaseServices().GetUndoSteps = nullptr;
    g_definition = nullptr;
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(Def.get()))->ReleaseTree();
    Def = nullptr;
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = FSavedManager;
    FSavedManager = nullptr;
    Log = nullptr;
}

com::Ptr<TLERModel> LogicalTest::NewModel()
{
    auto model = Create<TLERModel>(nullptr, QByteArray());
    model->NewId();
    model->SetModelDef(Def.get());
    model->InitNewObject();
    model->SetName(QStringLiteral("Test Model"));
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->GetHistoryManager()->SetBusy(false);
    Models.push_back(model);
    return model;
}

com::Ptr<TLERWorkSpace> LogicalTest::NewWorkSpace(TLERModel* model, bool autoFill, const QString& name)
{
    const auto object = model->NewWorkSpace(name);
    const auto workSpace = com::Ptr<TLERWorkSpace>(dynamic_cast<TLERWorkSpace*>(object->AsObject()));
    workSpace->SetAutoFill(autoFill);
    return workSpace;
}

com::Ptr<TLEREntity> LogicalTest::NewEntity(TLERModel* model, const QString& caption)
{
    const auto object = model->CreateNewObject(LERObjectType::Entity, QString());
    auto entity = com::Ptr<TLEREntity>(dynamic_cast<TLEREntity*>(object->AsObject()));
    if (!caption.isEmpty()) entity->SetCaption(caption);
    return entity;
}

com::Ptr<TLERAttribute> LogicalTest::NewAttribute(IQuilBase* entity, const QString& caption)
{
    const auto object = entity->CreateNewObject(LERObjectType::Attribute, QString());
    auto attribute = com::Ptr<TLERAttribute>(dynamic_cast<TLERAttribute*>(object->AsObject()));
    if (!caption.isEmpty()) attribute->SetCaption(caption);
    return attribute;
}

com::Ptr<IQuilBase> LogicalTest::NewRelation(TLERModel* model, IQuilBase* parent, IQuilBase* child)
{
    return model->CreateLinkObjectNotify(parent, child, nullptr, LERObjectType::Relation);
}

com::Ptr<ILERDataType> LogicalTest::DataType(const QString& name)
{
    return com::Query<ILERDataType>(Def->FindDataTypeByName(name));
}

QString LogicalTest::ModelText(IQuilBase* model)
{
    const auto formatter = Create<TFormatterModelXML>();
    formatter->SetIndentedOutput(true);
    formatter->Serialize(com::Query<IQuilBaseSerializable>(model).get());
    return formatter->GetIndentedText();
}

com::Ptr<TLERModel> LogicalTest::SaveAndLoad(TLERModel* model, const QString& fileName)
{
    EXPECT_TRUE(
        SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model)).get(), fileName));
    const auto loaded = LoadModelXmlFile(nullptr, fileName);
    if (!loaded) return nullptr;
    auto typed = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(loaded->AsObject()));
    Models.push_back(typed);
    return typed;
}

void LogicalTest::Listen(TModel* model)
{
    const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
    ASSERT_TRUE(container);
    com::Ptr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point), S_OK);
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Log.get()), cookie), S_OK);
    FAdvised.push_back({point, cookie});
}

QStringList LogicalTest::NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace lertest
