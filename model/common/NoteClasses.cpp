#include "model/common/CommonObjectClasses.h"

const TBaseClass* NoteObjectClass(std::int32_t)
{
    return nullptr;
}
