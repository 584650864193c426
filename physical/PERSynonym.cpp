#include "physical/PERSynonym.h"

#include "physical/PERMembers.h"

using namespace permembers;

void* TPERSynonym::GetInterface(const IID& iid)
{
    // The naming-convention face without a caption.
    if (void* p = com::FindInterface<IPERSynonymTarget, INamingConventionSupport>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TPERSynonym::GetTargetObject()
{
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const auto property = GetPropertyDef(i);
        if (!property || !property->HasAttribute(PERAttr::SynonymTarget) ||
            property->GetDataType() != QuilAOType::Dispatch)
            continue;
        QuilAOVariant value;
        GetPropertyValueByIndex(i, value);
        if (const auto object = com::Query<IQuilBase>(value.DispatchValue.get())) return object;
    }
    return nullptr;
}

bool TPERSynonym::ImportQuil2Object(IUnknown* importObject)
{
    const auto old = com::Query<IQuilAO>(importObject);
    const auto named = com::Query<IQuilBaseCore>(importObject);
    if (named) SetNameInternal(named->GetName());
    if (old) {
        QuilAOVariant value;
        old->GetPropertyValueByName(QStringLiteral("SOURCE"), value);
        SetBeforeScript(QuilAOVariantText(value));
        old->GetPropertyValueByName(QStringLiteral("ENABLED"), value);
        SetGenerateCode(permembers::FlagOf(value));
    }
    return TPERBase::ImportQuil2Object(importObject);
}

void TPERSynonymFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Synonym"));
    r.Property("Object", "{85701ECF-1509-4ED6-81E8-BC28C6FF18C6}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<IPERSynonymTarget>(object)->GetTargetObject());
               })
        .Caption("Object")
        .ReadOnly();
}
