#include "model/workspace/AutoLayoutIntf.h"

#include <algorithm>

namespace {

constexpr std::int32_t kDefaultDistanceCoefficient = 100;
constexpr std::int32_t kMinDistanceCoefficient = 5;
constexpr std::int32_t kMaxDistanceCoefficient = 300;

std::int32_t ReadCoefficient(std::int32_t (*hook)())
{
    if (!hook) return kDefaultDistanceCoefficient;
    return std::clamp(hook(), kMinDistanceCoefficient, kMaxDistanceCoefficient);
}

} // namespace

TAutoLayoutServices& AutoLayoutServices()
{
    static TAutoLayoutServices services;
    return services;
}

com::Ptr<IAutoLayoutEngine> CreateAutoLayoutEngine(std::int32_t kind)
{
    // The clustering and grid engines are not built; their kinds create nothing, like unknown kinds.
    if (kind == AutoLayoutKind::Tree) return CreateTreeAutoLayoutEngine();
    return nullptr;
}

com::Ptr<IAutoLayoutEngine> CreateTreeAutoLayoutEngine()
{
    auto create = AutoLayoutServices().CreateTreeEngine;
    return create ? create() : nullptr;
}

com::Ptr<IAlphabeticAutoLayout> CreateAlphabeticAutoLayout()
{
    auto create = AutoLayoutServices().CreateAlphabeticLayout;
    return create ? create() : nullptr;
}

com::Ptr<IAutoLayoutLinesTree> CreateAutoLayoutLinesTree(std::int32_t direction)
{
    decltype(TAutoLayoutServices::CreateLinesTreeTopDown) create = nullptr;
    if (direction == AutoLayoutDirection::TopDown) create = AutoLayoutServices().CreateLinesTreeTopDown;
    if (direction == AutoLayoutDirection::LeftRight) create = AutoLayoutServices().CreateLinesTreeLeftRight;
    return create ? create() : nullptr;
}

std::int32_t ReadAlphabeticalAutolayoutType()
{
    auto read = AutoLayoutServices().AlphabeticalAutolayoutType;
    return read ? read() : 0;
}

std::int32_t ReadAutolayoutHorizontalDistanceCoefficient()
{
    return ReadCoefficient(AutoLayoutServices().AutolayoutHorizontalDistanceCoefficient);
}

std::int32_t ReadAutolayoutVerticalDistanceCoefficient()
{
    return ReadCoefficient(AutoLayoutServices().AutolayoutVerticalDistanceCoefficient);
}
