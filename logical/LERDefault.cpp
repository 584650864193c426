#include "logical/LERDefault.h"

#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"

using namespace lermembers;

TLERDefault::TLERDefault(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FAttributes = NewLERList(FNotOwnedLists.get(), QStringLiteral("Attributes"));
    FDomains = NewLERList(FNotOwnedLists.get(), QStringLiteral("Domains"));
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
}

void* TLERDefault::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERDefault, IToDoItemsHolder>(this, iid)) return p;
    return TLERBase2::GetInterface(iid);
}

void TLERDefault::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (object && !FileByType(object, LinkedLists(), true)) TLERBase2::LinkObject(object, name, flags);
}

void TLERDefault::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (object && !FileByType(object, LinkedLists(), false))
        TLERBase2::DoRemoveObjectLink(object, name, flag);
}

std::vector<TTypedList> TLERDefault::LinkedLists()
{
    return {{kToDoObjectType, FToDoItems.get()},
            {LERObjectType::Attribute, FAttributes.get()},
            {LERObjectType::Domain, FDomains.get()}};
}

void TLERDefault::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    if (const auto toDo = com::Query<IToDoItemsHolder>(source))
        RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
}

void TLERDefault::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] { TLERBase2::Remove(sender); });
}

void TLERDefaultFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Default"));
    r.Property(
         "Code", "{FC4D03FB-CD9B-4A52-9A12-A267E6EA44FF}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(FaceOf<ILERDefault>(object)->GetCode());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILERDefault>(object)->SetCode(QuilAOVariantText(value));
         })
        .Caption("SQL")
        .Attributes({cp_store, cp_SQLDatabaseDependent, cp_ResolveAV});
    RegisterCaption(r, "{DAC3BB76-AFDE-427A-854F-BC639353F663}");
    RegisterOnlyLogicalOverride(r, "{44AD09D8-7A72-40CD-9140-BF51E0858B92}");
    RegisterToDoItems(r, "{54A83149-ED37-4554-AF90-A68C8B140CD4}", "TToDoFactory");
    r.Property("Attributes", "{7C411687-720F-4C29-AE1A-12315F757875}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERDefault>(object)->GetAttributes());
               })
        .Caption("Attributes")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_NoCheckDupl});
}
