#include "model/common/CommonObjectClasses.h"

#include "model/common/GraphicImage.h"
#include "model/common/GraphicObject.h"
#include "model/common/GraphicShapes.h"

const TBaseClass* GraphicObjectClass(std::int32_t objectType)
{
    switch (objectType) {
    case GraphicObjectType::Image:
        return &BaseClassOf<TImage>();
    case GraphicObjectType::Rectangle:
        return &BaseClassOf<TRectangle>();
    case GraphicObjectType::Ellipse:
        return &BaseClassOf<TEllipse>();
    case GraphicObjectType::SimpleText:
        return &BaseClassOf<TSimpleText>();
    case GraphicObjectType::LabelQuadrangle:
        return &BaseClassOf<TLabelQuadrangle>();
    case GraphicObjectType::LabelEllipse:
        return &BaseClassOf<TLabelEllipse>();
    case WorkSpaceObjectType::ShapeImage:
        return &BaseClassOf<TWorkSpaceShapeImage>();
    case WorkSpaceObjectType::ShapeRectangle:
        return &BaseClassOf<TWorkSpaceShapeRectangle>();
    case WorkSpaceObjectType::ShapeEllipse:
        return &BaseClassOf<TWorkSpaceShapeEllipse>();
    case WorkSpaceObjectType::ShapeSimpleText:
        return &BaseClassOf<TWorkSpaceShapeSimpleText>();
    case WorkSpaceObjectType::ShapeLabelQuadrangle:
        return &BaseClassOf<TWorkSpaceShapeLabelQuadrangle>();
    case WorkSpaceObjectType::ShapeLabelEllipse:
        return &BaseClassOf<TWorkSpaceShapeLabelEllipse>();
    default:
        return nullptr;
    }
}
