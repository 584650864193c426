#include "app/ObjectTypeQuilAOClassNameTable.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(ObjectTypeQuilAOClassNameTable, LooksUpNamesIgnoringCase)
{
    const TObjectTypeQuilAOClassNameTable& table = ObjectTypeClassNames();
    const struct {
        const char* name;
        std::int32_t type; // -1: not registered
    } cases[] = {
        {"TPERModelFactory", 2001},
        {"tpermodelfactory", 2001},
        {"TPERMODELFACTORY", 2001},
        {"TMacroFactory", 121},
        {"TSelectedOTPsFolderFactory", 121},
        {"TTemplateFactory", 122},
        {"TPERVerificator2DB101Factory", 1245},
        {"TREQueryFactory", 7511},
        {"TConvertorOTPsFactory", 25080},
        {"TProjectFactory", 90},
        {"TMyPackageDefinedFactory", -1},
        {"TPERModelFactor", -1},
        {"TPERModelFactoryX", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        std::int32_t type = -1;
        EXPECT_EQ(table.FindObjectType(c.name, type), c.type != -1) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(table.IndexOf(c.name) >= 0, c.type != -1) << c.name;
    }
}

TEST(ObjectTypeQuilAOClassNameTable, MapsEveryTypeToItsNamesAndBack)
{
    const TObjectTypeQuilAOClassNameTable& table = ObjectTypeClassNames();
    QSet<QByteArray> names;
    QSet<std::int32_t> types;
    for (int i = 0; i < table.Count(); ++i) {
        const QByteArray name = table.Name(i);
        const std::int32_t type = table.ObjectType(i);
        names.insert(name);
        types.insert(type);
        // No name has two types, so the first line of a name gives the type of every line of it.
        std::int32_t found = 0;
        ASSERT_TRUE(table.FindObjectType(name.toLower(), found)) << name.constData();
        EXPECT_EQ(found, type) << name.constData();
        EXPECT_TRUE(table.FactoryClassNames(type).contains(name)) << name.constData();
    }
    EXPECT_EQ(names.size(), 243);
    EXPECT_EQ(types.size(), 166);
    // Six names are registered a second time.
    EXPECT_EQ(table.Count(), 249);

    EXPECT_EQ(table.FactoryClassNames(121),
              (QList<QByteArray>{"TSelectedOTPsFolderFactory", "TMacroFactory"}));
    EXPECT_EQ(table.FactoryClassNames(1245).size(), 59);
    EXPECT_EQ(table.FactoryClassNames(2027).size(), 12);
    EXPECT_EQ(table.FactoryClassNames(7506).size(), 7);
    EXPECT_TRUE(table.FactoryClassNames(3).isEmpty());
}

TEST(ObjectTypeQuilAOClassNameTable, FirstLineOfANameWins)
{
    TObjectTypeQuilAOClassNameTable table;
    AddObjectType(table, "TAFactory", 1);
    AddObjectType(table, "TBFactory", 2);
    AddObjectType(table, "tafactory", 3);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.IndexOf("TAFACTORY"), 0);
    std::int32_t type = 0;
    ASSERT_TRUE(table.FindObjectType("TaFactory", type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(table.FactoryClassNames(2), QList<QByteArray>{"TBFactory"});
}

} // namespace
