#pragma once
// The workspace shapes that show a model's images, rectangles, ellipses, simple texts and labels.
// They behave as any shape; each kind only has its object type and script class.

#include "model/workspace/WorkSpaceShape.h"
#include "model/workspace/WorkSpaceTypes.h"

#include <QString>

#include <cstdint>

// Script class "WorkSpaceShapeImage", caption "Image Shape".
class TWorkSpaceShapeImageFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeImageFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeImage")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "WorkSpaceShapeRectangle", caption "Rectangle Shortcut".
class TWorkSpaceShapeRectangleFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeRectangleFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeRectangle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "WorkspaceShapeEllipse" (lower-case "s", as scripts and files know it), caption
// "Ellipse Shortcut".
class TWorkSpaceShapeEllipseFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeEllipseFactory, TWorkSpaceShapeFactory, "WorkspaceShapeEllipse")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "WorkSpaceShapeSimpleText", caption "Simple Text Shortcut".
class TWorkSpaceShapeSimpleTextFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeSimpleTextFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeSimpleText")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "WorkSpaceShapeLabelQuadrangle", caption "Label Quadrangle Shortcut".
class TWorkSpaceShapeLabelQuadrangleFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeLabelQuadrangleFactory, TWorkSpaceShapeFactory,
                       "WorkSpaceShapeLabelQuadrangle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "WorkSpaceShapeLabelEllipse", caption "Label Ellipse Shortcut".
class TWorkSpaceShapeLabelEllipseFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeLabelEllipseFactory, TWorkSpaceShapeFactory,
                       "WorkSpaceShapeLabelEllipse")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// A shape of one graphic kind: its object type and its factory.
template <std::int32_t Type, class Factory> class TGraphicShape : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &Factory::StaticClass(); }
    std::int32_t GetObjectType() override { return Type; }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TWorkSpaceShapeImage
    : public TGraphicShape<WorkSpaceObjectType::ShapeImage, TWorkSpaceShapeImageFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeImage); }
    QString GetObjectTypeName() override { return QStringLiteral("Image Shape"); }
};

class TWorkSpaceShapeRectangle
    : public TGraphicShape<WorkSpaceObjectType::ShapeRectangle, TWorkSpaceShapeRectangleFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeRectangle); }
    QString GetObjectTypeName() override { return QStringLiteral("Rectangle Shortcut"); }
};

class TWorkSpaceShapeEllipse
    : public TGraphicShape<WorkSpaceObjectType::ShapeEllipse, TWorkSpaceShapeEllipseFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeEllipse); }
    QString GetObjectTypeName() override { return QStringLiteral("Ellipse Shortcut"); }
};

class TWorkSpaceShapeSimpleText
    : public TGraphicShape<WorkSpaceObjectType::ShapeSimpleText, TWorkSpaceShapeSimpleTextFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeSimpleText); }
    QString GetObjectTypeName() override { return QStringLiteral("Simple Text Shortcut"); }
};

class TWorkSpaceShapeLabelQuadrangle
    : public TGraphicShape<WorkSpaceObjectType::ShapeLabelQuadrangle, TWorkSpaceShapeLabelQuadrangleFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeLabelQuadrangle); }
    QString GetObjectTypeName() override { return QStringLiteral("Label Quadrangle Shortcut"); }
};

class TWorkSpaceShapeLabelEllipse
    : public TGraphicShape<WorkSpaceObjectType::ShapeLabelEllipse, TWorkSpaceShapeLabelEllipseFactory> {
public:
    using TGraphicShape::TGraphicShape;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeLabelEllipse); }
    QString GetObjectTypeName() override { return QStringLiteral("Label Ellipse Shortcut"); }
};
