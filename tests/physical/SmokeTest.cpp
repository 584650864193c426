#include "PhysicalFixture.h"

using namespace phystest;

TEST_F(PhysicalTest, Smoke)
{
    EXPECT_EQ(Definition()->GetDataTypes()->GetCount(), 5);
    const auto model = NewModel();
    EXPECT_TRUE(model->GetRenamerLog());
    EXPECT_TRUE(model->GetDatabaseDef());
}
