#include "ModelObjectFixtures.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

using namespace modelobjtest;

namespace {

const QString kNullGuidText = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

com::Ptr<IQuilAO> Script(IQuilBase* object)
{
    return com::Query<IQuilAO>(object);
}

QuilAOVariant Read(IQuilBase* object, const char* property)
{
    QuilAOVariant value;
    Script(object)->GetPropertyValueByName(QString::fromLatin1(property), value);
    return value;
}

void Write(IQuilBase* object, const char* property, const QuilAOVariant& value)
{
    Script(object)->SetPropertyValueByName(QString::fromLatin1(property), value);
}

com::Ptr<IQuilAOProperty> PropertyNamed(IQuilBase* object, const char* name)
{
    const auto list = com::Query<IPropertyList>(object);
    for (int i = 0; list && i < list->GetPropertyCount(); ++i)
        if (auto property = list->GetPropertyDef(i); property && property->GetName() == QLatin1String(name))
            return property;
    return nullptr;
}

TModelGenerableObject* Generable(IQuilBase* object)
{
    return dynamic_cast<TModelGenerableObject*>(object->AsObject());
}

class ModelGenerableObjectTest : public ModelObjectTest {
protected:
    // An entity without name or caption, as a loader or a paste makes it.
    com::Ptr<IQuilBase> BareEntity()
    {
        return Model->CreateNewObjectInternal(modelobjtest::kEntityType, false, true);
    }

    void UseConvention()
    {
        Convention = new TFixtureConvention;
        Model->Convention = com::Ptr<INamingConvention>(Convention.get());
    }

    com::Ptr<TFixtureConvention> Convention;
};

} // namespace

// --- the gallery ids ---

TEST_F(ModelGenerableObjectTest, ANewObjectHasNullGalleryIdsThatScriptsReadAsGuidText)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    const auto gallery = com::Query<IGalleryObject>(entity);
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->GetGalleryID().isNull());
    EXPECT_TRUE(gallery->GetGalleryItemID().isNull());
    EXPECT_TRUE(gallery->GetGalleryObjectID().isNull());
    for (const char* property : {"GalleryID", "GalleryItemID", "GalleryObjectID"}) {
        const QuilAOVariant value = Read(entity.get(), property);
        EXPECT_EQ(value.Type, QuilAOType::WideString) << property;
        EXPECT_EQ(value.WideValue, kNullGuidText) << property;
    }
}

TEST_F(ModelGenerableObjectTest, ScriptsWriteEachGalleryIdAsGuidText)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    const auto gallery = com::Query<IGalleryObject>(entity);
    struct Case {
        const char* property;
        GUID (IGalleryObject::*get)();
    } cases[] = {{"GalleryID", &IGalleryObject::GetGalleryID},
                 {"GalleryItemID", &IGalleryObject::GetGalleryItemID},
                 {"GalleryObjectID", &IGalleryObject::GetGalleryObjectID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Write(entity.get(), c.property,
              QuilAOWideStringValue(QStringLiteral("{0fc2c04a-f87d-40ab-b136-7d38add3a74a}")));
        EXPECT_EQ(com::GuidToString(((*gallery).*c.get)()),
                  QStringLiteral("{0FC2C04A-F87D-40AB-B136-7D38ADD3A74A}"));
        EXPECT_EQ(Read(entity.get(), c.property).WideValue,
                  QStringLiteral("{0FC2C04A-F87D-40AB-B136-7D38ADD3A74A}"));
        // Text that is no GUID is refused and the id stays.
        EXPECT_THROW(Write(entity.get(), c.property, QuilAOWideStringValue(QStringLiteral("gallery 7"))),
                     EQuilException);
        EXPECT_FALSE(((*gallery).*c.get)().isNull());
        Write(entity.get(), c.property, QuilAOWideStringValue(QString()));
        EXPECT_TRUE(((*gallery).*c.get)().isNull());
    }
    // Each property writes its own field only.
    gallery->SetGalleryID(com::CreateGuid());
    EXPECT_TRUE(gallery->GetGalleryItemID().isNull());
    EXPECT_TRUE(gallery->GetGalleryObjectID().isNull());
}

// --- class definitions and model definitions ---

TEST_F(ModelGenerableObjectTest, TheClassDefinitionRecordsTheObjectTypeAndIsAModelClass)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    const auto classDef = com::Query<IQuilAOExt>(entity)->GetClassDef();
    ASSERT_TRUE(classDef);
    EXPECT_NE(dynamic_cast<TModelGenerableObjectClassDef*>(classDef.get()), nullptr);
    EXPECT_EQ(classDef->GetObjectType(), modelobjtest::kEntityType);
    EXPECT_TRUE(classDef->IsObjectTypeClass());
    EXPECT_TRUE(com::Query<IBaseClassDef>(classDef));
    EXPECT_TRUE(com::Query<IModelBaseClassDef>(classDef));
    EXPECT_TRUE(com::Query<IModelGenerableObjectClassDef>(classDef));
    EXPECT_TRUE(com::Query<IBaseTemplateModelClassDef>(classDef));
    // Markers of the layers.
    EXPECT_TRUE(com::Query<IModelBase>(entity));
    EXPECT_TRUE(com::Query<IModelObject>(entity));
    EXPECT_TRUE(com::Query<IModelGenerableObject>(entity));
    EXPECT_TRUE(com::Query<IVerificationObject>(entity));
    EXPECT_EQ(IID_OF(IModelObject), com::NameGuid(QStringLiteral("{D4B8C7EB-FCC4-4VUZ-83F9-8E52C650D90D}")));
}

TEST_F(ModelGenerableObjectTest, TheClassDefinitionKeepsTheModelDefinitionOfTheRoot)
{
    // One definition for the process: the class definition of its key may outlive a test.
    static const com::Ptr<TFixtureModelDef> definition = [] {
        com::Ptr<TFixtureModelDef> d(new TFixtureModelDef);
        d->Id = com::CreateGuid();
        d->Abbrev = "MD";
        return d;
    }();
    Model->ModelDef = com::Ptr<IModelDef>(definition.get());
    const auto note = Model->CreateNewObject(modelobjtest::kNoteType, QStringLiteral("Remark"));
    const auto classDef = com::Query<IQuilAOExt>(note)->GetClassDef();
    EXPECT_EQ(com::Query<IQuilAO>(note)->GetScriptClassName(), QStringLiteral("MONoteMD"));
    auto* model = dynamic_cast<TModelBaseClassDef*>(classDef.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetModelDefinition().get(), static_cast<IModelDef*>(definition.get()));
    EXPECT_EQ(com::Identity(com::Query<IBaseTemplateModelClassDef>(classDef)->GetModelDef().get()),
              com::Identity(definition.get()));
    EXPECT_EQ(classDef->GetObjectType(), modelobjtest::kNoteType);
}

// --- naming-convention data and verification state ---

TEST_F(ModelGenerableObjectTest, OnlyObjectsWithNamingConventionsShowAndStoreTheirData)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    const auto note = Model->CreateNewObject(modelobjtest::kNoteType, QStringLiteral("Remark"));
    EXPECT_TRUE(com::Query<INamingConventionSupport>(entity));
    EXPECT_TRUE(com::Query<ICaptionSupport>(entity));
    EXPECT_FALSE(com::Query<INamingConventionSupport>(note));
    EXPECT_FALSE(com::Query<ICaptionSupport>(note));

    struct Case {
        com::Ptr<IQuilBase> object;
        bool supported;
    } cases[] = {{entity, true}, {note, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->GetName().toStdString());
        TModelGenerableObject* object = Generable(c.object.get());
        object->SetRNOffset(2);
        object->SetRNLength(3);
        object->SetIgnoreNC(true);
        EXPECT_EQ(Read(c.object.get(), "RNOffset").IntValue, c.supported ? 2 : 0);
        EXPECT_EQ(Read(c.object.get(), "RNLength").IntValue, c.supported ? 3 : 0);
        EXPECT_EQ(Read(c.object.get(), "IgnoreNC").BooleanValue(), c.supported);
        Write(c.object.get(), "RNOffset", QuilAOIntegerValue(7));
        Write(c.object.get(), "RNLength", QuilAOIntegerValue(8));
        Write(c.object.get(), "IgnoreNC", QuilAOBooleanValue(false));
        EXPECT_EQ(object->GetRNOffset(), c.supported ? 7 : 2);
        EXPECT_EQ(object->GetRNLength(), c.supported ? 8 : 3);
        EXPECT_EQ(object->GetIgnoreNC(), !c.supported);
        for (const char* name : {"IgnoreNC", "RNOffset", "RNLength"})
            EXPECT_EQ(object->IsStoredProperty(PropertyNamed(c.object.get(), name).get()), c.supported)
                << name;
        // Everything else is stored as the base decides.
        EXPECT_TRUE(object->IsStoredProperty(PropertyNamed(c.object.get(), "VerifyState").get()));
        EXPECT_TRUE(object->IsStoredProperty(PropertyNamed(c.object.get(), "Name").get()));
        EXPECT_FALSE(object->IsStoredProperty(PropertyNamed(c.object.get(), "ObjectType").get()));

        // The verification state is there for every generable object.
        Write(c.object.get(), "VerifyState", QuilAOIntegerValue(4));
        EXPECT_EQ(com::Query<IVerificationObject>(c.object)->GetVerifyState(), 4);
        EXPECT_EQ(Read(c.object.get(), "VerifyState").IntValue, 4);
        object->ApplyDefaultValues();
        EXPECT_EQ(object->GetVerifyState(), 0) << "defaults reset the verification state";
    }
}

TEST_F(ModelGenerableObjectTest, TheNamingConventionSettersRecordAndAnnounceNothing)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    History->Calls.clear();
    Model->Messages.clear();
    TModelGenerableObject* object = Generable(entity.get());
    object->SetRNOffset(1);
    object->SetRNLength(4);
    object->SetIgnoreNC(true);
    object->SetVerifyState(3);
    object->SetCaptionValue(QStringLiteral("Kunde"));
    EXPECT_TRUE(History->Calls.isEmpty()) << History->Calls.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(Model->Messages.empty());
    EXPECT_EQ(entity->GetName(), QStringLiteral("Customer")) << "SetCaptionValue leaves the name";
    EXPECT_EQ(object->GetCaption(), QStringLiteral("Kunde"));
}

TEST_F(ModelGenerableObjectTest, EmptyingTheNameClearsTheOffsetButNotTheLength)
{
    const auto entity = NewEntity(QStringLiteral("Customer"));
    TModelGenerableObject* object = Generable(entity.get());
    object->SetRNOffset(3);
    object->SetRNLength(4);
    entity->SetName(QStringLiteral("Client"));
    EXPECT_EQ(object->GetRNOffset(), 3);
    entity->SetName(QStringLiteral("   "));
    EXPECT_EQ(entity->GetName(), QString());
    EXPECT_EQ(object->GetRNOffset(), 0);
    EXPECT_EQ(object->GetRNLength(), 4);
}

// --- captions ---

TEST_F(ModelGenerableObjectTest, AnObjectWithoutCaptionsKeepsNoCaption)
{
    const auto note = Model->CreateNewObject(modelobjtest::kNoteType, QStringLiteral("Remark"));
    TModelGenerableObject* object = Generable(note.get());
    EXPECT_FALSE(object->SupportsCaptionNC());
    object->SetCaption(QStringLiteral("Hint"));
    EXPECT_EQ(object->GetCaption(), QString());
    EXPECT_EQ(note->GetName(), QStringLiteral("Remark"));
}

TEST_F(ModelGenerableObjectTest, WithoutAConventionTheNameFollowsTheCaptionOnlyWhileItMatchesIt)
{
    struct Case {
        const char* name;
        const char* oldCaption;
        const char* newCaption;
        const char* expectedName;
    } cases[] = {
        {"A", "A", "B", "B"}, // name equal to the old caption follows
        {"X", "A", "B", "X"}, // a name of its own stays
        {"", "A", "B", "B"},  // an empty name takes the caption
        {"A", "", "B", "A"},  // a name given without a caption stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.oldCaption + " -> " + c.newCaption);
        const auto entity = BareEntity();
        TModelGenerableObject* object = Generable(entity.get());
        object->SetNameInternal(QString::fromLatin1(c.name));
        object->SetCaptionValue(QString::fromLatin1(c.oldCaption));
        com::Query<ICaptionSupport>(entity)->SetCaption(QString::fromLatin1(c.newCaption));
        EXPECT_EQ(object->GetCaption(), QString::fromLatin1(c.newCaption));
        EXPECT_EQ(entity->GetName(), QString::fromLatin1(c.expectedName));
    }
}

TEST_F(ModelGenerableObjectTest, AConventionRenamesAnObjectWhoseNameFollowsItsCaption)
{
    UseConvention();
    const auto entity = NewEntity(QString());
    TModelGenerableObject* object = Generable(entity.get());
    // The default name comes through the caption and the convention.
    EXPECT_EQ(object->GetCaption(), QStringLiteral("Entity1"));
    EXPECT_EQ(entity->GetName(), QStringLiteral("T_ENTITY1"));
    EXPECT_EQ(object->GetRNOffset(), 3);
    EXPECT_EQ(object->GetRNLength(), 7);

    object->SetCaption(QStringLiteral("Order Line"));
    EXPECT_EQ(entity->GetName(), QStringLiteral("T_ORDER_LINE"));
    EXPECT_EQ(object->GetRNOffset(), 3);
    EXPECT_EQ(object->GetRNLength(), 10);

    // A name edited by hand is out of step and stays.
    entity->SetName(QStringLiteral("OrderItems"));
    const int commits = Convention->Commits;
    object->SetCaption(QStringLiteral("Order Item"));
    EXPECT_EQ(entity->GetName(), QStringLiteral("OrderItems"));
    EXPECT_EQ(object->GetCaption(), QStringLiteral("Order Item"));
    EXPECT_EQ(Convention->Commits, commits);
}

TEST_F(ModelGenerableObjectTest, AConventionThatDoesNotSynchronizeOnlyChangesTheCaption)
{
    UseConvention();
    const auto entity = NewEntity(QString());
    Convention->Synchronize = false;
    Generable(entity.get())->SetCaption(QStringLiteral("Invoice"));
    EXPECT_EQ(entity->GetName(), QStringLiteral("T_ENTITY1"));
    EXPECT_EQ(Generable(entity.get())->GetCaption(), QStringLiteral("Invoice"));

    // An object without a name is named through the convention even so.
    const auto bare = BareEntity();
    Generable(bare.get())->SetCaption(QStringLiteral("Payment"));
    EXPECT_EQ(bare->GetName(), QStringLiteral("T_PAYMENT"));
}

TEST_F(ModelGenerableObjectTest, DefaultNamesComeThroughTheCaptionWhereThereIsOne)
{
    // Without a convention the caption and the name are the generated name.
    const auto entity = NewEntity(QString());
    EXPECT_EQ(entity->GetName(), QStringLiteral("Entity1"));
    EXPECT_EQ(Generable(entity.get())->GetCaption(), QStringLiteral("Entity1"));

    // Without captions the base names the object.
    const auto note = Model->CreateNewObject(modelobjtest::kNoteType, QString());
    EXPECT_EQ(note->GetName(), QStringLiteral("Note1"));
    EXPECT_EQ(Generable(note.get())->GetCaption(), QString());

    // A named object keeps its name; only its missing caption is generated.
    const auto named = BareEntity();
    named->SetName(QStringLiteral("Fixed"));
    named->AssignDefaultName();
    EXPECT_EQ(named->GetName(), QStringLiteral("Fixed"));
    EXPECT_EQ(Generable(named.get())->GetCaption(), QStringLiteral("Entity2"));
}
