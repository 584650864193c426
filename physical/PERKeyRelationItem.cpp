#include "physical/PERKeyRelationItem.h"

#include "core/QuilException.h"
#include "physical/PERLists.h"
#include "platform/rtl/UiPort.h"

TPERKeyRelationItem::TPERKeyRelationItem(IQuilBase* owner, const QByteArray& scriptClassName,
                                         const QString& foreignKeysName)
    : TPERBase(owner, scriptClassName)
{
    FForeignKeys = NewPERList(foreignKeysName);
    FNotOwnedLists->Add(FForeignKeys.get());
    FNotOwnedObjects->Add(nullptr);
}

void* TPERKeyRelationItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilItemSortSupports, IQuilWrapper, IPERKeyRelationItem>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

QString TPERKeyRelationItem::GetName()
{
    const auto attribute = GetAttribute();
    return attribute ? attribute->GetName() : QString();
}

void TPERKeyRelationItem::ApplyDefaultValues()
{
    FSortDescending = false;
    TPERBase::ApplyDefaultValues();
}

void TPERKeyRelationItem::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FForeignKeys->Clear();
}

void TPERKeyRelationItem::RestoreBackLinks()
{
    const auto attribute = GetAttribute();
    if (!attribute) return;
    TPERBase::RestoreBackLinks();
    attribute->LinkObject(Self(), QByteArray(), 0);
    const auto key = OwningKey();
    const auto relations = key ? key->GetRelations() : nullptr;
    for (int i = 0; relations && i < relations->GetCount(); ++i) {
        const auto relation = ItemAs<IPERRelation>(relations.get(), i);
        const auto foreignKeys = relation ? relation->GetForeignKeys() : nullptr;
        for (int j = 0; foreignKeys && j < foreignKeys->GetCount(); ++j) {
            const auto foreignKey = ItemAs<IPERForeignKey>(foreignKeys.get(), j);
            if (foreignKey && SameObject(foreignKey->GetKeyItem().get(), Self()))
                AddOnce(FForeignKeys.get(), foreignKey.get());
        }
    }
}

com::Ptr<IQuilBase> TPERKeyRelationItem::GetWrappedObject()
{
    return com::Query<IQuilBase>(GetAttribute());
}

void TPERKeyRelationItem::SetWrappedObject(IQuilBase* object)
{
    SetAttribute(com::Query<IPERAttribute>(object).get());
}

com::Ptr<IPERAttribute> TPERKeyRelationItem::GetAttribute()
{
    return PERSlotAs<IPERAttribute>(FNotOwnedObjects.get(), 0);
}

void TPERKeyRelationItem::SetAttribute(IPERAttribute* attribute)
{
    PutPERSlot(FNotOwnedObjects.get(), 0, attribute);
}

com::Ptr<IPERKeyRelation> TPERKeyRelationItem::OwningKey()
{
    return com::Query<IPERKeyRelation>(GetOwner());
}

void TPERKeyRelationItem::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::Attribute) {
        SetAttribute(com::Query<IPERAttribute>(object).get());
        return;
    }
    if (object->GetObjectType() == PERObjectType::ForeignKey) {
        AddOnce(FForeignKeys.get(), object);
        return;
    }
    TPERBase::LinkObject(object, name, flags);
}

bool HasDuplicateItems(IQuilList* items)
{
    for (int i = 0; items && i < items->GetCount(); ++i)
        for (int j = i + 1; j < items->GetCount(); ++j) {
            const auto a = ItemAs<IPERKeyRelationItem>(items, i);
            const auto b = ItemAs<IPERKeyRelationItem>(items, j);
            if (a && b && a->GetAttribute() && SameObject(a->GetAttribute().get(), b->GetAttribute().get()))
                return true;
        }
    return false;
}

void RaiseOwnershipError(const QString& text, bool warning)
{
    rtl::MessageRequest request;
    request.text = text;
    request.type = warning ? rtl::MsgDlgType::Warning : rtl::MsgDlgType::Error;
    request.buttons = rtl::mbOK;
    rtl::Ui().MessageDlg(request);
    throw EQuilInternalException(text, QString(), 1024);
}
