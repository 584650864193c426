// The base templates of a class built from the template links of loaded packages: the links of the
// class, their ends and package, and the most derived class definitions at the other end.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "packages/PackageManagerXML.h"
#include "packages/TemplateAssociations.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/ScriptItems.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOClassDef.h"
#include "tests/support/TestEnvironment.h"

#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QString TemplateAssociationsClassXml(int id, const QString& name, const QString& parent)
{
    return QStringLiteral(R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>%1</Id>)"
                          R"(<Name>%2</Name><ParentFactoryName>%3</ParentFactoryName>)"
                          R"(<DefaultName>%2 object</DefaultName><ParentClassType>7</ParentClassType>)"
                          R"(</ExternalClass>)")
        .arg(SeriesId('A', id), name, parent);
}

QString EndXml(const char* element, const QString& name, const QString& className, int type, bool owned)
{
    return QStringLiteral(R"(<%1><Association ObjectType="108" QuilAOName="Association"><Name>%2</Name>)"
                          R"(<QuilAOClassName>%3</QuilAOClassName><QuilAOObjectType>%4</QuilAOObjectType>)"
                          R"(<Many>1</Many><Owned>%5</Owned><RoleName>%2s</RoleName></Association></%1>)")
        .arg(QLatin1String(element), name, className)
        .arg(type)
        .arg(owned ? 1 : 0);
}

QString LinksXml(int id, const QString& class1, const QString& class2)
{
    return QStringLiteral(R"(<Associations ObjectType="107" QuilAOName="Associations"><Id>%1</Id>)"
                          R"(<Name>L%2</Name><External>1</External>%3%4</Associations>)")
        .arg(SeriesId('A', id))
        .arg(id)
        .arg(EndXml("Association1", class1, class1, 7001, true),
             EndXml("Association2", class2, class2, 7002, false));
}

class TemplateAssociations : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterScriptItemClasses();
        RegisterDefinitionItemClasses();
        RegisterClassDefItemClasses();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
        RegisterPackageTemplateAssociations();
        manager = StartFolderManager(QStringLiteral("associations"));
        testsupport::WriteFile(
            manager->SystemFolder + "/Root.zxg",
            PackageXml("Root", kRootId,
                       "<ExtQuilAOClassDefs>" + TemplateAssociationsClassXml(1, "Order", "Base") +
                           TemplateAssociationsClassXml(2, "BigLine", "Line") +
                           TemplateAssociationsClassXml(3, "SmallLine", "Line") +
                           "</ExtQuilAOClassDefs><TemplateLinks>" + LinksXml(11, "Order", "Line") +
                           LinksXml(12, "View", "Column") + "</TemplateLinks>"));
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               PackageXml("My Package", kUserId, {}));
        manager->LoadPackages();
    }

    void TearDown() override
    {
        StopFolderManager(manager);
        UnregisterPackageTemplateAssociations();
        FreeBaseTemplateManager();
        rtl::SetUiPort(std::move(oldUi));
        UnregisterClassDefItemClasses();
        UnregisterDefinitionItemClasses();
        UnregisterScriptItemClasses();
    }

    com::Ptr<IAbstractQuilAOClassDef> ClassDef(int id)
    {
        const auto item =
            com::Query<IExtQuilAOClassDef>(manager->GetExtQuilAOClassDefs()->GetById(G(SeriesId('A', id))));
        if (!item) return nullptr;
        item->Deserialize();
        return item->GetExtClassDef();
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    com::Ptr<TFolderManager> manager;
};

TEST_F(TemplateAssociations, TheLinksOfAClassAreItsAssociationsWithTheirEndsAndPackage)
{
    TPackageTemplateAssociations source;
    ASSERT_EQ(manager->GetExtQuilAOClassDefs()->GetCount(), 3);
    const auto associations = source.GetAssociationsOfClass("Order");
    ASSERT_EQ(associations.size(), 1u);
    const auto& association = associations.front();
    EXPECT_EQ(association->GetName(), QStringLiteral("L11"));
    EXPECT_EQ(association->GetId(), G(SeriesId('A', 11)));
    EXPECT_TRUE(association->GetExternal());
    ASSERT_TRUE(association->GetEnd1() && association->GetEnd2());
    EXPECT_EQ(association->GetEnd1()->GetClassName(), QByteArray("Order"));
    EXPECT_EQ(association->GetEnd1()->GetObjectType(), 7001);
    EXPECT_TRUE(association->GetEnd1()->GetOwned());
    EXPECT_EQ(association->GetEnd2()->GetRoleName(), QStringLiteral("Lines"));
    ASSERT_TRUE(association->GetPackage());
    EXPECT_EQ(association->GetPackage()->GetName(), QStringLiteral("Root"));
    EXPECT_TRUE(association->GetPackage()->FindClassDef("Order"));
    EXPECT_FALSE(association->GetPackage()->FindClassDef("Nothing"));
    EXPECT_TRUE(source.GetAssociationsOfClass("order").empty());

    // The other end's class stands for the leaves derived from it.
    QStringList names;
    for (const auto& definition : source.FindClassDefs("Line", nullptr))
        names << definition->GetName();
    EXPECT_EQ(names, QStringList({"BigLine", "SmallLine"}));
}

TEST_F(TemplateAssociations, AClassTemplateLinksToTheTemplateOfADerivedTargetClass)
{
    const auto order = ClassDef(1);
    ASSERT_TRUE(order);
    GlobalBaseTemplateManager->LoadBaseTemplates(order.get(), "Order");
    const auto tpl = GlobalBaseTemplateManager->FindTemplateByName("Order", false);
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->GetObjectType(), 7001);
    QStringList targets;
    tpl->ForEachLink([&](IBaseTemplateLink*, IBaseTemplate* target) {
        targets << QString::fromLatin1(target->GetName());
    });
    // One link per association: to the first of the derived classes.
    EXPECT_EQ(targets, QStringList({"BigLine"}));
    EXPECT_TRUE(GlobalBaseTemplateManager->FindTemplateByName("SmallLine", false));
}

TEST_F(TemplateAssociations, ATargetClassNoPackageDefinesIsNamedInTheError)
{
    try {
        GlobalBaseTemplateManager->LoadBaseTemplates(ClassDef(1).get(), "View");
        ADD_FAILURE() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid target class \"Column\" in association \"L12\".\""));
    }
}

} // namespace
