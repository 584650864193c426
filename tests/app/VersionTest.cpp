#include "app/Version.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Version, IsFourDottedNumbers)
{
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ZmrVersion()).hasMatch())
        << ZmrVersion().toStdString();
}
