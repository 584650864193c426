// The generation order: object-type order and placement by GlobalOrder, the order settings' positions.

#include "tests/sqlgen/GeneratorFixture.h"

using namespace sqlgentest;

namespace {

QStringList NamesOf(const std::vector<com::Ptr<IQuilBase>>& list)
{
    QStringList names;
    for (const auto& object : list)
        names << object->GetName();
    return names;
}

TEST_F(GeneratorTest, NewGeneratorHasDefaultsAndTheDefaultOrder)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    ASSERT_NE(generator, nullptr);
    EXPECT_NE(dynamic_cast<TTestCodeGenerator*>(generator), nullptr);
    EXPECT_TRUE(generator->RefGenChild);
    EXPECT_FALSE(generator->RefGenParent);
    EXPECT_FALSE(generator->RefGenBoth);
    EXPECT_TRUE(generator->UseQualifiedNames);
    EXPECT_TRUE(generator->GenerateFromModel);
    EXPECT_TRUE(generator->CreateComments);
    EXPECT_EQ(generator->ObjectTypeOrder,
              (std::vector<std::int32_t>{2018, 2017, 2008, 2007, 2002, 2015, 2028, 2005, 2033}));
    EXPECT_EQ(generator->GetTerminatorOnNewLine(), QStringLiteral("\r\n"));
}

} // namespace
