// A new column starts on the model's default data type with that type's default parameters, so its
// type text is whole.

#include "TableFixture.h"

using namespace phystest;

namespace {

class NewColumnTypeTest : public PhysicalTest {
protected:
    void TearDown() override
    {
        Definition()->SetDefaultDataType(SavedType.get());
        Definition()->SetDefaultParam1Value(SavedParam1);
        Definition()->SetDefaultParam2Value(SavedParam2);
        PhysicalTest::TearDown();
    }

    com::Ptr<IPERDataType> TypeNamed(const QString& name)
    {
        const auto types = Definition()->GetDataTypes();
        for (int i = 0; i < types->GetCount(); ++i)
            if (types->Get(i)->GetName() == name) return com::Query<IPERDataType>(types->Get(i));
        return nullptr;
    }

    com::Ptr<IPERDataType> SavedType = Definition()->GetDefaultDataType();
    QString SavedParam1 = Definition()->GetDefaultParam1Value();
    QString SavedParam2 = Definition()->GetDefaultParam2Value();
};

TEST_F(NewColumnTypeTest, ANewColumnTakesTheDefaultParametersOfTheDefaultType)
{
    const struct {
        const char* Type;
        const char* Param1; // the definition's default parameters
        const char* Param2;
        const char* Text; // the new column's type text
    } cases[] = {
        {"varchar(%P1)", "", "", "varchar(50)"},
        {"varchar(%P1)", "20", "", "varchar(20)"},
        {"numeric(%P1,%P2)", "12", "2", "numeric(12,2)"},
        {"integer", "7", "", "integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        const auto type = TypeNamed(QLatin1String(c.Type));
        ASSERT_TRUE(type);
        Definition()->SetDefaultDataType(type.get());
        Definition()->SetDefaultParam1Value(QLatin1String(c.Param1));
        Definition()->SetDefaultParam2Value(QLatin1String(c.Param2));
        const auto model = NewModel();
        const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("C")});
        const auto column = Column(table.get(), QStringLiteral("C"));
        EXPECT_EQ(column->GetDataTypeText(0).toStdString(), c.Text);
    }
}

TEST_F(NewColumnTypeTest, AScaleWithoutDefaultLeavesNoEmptyPlaceInTheTypeText)
{
    const auto type = TypeNamed(QStringLiteral("numeric(%P1,%P2)"));
    ASSERT_TRUE(type);
    const auto params = com::Query<IPERDataTypeCommonParams>(type);
    const QString scale = params->GetParam2Default();
    params->SetParam2Default(QString());
    Definition()->SetDefaultDataType(type.get());
    Definition()->SetDefaultParam1Value(QString());
    Definition()->SetDefaultParam2Value(QString());
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("C")});
    const auto column = Column(table.get(), QStringLiteral("C"));
    EXPECT_EQ(column->GetDataTypeText(0).toStdString(), "numeric(10)");
    column->SetDataTypeParam2(QStringLiteral("3"));
    EXPECT_EQ(column->GetDataTypeText(0).toStdString(), "numeric(10,3)");
    params->SetParam2Default(scale);
}

} // namespace
