// The custom object kinds of the shipped definitions: each an external class of its package with its
// object type, filed in a list of the model (or of the objects that hold extended properties) by an
// external template link, so that a new model of the definition holds objects of the kind.

#include "ShippedDefinitions.h"

#include "packages/PackageIntf.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/TemplateLink.h"
#include "packages/items/TemplateLinks.h"
#include "scripting/QuilAOVariant.h"

#include <QMap>

#include <gtest/gtest.h>

#include <memory>

using namespace dbdefstest;

namespace {

struct Kind {
    int FirstRow, LastRow;
    std::int32_t ObjectType;
    const char* ModelList;
};

// clang-format off
const Kind kKinds[] = {
    // DB2 for LUW and z/OS
    {1, 7, 51000, "Sequences"}, {1, 7, 51001, "Tablespaces"},
    {2, 5, 52400, "SecurityPolicies"}, {2, 5, 52401, "SecurityLabels"},
    {6, 7, 52403, "Databases"}, {6, 7, 53400, "StorageGroups"},
    // SQL Server
    {11, 14, 51001, "Filegroups"},
    {12, 14, 52200, "PartitionSchemes"}, {12, 14, 52201, "PartitionFunctions"},
    {12, 14, 52202, "XMLSchemaCollections"}, {12, 14, 52203, "Assemblies"}, {12, 14, 52204, "FulltextCatalogs"},
    {13, 14, 52205, "Stoplists"}, {13, 14, 52206, "FilestreamFilegroups"},
    {14, 14, 51000, "Sequences"}, {14, 14, 52207, "SearchPropertyLists"}, {14, 14, 52208, "FileTables"},
    // MySQL
    {15, 17, 53000, "Databases"},
    // Oracle
    {18, 22, 51000, "Sequences"}, {18, 22, 51001, "Tablespaces"}, {18, 22, 52000, "Packages"},
    {18, 22, 52001, "Directories"}, {21, 22, 52002, "Editions"}, {18, 22, 52003, "Javas"},
    // PostgreSQL
    {23, 29, 51000, "Sequences"}, {23, 29, 51001, "Tablespaces"}, {23, 29, 52600, "Aggregates"},
    {23, 29, 52601, "RewriteRules"}, {28, 29, 52602, "Collations"}, {26, 29, 52603, "Servers"},
    // SQL Anywhere
    {30, 30, 51001, "DBSpaces"}, {30, 30, 53200, "Events"}, {30, 30, 53201, "WebServices"},
    // Sybase ASE
    {31, 34, 51001, "Segments"}, {33, 34, 52800, "EncryptionKeys"}, {33, 34, 52801, "EncryptionKeyCopies"},
    // Ingres
    {36, 37, 51000, "Sequences"},
    // SQLite
    {39, 39, 53000, "Databases"}, {39, 39, 53801, "VirtualTables"},
    // Sybase IQ
    {40, 40, 51001, "DBSpaces"}, {40, 40, 53600, "JoinIndexes"}, {40, 40, 53601, "Events"},
    // Greenplum
    {41, 42, 51000, "Sequences"}, {41, 42, 51001, "Tablespaces"}, {41, 42, 52600, "Aggregates"},
    {41, 42, 52601, "RewriteRules"}, {41, 42, 54000, "ExternalTables"},
};
// clang-format on

// The classes that hold the extended properties (2042) of SQL Server.
const char* const kExtendedPropertyOwners[] = {
    "PEREntity", "PERAttribute",       "PERKeyConstraint", "PERIndex",    "PERRelation",
    "PERView",   "PERProcedure",       "PERFunction",      "PERDictType", "PERUserDataType"};

// The end of a template link at the class, and the other end.
struct Ends {
    com::Ptr<ITemplateLink> Own;
    com::Ptr<ITemplateLink> Other;
    bool External = false;
};

std::vector<Ends> LinksOfClass(IPackage* package, const QByteArray& className)
{
    std::vector<Ends> found;
    const auto items = package->GetTemplateLinks();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto links = com::Query<ITemplateLinks>(items->Get(i));
        if (!links) continue;
        if (links->GetLink1()->GetClassName() == className)
            found.push_back({links->GetLink1(), links->GetLink2(), links->GetExternal()});
        else if (links->GetLink2()->GetClassName() == className)
            found.push_back({links->GetLink2(), links->GetLink1(), links->GetExternal()});
    }
    return found;
}

com::Ptr<IExtQuilAOClassDef> ClassNamed(IPackage* package, const QByteArray& name)
{
    const auto classes = package->GetQuilAOFactoryDefs();
    for (int i = 0; classes && i < classes->GetCount(); ++i)
        if (classes->Get(i)->GetName().toLatin1() == name)
            return com::Query<IExtQuilAOClassDef>(classes->Get(i));
    return nullptr;
}

// The kind's class: a custom class of the package, with the kind's object type.
void ExpectKindClass(IPackage* package, const Ends& ends, std::int32_t objectType)
{
    EXPECT_TRUE(ends.External) << "a link that is not external gives the model no list";
    EXPECT_TRUE(ends.Own->GetOwned());
    EXPECT_TRUE(ends.Other->GetMany());
    EXPECT_EQ(ends.Other->GetObjectType(), objectType);
    const auto kind = ClassNamed(package, ends.Other->GetClassName());
    ASSERT_TRUE(kind) << ends.Other->GetClassName().toStdString();
    // Start-up reads only what filing the class needs; the rest comes on first use.
    kind->Deserialize();
    EXPECT_EQ(kind->GetQuilAOObjectType(), objectType);
    EXPECT_EQ(kind->GetParentFactoryName(),
              objectType == 2042 ? QStringLiteral("PERExtendedProperty") : QStringLiteral("PERCustomObject"));
    EXPECT_FALSE(kind->GetClassCaption().isEmpty());
    EXPECT_FALSE(kind->GetDefaultName().isEmpty());
}

} // namespace

TEST(ShippedCustomKinds, EachKindIsAClassFiledInItsModelList)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        const int row = definition->GetPlatformNumber();
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto package = com::Query<IPackage>(definition->GetOwner());
        ASSERT_TRUE(package);
        QMap<std::int32_t, QString> expected;
        for (const Kind& kind : kKinds)
            if (row >= kind.FirstRow && row <= kind.LastRow)
                expected.insert(kind.ObjectType, QString::fromLatin1(kind.ModelList));
        QMap<std::int32_t, QString> lists;
        for (const Ends& ends : LinksOfClass(package.get(), "PERModel" + definition->GetAbbrev())) {
            lists.insert(ends.Other->GetObjectType(), ends.Other->GetRoleName());
            ExpectKindClass(package.get(), ends, ends.Other->GetObjectType());
        }
        EXPECT_EQ(lists, expected);
    }
}

TEST(ShippedCustomKinds, SqlServerObjectsHoldTheirExtendedProperties)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        const int row = definition->GetPlatformNumber();
        if (row < 11 || row > 14) continue;
        SCOPED_TRACE(definition->GetName().toStdString());
        const auto package = com::Query<IPackage>(definition->GetOwner());
        QByteArrayList owners;
        for (const char* owner : kExtendedPropertyOwners)
            owners << QByteArray(owner) + definition->GetAbbrev();
        // From 2012 sequences and file tables too.
        if (row == 14)
            owners << "PERSequence" + definition->GetAbbrev() << "PERFileTable" + definition->GetAbbrev();
        for (const QByteArray& owner : owners) {
            std::vector<Ends> links;
            for (const Ends& ends : LinksOfClass(package.get(), owner))
                if (ends.Other->GetObjectType() == 2042) links.push_back(ends);
            ASSERT_EQ(links.size(), 1u) << owner.toStdString();
            EXPECT_EQ(links[0].Other->GetRoleName(), QStringLiteral("ExtendedProperties"));
            ExpectKindClass(package.get(), links[0], 2042);
        }
    }
}

TEST(ShippedCustomKinds, NewModelsHoldObjectsOfTheirKinds)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions) {
        const int row = definition->GetPlatformNumber();
        SCOPED_TRACE(definition->GetName().toStdString());
        TNewModel model(definition);
        for (const Kind& kind : kKinds) {
            if (row < kind.FirstRow || row > kind.LastRow) continue;
            SCOPED_TRACE(kind.ModelList);
            const auto object = model->CreateNewObject(kind.ObjectType, QStringLiteral("First"));
            ASSERT_TRUE(object);
            EXPECT_EQ(object->GetObjectType(), kind.ObjectType);
            QuilAOVariant value;
            model->GetPropertyValueByName(QString::fromLatin1(kind.ModelList), value);
            const auto list = com::Query<IQuilList>(value.DispatchValue);
            ASSERT_TRUE(list);
            EXPECT_EQ(list->GetCount(), 1);
            EXPECT_EQ(list->GetById(object->GetId())->GetName(), QStringLiteral("First"));
        }
    }
    rtl::SetUiPort(std::move(oldUi));
}
