#include "model/ModelPrototypePattern.h"

#include "model/Model.h"

#include <algorithm>
#include <iterator>

namespace {

// The workspace page (1511) is no copy source of its own: pages are copied with their workspace.
constexpr std::int32_t kCopiedTypes[] = {ModelObjectType::Note,
                                         ModelObjectType::NoteLine,
                                         ModelObjectType::ToDo,
                                         ModelObjectType::Category,
                                         ModelObjectType::ModelTitle,
                                         ModelObjectType::Categories,
                                         ModelObjectType::Image,
                                         ModelObjectType::Rectangle,
                                         ModelObjectType::Ellipse,
                                         ModelObjectType::SimpleText,
                                         ModelObjectType::LabelQuadrangle,
                                         ModelObjectType::LabelEllipse,
                                         1501,
                                         1502,
                                         1503,
                                         1504,
                                         1505,
                                         1506,
                                         1507,
                                         1508,
                                         1509,
                                         1510,
                                         1512};

} // namespace

const TBaseClass* TModelPrototypePattern::GetClassForType(std::int32_t objectType)
{
    if (std::find(std::begin(kCopiedTypes), std::end(kCopiedTypes), objectType) == std::end(kCopiedTypes))
        return nullptr;
    return CommonModelObjectClass(objectType);
}
