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
    if (!object) return;
    switch (object->GetObjectType()) {
    case kToDoObjectType:
        FToDoItems->Add(object);
        break;
    case LERObjectType::Attribute:
        FAttributes->Add(object);
        break;
    case LERObjectType::Domain:
        FDomains->Add(object);
        break;
    default:
        TLERBase2::LinkObject(object, name, flags);
        break;
    }
}

void TLERDefault::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kToDoObjectType:
        FToDoItems->Remove(object);
        break;
    case LERObjectType::Attribute:
        FAttributes->Remove(object);
        break;
    case LERObjectType::Domain:
        FDomains->Remove(object);
        break;
    default:
        TLERBase2::DoRemoveObjectLink(object, name, flag);
        break;
    }
}

void TLERDefault::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto toDo = com::Query<IToDoItemsHolder>(source);
    const auto items = toDo ? toDo->GetToDoItems() : nullptr;
    if (!items || items == FToDoItems) return;
    FToDoItems->Clear();
    for (int i = 0; i < items->GetCount(); ++i)
        FToDoItems->Add(items->Get(i).get());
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
    r.Property(
         "Caption", "{DAC3BB76-AFDE-427A-854F-BC639353F663}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(FaceOf<ICaptionSupport>(object)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ICaptionSupport>(object)->SetCaption(QuilAOVariantText(value));
         })
        .Caption("Caption")
        .Attributes({cp_store, cp_Feature});
    RegisterOnlyLogicalOverride(r, "{44AD09D8-7A72-40CD-9140-BF51E0858B92}");
    r.Property("ToDoItems", "{54A83149-ED37-4554-AF90-A68C8B140CD4}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<IToDoItemsHolder>(object)->GetToDoItems());
               })
        .Caption("To Do")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned})
        .AllowedFactories({"TToDoFactory"});
    r.Property("Attributes", "{7C411687-720F-4C29-AE1A-12315F757875}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERDefault>(object)->GetAttributes());
               })
        .Caption("Attributes")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_NoCheckDupl});
}
