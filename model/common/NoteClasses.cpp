#include "model/common/CommonObjectClasses.h"

#include "model/Base.h"
#include "model/common/Note.h"
#include "model/common/NoteLine.h"
#include "model/common/NoteShapes.h"
#include "model/common/ToDo.h"

const TBaseClass* NoteObjectClass(std::int32_t objectType)
{
    switch (objectType) {
    case kNoteObjectType:
        return &BaseClassOf<TNote>();
    case kNoteLineObjectType:
        return &BaseClassOf<TNoteLine>();
    case kToDoItemObjectType:
        return &BaseClassOf<TTodo>();
    case WorkSpaceObjectType::ShapeNote:
        return &BaseClassOf<TWorkSpaceShapeNote>();
    case WorkSpaceObjectType::ShapePicture:
        return &BaseClassOf<TWorkSpaceShapePicture>();
    case WorkSpaceObjectType::LineNote:
        return &BaseClassOf<TWorkSpaceLineNote>();
    case WorkSpaceObjectType::ShapeModelTitle:
        return &BaseClassOf<TWorkSpaceShapeModelTitle>();
    case WorkSpaceObjectType::ShapeCategories:
        return &BaseClassOf<TWorkSpaceShapeCategories>();
    default:
        return nullptr;
    }
}
