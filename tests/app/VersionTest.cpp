#include "app/Version.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Version, IsDottedTriple)
{
    EXPECT_EQ(ZmrVersion().split(QLatin1Char('.')).size(), 3);
}
