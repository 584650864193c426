#include "scripting/TemplateCounterpart.h"

#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOClassDef.h"

com::Ptr<IBaseTemplate> FindTemplateCounterpart(IBaseTemplateManager* target, IUnknown* object)
{
    if (!target) return nullptr;
    const auto ext = com::Query<IQuilAOExt>(object);
    const auto classDef = ext ? ext->GetClassDef() : nullptr;
    const auto own = classDef ? com::Query<IBaseTemplate>(classDef->GetDefinitionSource()) : nullptr;
    if (!own) return nullptr;
    return target->FindTemplateByName(own->GetName(), false);
}
