#pragma once
// Pins the layout settings for a test and restores the hooks afterwards.

#include "model/workspace/AutoLayoutIntf.h"

#include <gtest/gtest.h>

namespace layouttest {

inline std::int32_t& HorizontalCoefficient()
{
    static std::int32_t value = 100;
    return value;
}

inline std::int32_t& VerticalCoefficient()
{
    static std::int32_t value = 100;
    return value;
}

inline std::int32_t& AlphabeticalType()
{
    static std::int32_t value = 0;
    return value;
}

class LayoutSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AutoLayoutServices();
        HorizontalCoefficient() = 100;
        VerticalCoefficient() = 100;
        AlphabeticalType() = 0;
        auto& services = AutoLayoutServices();
        services.AutolayoutHorizontalDistanceCoefficient = [] { return HorizontalCoefficient(); };
        services.AutolayoutVerticalDistanceCoefficient = [] { return VerticalCoefficient(); };
        services.AlphabeticalAutolayoutType = [] { return AlphabeticalType(); };
    }
    void TearDown() override { AutoLayoutServices() = FSaved; }

private:
    TAutoLayoutServices FSaved;
};

} // namespace layouttest
