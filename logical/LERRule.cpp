#include "logical/LERRule.h"

#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"

using namespace lermembers;

TLERRule::TLERRule(IQuilBase* owner, const QByteArray& scriptClassName) : TLERBase2(owner, scriptClassName)
{
    FRuleItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("RuleItems"));
    FDomainRuleItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("DomainRuleItems"));
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
}

void* TLERRule::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERRule, IToDoItemsHolder>(this, iid)) return p;
    return TLERBase2::GetInterface(iid);
}

void TLERRule::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    FileByType(object, LinkedLists(), true);
}

void TLERRule::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (object && !FileByType(object, LinkedLists(), false))
        TLERBase2::DoRemoveObjectLink(object, name, flag);
}

std::vector<TTypedList> TLERRule::LinkedLists()
{
    return {{kToDoObjectType, FToDoItems.get()},
            {LERObjectType::RuleItem, FRuleItems.get()},
            {LERObjectType::DomainRuleItem, FDomainRuleItems.get()}};
}

void TLERRule::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto from = com::Query<ILERRule>(source);
    const auto toDo = com::Query<IToDoItemsHolder>(source);
    if (!from || !toDo) return;
    RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
    RefillList(FRuleItems.get(), from->GetRuleItems().get());
    RefillList(FDomainRuleItems.get(), from->GetDomainRuleItems().get());
}

void TLERRule::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] { TLERBase2::Remove(sender); });
}

void TLERRuleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Rule"));
    r.Property(
         "Code", "{0455F8FC-82C2-44DB-8BA1-A921D451374E}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(FaceOf<ILERRule>(object)->GetCode());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILERRule>(object)->SetCode(QuilAOVariantText(value));
         })
        .Caption("Code")
        .Attributes({cp_store, cp_SQLDatabaseDependent});
    RegisterCaption(r, "{C76FABA4-D961-4838-AA55-3E2E36C4413C}");
    RegisterOnlyLogicalOverride(r, "{B0543C70-4DC7-4570-BFA1-E90242B54E1A}");
    RegisterToDoItems(r, "{617E7D75-6B7E-44A0-AA13-45B31DCAD84C}", "TTODoFactory");
    r.Property("DomainRuleItems", "{56F48DC9-AE71-4876-8B3F-3AC4DE053A15}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERRule>(object)->GetDomainRuleItems());
               })
        .Caption("Domain Rule Items")
        .Attributes({cp_store, cp_list, cp_LinkOnly})
        .AllowedFactories({"TLERDomainRuleItemFactory"});
    r.Property("RuleItems", "{2A3F4FA7-BC17-4B48-9625-451F4EBC591E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERRule>(object)->GetRuleItems());
               })
        .Attributes({cp_store, cp_list, cp_LinkOnly})
        .AllowedFactories({"TLERRuleItemFactory"});
}
