// The metamodel definition the program ships: it loads from its package with the built-in data
// types, and metamodels made on it go to .zxm and come back to the same text.

#include "MDFixtures.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDRegistration.h"
#include "metamodel/MDSynchronizer.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ModelDef.h"
#include "packages/items/ScriptItems.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOMemberWrapper.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>

namespace mdtest {
namespace {

const GUID kMDDefinitionId = QUuid::fromString(QLatin1String("{285D444F-7529-401C-A494-3A18EE9224ED}"));

class TMDShippedManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

IModelDef* g_mdShipped = nullptr;

class ShippedDefinitionTest : public MetamodelTest {
protected:
    void SetUp() override
    {
        MetamodelTest::SetUp();
        RegisterScriptItemClasses();
        RegisterDefinitionItemClasses();
        RegisterClassDefItemClasses();
        RegisterMemberWrapperClasses();
        InstallExternalSources();
        Manager = Create<TMDShippedManager>(nullptr, QByteArray());
        const QString shipped = QDir::cleanPath(QStringLiteral(ZMR_FIXTURES_DIR) +
                                                QStringLiteral("/../../resources/Packages/System"));
        Manager->SystemFolder = testsupport::TempPath(QStringLiteral("system-packages"));
        QDir().mkpath(Manager->SystemFolder);
        for (const QString name : {QStringLiteral("Root.zxg"), QStringLiteral("Metamodel.zxg")})
            QFile::copy(shipped + QLatin1Char('/') + name, Manager->SystemFolder + QLatin1Char('/') + name);
        Manager->UserFolder = testsupport::TempPath(QStringLiteral("user-packages"));
        QDir().mkpath(Manager->UserFolder);
        QFile::copy(shipped + QStringLiteral("/../User/My Package.zxg"),
                    Manager->UserFolder + QStringLiteral("/My Package.zxg"));
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(Manager.get()));
        RegisterMetamodelPrototypes(static_cast<IPackageManager*>(Manager.get()));
        WriteUserPackages(Manager->UserFolder);
        Manager->LoadPackages();
        Shipped = com::Query<IModelDef>(Manager->GetModelDefs()->GetById(kMDDefinitionId));
        g_mdShipped = Shipped.get();
        ModelFileServices().FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
            return g_mdShipped && g_mdShipped->GetId() == id ? com::Ptr<IModelDef>(g_mdShipped) : nullptr;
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
        g_mdShipped = nullptr;
        Shipped = nullptr;
        PackageManager = nullptr;
        RegisterMetamodelPrototypes(nullptr);
        Manager->Remove(static_cast<IQuilBase*>(Manager.get()));
        Manager->ReleaseTree();
        Manager = nullptr;
        UnregisterScriptItemClasses();
        UnregisterDefinitionItemClasses();
        UnregisterClassDefItemClasses();
        UninstallExternalSources();
        for (const char* name :
             {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper", "TQuilAOExtFunctionWrapper",
              "TQuilAOExtProcedureWrapper", "TQuilAOParamDefWrapper"})
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        MetamodelTest::TearDown();
    }

    // Packages beside "My Package" in the user folder, written before the packages load.
    virtual void WriteUserPackages(const QString&) {}
    // A metamodel on the shipped definition, describing the package.
    com::Ptr<TMDModel> NewShippedModel(const GUID& packageId)
    {
        const auto object = CreateMetamodel(nullptr, QByteArray(), Shipped.get());
        auto model = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(object->AsObject()));
        Models.push_back(model);
        model->NewId();
        model->InitNewObject();
        model->SetName(QStringLiteral("Package Metamodel"));
        model->SetPackageID(packageId);
        return model;
    }

    com::Ptr<TMDShippedManager> Manager;
    com::Ptr<IModelDef> Shipped;
};

TEST_F(ShippedDefinitionTest, TheDefinitionLoadsWithTheBuiltInDataTypes)
{
    ASSERT_TRUE(Shipped);
    com::Query<IPackageModelDef>(Shipped)->EnsureLoaded();
    const auto dataTypes = com::Query<IMDDataTypes>(Shipped);
    ASSERT_TRUE(dataTypes);
    ASSERT_EQ(dataTypes->GetDataTypes()->GetCount(), 12);
    EXPECT_EQ(dataTypes->GetDefaultDataType()->GetName(), QStringLiteral("Boolean"));
    EXPECT_EQ(Shipped->GetName(), QStringLiteral("Metamodel"));

    // A new metamodel refers to every loaded package and describes the first.
    const auto object = CreateMetamodel(nullptr, QByteArray(), Shipped.get());
    auto model = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(object->AsObject()));
    Models.push_back(model);
    model->NewId();
    model->InitNewObject();
    EXPECT_EQ(model->GetPackages()->GetCount(), Manager->GetPackages()->GetCount());
    EXPECT_EQ(model->GetPackageID(), Manager->GetPackages()->Get(0)->GetId());
    EXPECT_TRUE(model->FindPackage(Manager->GetPackages()->Get(1)->GetId()));
    const auto a = model->AddClass(QStringLiteral("A"));
    const auto property = NewProperty(a.get(), QStringLiteral("Flag"));
    property->SetDataType(model->GetDefaultDataType().get());
    const QString text = ModelText(model.get());
    const QString fileName = testsupport::TempPath(QStringLiteral("shipped.zxm"));
    const auto loaded = SaveAndLoad(model.get(), fileName);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(testsupport::XmlLint(fileName).accepted);
    EXPECT_EQ(ModelText(loaded.get()).toStdString(), text.toStdString());
    EXPECT_EQ(
        com::Query<IMDProperty>(com::Query<IMDClass>(loaded->GetClasses()->Get(0))->GetProperties()->Get(0))
            ->GetDataTypeName(),
        QByteArray("Boolean"));
}

const GUID kSyncPackageId = QUuid::fromString(QLatin1String("{5C59D7AE-43AF-4CDD-BC81-AAED54127B82}"));
const QString kCustomerId = QStringLiteral("{D1019FFF-65DD-473D-A4F0-48510E8932AE}");
const QString kNameId = QStringLiteral("{BB0A1DE6-96A1-4E37-804D-056320D19240}");
const QString kRenameId = QStringLiteral("{79B26178-8DDF-4715-B135-E74E756D7EF1}");
const QString kLinksId = QStringLiteral("{0C53107F-3375-4EB1-96ED-2412ED8E3B98}");

QString SyncSourceXml(int kind, const QString& method)
{
    return QStringLiteral(R"(<ExternalSource ObjectType="%1" QuilAOName="ExternalSource">)"
                          R"(<Language>JScript</Language><Method>%2</Method></ExternalSource>)")
        .arg(kind)
        .arg(method);
}

QString SyncParamXml(int kind, const QString& id, const QString& name, const QString& type)
{
    return QStringLiteral(R"(<ParamDef ObjectType="%1" QuilAOName="ParamDef"><Name>%2</Name><Id>%3</Id>)"
                          R"(<DataType>%4</DataType></ParamDef>)")
        .arg(kind)
        .arg(name, id, type);
}

QString SyncEndXml(const QString& element, const QString& role, const QString& className, int type, bool many)
{
    return QStringLiteral(R"(<%1><Association ObjectType="108" QuilAOName="Association"><Name>%2</Name>)"
                          R"(<QuilAOClassName>%3</QuilAOClassName><QuilAOObjectType>%4</QuilAOObjectType>)"
                          R"(<Many>%5</Many><Owned>0</Owned><RoleName>%2</RoleName></Association></%1>)")
        .arg(element, role, className)
        .arg(type)
        .arg(many ? 1 : 0);
}

// Customer (object type 2135) with a property of every kind of accessor, a function and a
// procedure; VipCustomer (2131) under Customer; Order; and the association Customer-Orders.
QString SyncPackageXml(const QString& nameAttributes)
{
    const QString customer =
        QStringLiteral(R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>%1</Id>)"
                       R"(<Name>Customer</Name><QuilAOObjectType>2135</QuilAOObjectType><Members>)"
                       R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>%2</Id>)"
                       R"(<Name>Name</Name><Attributes>%3</Attributes><Caption>Full name</Caption>)"
                       R"(<DataType>WideString</DataType><GetMethod>%4</GetMethod><SetMethod>%5</SetMethod>)"
                       R"(</ExternalProperty>)"
                       R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>%6</Id>)"
                       R"(<Name>Orders</Name><Attributes><Item>1</Item><Item>2</Item></Attributes>)"
                       R"(<DataType>Dispatch</DataType></ExternalProperty>)"
                       R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction"><Id>%7</Id>)"
                       R"(<Name>Rename</Name><Parameters>%8</Parameters><Method>%9</Method>)")
            .arg(kCustomerId, kNameId, nameAttributes,
                 SyncSourceXml(405, QStringLiteral("Customers.GetName")),
                 SyncSourceXml(406, QStringLiteral("Customers.SetName")),
                 QStringLiteral("{C9EB3D11-0C72-430E-B62F-E06506A485D1}"), kRenameId,
                 SyncParamXml(410, QStringLiteral("{709E6B77-2E5A-42F3-BA44-DCFE56E4B42B}"),
                              QStringLiteral("NewName"), QStringLiteral("String")),
                 SyncSourceXml(407, QStringLiteral("Customers.Rename"))) +
        QStringLiteral(R"(<Result>%1</Result></ExternalFunction>)"
                       R"(<ExternalProcedure ObjectType="402" QuilAOName="ExternalProcedure"><Id>%2</Id>)"
                       R"(<Name>Refresh</Name><Parameters>%3</Parameters><Method>%4</Method>)"
                       R"(</ExternalProcedure></Members></ExternalClass>)")
            .arg(SyncParamXml(411, QStringLiteral("{BAFA911D-2F5F-485E-8C91-48268AEC7B52}"),
                              QStringLiteral("Result"), QStringLiteral("Boolean")),
                 QStringLiteral("{2AABDC9E-EAD0-41DD-9F34-6A4153822158}"),
                 SyncParamXml(410, QStringLiteral("{6950E87B-177C-47F6-8C54-7E7D35397173}"),
                              QStringLiteral("Force"), QStringLiteral("Boolean")),
                 SyncSourceXml(407, QStringLiteral("Customers.Refresh")));
    const QString vip = QStringLiteral(
        R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>{B5D61C4A-F6EF-4797-8113-2EC4D5D6B2AC}</Id>)"
        R"(<Name>VipCustomer</Name><QuilAOObjectType>2131</QuilAOObjectType><ParentFactoryName>Customer</ParentFactoryName>)"
        R"(<ParentClassType>52203</ParentClassType></ExternalClass>)");
    const QString order = QStringLiteral(
        R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>{17F818FD-81D8-4C02-8F61-97962AD0953C}</Id>)"
        R"(<Name>Order</Name><QuilAOObjectType>70001</QuilAOObjectType></ExternalClass>)");
    const QString links =
        QStringLiteral(R"(<Associations ObjectType="107" QuilAOName="Associations"><Id>%1</Id>)"
                       R"(<Name>CustomerOrders</Name><External>0</External>%2%3</Associations>)")
            .arg(kLinksId,
                 SyncEndXml(QStringLiteral("Association1"), QStringLiteral("Customer"),
                            QStringLiteral("Customer"), 52203, false),
                 SyncEndXml(QStringLiteral("Association2"), QStringLiteral("Orders"), QStringLiteral("Order"),
                            70001, true));
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                          R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20">)"
                          R"(<Id>{5C59D7AE-43AF-4CDD-BC81-AAED54127B82}</Id><Name>Sync Package</Name>)"
                          R"(<Dependencies><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id></Dependencies>)"
                          R"(<ExtQuilAOClassDefs>)") +
           customer + vip + order + QStringLiteral("</ExtQuilAOClassDefs><TemplateLinks>") + links +
           QStringLiteral("</TemplateLinks></Package>");
}

class SynchronizerTest : public ShippedDefinitionTest {
protected:
    void WriteUserPackages(const QString& folder) override
    {
        QFile file(folder + QStringLiteral("/Sync Package.zxg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SyncPackageXml(NameAttributes).toUtf8());
    }
    QString NameAttributes = QStringLiteral("<Item>1</Item><Item>3</Item>");
};

TEST_F(SynchronizerTest, APackageIsSynchronisedIntoAMetamodelAndBackFromItsFile)
{
    ASSERT_TRUE(Manager->GetPackages()->GetById(kSyncPackageId));
    const auto model = NewShippedModel(kSyncPackageId);
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    EXPECT_EQ(NamesOf(model->GetClasses().get()), (QStringList{"Order", "VipCustomer", "Customer"}));
    const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
    ASSERT_TRUE(customer);
    // 2135 is renumbered on both sides, 2131 is not.
    EXPECT_EQ(customer->GetOT(), 52203);
    EXPECT_EQ(com::Query<IMDClass>(model->GetClasses()->FindByName(QStringLiteral("VipCustomer")))->GetOT(),
              2131);
    // The Dispatch member that the association's end names is the association's, not a property.
    EXPECT_EQ(NamesOf(customer->GetProperties().get()), QStringList{QStringLiteral("Name")});
    const auto name = com::Query<IMDProperty>(customer->GetProperties()->Get(0));
    EXPECT_EQ(name->GetPropertyID(), QUuid::fromString(kNameId));
    EXPECT_EQ(name->GetCaption(), QStringLiteral("Full name"));
    EXPECT_EQ(name->GetDataTypeName(), QByteArray("WideString"));
    EXPECT_EQ(name->GetGetScriptMethod(), QStringLiteral("Customers.GetName"));
    EXPECT_EQ(name->GetSetScriptMethod(), QStringLiteral("Customers.SetName"));
    EXPECT_EQ(name->GetScriptLanguage(), QStringLiteral("JScript"));
    EXPECT_EQ(name->GetAttributes()->GetCount(), 2);
    EXPECT_EQ(name->GetQuilPackageID(), kSyncPackageId);
    EXPECT_EQ(NamesOf(customer->GetMethods().get()), (QStringList{"Refresh", "Rename"}));
    const auto rename = com::Query<IMDMethod>(customer->GetMethods()->FindByName(QStringLiteral("Rename")));
    EXPECT_EQ(rename->GetParamsText(), QStringLiteral("NewName:String"));
    EXPECT_EQ(rename->GetResultDataTypeConstantName(), QByteArray("ptBoolean"));
    EXPECT_EQ(rename->GetGetMethod(), QStringLiteral("Customers.Rename"));
    const auto refresh = com::Query<IMDMethod>(customer->GetMethods()->FindByName(QStringLiteral("Refresh")));
    EXPECT_FALSE(refresh->HasResultDataType());
    // The association and the generalization.
    ASSERT_EQ(model->GetAssociations()->GetCount(), 1);
    const auto association = model->FindAssociationByAssociationID(QUuid::fromString(kLinksId));
    ASSERT_TRUE(association);
    EXPECT_EQ(association->GetRole1(), QStringLiteral("Customer"));
    EXPECT_EQ(association->GetRole2(), QStringLiteral("Orders"));
    EXPECT_EQ(NamesOf(customer->GetAllProperties().get()), (QStringList{"Name", "Orders"}));
    EXPECT_TRUE(association->GetMany2());
    const auto vip = com::Query<IMDClass>(model->GetClasses()->FindByName(QStringLiteral("VipCustomer")));
    ASSERT_TRUE(vip->GetParentClass());
    EXPECT_EQ(vip->GetParentClass()->GetId(), customer->GetId());
    // The AutoFill workspace shows every class and link.
    const auto workSpace = com::Query<IWorkSpace>(model->GetWorkSpaces()->Get(0));
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 3);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 2);

    // Saved and loaded, it synchronises to the same text again.
    const QString text = ModelText(model.get());
    const QString fileName = testsupport::TempPath(QStringLiteral("synchronised.zxm"));
    const auto loaded = SaveAndLoad(model.get(), fileName);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(testsupport::XmlLint(fileName).accepted);
    TMDPackageSynchronizer(loaded.get()).SynchronizeMetaModel();
    EXPECT_EQ(ModelText(loaded.get()).toStdString(), text.toStdString());

    // The self-tests find nothing wrong with either.
    for (const auto& tested : {model, loaded}) {
        const std::int32_t before = GlobalLog->GetCount();
        tested->RunSelfTests();
        QStringList entries;
        for (std::int32_t i = before; i < GlobalLog->GetCount(); ++i)
            entries << GlobalLog->GetShortText(i);
        EXPECT_EQ(entries, (QStringList{"Test Start", "Test End"}));
        LogCount = GlobalLog->GetCount();
    }
}

TEST_F(SynchronizerTest, AMissingPackageIsReportedAndNothingChanges)
{
    const GUID missing = QUuid::fromString(QLatin1String("{00000000-1111-2222-3333-444444444444}"));
    const auto model = NewShippedModel(missing);
    model->AddClass(QStringLiteral("Kept"));
    const QString before = ModelText(model.get());
    try {
        TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
        FAIL() << "no exception";
    } catch (const EQuilException& error) {
        EXPECT_EQ(error.ErrorText,
                  QStringLiteral("Metamodel cannot be synchonized \"Package Metamodel\", required "
                                 "package has not been found."));
        EXPECT_EQ(error.Details,
                  QStringLiteral("Package with Id \"{00000000-1111-2222-3333-444444444444}\" has "
                                 "not been loaded"));
    }
    EXPECT_EQ(ModelText(model.get()), before);
}

class FailingSynchronizerTest : public SynchronizerTest {
protected:
    void SetUp() override
    {
        NameAttributes = QStringLiteral("<Item>1</Item><Item>99</Item>");
        SynchronizerTest::SetUp();
    }
};

TEST_F(FailingSynchronizerTest, AConversionThatWouldFailChangesNothing)
{
    const auto model = NewShippedModel(kSyncPackageId);
    const auto stale = model->AddClass(QStringLiteral("Stale"));
    NewProperty(stale.get(), QStringLiteral("Gone"));
    const QString before = ModelText(model.get());
    try {
        TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
        FAIL() << "no exception";
    } catch (const EQuilException& error) {
        EXPECT_EQ(error.ErrorText, QStringLiteral("Error during synchronization of attribute \"Name\"."));
        EXPECT_EQ(error.Details, QStringLiteral("Uknown Attribute (99)"));
    }
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());
}

} // namespace
} // namespace mdtest
