// The physical model as a container: names of new children, the registries later kinds fill, and
// the verificator a model gets for its platform.

#include "PhysicalFixture.h"

#include "core/QuilException.h"
#include "model/Model.h"
#include "physical/PERStructure.h"
#include "physical/PERSynonym.h"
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
