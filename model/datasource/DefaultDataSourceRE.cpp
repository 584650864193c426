#include "model/datasource/DefaultDataSourceRE.h"

#include "core/GuidTools.h"
#include "core/QuilInterfaceList.h"
#include "model/datasource/REAliasServices.h"
#include "platform/com/Guid.h"
#include "scripting/InvalidCast.h"

namespace {

IDefaultDataSourceRE& SourceOf(TQuilAO* object)
{
    return CheckedCast<IDefaultDataSourceRE>(object);
}

bool OwnedBy(IUnknown* object, IUnknown* owner)
{
    const auto base = com::Query<IQuilBase>(object);
    const auto objectOwner = base ? base->GetOwner() : nullptr;
    return objectOwner && com::Identity(objectOwner.get()) == com::Identity(owner);
}

void ForgetPassword(IREAlias* alias)
{
    if (alias && !alias->GetPassword().isEmpty()) alias->SetPassword(QString());
}

} // namespace

TDefaultDataSourceRE::TDefaultDataSourceRE(IQuilBase* owner, const QByteArray& scriptClassName)
    : TDefaultDataSource(owner, scriptClassName)
{
    FAliasSlot = FOwnedObjects->Add(nullptr);
}

void* TDefaultDataSourceRE::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultDataSourceRE>(this, iid)) return p;
    return TDefaultDataSource::GetInterface(iid);
}

com::Ptr<IREAlias> TDefaultDataSourceRE::GetAlias()
{
    const auto slotList = com::Query<IInterfaceList>(FOwnedObjects);
    if (!slotList || FAliasSlot < 0 || FAliasSlot >= slotList->GetCount()) return nullptr;
    return com::Query<IREAlias>(slotList->Get(FAliasSlot));
}

void TDefaultDataSourceRE::PutAlias(IQuilBase* alias)
{
    const auto slotList = com::Query<IInterfaceList>(FOwnedObjects);
    if (!slotList || FAliasSlot < 0 || FAliasSlot >= slotList->GetCount()) return;
    const auto previous = com::Query<IQuilBase>(slotList->Get(FAliasSlot));
    if (previous && alias && com::Identity(previous.get()) == com::Identity(alias)) return;
    slotList->Put(FAliasSlot, alias);
    // The previous copy was ours alone: cut its tree so it goes.
    if (previous && OwnedBy(previous.get(), Self()))
        if (const auto internal = com::Query<_IQuilBaseInternal>(previous)) internal->ReleaseTree();
}

void TDefaultDataSourceRE::SetAlias(IUnknown* alias)
{
    const auto given = com::Query<IREAlias>(alias);
    if (!given) {
        PutAlias(nullptr);
        return;
    }
    com::Ptr<IQuilBase> held = com::Query<IQuilBase>(given);
    if (!held) return;
    if (!OwnedBy(held.get(), Self())) {
        // Another's alias (the manager's own, typically) is copied, never changed.
        const auto serializable = com::Query<IQuilBaseSerializable>(held);
        const QByteArray className = serializable ? serializable->GetScriptClassNameA() : QByteArray();
        const auto copy = CreateNewObjectByFactory(kREAliasObjectType, className, false, false);
        if (const auto editable = com::Query<IQuilBaseEditable>(copy)) editable->AssignProperties(held.get());
        held = copy;
    }
    ForgetPassword(com::Query<IREAlias>(held).get());
    PutAlias(held.get());
}

com::Ptr<IQuilBase> TDefaultDataSourceRE::CreateNewObjectByFactory(std::int32_t objectType,
                                                                   const QByteArray& factoryName, bool temp,
                                                                   bool init)
{
    const auto& services = REAliasServices();
    if (objectType != kREAliasObjectType || !services.AliasClass)
        return TDefaultDataSource::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    if (services.PrepareManager) services.PrepareManager();
    return CreateObjectOfClass(*services.AliasClass, temp, init, factoryName);
}

void TDefaultDataSourceRE::ConsolidateReferences()
{
    TDefaultDataSource::ConsolidateReferences();
    if (const auto alias = com::Query<IQuilBaseSerializableExtended>(GetAlias()))
        alias->ConsolidateReferences();
}

void TDefaultDataSourceRE::BeforeSave()
{
    TDefaultDataSource::BeforeSave();
    ForgetPassword(GetAlias().get());
}

QString TDefaultDataSourceRE::GetDescription()
{
    QString text = QStringLiteral("Reversed Model\r\n");
    const auto find = REAliasServices().FindAlias;
    com::Ptr<IREAlias> alias = find ? find(FOriginAliasID) : nullptr;
    if (!alias) {
        alias = GetAlias();
        if (!alias) return text;
        const auto named = com::Query<IQuilBase>(alias);
        text +=
            QStringLiteral("Alias Name: ") + (named ? named->GetName() : QString()) + QStringLiteral("\r\n");
    }
    return text + alias->GetDescription();
}

void* TDefaultDataSourceImportERD::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultDataSourceImportERD>(this, iid)) return p;
    return TDefaultDataSourceRE::GetInterface(iid);
}

QString TDefaultDataSourceImportERD::GetDescription()
{
    return TDefaultDataSourceRE::GetDescription() + QStringLiteral("\r\nERD File Name: ") +
           QuotedFileName(FERDFileName);
}

// ---- script members ----------------------------------------------------------------------------

void TDefaultDataSourceREFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IDefaultDataSourceRE"));
    r.Property(
         "OriginAliasID", "{39FD4355-5725-4A72-9A13-829E2E65B591}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(com::GuidToString(SourceOf(object).GetOriginAliasID()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             SourceOf(object).SetOriginAliasID(StrToGUIDDef(QuilAOVariantText(value).toLatin1()));
         })
        .Caption("OriginAliasID")
        .Attributes({1});
    r.Property(
         "Alias", "{04C8A466-F56D-447A-A0E0-58F732B790E9}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(SourceOf(object).GetAlias()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             SourceOf(object).SetAlias(value.DispatchValue.get());
         })
        .Caption("Alias")
        .Attributes({1})
        .AllowedFactories({"TREAliasFactory"});
}

void TDefaultDataSourceImportERDFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DefaultDataSourceImportERD"));
    r.Property(
         "ERDFileName", "{750B5A27-2755-4B2F-8B03-F4A15A0FA4BF}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<IDefaultDataSourceImportERD>(object).GetERDFileName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IDefaultDataSourceImportERD>(object).SetERDFileName(QuilAOVariantText(value));
         })
        .Caption("ERDFileName")
        .Attributes({1});
}
