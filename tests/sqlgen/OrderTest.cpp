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

namespace {

TOrderSettings* SettingsOf(TPERCodeGenerator* generator)
{
    return dynamic_cast<TOrderSettings*>(generator->GetOrderSettings()->AsObject());
}

TOrderSettingsAvailableItem* AvailableItem(TOrderSettings* settings, int index)
{
    return dynamic_cast<TOrderSettingsAvailableItem*>(
        com::Query<IQuilBase>(settings->GetAvailableItems()->Get(index))->AsObject());
}

QStringList OfferedPositions(TOrderSettings* settings)
{
    QStringList lines;
    for (int i = 0; i < settings->GetAvailableItems()->GetCount(); ++i) {
        auto* item = AvailableItem(settings, i);
        lines << QStringLiteral("%1 %2: %3")
                     .arg(item->ItemObjectType)
                     .arg(item->GetName(), item->Values.join('|'));
    }
    return lines;
}

// Objects of the given types and GlobalOrders, placed one after another: the names in the result.
TEST_F(GeneratorTest, InsertByOrderPlacesByGlobalOrderAndObjectTypeOrder)
{
    constexpr std::int32_t U = PERObjectType::UserDataType, S = PERObjectType::Synonym,
                           X = PERObjectType::Schema;
    const struct {
        const char* Title;
        std::vector<std::tuple<std::int32_t, std::int32_t, const char*>> Objects; // type, GlobalOrder, name
        const char* Expected;
        const char* LeftOut;
    } cases[] = {
        {"types follow the object-type order", {{S, 0, "s1"}, {U, 0, "u1"}, {U, 0, "u2"}}, "u1 u2 s1", ""},
        {"a new object goes after the last one of its type",
         {{U, 0, "u1"}, {S, 0, "s1"}, {U, 0, "u2"}, {S, 0, "s2"}},
         "u1 u2 s1 s2",
         ""},
        {"a GlobalOrder goes before the first greater one and after an equal one",
         {{S, 7, "seven"}, {S, 5, "five"}, {U, 5, "five again"}},
         "five five again seven",
         ""},
        {"negative orders are appended", {{S, 0, "s1"}, {U, -1, "negative"}}, "s1 negative", ""},
        {"types outside the order are left out", {{X, 0, "schema"}, {U, 0, "u1"}}, "u1", "schema"},
    };
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Title);
        std::vector<com::Ptr<IQuilBase>> result;
        QStringList leftOut;
        for (const auto& [type, order, name] : row.Objects) {
            const auto object = Add(model.get(), type, QString::fromLatin1(name));
            object->SetGlobalOrder(order);
            if (!generator->InsertByOrder(object.get(), result)) leftOut << object->GetName();
        }
        EXPECT_EQ(NamesOf(result).join(' ').toStdString(), row.Expected);
        EXPECT_EQ(leftOut.join(' ').toStdString(), row.LeftOut);
    }
}

TEST_F(GeneratorTest, GlobalOrderListWalksTheModelListsAndNumbersFromOne)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const int before = static_cast<int>(generator->CreateGlobalOrderList().size());
    const auto synonym = Add(model.get(), PERObjectType::Synonym, "syn");
    const auto type = Add(model.get(), PERObjectType::UserDataType, "udt");
    Add(model.get(), PERObjectType::Schema, "schema");
    const auto list = generator->CreateGlobalOrderList();
    ASSERT_EQ(static_cast<int>(list.size()), before + 2);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->GetGlobalOrder(), static_cast<std::int32_t>(i + 1));
    EXPECT_LT(type->GetGlobalOrder(), synonym->GetGlobalOrder());
    // Numbered objects keep their places on the next build.
    EXPECT_EQ(NamesOf(generator->CreateGlobalOrderList()), NamesOf(list));
}

TEST_F(GeneratorTest, OrderSettingsOfferTheDefaultPositionsAndKeepOneItemPerType)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    auto* settings = SettingsOf(generator);
    ASSERT_NE(settings, nullptr);
    const QStringList defaults{
        "2016 Entity Triggers: After each CREATE TABLE Statement=0|After CREATE TABLE Section=1",
        "2012 Indexes: After each CREATE TABLE Statement=0|After CREATE TABLE Section=1",
        "2010 Keys: After each CREATE TABLE Statement=0|After CREATE TABLE Section=1|Inside CREATE TABLE "
        "Statement=2"};
    EXPECT_EQ(OfferedPositions(settings), defaults);
    for (std::int32_t type : {2016, 2012, 2010})
        EXPECT_EQ(generator->OrderDetail(type), 0);

    // Loading again adds nothing; the script member runs the defaults once more.
    settings->LoadAvailableItems();
    EXPECT_EQ(OfferedPositions(settings), defaults);
    settings->CallProcedure(QStringLiteral("LoadAvailableItems"), TQuilAOVariantList());
    EXPECT_EQ(AvailableItem(settings, 1)->GetCount(), 4);

    auto* keys = AvailableItem(settings, 2);
    EXPECT_EQ(keys->GetCaptionOfConstant(1), QStringLiteral("After CREATE TABLE Section"));
    EXPECT_EQ(keys->GetCaptionOfConstant(5), QString());
    EXPECT_EQ(keys->GetValueCaption(2), QStringLiteral("Inside CREATE TABLE Statement"));
    EXPECT_EQ(keys->GetValueConstant(2), 2);
    keys->Values << QStringLiteral("Broken=x");
    EXPECT_EQ(keys->GetValueConstant(keys->GetCount() - 1), -1);

    settings->AddAvailableItem(2010, QStringLiteral("Other caption"), 3, QStringLiteral("Elsewhere"));
    EXPECT_EQ(keys->GetName(), QStringLiteral("Keys"));
    EXPECT_EQ(keys->GetCaptionOfConstant(3), QStringLiteral("Elsewhere"));

    settings->AddItem(2012, QStringLiteral("Indexes"), 1);
    settings->AddItem(2012, QStringLiteral("Indexes"), 0);
    settings->AddItem(2010, QStringLiteral("Keys"), 2);
    EXPECT_EQ(settings->GetItems()->GetCount(), 2);
    EXPECT_EQ(settings->OrderDetail(2012), 0);
    EXPECT_EQ(settings->OrderDetail(2010), 2);
    for (std::int32_t type : {2016, 2012, 2010, 2002}) {
        TQuilAOVariantList params;
        params[0] = QuilAOIntegerValue(type);
        QuilAOVariant viaGenerator, viaSettings;
        generator->CallFunction(QStringLiteral("OrderDetail"), params, viaGenerator);
        settings->CallFunction(QStringLiteral("OrderDetail"), params, viaSettings);
        EXPECT_EQ(viaGenerator.IntValue, settings->OrderDetail(type));
        EXPECT_EQ(viaSettings.IntValue, settings->OrderDetail(type));
    }

    // A fresh settings object takes the items over in order.
    const auto fresh = generator->CreateNewObjectInternal(1071, true, true);
    auto* copy = dynamic_cast<TOrderSettings*>(fresh->AsObject());
    copy->AssignItems(settings);
    EXPECT_EQ(phystest::NamesOf(copy->GetItems().get()), (QStringList{"Indexes", "Keys"}));
    EXPECT_EQ(copy->OrderDetail(2010), 2);
    BaseInternal(fresh)->ReleaseTree();
}

} // namespace
