#include "model/common/CommonObjectClasses.h"

const TBaseClass* GraphicObjectClass(std::int32_t)
{
    return nullptr;
}
