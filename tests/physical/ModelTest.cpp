// The physical model as a container: names of new children, the registries later kinds fill, and
// the verificator a model gets for its platform.

#include "PhysicalFixture.h"

#include "core/QuilException.h"
#include "model/Model.h"
#include "model/PrototypePattern.h"
#include "physical/PERAttribute.h"
#include "physical/PERDataType.h"
#include "physical/PERDatabaseDef.h"
#include "physical/PEREntity.h"
#include "physical/PERForeignKey.h"
#include "physical/PERIndex.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERRelation.h"
#include "physical/PERSchema.h"
#include "physical/PERStructure.h"
#include "physical/PERSynonym.h"
#include "physical/PERUserDataType.h"
#include "physical/UniqueList.h"
#include "physical/Verificator2.h"

#include <QStringList>

using namespace phystest;

namespace {

// A synonym class standing in for a kind a later unit registers.
class TLaterKind : public TPERSynonym {
public:
    using TPERSynonym::TPERSynonym;
    std::int32_t GetObjectType() override { return 59001; }
    QString GetDefaultObjectName() override { return QStringLiteral("Later"); }
};

com::Ptr<IUnknown> ListEditObject(IQuilBase*, IQuilList* list)
{
    return com::Ptr<IUnknown>(list);
}

} // namespace

TEST_F(PhysicalTest, NewChildrenGetNamesUniqueInTheirList)
{
    const auto model = NewModel();
    for (int i = 0; i < 3; ++i)
        model->CreateNewObject(PERObjectType::Schema, QString());
    model->CreateNewObject(PERObjectType::UserDataType, QString());
    EXPECT_EQ(NamesOf(model->GetSchemas().get()),
              QStringList({QStringLiteral("Schema1"), QStringLiteral("Schema2"), QStringLiteral("Schema3")}));
    EXPECT_EQ(NamesOf(model->GetUserDataTypes().get()), QStringList({QStringLiteral("UserDataType1")}));

    // A base name gets the first number that no name of the kind's list has.
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Schema"), PERObjectType::Schema),
              QStringLiteral("Schema4"));
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Sales"), PERObjectType::Schema), QStringLiteral("Sales1"));
    // The lists are separate: user data types count their own names.
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Schema"), PERObjectType::UserDataType),
              QStringLiteral("Schema1"));
}

TEST_F(PhysicalTest, LaterKindsRegisterTheirClassesByObjectType)
{
    EXPECT_FALSE(PERClassOf(59001));
    RegisterPERClass(59001, &BaseClassOf<TLaterKind>());
    const auto model = NewModel();
    const auto made = model->CreateNewObjectInternal(59001, true, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetObjectType(), 59001);
    com::Query<_IQuilBaseInternal>(made)->ReleaseTree();
    RegisterPERClass(59001, nullptr);
    EXPECT_FALSE(PERClassOf(59001));
    EXPECT_THROW(model->CreateNewObjectInternal(59001, true, true), EQuilException);
    // The classes of this unit are there from the start.
    for (const std::int32_t type : {PERObjectType::Schema, PERObjectType::Synonym,
                                    PERObjectType::UserDataType, PERObjectType::RenamerLog})
        EXPECT_TRUE(PERClassOf(type)) << type;
}

TEST_F(PhysicalTest, ListEditObjectsComeFromTheirRegistry)
{
    const auto model = NewModel();
    // Nothing is registered yet: asking is an error, not a crash.
    EXPECT_FALSE(PEREditObjectCreatorOf(PERObjectType::Schema));
    EXPECT_THROW(model->CreateListEditObject(PERObjectType::Schema), EQuilException);
    RegisterPEREditObject(PERObjectType::Schema, &ListEditObject);
    const auto edit = model->CreateListEditObject(PERObjectType::Schema);
    EXPECT_EQ(com::Identity(edit.get()), com::Identity(model->GetSchemas().get()));
    RegisterPEREditObject(PERObjectType::Schema, nullptr);
    EXPECT_THROW(model->CreateListEditObject(PERObjectType::Schema), EQuilException);
}

TEST_F(PhysicalTest, EachPlatformGetsItsRuleSet)
{
    struct Case {
        const char* DefinitionId;
        const char* Factory;
    };
    const Case cases[] = {
        {"{91852CC6-AA58-48F3-9B08-763033A5CA1D}", "TPERVerificator2MY50Factory"},
        {"{1695DC86-D845-4408-B807-217C698FFE80}", "TPERVerificator2PG81Factory"},
        {"{5E6B146D-203F-4E60-9F2F-935C2BCE16CF}", "TPERVerificator2GP42Factory"},
        // A listed platform without a rule set of its own, and a platform of no list.
        {"{3D070869-B296-4B66-BF19-8B1189C13972}", "TPERVerificator2Factory"},
        {"{7E570000-0000-4000-8000-000000000022}", "TPERVerificator2Factory"},
    };
    for (const Case& c : cases) {
        const auto definition = Create<TPERDatabaseDef>(nullptr, QByteArray());
        definition->SetId(QUuid::fromString(QLatin1String(c.DefinitionId)));
        const auto model = NewModel(false);
        model->SetModelDef(static_cast<IModelDef*>(definition.get()));
        const TBaseClass* cls = Verificator2ClassFor(static_cast<IModel*>(model.get()));
        ASSERT_TRUE(cls) << c.DefinitionId;
        const auto verificator = cls->Create(AsBase(model.get()), QByteArray());
        EXPECT_EQ(verificator->GetQuilAOFactoryClass()->ClassName().toStdString(), c.Factory)
            << c.DefinitionId;
        verificator->ReleaseTree();
        model->SetModelDef(nullptr);
        definition->ReleaseTree();
    }
    // Without a definition the engine itself serves.
    const auto bare = NewModel(false);
    const auto engine = Verificator2ClassFor(static_cast<IModel*>(bare.get()))->Create(nullptr, QByteArray());
    EXPECT_EQ(engine->GetQuilAOFactoryClass()->ClassName().toStdString(), "TVerificator2Factory");
    engine->ReleaseTree();
}

// Verificators make their unique lists by object type, and a second-generation list files each
// conflict it makes; other types make nothing or fail.
TEST_F(PhysicalTest, UniqueListsAndConflictsAreMadeByType)
{
    const auto model = NewModel();
    const auto first = model->CreateNewObjectInternal(PERObjectType::Verificator, false, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetObjectType(), 2026);
    const auto list = first->CreateNewObjectInternal(1049, true, true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetObjectType(), 1049);
    EXPECT_TRUE(com::Query<IUniqueList>(list));
    com::Query<_IQuilBaseInternal>(list)->ReleaseTree();
    EXPECT_FALSE(first->CreateNewObjectInternal(1246, true, true));

    const auto second = model->CreateNewObjectInternal(1245, false, true);
    ASSERT_TRUE(second);
    auto* engine = dynamic_cast<TVerificator2*>(second->AsObject());
    ASSERT_TRUE(engine);
    const auto unique = engine->GetUniqueList();
    ASSERT_TRUE(unique);
    const auto conflict = unique->CreateNewObjectInternal(1246, false, true);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->GetObjectType(), 1246);
    const auto conflicts = com::Query<IUniqueList>(unique)->GetConflicts();
    ASSERT_EQ(conflicts->GetCount(), 1);
    EXPECT_EQ(com::Identity(conflicts->Get(0).get()), com::Identity(conflict.get()));
    EXPECT_ANY_THROW(unique->CreateNewObjectInternal(1049, true, true));
}

// Copies are made of the class registered for a physical type; a non-identifying relationship is
// a relationship; other types go to the model's own pattern.
TEST_F(PhysicalTest, CopiesAreMadeOfTheClassOfTheirType)
{
    const auto model = NewModel();
    const auto pattern = com::Query<IPrototypePattern>(model->GetPattern());
    ASSERT_TRUE(pattern);
    struct Case {
        std::int32_t Type;
        const TBaseClass* Class;
    };
    const Case cases[] = {
        {PERObjectType::Schema, &BaseClassOf<TPERSchema>()},
        {PERObjectType::Synonym, &BaseClassOf<TPERSynonym>()},
        {PERObjectType::UserDataType, &BaseClassOf<TPERUserDataType>()},
        {PERObjectType::DataType, &BaseClassOf<TPERDataType>()},
        {PERObjectType::DatabaseDef, &BaseClassOf<TPERDatabaseDef>()},
        {PERObjectType::Entity, &BaseClassOf<TPEREntity>()},
        {PERObjectType::Attribute, &BaseClassOf<TPERAttribute>()},
        {PERObjectType::KeyConstraint, &BaseClassOf<TPERKeyConstraint>()},
        {PERObjectType::KeyConstraintItem, &BaseClassOf<TPERKeyConstraintItem>()},
        {PERObjectType::Index, &BaseClassOf<TPERIndex>()},
        {PERObjectType::IndexItem, &BaseClassOf<TPERIndexItem>()},
        {PERObjectType::Relation, &BaseClassOf<TPERRelation>()},
        {PERObjectType::ForeignKey, &BaseClassOf<TPERForeignKey>()},
        {ModelObjectType::ModelTitle, CommonModelObjectClass(ModelObjectType::ModelTitle)},
        // Not copied through the physical table.
        {PERObjectType::ExtendedProperty, nullptr},
        {PERObjectType::RenamerLog, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pattern->GetClassForType(c.Type), c.Class) << c.Type;
    EXPECT_TRUE(CommonModelObjectClass(ModelObjectType::ModelTitle));

    // A non-identifying relationship is copied as a relationship.
    EXPECT_EQ(pattern->GetClassForType(PERObjectType::NonIdentifyingRelation), &BaseClassOf<TPERRelation>());
    // A kind resolves to the class registered for it last; the view class is put back afterwards.
    const TBaseClass* registered = PERClassOf(PERObjectType::View);
    EXPECT_EQ(pattern->GetClassForType(PERObjectType::View), registered);
    RegisterPERClass(PERObjectType::View, &BaseClassOf<TLaterKind>());
    EXPECT_EQ(pattern->GetClassForType(PERObjectType::View), &BaseClassOf<TLaterKind>());
    RegisterPERClass(PERObjectType::View, registered);
}
