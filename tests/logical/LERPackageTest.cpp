// The logical model definition the program ships: it loads from its package with its data types in
// order, carries the data type the attributes' loading knows by id, and models made on it go to
// .zxl and .zbl and come back to the same text.

#include "LERFixtures.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "logical/LERRegistration.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ModelDef.h"
#include "packages/items/ScriptItems.h"
#include "platform/com/Guid.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>

namespace lertest {
namespace {

const GUID kDefinitionId = com::Guid("{EA48A89F-FEB3-4113-84D4-339BA56EF52D}");

class TShippedManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

IModelDef* g_shipped = nullptr;

class ShippedDefinitionTest : public LogicalTest {
protected:
    void SetUp() override
    {
        LogicalTest::SetUp();
        RegisterScriptItemClasses();
        RegisterDefinitionItemClasses();
        Manager = Create<TShippedManager>(nullptr, QByteArray());
        // The shipped root and logical packages only: the database definitions beside them need the
        // physical classes, which these tests do not register.
        const QString shipped =
            QDir::cleanPath(QStringLiteral(ZMR_FIXTURES_DIR) + QStringLiteral("/../../resources/Packages/System"));
        Manager->SystemFolder = testsupport::TempPath(QStringLiteral("system-packages"));
        QDir().mkpath(Manager->SystemFolder);
        for (const QString name : {QStringLiteral("Root.zxg"), QStringLiteral("Logical Model.zxg")})
            QFile::copy(shipped + QLatin1Char('/') + name, Manager->SystemFolder + QLatin1Char('/') + name);
        Manager->UserFolder = testsupport::TempPath(QStringLiteral("user-packages"));
        QDir().mkpath(Manager->UserFolder);
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(Manager.get()));
        RegisterLogicalPrototypes(static_cast<IPackageManager*>(Manager.get()));
        LogCount = GlobalLog->GetCount();
        Manager->LoadPackages();
        const auto found = Manager->GetModelDefs()->GetById(kDefinitionId);
        Shipped = com::Query<IModelDef>(found);
        g_shipped = Shipped.get();
        ModelFileServices().FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
            return g_shipped && g_shipped->GetId() == id ? com::Ptr<IModelDef>(g_shipped) : nullptr;
        };
    }
    void TearDown() override
    {
        for (std::int32_t i = LogCount; i < GlobalLog->GetCount(); ++i)
            ADD_FAILURE() << GlobalLog->GetShortText(i).toStdString() << " / "
                          << GlobalLog->GetLongText(i).toStdString();
        for (const auto& model : Models)
            com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->ReleaseTree();
        Models.clear();
        g_shipped = nullptr;
        Shipped = nullptr;
        PackageManager = nullptr;
        Manager->Remove(static_cast<IQuilBase*>(Manager.get()));
        Manager->ReleaseTree();
        Manager = nullptr;
        UnregisterScriptItemClasses();
        UnregisterDefinitionItemClasses();
        LogicalTest::TearDown();
    }
    com::Ptr<TLERModel> NewShippedModel()
    {
        const auto object = CreateLogicalModel(nullptr, QByteArray(), Shipped.get());
        auto model = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(object->AsObject()));
        model->NewId();
        model->InitNewObject();
        model->SetName(QStringLiteral("Shipped"));
        Models.push_back(model);
        return model;
    }

    com::Ptr<TShippedManager> Manager;
    com::Ptr<IModelDef> Shipped;
    std::int32_t LogCount = 0;
};

TEST_F(ShippedDefinitionTest, TheDefinitionLoadsWithItsDataTypesInOrder)
{
    ASSERT_TRUE(Shipped);
    // The package holds the definition's contents until the first model needs them.
    const auto definition = com::Query<IPackageModelDef>(Shipped);
    ASSERT_TRUE(definition);
    definition->EnsureLoaded();
    const auto container = com::Query<ILERDataTypesContainer>(Shipped);
    ASSERT_TRUE(container);
    EXPECT_EQ(Shipped->GetAbbrev(), QByteArray("LER"));
    EXPECT_EQ(NamesOf(container->GetDataTypes().get()),
              (QStringList{"Bigint", "Byte", "Character(%p1)", "Float(%p1)", "Integer", "VarChar",
                           "VarChar(%p1)"}));
    const auto varChar = com::Query<ILERDataType>(
        container->GetDataTypes()->GetById(com::Guid("{587F9111-78D2-428B-877B-C83D807313FD}")));
    ASSERT_TRUE(varChar);
    EXPECT_EQ(varChar->GetName(), QStringLiteral("VarChar(%p1)"));
    EXPECT_EQ(varChar->GetParam1Name(), QStringLiteral("Length"));
    EXPECT_EQ(varChar->GetParam1Min(), 1);
    EXPECT_EQ(varChar->GetParam1Max(), 8000);
    EXPECT_EQ(varChar->GetParam1Default(), 20);
    EXPECT_TRUE(varChar->HasParam1());
    EXPECT_FALSE(varChar->HasParam2());
    for (int i = 0; i < container->GetDataTypes()->GetCount(); ++i) {
        const auto dataType = com::Query<ILERDataType>(container->GetDataTypes()->Get(i));
        SCOPED_TRACE(dataType->GetName().toStdString());
        const auto conversion = com::Query<IQuilBase>(dataType->GetConversionIdentifier());
        ASSERT_TRUE(conversion);
        // The conversion names the type without its parameter places.
        EXPECT_FALSE(conversion->GetName().isEmpty());
        EXPECT_TRUE(dataType->GetName().startsWith(conversion->GetName()));
    }
}

TEST_F(ShippedDefinitionTest, AModelOnItGoesToXmlAndBinaryAndBack)
{
    ASSERT_TRUE(Shipped);
    const auto model = NewShippedModel();
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto id = NewAttribute(customer.get(), QStringLiteral("Id"));
    EXPECT_EQ(id->GetDataType()->GetName(), QStringLiteral("Bigint"));
    customer->GetPrimaryIdentifier()->AddAttribute(id.get());
    const auto name = NewAttribute(customer.get(), QStringLiteral("Name"));
    ASSERT_TRUE(name->ChangeDataTypeByName(QStringLiteral("VarChar(%p1)")));
    name->SetDataTypeParam1(QStringLiteral("40"));
    const auto order = NewEntity(model.get(), QStringLiteral("Order"));
    NewRelation(model.get(), customer.get(), order.get());
    model->CreateInheritance(customer.get(), NewEntity(model.get(), QStringLiteral("Vip")).get());
    const QString text = ModelText(model.get());

    const QString xml = testsupport::TempPath(QStringLiteral("shipped.zxl"));
    ASSERT_TRUE(
        SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model.get())).get(), xml));
    const auto lint = testsupport::XmlLint(xml);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    const QString binary = testsupport::TempPath(QStringLiteral("shipped.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model.get())).get(), binary));
    for (const auto& loaded : {LoadModelXmlFile(nullptr, xml), LoadModelBinaryFile(nullptr, binary)}) {
        ASSERT_TRUE(loaded);
        auto typed = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(loaded->AsObject()));
        ASSERT_TRUE(typed);
        Models.push_back(typed);
        EXPECT_EQ(ModelText(typed.get()).toStdString(), text.toStdString());
    }
}

} // namespace
} // namespace lertest
