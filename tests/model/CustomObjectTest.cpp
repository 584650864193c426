#include "ModelObjectFixtures.h"

#include "model/BaseClassesException.h"
#include "scripting/BaseTemplate.h"
#include "scripting/QuilAO.h"

using namespace modelobjtest;

namespace {

// Does the form work itself, as a descendant with a form of its own would.
class TFormCustomObject : public TQuilCustomObject {
public:
    using TQuilCustomObject::TQuilCustomObject;
    void InitCustomForm(IDispatch* form) override { Forms.push_back(com::Ptr<IDispatch>(form)); }
    std::vector<com::Ptr<IDispatch>> Forms;
};

TQuilCustomObject* Custom(IQuilBase* object)
{
    return dynamic_cast<TQuilCustomObject*>(object->AsObject());
}

class CustomObjectTest : public ModelObjectTest {
protected:
    com::Ptr<IQuilBase> NewUserObject(const QString& name = QString())
    {
        return Model->CreateNewObject(kUserKindType, name);
    }
    com::Ptr<IBaseTemplate> KindTemplate()
    {
        return Model->GetClassTemplate()->FindTargetTemplate(kUserKindType);
    }
    TQuilCustomObjectClassDef* ClassDefOf(IQuilBase* object)
    {
        return dynamic_cast<TQuilCustomObjectClassDef*>(com::Query<IQuilAOExt>(object)->GetClassDef().get());
    }
};

} // namespace

TEST_F(CustomObjectTest, AnObjectOfADeclaredKindIsCreatedNamedAndCarriesItsKind)
{
    const auto object = NewUserObject();
    ASSERT_TRUE(object);
    EXPECT_TRUE(com::Query<IQuilCustomObject>(object));
    EXPECT_EQ(object->GetObjectType(), kUserKindType) << "the template's type, not one of the class";
    EXPECT_EQ(object->GetObjectTypeName(), QStringLiteral("MOUserKind"));
    EXPECT_EQ(com::Query<IQuilAO>(object)->GetScriptClassName(), QStringLiteral("MOUserKind"));
    EXPECT_TRUE(modelobjtest::Same(Custom(object.get())->GetTemplate().get(), KindTemplate().get()));
    EXPECT_EQ(object->GetName(), QStringLiteral("UserObject1"));
    EXPECT_TRUE(Holds(ModelBase(), "UserObjects", object.get()));
    EXPECT_TRUE(modelobjtest::Same(object->GetOwner().get(), ModelBase()));

    TQuilCustomObjectClassDef* classDef = ClassDefOf(object.get());
    ASSERT_NE(classDef, nullptr);
    EXPECT_EQ(classDef->GetObjectType(), kUserKindType);
    EXPECT_TRUE(com::Query<IQuilCustomObjectClassDef>(static_cast<IQuilAOClassDef*>(classDef)));

    EXPECT_EQ(NewUserObject()->GetName(), QStringLiteral("UserObject2"));
}

TEST_F(CustomObjectTest, TheClassDefinitionNamesTheObjectsOfItsKind)
{
    const auto first = NewUserObject(QStringLiteral("First"));
    TQuilCustomObjectClassDef* classDef = ClassDefOf(first.get());
    ASSERT_NE(classDef, nullptr);
    classDef->SetDefaultName(QStringLiteral("Widget"));
    EXPECT_EQ(first->GetDefaultObjectName(), QStringLiteral("Widget"));
    EXPECT_EQ(NewUserObject()->GetName(), QStringLiteral("Widget1"));
    classDef->SetDefaultName(QString());
    EXPECT_EQ(first->GetDefaultObjectName(), QStringLiteral("UserObject"));
}

TEST_F(CustomObjectTest, ChildrenAreMadeThroughTheTemplateOfTheKind)
{
    const auto parent = NewUserObject();
    const auto part = parent->CreateNewObject(kUserPartType, QString());
    ASSERT_TRUE(part);
    EXPECT_TRUE(com::Query<IQuilCustomObject>(part));
    EXPECT_EQ(part->GetObjectType(), kUserPartType);
    EXPECT_EQ(com::Query<IQuilAO>(part)->GetScriptClassName(), QStringLiteral("MOUserPart"));
    EXPECT_EQ(Custom(part.get())->GetTemplate()->GetName(), QByteArray("MOUserPart"));
    EXPECT_TRUE(modelobjtest::Same(part->GetOwner().get(), parent.get()));
    EXPECT_TRUE(Holds(parent.get(), "Parts", part.get()));
    EXPECT_FALSE(part->GetId().isNull());
    EXPECT_TRUE(modelobjtest::Same(parent->FindObjectById(part->GetId()).get(), part.get()));

    // A temporary child is made but not filed.
    const auto temp = parent->CreateNewObjectInternal(kUserPartType, true, false);
    ASSERT_TRUE(temp);
    EXPECT_FALSE(Holds(parent.get(), "Parts", temp.get()));
}

TEST_F(CustomObjectTest, KindsTheTemplateDoesNotHoldInAListAreRefused)
{
    const auto parent = NewUserObject();
    for (const std::int32_t type : {kUserSingleType, modelobjtest::kEntityType, 9999}) {
        SCOPED_TRACE(type);
        try {
            parent->CreateNewObjectInternal(type, false, true);
            ADD_FAILURE() << "created";
        } catch (const EQuilCreateInternalObjectException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("New object can't be created!"));
            EXPECT_TRUE(e.Details.endsWith(QStringLiteral("can't create object of type %1").arg(type)));
        }
    }
}

TEST_F(CustomObjectTest, RemovingAReferencedObjectOnlyDropsTheReference)
{
    const auto object = NewUserObject();
    const auto entity = NewEntity(QStringLiteral("Customer"));
    object->AddLink(entity.get(), true);
    ASSERT_TRUE(Holds(object.get(), "Watched", entity.get()));
    ASSERT_TRUE(Holds(entity.get(), "Watchers", object.get()));

    entity->Delete();

    EXPECT_FALSE(Holds(object.get(), "Watched", entity.get()));
    EXPECT_TRUE(Holds(ModelBase(), "UserObjects", object.get()));
    EXPECT_FALSE(object->IsDeleted());
    EXPECT_EQ(com::Query<_IQuilBaseInternal>(object)->GetDeleteState(), 0);
    EXPECT_TRUE(modelobjtest::Same(object->GetOwner().get(), ModelBase()));
}

TEST_F(CustomObjectTest, CustomObjectsMakeNoLinkObjects)
{
    const auto object = NewUserObject();
    const auto a = NewEntity(QStringLiteral("A"));
    const auto b = NewEntity(QStringLiteral("B"));
    Model->Messages.clear();
    EXPECT_FALSE(object->CreateLinkObjectNotify(a.get(), b.get(), nullptr, kRelationType));
    EXPECT_TRUE(Model->Messages.empty());
}

TEST_F(CustomObjectTest, ACloneIsATemporaryObjectOfTheSameKindWithTheSameValues)
{
    const auto object = NewUserObject(QStringLiteral("Original"));
    const auto clone = com::Query<IQuilBaseEditable>(object)->Clone();
    ASSERT_TRUE(clone);
    EXPECT_FALSE(modelobjtest::Same(clone.get(), object.get()));
    EXPECT_EQ(clone->GetObjectType(), kUserKindType);
    EXPECT_EQ(clone->GetName(), QStringLiteral("Original"));
    EXPECT_TRUE(com::Query<_IQuilBaseInternal>(clone)->IsTempObj());
    EXPECT_FALSE(Holds(ModelBase(), "UserObjects", clone.get()));
}

TEST_F(CustomObjectTest, InitFormIsOfferedToPackageScriptsAndElseDoneByTheObject)
{
    const auto object =
        Create<TFormCustomObject>(ModelBase(), QByteArray("MOUserKind"), KindTemplate().get());
    EXPECT_EQ(object->GetObjectType(), kUserKindType);
    const auto form = NewEntity(QStringLiteral("FormStandIn"));
    TQuilAOVariantList params;
    params[0] = QuilAODispatchValue(com::Query<IDispatch>(form).get());
    // No package script defines "InitForm": the offer comes back to the object, once.
    object->CallProcedure(QStringLiteral("InitForm"), params);
    ASSERT_EQ(object->Forms.size(), 1u);
    EXPECT_TRUE(modelobjtest::Same(object->Forms[0].get(), form.get()));

    // Custom objects show the members every object has and "InitForm", nothing of the model layers.
    EXPECT_TRUE(object->SupportsProperty(QStringLiteral("Name")));
    EXPECT_FALSE(object->SupportsProperty(QStringLiteral("GalleryID")));
    EXPECT_FALSE(object->SupportsProperty(QStringLiteral("VerifyState")));
    object->Forms.clear();
}

TEST_F(CustomObjectTest, ChildrenOfAClassAreMadeWithTheirLightConstructor)
{
    const auto parent = NewUserObject();
    const auto list = Create<TQuilList>();
    const auto note =
        Custom(parent.get())->CreateChildOfClass(BaseClassOf<TMONote>(), list.get(), false, true);
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->GetId().isNull());
    EXPECT_EQ(list->GetCount(), 1);
    const auto temp =
        Custom(parent.get())->CreateChildOfClass(BaseClassOf<TMONote>(), list.get(), true, true);
    ASSERT_TRUE(temp);
    EXPECT_FALSE(temp->GetId().isNull());
    EXPECT_EQ(list->GetCount(), 1) << "a temporary child is not filed";
    list->Clear();
}
