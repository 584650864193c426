#include "scripting/ConstantProxy.h"

#include "core/QuilInterfacedObject.h"

#include <gtest/gtest.h>

namespace {

class ConstantProxyTest : public ::testing::Test {
protected:
    com::Ptr<TConstantProxy> FObject = Create<TConstantProxy>();
    com::Ptr<IConstantProxy> FConstants = com::Query<IConstantProxy>(FObject);
};

TEST_F(ConstantProxyTest, StartsEmpty)
{
    ASSERT_TRUE(FConstants);
    EXPECT_FALSE(FConstants->Exists(QStringLiteral("Max")));
    EXPECT_FALSE(FConstants->ExistsId(0));
    EXPECT_EQ(FConstants->GetId(QStringLiteral("Max")), -1);
    EXPECT_EQ(FConstants->GetIntegerValue(QStringLiteral("Max")), 0);
    EXPECT_EQ(FConstants->GetTextValue(QStringLiteral("Max")), QString());
    EXPECT_EQ(FConstants->GetIntegerValueById(0), 0);
    EXPECT_EQ(FConstants->GetTextValueById(0), QString());
    EXPECT_EQ(FObject->NextId(), 0);
}

TEST_F(ConstantProxyTest, TextAndIntegerConstantsShareOneIdCounter)
{
    FConstants->AddText(QStringLiteral("Title"), QStringLiteral("Report"));
    FConstants->AddInteger(QStringLiteral("Max"), 42);
    FConstants->AddText(QStringLiteral("Sep"), QStringLiteral(", "));

    EXPECT_EQ(FConstants->GetId(QStringLiteral("Title")), 0);
    EXPECT_EQ(FConstants->GetId(QStringLiteral("Max")), 1);
    EXPECT_EQ(FConstants->GetId(QStringLiteral("Sep")), 2);
    EXPECT_EQ(FObject->NextId(), 3);

    // An id names one constant of one kind.
    EXPECT_TRUE(FConstants->IsTextId(0));
    EXPECT_FALSE(FConstants->IsIntegerId(0));
    EXPECT_TRUE(FConstants->IsIntegerId(1));
    EXPECT_FALSE(FConstants->IsTextId(1));
    EXPECT_TRUE(FConstants->ExistsId(2));
    EXPECT_FALSE(FConstants->ExistsId(3));
    EXPECT_FALSE(FConstants->ExistsId(-1));

    EXPECT_EQ(FConstants->GetTextValueById(0), QStringLiteral("Report"));
    EXPECT_EQ(FConstants->GetIntegerValueById(1), 42);
    EXPECT_EQ(FConstants->GetTextValueById(2), QStringLiteral(", "));
    // Asking for the other kind answers the empty value.
    EXPECT_EQ(FConstants->GetIntegerValueById(0), 0);
    EXPECT_EQ(FConstants->GetTextValueById(1), QString());
}

TEST_F(ConstantProxyTest, ATextConstantReadByNameAnswersItsOwnText)
{
    FConstants->AddText(QStringLiteral("A"), QStringLiteral("first"));
    FConstants->AddText(QStringLiteral("B"), QStringLiteral("second"));
    EXPECT_EQ(FConstants->GetTextValue(QStringLiteral("B")), QStringLiteral("second"));
    EXPECT_EQ(FConstants->GetTextValue(QStringLiteral("a")), QStringLiteral("first"));
    EXPECT_TRUE(FConstants->IsText(QStringLiteral("b")));
    EXPECT_FALSE(FConstants->IsInteger(QStringLiteral("B")));
    EXPECT_EQ(FConstants->GetIntegerValue(QStringLiteral("B")), 0);
}

TEST_F(ConstantProxyTest, NamesDifferingOnlyInCaseAreOneNameAndTheFirstWins)
{
    FConstants->AddInteger(QStringLiteral("Max"), 1);
    FConstants->AddInteger(QStringLiteral("MAX"), 2);
    EXPECT_EQ(FConstants->GetIntegerValue(QStringLiteral("max")), 1);
    EXPECT_EQ(FConstants->GetIntegerValue(QStringLiteral("MAX")), 1);
    EXPECT_EQ(FConstants->GetId(QStringLiteral("MAX")), 0);
    // The second constant is stored and reachable by its id only.
    ASSERT_EQ(FObject->IntegerConstants().size(), 2u);
    EXPECT_EQ(FConstants->GetIntegerValueById(1), 2);
}

TEST_F(ConstantProxyTest, OnlyLettersAToZIgnoreCase)
{
    FConstants->AddText(QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QStringLiteral("summer")); // "été"
    EXPECT_TRUE(FConstants->Exists(QString::fromUtf8("\xC3\xA9T\xC3\xA9")));
    EXPECT_FALSE(FConstants->Exists(QString::fromUtf8("\xC3\x89T\xC3\x89"))); // "ÉTÉ"
}

TEST_F(ConstantProxyTest, GetIdPrefersTheIntegerConstantOfAName)
{
    FConstants->AddText(QStringLiteral("Mode"), QStringLiteral("fast"));
    FConstants->AddInteger(QStringLiteral("mode"), 7);
    EXPECT_TRUE(FConstants->IsText(QStringLiteral("MODE")));
    EXPECT_TRUE(FConstants->IsInteger(QStringLiteral("MODE")));
    EXPECT_EQ(FConstants->GetId(QStringLiteral("Mode")), 1);
    EXPECT_EQ(FConstants->GetTextValue(QStringLiteral("Mode")), QStringLiteral("fast"));
    EXPECT_EQ(FConstants->GetIntegerValue(QStringLiteral("Mode")), 7);
}

TEST_F(ConstantProxyTest, ManyConstantsKeepTheirValues)
{
    for (int i = 0; i < 2000; ++i) {
        if (i % 2)
            FConstants->AddInteger(QStringLiteral("C%1").arg(i), i);
        else
            FConstants->AddText(QStringLiteral("C%1").arg(i), QString::number(i));
    }
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("c%1").arg(i);
        ASSERT_EQ(FConstants->GetId(name), i);
        if (i % 2)
            ASSERT_EQ(FConstants->GetIntegerValueById(i), i);
        else
            ASSERT_EQ(FConstants->GetTextValueById(i), QString::number(i));
    }
}

} // namespace
