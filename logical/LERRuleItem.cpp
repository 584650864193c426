#include "logical/LERRuleItem.h"

#include "logical/LERMembers.h"

using namespace lermembers;

TLERRuleItemBase::TLERRuleItemBase(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
}

void* TLERRuleItemBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilWrapper, ILERRuleItem>(this, iid)) return p;
    return TLERBase::GetInterface(iid);
}

QString TLERRuleItemBase::GetName()
{
    const auto rule = GetRule();
    return rule ? rule->GetName() : QString();
}

com::Ptr<ILERRule> TLERRuleItemBase::GetRule()
{
    return com::Query<ILERRule>(SlotOf(FNotOwnedObjects.get(), 0));
}

void TLERRuleItemBase::SetRule(ILERRule* rule)
{
    PutSlot(FNotOwnedObjects.get(), 0, rule);
}

com::Ptr<IQuilBase> TLERRuleItemBase::GetWrapped()
{
    return GetRule();
}

void TLERRuleItemBase::SetWrapped(IQuilBase* object)
{
    SetRule(object ? RequiredInterface<ILERRule>(object).get() : nullptr);
}

void TLERRuleItemBase::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (object && object->GetObjectType() == LERObjectType::Rule) {
        SetRule(com::Query<ILERRule>(object).get());
        return;
    }
    TLERBase::LinkObject(object, name, flags);
}

void TLERRuleItemBase::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object || object->GetObjectType() != LERObjectType::Rule) {
        TLERBase::DoRemoveObjectLink(object, name, flag);
        return;
    }
    SetRule(nullptr);
    if (GoesWithoutRule() && FDeleteState == 0) Remove(Self());
}

void TLERRuleItemBase::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::Rule) {
        if (FDeleteState == 0) Remove(object);
        return;
    }
    TLERBase::UnlinkObject(object);
}

// ---- script members ---------------------------------------------------------------------------------

void RegisterOnlyLogicalOverride(TQuilAOMemberRegistrar& r, const char* guid)
{
    r.Property("OnlyLogical", guid, QuilAOType::Boolean, &BoolGetter<ILERBase, &ILERBase::GetOnlyLogical>,
               &BoolSetter<ILERBase, &ILERBase::SetOnlyLogical>)
        .Caption("Only Logical")
        .Override();
}

void RegisterNameOverride(TQuilAOMemberRegistrar& r, const char* guid)
{
    r.Property(
         "Name", guid, QuilAOType::WideString,
         [](TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->GetNameValue(FaceOf<IQuilBase>(object).get(), value);
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(FaceOf<IQuilBase>(object).get(), value);
         })
        .Caption("Name")
        .Override();
}

namespace {

void RegisterRuleProperty(TQuilAOMemberRegistrar& r, const char* guid)
{
    r.Property(
         "Rule", guid, QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ILERRuleItem>(object)->GetRule());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILERRuleItem>(object)->SetRule(ArgAs<ILERRule>(value).get());
         })
        .Caption("Rule")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic})
        .AllowedFactories({"TLERRuleFactory"});
}

} // namespace

void TLERRuleItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Rule Item"));
    RegisterOnlyLogicalOverride(r, "{3B868855-0211-4DC0-A415-FFBE46D02BAA}");
    RegisterNameOverride(r, "{10F67050-9B6F-4821-8346-D78935A53414}");
    RegisterRuleProperty(r, "{983C70C2-5A74-4564-8868-4BEFF7926D1E}");
}

void TLERDomainRuleItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Domain Rule Item"));
    RegisterNameOverride(r, "{A45CCE41-5040-41A9-9A6B-E2E566F184F1}");
    RegisterOnlyLogicalOverride(r, "{4C3A09C3-A375-479A-BF63-6ABE75E25239}");
    RegisterRuleProperty(r, "{D0517352-4D6D-4AFF-8307-3D1970C9EB5A}");
}
