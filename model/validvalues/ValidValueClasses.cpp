#include "model/validvalues/ValidValueClasses.h"

#include "model/validvalues/ValidValue.h"
#include "model/validvalues/ValidValueEnumerationItem.h"
#include "model/validvalues/ValidValueRange.h"
#include "model/validvalues/ValidValues.h"

const TBaseClass* ValidValueObjectClass(std::int32_t objectType)
{
    using namespace ValidValueObjectType;
    switch (objectType) {
    case RangeInt:
        return &BaseClassOf<TValidValueRangeInt>();
    case RangeFloat:
        return &BaseClassOf<TValidValueRangeFloat>();
    case ItemInt:
        return &BaseClassOf<TValidValueEnumerationItemInt>();
    case ItemFloat:
        return &BaseClassOf<TValidValueEnumerationItemFloat>();
    case ItemWStr:
        return &BaseClassOf<TValidValueEnumerationItemWStr>();
    case ValueInt:
        return &BaseClassOf<TValidValueInt>();
    case ValueFloat:
        return &BaseClassOf<TValidValueFloat>();
    case ValueWStr:
        return &BaseClassOf<TValidValueWStr>();
    case ValuesInt:
        return &BaseClassOf<TValidValuesInt>();
    case ValuesFloat:
        return &BaseClassOf<TValidValuesFloat>();
    case ValuesWStr:
        return &BaseClassOf<TValidValuesWStr>();
    case ValuesNULL:
        return &BaseClassOf<TValidValuesNULL>();
    default:
        return nullptr;
    }
}
