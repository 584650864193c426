// The metamodel definition the program ships: it loads from its package with the built-in data
// types, and metamodels made on it go to .zxm and come back to the same text.

#include "MDFixtures.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDPackageModel.h"
#include "metamodel/MDRegistration.h"
#include "metamodel/MDSynchronizer.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/ModelDef.h"
#include "packages/items/ScriptItems.h"
#include "packages/items/TemplateLinks.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOProperty.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFile>

#include <functional>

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
        for (const QString& name : {QStringLiteral("Root.zxg"), QStringLiteral("Metamodel.zxg")})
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
        if (KeepUserPackages) return;
        QFile file(folder + QStringLiteral("/Sync Package.zxg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SyncPackageXml(NameAttributes).toUtf8());
    }
    QString NameAttributes = QStringLiteral("<Item>1</Item><Item>3</Item>");
    bool KeepUserPackages = false;

    com::Ptr<IPackage> SyncPackage()
    {
        return com::Query<IPackage>(Manager->GetPackages()->GetById(kSyncPackageId));
    }
    // The class definition of the package named as given.
    com::Ptr<IExtQuilAOClassDef> ClassDef(const QString& name)
    {
        const auto defs =
            com::Query<_IQuilBaseInternal>(SyncPackage())->GetListProperty("ExtQuilAOClassDefs");
        return com::Query<IExtQuilAOClassDef>(defs->FindByName(name));
    }
    static com::Ptr<IQuilAOMember> MemberOf(IExtQuilAOClassDef* def, const QString& name)
    {
        const auto members = def->GetExtClassDef()->GetMemberList();
        for (int i = 0; i < members->GetCount(); ++i)
            if (const auto member = com::Query<IQuilAOMember>(members->Get(i));
                member && member->GetName() == name)
                return member;
        return nullptr;
    }
    static QStringList MemberNames(IExtQuilAOClassDef* def)
    {
        QStringList names;
        const auto members = def->GetExtClassDef()->GetMemberList();
        for (int i = 0; i < members->GetCount(); ++i)
            if (const auto member = com::Query<IQuilAOMember>(members->Get(i))) names << member->GetName();
        names.sort();
        return names;
    }
    // Everything the package says about its classes and links, one line each.
    std::string PackageDump() { return PackageLines().join(QLatin1Char('|')).toStdString(); }
    QStringList PackageLines()
    {
        QStringList lines;
        const auto defs =
            com::Query<_IQuilBaseInternal>(SyncPackage())->GetListProperty("ExtQuilAOClassDefs");
        for (int i = 0; i < defs->GetCount(); ++i) {
            const auto def = com::Query<IExtQuilAOClassDef>(defs->Get(i));
            lines << defs->Get(i)->GetName() + QLatin1Char(' ') +
                         QString::number(def->GetQuilAOObjectType()) + QLatin1Char(' ') +
                         def->GetParentFactoryName() + QLatin1Char(' ') +
                         MemberNames(def.get()).join(QLatin1Char(','));
        }
        const auto links = SyncPackage()->GetTemplateLinks();
        for (int i = 0; i < links->GetCount(); ++i)
            lines << links->Get(i)->GetName();
        return lines;
    }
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

// The metamodel is changed and written back into the package; the package, saved and read again,
// gives the same metamodel.
TEST_F(SynchronizerTest, AChangedMetamodelIsWrittenBackAndComesBackFromThePackageFile)
{
    const auto model = NewShippedModel(kSyncPackageId);
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
    ASSERT_TRUE(customer);

    // A new property with a default, a getter and an attribute; a method that loses its result; a
    // method that is gone; a new class with a member of the package and an association to it.
    const auto age = NewProperty(customer.get(), QStringLiteral("Age"));
    age->SetQuilPackageID(kSyncPackageId);
    age->SetDataType(model->GetDataTypeSource()->FindDataType("Integer").get());
    age->SetDefaultValue(QStringLiteral("42"));
    age->SetDynamic(true);
    age->SetGetScriptMethod(QStringLiteral("Customers.GetAge"));
    age->SetScriptLanguage(QStringLiteral("JScript"));
    const auto attribute = com::Query<IQuilBase>(model->GetAttributes()->Get(0));
    age->LinkObject(attribute.get(), QByteArray(), 0);
    attribute->LinkObject(age.get(), QByteArray(), 0);
    const auto rename = com::Query<IMDMethod>(customer->GetMethods()->FindByName(QStringLiteral("Rename")));
    const GUID renameId = rename->GetMethodID();
    rename->SetResultDataType(nullptr);
    com::Query<IQuilBase>(customer->GetMethods()->FindByName(QStringLiteral("Refresh")))->Delete();
    const auto invoice = model->AddClass(QStringLiteral("Invoice"));
    invoice->SetOT(70002);
    const auto total = NewProperty(invoice.get(), QStringLiteral("Total"));
    total->SetQuilPackageID(kSyncPackageId);
    total->SetDataType(model->GetDataTypeSource()->FindDataType("Real").get());
    total->SetDynamic(true);
    const auto billed = model->AddAssociation(customer.get(), invoice.get());
    ASSERT_TRUE(billed);
    billed->SetName(QStringLiteral("CustomerInvoices"));
    billed->SetRole2(QStringLiteral("Invoices"));
    billed->SetMany2(true);
    billed->SetDynamic(true);
    // A class of no package, without links: no class definition is written for it.
    model->AddClass(QStringLiteral("Loose"));

    TMDPackageSynchronizer(model.get()).SynchronizePackage();
    EXPECT_TRUE(SyncPackage()->IsModified());
    EXPECT_EQ(PackageDump(), "Customer 52203  Age,Name,Rename|VipCustomer 2131 Customer |Order 70001  |"
                             "Invoice 70002  Total|CustomerOrders|CustomerInvoices");
    EXPECT_EQ(invoice->GetClassID(), com::Query<IQuilBase>(ClassDef(QStringLiteral("Invoice")))->GetId());
    const auto renameMember = MemberOf(ClassDef(QStringLiteral("Customer")).get(), QStringLiteral("Rename"));
    EXPECT_EQ(renameMember->GetKind(), QuilAOMemberKind::ExtProcedure);
    EXPECT_EQ(renameMember->GetId(), renameId);
    const auto ageMember = com::Query<IQuilAOExtProperty>(
        MemberOf(ClassDef(QStringLiteral("Customer")).get(), QStringLiteral("Age")));
    ASSERT_TRUE(ageMember);
    EXPECT_EQ(ageMember->GetId(), age->GetPropertyID());
    EXPECT_EQ(ageMember->GetDataType(), QuilAOType::Integer);
    EXPECT_EQ(ageMember->GetDefaultValue().vt, VT_I4);
    EXPECT_EQ(ageMember->GetDefaultValue().lVal, 42);
    const auto getter = com::Query<IQuilAOExternalSource>(ageMember->GetGetterSource());
    ASSERT_TRUE(getter);
    EXPECT_EQ(getter->GetScriptName(), QByteArray("Customers"));
    EXPECT_EQ(getter->GetFunctionName(), QByteArray("GetAge"));
    EXPECT_FALSE(ageMember->GetSetterSource());
    EXPECT_EQ(com::Query<_IPropertyAttributes>(ageMember)->GetAttributeCount(), 1);
    const auto links = com::Query<ITemplateLinks>(
        SyncPackage()->GetTemplateLinks()->FindByName(QStringLiteral("CustomerInvoices")));
    ASSERT_TRUE(links);
    EXPECT_EQ(links->GetLink1()->GetName(), QStringLiteral("Customer"));
    EXPECT_EQ(links->GetLink1()->GetClassName(), QByteArray("Customer"));
    EXPECT_EQ(links->GetLink2()->GetName(), QStringLiteral("Invoices"));
    EXPECT_TRUE(links->GetLink2()->GetMany());
    EXPECT_EQ(links->GetLink2()->GetObjectType(), 70002);

    // The package goes to its file and comes back; the metamodel, saved beside it, is synchronised
    // from it to the text it had.
    const QString text = ModelText(model.get());
    const QString modelFile = testsupport::TempPath(QStringLiteral("written-back.zxm"));
    ASSERT_TRUE(SaveModelXmlFile(
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model.get())).get(), modelFile));
    ASSERT_EQ(SyncPackage()->Save(), PackageSaveResult::Saved);
    const QString packageFile = Manager->UserFolder + QStringLiteral("/Sync Package.zxg");
    EXPECT_TRUE(testsupport::XmlLint(packageFile).accepted);
    TearDown();
    KeepUserPackages = true;
    SetUp();
    const auto loaded = LoadModelXmlFile(nullptr, modelFile);
    ASSERT_TRUE(loaded);
    auto typed = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(loaded->AsObject()));
    Models.push_back(typed);
    TMDPackageSynchronizer(typed.get()).SynchronizeMetaModel();
    EXPECT_EQ(ModelText(typed.get()).toStdString(), text.toStdString());
    const auto ageAgain = com::Query<IMDProperty>(typed->FindClassByClassID(QUuid::fromString(kCustomerId))
                                                      ->GetProperties()
                                                      ->FindByName(QStringLiteral("Age")));
    ASSERT_TRUE(ageAgain);
    EXPECT_EQ(ageAgain->GetDefaultValue(), QStringLiteral("42"));
    EXPECT_EQ(ageAgain->GetGetScriptMethod(), QStringLiteral("Customers.GetAge"));

    // The self-tests find nothing wrong with the metamodel synchronised from the package read again.
    const std::int32_t before = GlobalLog->GetCount();
    typed->RunSelfTests();
    QStringList entries;
    for (std::int32_t i = before; i < GlobalLog->GetCount(); ++i)
        entries << GlobalLog->GetShortText(i);
    EXPECT_EQ(entries, (QStringList{"Test Start", "Test End"}));
    LogCount = GlobalLog->GetCount();
}

// A class that is gone from the metamodel takes its class definition and its links with it.
TEST_F(SynchronizerTest, ClassesAndAssociationsGoneFromTheMetamodelAreGoneFromThePackage)
{
    const auto model = NewShippedModel(kSyncPackageId);
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    com::Query<IQuilBase>(model->GetClasses()->FindByName(QStringLiteral("Order")))->Delete();
    ASSERT_EQ(model->GetAssociations()->GetCount(), 0);
    TMDPackageSynchronizer(model.get()).SynchronizePackage();
    // Customer keeps its members; VipCustomer stays as an External class with a parent.
    EXPECT_EQ(PackageDump(), "Customer 52203  Name,Refresh,Rename|VipCustomer 2131 Customer ");
}

// A property that is no longer External, or a method that is gone, takes its member with it.
TEST_F(SynchronizerTest, MembersOfWhatTheMetamodelNoLongerDefinesAreRemoved)
{
    const auto model = NewShippedModel(kSyncPackageId);
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
    com::Query<IMDProperty>(customer->GetProperties()->FindByName(QStringLiteral("Name")))->SetExternal(false);
    com::Query<IQuilBase>(customer->GetMethods()->FindByName(QStringLiteral("Rename")))->Delete();
    TMDPackageSynchronizer(model.get()).SynchronizePackage();
    EXPECT_EQ(MemberNames(ClassDef(QStringLiteral("Customer")).get()), QStringList{QStringLiteral("Refresh")});
    // Read back, the class keeps its own property and gets no member for it.
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    EXPECT_EQ(NamesOf(customer->GetProperties().get()), QStringList{QStringLiteral("Name")});
    EXPECT_EQ(NamesOf(customer->GetMethods().get()), QStringList{QStringLiteral("Refresh")});
}

// A run that would fail part-way changes neither side.
TEST_F(SynchronizerTest, AWriteThatWouldFailChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(TMDModel*, IMDClass*)> change;
        QString message;
    };
    const std::vector<Case> cases = {
        {"an Integer default that is no integer",
         [](TMDModel* model, IMDClass* cls) {
             const auto p = NewProperty(cls, QStringLiteral("Count"));
             p->SetQuilPackageID(kSyncPackageId);
             p->SetDataType(model->GetDataTypeSource()->FindDataType("Integer").get());
             p->SetDefaultValue(QStringLiteral("12a"));
         },
         QStringLiteral("'12a' is not a valid integer value")},
        {"a parameter type without a code",
         [](TMDModel* model, IMDClass* cls) {
             const auto m = NewMethod(cls, QStringLiteral("Load"));
             m->SetQuilPackageID(kSyncPackageId);
             NewParam(m.get(), QStringLiteral("Items"))
                 ->SetDataType(model->GetDataTypeSource()->FindDataType("List").get());
         },
         QStringLiteral("Invalid parameter type \"List\"!")},
        {"a property without a data type",
         [](TMDModel*, IMDClass* cls) {
             NewProperty(cls, QStringLiteral("Untyped"))->SetQuilPackageID(kSyncPackageId);
         },
         QStringLiteral("Invalid parameter type \"n/a\"!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = NewShippedModel(kSyncPackageId);
        TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
        const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
        // Earlier in the run: a renamed class and a class of its own.
        customer->SetName(QStringLiteral("Client"));
        const auto extra = model->AddClass(QStringLiteral("Extra"));
        NewProperty(extra.get(), QStringLiteral("X"))->SetQuilPackageID(kSyncPackageId);
        c.change(model.get(), customer.get());
        const std::string before = PackageDump();
        const QString modelBefore = ModelText(model.get());
        try {
            TMDPackageSynchronizer(model.get()).SynchronizePackage();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            const auto* quil = dynamic_cast<const EQuilException*>(&error);
            EXPECT_EQ(quil ? quil->ErrorText : QString::fromUtf8(error.what()), c.message);
        }
        EXPECT_EQ(PackageDump(), before);
        EXPECT_EQ(ModelText(model.get()).toStdString(), modelBefore.toStdString());
        EXPECT_FALSE(SyncPackage()->IsModified());
    }
}

TEST_F(SynchronizerTest, DefaultValuesAreWrittenByTheMembersDataType)
{
    struct Case {
        const char* type;
        const char* text;
        VARTYPE vt;
        QString value;
    };
    const std::vector<Case> cases = {
        {"Boolean", "1", VT_BOOL, "true"},
        {"Boolean", "TRUE", VT_BOOL, "true"},
        {"Boolean", "tRuE", VT_BOOL, "true"},
        {"Boolean", "yes", VT_BOOL, "false"},
        {"Boolean", "0", VT_BOOL, "false"},
        {"Boolean", "-1", VT_BOOL, "false"},
        {"Integer", "-17", VT_I4, "-17"},
        {"String", "a.b", VT_BSTR, "a.b"},
        {"WideString", "\u00e9t\u00e9", VT_BSTR, "\u00e9t\u00e9"},
        {"Real", "1.5", VT_EMPTY, ""},
        {"Integer", "", VT_EMPTY, ""},
    };
    const auto model = NewShippedModel(kSyncPackageId);
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
    const auto property = NewProperty(customer.get(), QStringLiteral("Value"));
    property->SetQuilPackageID(kSyncPackageId);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        property->SetDataType(model->GetDataTypeSource()->FindDataType(c.type).get());
        property->SetDefaultValue(QString::fromUtf8(c.text));
        TMDPackageSynchronizer(model.get()).SynchronizePackage();
        const auto member = com::Query<IQuilAOProperty>(
            MemberOf(ClassDef(QStringLiteral("Customer")).get(), QStringLiteral("Value")));
        ASSERT_TRUE(member);
        const VARIANT value = member->GetDefaultValue();
        EXPECT_EQ(value.vt, c.vt);
        if (c.vt == VT_BOOL) {
            EXPECT_EQ(value.boolVal != 0, c.value == QLatin1String("true"));
        } else if (c.vt == VT_I4) {
            EXPECT_EQ(QString::number(value.lVal), c.value);
        } else if (c.vt == VT_BSTR) {
            EXPECT_EQ(value.bstrVal, c.value);
        }
    }
}

TEST_F(SynchronizerTest, AClassThatIsItsOwnParentByNameIsLoggedAndWrittenWithoutParent)
{
    const auto model = NewShippedModel(kSyncPackageId);
    TMDPackageSynchronizer(model.get()).SynchronizeMetaModel();
    const auto vip = com::Query<IMDClass>(model->GetClasses()->FindByName(QStringLiteral("VipCustomer")));
    vip->GetParentClass()->SetName(QStringLiteral("VipCustomer"));
    const std::int32_t before = GlobalLog->GetCount();
    TMDPackageSynchronizer(model.get()).SynchronizePackage();
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before), QStringLiteral("Generalization can't be saved"));
    EXPECT_EQ(GlobalLog->GetLongText(before),
              QStringLiteral("Object VipCustomer cannot be parent and at the same time descendat in one "
                             "generalization."));
    LogCount = GlobalLog->GetCount();
    const auto defs = com::Query<_IQuilBaseInternal>(SyncPackage())->GetListProperty("ExtQuilAOClassDefs");
    const auto vipDef = com::Query<IExtQuilAOClassDef>(defs->GetById(vip->GetClassID()));
    ASSERT_TRUE(vipDef);
    EXPECT_EQ(vipDef->GetParentFactoryName(), QString());
    EXPECT_EQ(vipDef->GetParentClassType(), 0);
}

// The package metamodel writes into its package when it is saved and reads it when it is loaded.
TEST_F(SynchronizerTest, APackageMetamodelFollowsItsPackageThroughSaveAndLoad)
{
    ModelFileServices().CreateModel = [](IUnknown*, std::int32_t objectType, const QByteArray& className,
                                         IModelDef* definition) -> com::Ptr<IQuilBase> {
        if (objectType != MDObjectType::PackageModel) return nullptr;
        return CreatePackageMetamodelObject(nullptr, className, definition);
    };
    const auto model = CreatePackageMetamodel(SyncPackage().get(), Shipped.get());
    Models.push_back(com::Ptr<TMDModel>(model.get()));
    EXPECT_EQ(model->GetObjectType(), 3001);
    EXPECT_EQ(model->GetName(), QStringLiteral("Sync Package"));
    EXPECT_EQ(NamesOf(model->GetClasses().get()), (QStringList{"Order", "VipCustomer", "Customer"}));
    EXPECT_TRUE(com::Query<IMDPackageModel>(static_cast<IQuilBase*>(model.get())));

    // Saved: the package first takes the change.
    const auto customer = model->FindClassByClassID(QUuid::fromString(kCustomerId));
    com::Query<IQuilBase>(customer->GetProperties()->FindByName(QStringLiteral("Name")))
        ->SetName(QStringLiteral("FullName"));
    const QString fileName = testsupport::TempPath(QStringLiteral("package.zxm"));
    ASSERT_TRUE(SaveModelXmlFile(
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model.get())).get(), fileName));
    EXPECT_TRUE(testsupport::XmlLint(fileName).accepted);
    EXPECT_TRUE(MemberOf(ClassDef(QStringLiteral("Customer")).get(), QStringLiteral("FullName")));
    EXPECT_TRUE(SyncPackage()->IsModified());

    // Loaded after the package gained a class definition: the class is there at once.
    const auto added =
        SyncPackage()->CreateNewObjectInternal(PackageObjectType::ExtQuilAOClassDef, false, true);
    added->SetName(QStringLiteral("Added"));
    const auto loaded = LoadModelXmlFile(nullptr, fileName);
    ASSERT_TRUE(loaded);
    auto typed = com::Ptr<TMDModel>(dynamic_cast<TMDModel*>(loaded->AsObject()));
    Models.push_back(typed);
    EXPECT_EQ(typed->GetObjectType(), 3001);
    const auto found = typed->FindClassByClassID(added->GetId());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), QStringLiteral("Added"));

    // Without its package, saving fails and writes nothing.
    const GUID missing = QUuid::fromString(QLatin1String("{00000000-1111-2222-3333-555555555555}"));
    typed->SetPackageID(missing);
    const QString lost = testsupport::TempPath(QStringLiteral("lost.zxm"));
    try {
        SaveModelXmlFile(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(typed.get())).get(), lost);
        ADD_FAILURE() << "no exception";
    } catch (const EQuilException& error) {
        EXPECT_TRUE((error.ErrorText + error.Details)
                        .contains(QStringLiteral("Metamodel cannot be synchonized \"Sync Package\", required "
                                                 "package has not been found.")))
            << error.ErrorText.toStdString() << " / " << error.Details.toStdString();
    }
    EXPECT_FALSE(QFile::exists(lost));
}

} // namespace
} // namespace mdtest
