#include "model/common/GraphicShapes.h"

namespace {

// The shapes register no members of their own; their level only names the class.
void RegisterCaption(TQuilAOFactory* target, bool inherited, const char* caption)
{
    TQuilAOMemberRegistrar r(target, inherited, QString::fromLatin1(caption));
}

} // namespace

void TWorkSpaceShapeImageFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Image Shape");
}

void TWorkSpaceShapeRectangleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Rectangle Shortcut");
}

void TWorkSpaceShapeEllipseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Ellipse Shortcut");
}

void TWorkSpaceShapeSimpleTextFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Simple Text Shortcut");
}

void TWorkSpaceShapeLabelQuadrangleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Label Quadrangle Shortcut");
}

void TWorkSpaceShapeLabelEllipseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterCaption(target, inherited, "Label Ellipse Shortcut");
}
