#include "physical/PERExtendedProperty.h"

#include "physical/PERMembers.h"

using namespace permembers;

void* TPERExtendedProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERExtendedProperty>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

void TPERExtendedPropertyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Extended Property"));
    r.Property("Value", "{47440C87-CB08-404A-8BB0-DB4628795D7F}", QuilAOType::WideString,
               &GetText<IPERExtendedProperty, &IPERExtendedProperty::GetValue>,
               &SetText<IPERExtendedProperty, &IPERExtendedProperty::SetValue>)
        .Caption("Value")
        .Attributes({1, 3});
}
