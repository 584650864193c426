// What every physical object has: the owner that qualifies its name, its SQL texts by index, the
// owner macro, and the lists of objects it keeps without owning them.

#include "PhysicalFixture.h"

#include "model/Model.h"
#include "physical/CodeGenerator.h"
#include "physical/PERSchema.h"
#include "physical/PERSynonym.h"
#include "scripting/QuilAOVariant.h"

using namespace phystest;

namespace {

// An object of any physical kind, as later units will have them, to link to the lists here.
class TKindProbe : public TPERSynonym {
public:
    using TPERSynonym::TPERSynonym;
    std::int32_t GetObjectType() override { return Type; }
    std::int32_t Type = 0;
};

} // namespace

TEST_F(PhysicalTest, TheFullNameOwnerFollowsTheFullNameMode)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    com::Query<IQuilAO>(sequence)->SetPropertyValueByName(
        QStringLiteral("Schema"), QuilAODispatchValue(com::Query<IDispatch>(schema).get()));
    const auto owner = com::Query<IPERFullNameOwnerSupport>(sequence);
    EXPECT_EQ(com::Identity(owner->GetFullNameOwner().get()), com::Identity(schema.get()));
    EXPECT_EQ(com::Query<IPERCustomObjectNaming>(sequence)->GetFullName(), QStringLiteral("Sales.Counter"));
    EXPECT_EQ(sequence->GetFormattedName(), QStringLiteral("Sales.Counter"));

    const std::int32_t mode = Definition()->GetFullNameMode();
    Definition()->SetFullNameMode(0);
    EXPECT_FALSE(owner->GetFullNameOwner());
    EXPECT_EQ(com::Query<IPERCustomObjectNaming>(sequence)->GetFullName(), QStringLiteral("Counter"));
    Definition()->SetFullNameMode(mode);

    // An object outside a model has no definition to ask.
    const auto loose = NewModel(false);
    const auto looseSchema = loose->CreateNewObject(PERObjectType::Schema, QStringLiteral("Loose"));
    EXPECT_FALSE(com::Query<IPERFullNameOwnerSupport>(looseSchema)->GetFullNameOwner());
    EXPECT_EQ(com::Query<IPERBase>(looseSchema)->GetFullName(), QStringLiteral("Loose"));
}

TEST_F(PhysicalTest, SQLTextsByIndex)
{
    const auto model = NewModel();
    const auto type = model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money"));
    const auto texts = com::Query<IPERSQLPropertiesSupport>(type);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->GetSQLPropertyCount(), 2);
    QString name;
    texts->GetSQLPropertyName(1, name);
    EXPECT_EQ(name, QStringLiteral("BeforeScript"));
    texts->GetSQLPropertyName(2, name);
    EXPECT_EQ(name, QStringLiteral("AfterScript"));
    texts->SetSQLPropertyValue(2, QStringLiteral("GRANT ALL"));
    EXPECT_EQ(com::Query<IPERBase>(type)->GetAfterScript(), QStringLiteral("GRANT ALL"));
    QString text = QStringLiteral("kept");
    texts->GetSQLPropertyValue(2, text);
    EXPECT_EQ(text, QStringLiteral("GRANT ALL"));

    // Indexes count from 1; others name nothing and leave the text as it is.
    for (const std::int32_t index : {0, -1, 3, 1000}) {
        QString untouched = QStringLiteral("kept");
        texts->GetSQLPropertyValue(index, untouched);
        texts->GetSQLPropertyName(index, untouched);
        EXPECT_EQ(untouched, QStringLiteral("kept")) << index;
        texts->SetSQLPropertyValue(index, QStringLiteral("lost"));
    }
    EXPECT_EQ(com::Query<IPERBase>(type)->GetBeforeScript(), QString());
    EXPECT_EQ(com::Query<IPERBase>(type)->GetAfterScript(), QStringLiteral("GRANT ALL"));
    // Kinds without the face do not offer it.
    EXPECT_FALSE(com::Query<IPERSQLPropertiesSupport>(model->CreateNewObject(PERObjectType::Schema, "S")));
}

TEST_F(PhysicalTest, OwnerFullNameMacroQuotesThePhysicalOwner)
{
    const auto model = NewModel();
    auto* generator = dynamic_cast<TPERCodeGenerator*>(model->CreateGeneratorSQL()->AsObject());
    generator->UseQuotations = true;
    IQuilBase* asGenerator = generator;
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sa\"les"));
    const auto inSchema = Create<TTestColumn>(schema.get(), QByteArray());
    const auto inModel = Create<TTestColumn>(AsBase(model.get()), QByteArray());
    const int last = inSchema->GetMacroCount() - 1;
    QString name;
    inSchema->GetMacroName(last, name);
    EXPECT_EQ(name, QStringLiteral("OwnerFullName"));
    EXPECT_EQ(inSchema->GetMacroValue(last, asGenerator).toStdString(), "\"Sa\"\"les\"");
    EXPECT_EQ(inSchema->GetMacroValue(last, nullptr).toStdString(), "Sa\"les");
    // The model is no physical object with a name to quote.
    EXPECT_EQ(inModel->GetMacroValue(last, asGenerator), QString());
    inSchema->ReleaseTree();
    inModel->ReleaseTree();
}

TEST_F(PhysicalTest, SchemaObjectsAndPermissionsHoldEachObjectOnce)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto objects = com::Query<IPERSchema>(schema)->GetObjects();
    const auto permissions = com::Query<IPERPermissionsSupport>(schema)->GetInstanceUserGroupRelations();
    std::vector<com::Ptr<TKindProbe>> probes;
    for (const std::int32_t type :
         {PERObjectType::Entity, PERObjectType::View, PERObjectType::MaterializedView,
          PERObjectType::Function, PERObjectType::InstanceUserGroupRelation}) {
        probes.push_back(Create<TKindProbe>(AsBase(model.get()), QByteArray()));
        probes.back()->Type = type;
        schema->LinkObject(probes.back().get(), QByteArray(), 0);
        schema->LinkObject(probes.back().get(), QByteArray(), 0);
    }
    EXPECT_EQ(objects->GetCount(), 4);
    EXPECT_EQ(permissions->GetCount(), 1);

    schema->DoRemoveObjectLink(probes[2].get(), QByteArray(), 0);
    EXPECT_EQ(objects->GetCount(), 3);
    schema->UnlinkObject(probes[4].get());
    EXPECT_EQ(permissions->GetCount(), 0);
    // Before a reload puts them back, every object leaves, materialized views too.
    schema->LinkObject(probes[2].get(), QByteArray(), 0);
    dynamic_cast<TPERSchema*>(schema->AsObject())->ClearReferenceLists();
    EXPECT_EQ(objects->GetCount(), 0);

    // A custom object keeps the permissions granted on it, each once.
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    const auto granted = com::Query<IPERPermissionsSupport>(sequence)->GetInstanceUserGroupRelations();
    sequence->LinkObject(probes[4].get(), QByteArray(), 0);
    sequence->LinkObject(probes[4].get(), QByteArray(), 0);
    EXPECT_EQ(granted->GetCount(), 1);
    sequence->UnlinkObject(probes[4].get());
    EXPECT_EQ(granted->GetCount(), 0);
    for (const auto& probe : probes)
        probe->ReleaseTree();
}

TEST_F(PhysicalTest, CustomObjectsAnswerTheEditFormQuestions)
{
    const auto model = NewModel();
    const auto sequence = com::Query<IQuilAO>(model->CreateNewObject(51000, QStringLiteral("Counter")));
    QuilAOVariant preview;
    sequence->CallFunction(QStringLiteral("SupportsSQLPreview"), {}, preview);
    EXPECT_EQ(preview.Type, QuilAOType::Boolean);
    EXPECT_TRUE(preview.BooleanValue());
    QuilAOVariant rights;
    sequence->CallFunction(QStringLiteral("SupportsUserRights"), {}, rights);
    EXPECT_EQ(rights.Type, QuilAOType::Boolean);
    EXPECT_FALSE(rights.BooleanValue());
}

TEST_F(PhysicalTest, NewObjectsAreGeneratedAndTheFullNameIsReadOnly)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    // The default "True" of GenerateCode reaches the flag.
    for (const auto& object :
         {schema, sequence, model->CreateNewObject(PERObjectType::UserDataType, "money")})
        EXPECT_TRUE(com::Query<IGenerateCodeCallSupportOwner>(object)->GetGenerateCode())
            << object->GetName().toStdString();

    com::Query<IQuilAO>(sequence)->SetPropertyValueByName(
        QStringLiteral("Schema"), QuilAODispatchValue(com::Query<IDispatch>(schema).get()));
    QuilAOVariant value;
    com::Query<IQuilAO>(sequence)->GetPropertyValueByName(QStringLiteral("FullName"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("Sales.Counter"));
    try {
        com::Query<IQuilAO>(schema)->SetPropertyValueByName(QStringLiteral("FullName"),
                                                            QuilAOWideStringValue(QStringLiteral("x")));
        ADD_FAILURE() << "FullName was assigned";
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const rtl::Exception*>(&e);
        const QString message = error ? error->Message() : QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QStringLiteral("Property 'FullName' of class '")) &&
                    message.contains(QStringLiteral("' is read-only. It can't be assigned.")))
            << message.toStdString();
    }
    EXPECT_EQ(schema->GetName(), QStringLiteral("Sales"));
}
