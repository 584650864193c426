#include "scripting/BaseTemplateLink.h"

#include "scripting/BaseTemplate.h"

TBaseTemplateLink::TBaseTemplateLink(IBaseTemplate* owner, std::int32_t serial)
    : FTemplate(owner), FSerial(serial)
{
}

TBaseTemplateLink::~TBaseTemplateLink() = default;

void* TBaseTemplateLink::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IBaseTemplateLink, IBaseTemplateLinkInternal>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TBaseTemplateLink::SetOpposite(IBaseTemplateLink* value)
{
    FOpposite = value;
}

com::Ptr<IBaseTemplate> TBaseTemplateLink::GetTemplate()
{
    return FTemplate;
}

com::Ptr<IBaseTemplate> TBaseTemplateLink::GetTargetTemplate()
{
    return FOpposite ? FOpposite->GetTemplate() : nullptr;
}

QByteArray TBaseTemplateLink::GetTargetPropertyName()
{
    return FOpposite ? FOpposite->GetPropertyName() : QByteArray();
}

void TBaseTemplateLink::ReleaseReferences()
{
    // Moved out first: releasing the opposite may free it, and it may call back into this end.
    com::Ptr<IBaseTemplateLink> opposite = std::move(FOpposite);
    com::Ptr<IBaseTemplate> owner = std::move(FTemplate);
}
