#pragma once
// Object types of the diagram objects that every model kind shares. The model kinds add their own
// ranges (physical 2501 to 2506, logical 4501 to 4506).

#include <cstdint>
#include <span>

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

// A model object type of a model kind and the diagram object type that shows it, a shape or a line.
struct TWorkSpaceDiagramType {
    std::int32_t ObjectType;
    std::int32_t DiagramType;
    bool Shape;
    // Whether the workspace's WorkSpaceTypeForObjectType answers the pair.
    bool Mapped = true;
};

// The shape (shape true) or line type of the table that shows objects of the type; 0 for none.
inline std::int32_t DiagramTypeOf(std::span<const TWorkSpaceDiagramType> types, std::int32_t objectType,
                                  bool shape)
{
    for (const auto& entry : types)
        if (entry.ObjectType == objectType && entry.Shape == shape) return entry.DiagramType;
    return 0;
}
