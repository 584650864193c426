#include "graphics/layout/AutoLayoutSpacing.h"

#include "model/workspace/AutoLayoutIntf.h"

#include <algorithm>
#include <cmath>
#include <limits>

double HorizontalFactor()
{
    return ReadAutolayoutHorizontalDistanceCoefficient() * 3 / 100.0;
}

double VerticalFactor()
{
    return ReadAutolayoutVerticalDistanceCoefficient() * 3 / 100.0;
}

std::int32_t TreeGap()
{
    return static_cast<std::int32_t>(
        RoundHalfEven(ReadAutolayoutVerticalDistanceCoefficient() * 200 / 100.0));
}

std::int64_t RoundHalfEven(double value)
{
    // 2^62 keeps the sums of a few rounded values inside the 64-bit range.
    constexpr double kLimit = 4611686018427387904.0;
    if (std::isnan(value)) return 0;
    value = std::clamp(value, -kLimit, kLimit);
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
