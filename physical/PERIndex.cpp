#include "physical/PERIndex.h"

#include "core/QuilException.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

// ---- TPERIndex -----------------------------------------------------------------------------------

TPERIndex::TPERIndex(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    FIndexItems = NewPERList(QStringLiteral("IndexItems"));
    FOwnedLists->Add(FIndexItems.get());
    FRelations = NewPERList(QStringLiteral("Relations"));
    FNotOwnedLists->Add(FRelations.get());
}

void* TPERIndex::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERKeyRelation, IPERIndex>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TPERIndex::CreateNewObjectByFactory(std::int32_t objectType,
                                                        const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType == PERObjectType::IndexItem)
        return CreateObjectOfClass(BaseClassOf<TPERIndexItem>(), temp, init, factoryName);
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

void TPERIndex::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::IndexItem)
        FIndexItems->Add(object);
    else
        TPERBase::AddChildToList(object);
    RegisterInRoot(object);
}

com::Ptr<IQuilList> TPERIndex::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::IndexItem) return FIndexItems;
    return TPERBase::GetListFor(object);
}

void TPERIndex::ObjectCreated(IQuilBase* object)
{
    TPERBase::ObjectCreated(object);
    const auto item = com::Query<IPERKeyRelationItem>(object);
    if (!item || object->GetObjectType() != PERObjectType::IndexItem) return;
    for (int i = 0; i < FRelations->GetCount(); ++i)
        if (const auto relation = ItemAs<IPERRelation>(FRelations.get(), i))
            relation->MigrateKeyItem(item.get(), relation->GetIdentifying());
}

void TPERIndex::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::Relation)
        AddOnce(FRelations.get(), object);
    else
        TPERBase::LinkObject(object, name, flags);
}

void TPERIndex::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (object && object->GetObjectType() == PERObjectType::Relation)
        RemoveAll(FRelations.get(), object);
    else
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERIndex::ApplyDefaultValues()
{
    FGenerateExpression = false;
    FUnique = false;
    TPERBase::ApplyDefaultValues();
}

void TPERIndex::CheckOwnership()
{
    try {
        TPERBase::CheckOwnership();
    } catch (const EQuilException& e) {
        RaiseOwnershipError(e.Message(), true);
    }
    if (HasDuplicateItems(FIndexItems.get()))
        RaiseOwnershipError(QStringLiteral("There are duplicate TPERIndexItems in Index %1").arg(GetName()),
                            true);
}

bool TPERIndex::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    for (int i = FIndexItems->GetCount() - 1; i >= 0; --i) {
        const auto item = ItemAs<IPERKeyRelationItem>(FIndexItems.get(), i);
        if (item && !item->GetAttribute()) item->Delete();
    }
    return result;
}

com::Ptr<IPERKeyRelationItem> TPERIndex::FindItemByAttributeId(const GUID& id)
{
    for (int i = 0; i < FIndexItems->GetCount(); ++i) {
        const auto item = ItemAs<IPERKeyRelationItem>(FIndexItems.get(), i);
        if (item && IdOf(item->GetAttribute().get()) == id) return item;
    }
    return nullptr;
}

bool TPERIndex::IsPrimaryKey()
{
    const auto entity = com::Query<IPEREntity>(GetOwner());
    return entity && entity->IsPrimaryKey(Self());
}

QString TPERIndex::GetItemNames()
{
    if (FGenerateExpression) return FExpression;
    QStringList names;
    for (int i = 0; i < FIndexItems->GetCount(); ++i) {
        const auto item = ItemAs<IQuilBase>(FIndexItems.get(), i);
        names << (item ? item->GetName() : QString());
    }
    return names.join(QStringLiteral(", "));
}

// ---- TPERIndexItem -------------------------------------------------------------------------------

TPERIndexItem::TPERIndexItem(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERKeyRelationItem(owner, scriptClassName, QStringLiteral("Foreign Keys"))
{
}

void* TPERIndexItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERIndexItem>(this, iid)) return p;
    return TPERKeyRelationItem::GetInterface(iid);
}

void TPERIndexItem::Remove(IQuilBase* sender)
{
    if (sender && sender->GetObjectType() == PERObjectType::Attribute) {
        const auto index = GetOwner();
        const auto entity = index ? index->GetOwner() : nullptr;
        const auto state = BaseInternal(entity);
        const auto table = com::Query<IPEREntity>(entity);
        if (state && table && state->GetDeleteState() != 0) {
            const auto indexes = table->GetIndexes();
            for (int i = 0; indexes && i < indexes->GetCount(); ++i)
                if (const auto each = ItemAs<IQuilBase>(indexes.get(), i)) each->BeforeChange(3);
        }
    }
    TPERKeyRelationItem::Remove(sender);
}

void TPERIndexItem::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::Attribute) {
        Remove(object);
        return;
    }
    TPERKeyRelationItem::UnlinkObject(object);
}

void TPERIndexItem::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (object && object->GetObjectType() == PERObjectType::Attribute)
        SetAttribute(nullptr);
    else if (object && object->GetObjectType() == PERObjectType::ForeignKey)
        RemoveAll(FForeignKeys.get(), object);
    else
        TPERKeyRelationItem::DoRemoveObjectLink(object, name, flag);
}

// ---- script members ------------------------------------------------------------------------------

void TPERIndexFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Index"));
    r.Property("Unique", "{635A74E1-303A-493D-8395-F77773F1FBCE}", Boolean,
               &GetFlag<IPERIndex, &IPERIndex::GetUnique>, &SetFlag<IPERIndex, &IPERIndex::SetUnique>)
        .Caption("Unique")
        .DefaultText("False")
        .Attributes({1, 43});
    r.Property("Caption", "{0D8BD84E-151B-449E-9BB5-DD8438F96E44}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("Expression", "{35BF6273-A6B1-40ED-86FB-E3D781D5FFC4}", WideString,
               &GetText<IPERIndex, &IPERIndex::GetExpression>, &SetText<IPERIndex, &IPERIndex::SetExpression>)
        .Caption("Expression")
        .Attributes({1, 43});
    r.Property("GenerateExpression", "{0B5169B0-806B-4D0B-AB8C-F1D08F8F259F}", Boolean,
               &GetFlag<IPERIndex, &IPERIndex::GetGenerateExpression>,
               &SetFlag<IPERIndex, &IPERIndex::SetGenerateExpression>)
        .Caption("Generate Expression")
        .DefaultText("False")
        .Attributes({1, 43});
    RegisterScriptTextOverride(r, "AfterScript", "{1A7CDCFB-48C5-4F1C-A496-6266CE048E76}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{87D1F131-DCD1-4708-8BA5-494FEF709F51}", "Before Script",
                               {1, 53});
    r.Property("IndexItems", "{A0C1C5A8-0C64-41EF-9370-21D5E17C0B1F}", Dispatch,
               &GetList<IPERKeyRelation, &IPERKeyRelation::GetItems>)
        .Caption("Index Items")
        .ReadOnly()
        .Attributes({1, 2, 43, 50})
        .AllowedFactories({"TPERIndexItemFactory"});
    r.Property("Relations", "{2E427007-9E4A-4FEF-9B83-42A8D8CDFF38}", Dispatch,
               &GetList<IPERKeyRelation, &IPERKeyRelation::GetRelations>)
        .Caption("Relationships")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERRelationFactory"});
}

void TPERIndexItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Index Item"));
    r.Property("SortDescending", "{1F77D6B6-1B47-4FE0-9787-F83DE0656436}", Boolean,
               &GetFlag<IQuilItemSortSupports, &IQuilItemSortSupports::GetSortDescending>,
               &SetFlag<IQuilItemSortSupports, &IQuilItemSortSupports::SetSortDescending>)
        .Caption("Sort Descending")
        .DefaultText("False")
        .Attributes({1, 3, 43});
    RegisterScriptTextOverride(r, "BeforeScript", "{1E4DF75C-5EBF-4B6A-9A89-392789E6B061}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "AfterScript", "{9EABEC6A-21E1-4B95-91ED-6BEC7EB50647}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "Comments", "{250FC0F2-A92A-4471-813A-55C79163D076}", "Comments", {1});
    RegisterScriptTextOverride(r, "Notes", "{892BF49B-4D34-4536-BCE7-9577FA14BA62}", "Notes", {1});
    RegisterGenerateCodeOverride(r, "{CD61D5AC-B5A7-414A-88C6-35B11FAE55E6}", "GenerateCode");
    r.Property(
         "Attribute", "{2D0BD3CC-7FE7-4D98-AC47-12D2A93BCA79}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<TPERIndexItem>(object).GetAttribute());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<TPERIndexItem>(object).SetAttribute(ArgAs<IPERAttribute>(value).get());
         })
        .Caption("Attribute")
        .Attributes({1, 4})
        .AllowedFactories({"TPERAttributeFactory"});
    r.Property("ForeignKeys", "{DBB26007-3ABB-475C-8A01-9189AF5DCE72}", Dispatch,
               &GetList<IPERKeyRelationItem, &IPERKeyRelationItem::GetForeignKeys>)
        .Caption("Foreign Keys")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERForeignKeyFactory"});
}
