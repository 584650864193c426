#pragma once
// Object types of the diagram objects that every model kind shares. The model kinds add their own
// ranges (physical 2501 to 2506, logical 4501 to 4506).

#include <cstdint>

namespace WorkSpaceObjectType {
constexpr std::int32_t ShapeNote = 1501;
constexpr std::int32_t ShapePicture = 1502;
constexpr std::int32_t LineNote = 1503;
constexpr std::int32_t ShapeModelTitle = 1504;
constexpr std::int32_t ShapeCategories = 1505;
constexpr std::int32_t ShapeImage = 1506;
constexpr std::int32_t ShapeRectangle = 1507;
constexpr std::int32_t ShapeEllipse = 1508;
constexpr std::int32_t ShapeSimpleText = 1509;
constexpr std::int32_t ShapeLabelQuadrangle = 1510;
constexpr std::int32_t Page = 1511;
constexpr std::int32_t ShapeLabelEllipse = 1512;
} // namespace WorkSpaceObjectType

// Model object type 1002 has no class among the common objects; its pictures are still drawn.
constexpr std::int32_t kPictureModelObjectType = 1002;
