#include "physical/PERCustomObject.h"

#include "model/Model.h"
#include "physical/PERBase.h"
#include "physical/PERExtendedProperty.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

com::Ptr<IQuilBase> CreatePERCustomChild(IQuilBase* owner, IUnknown* definition, const QByteArray& className,
                                         bool allowExtendedProperty)
{
    const auto kind = com::Query<IBaseTemplate>(definition);
    if (!kind) return nullptr;
    const QByteArray name = className.isEmpty() ? kind->GetName() : className;
    if (allowExtendedProperty && kind->GetObjectType() == PERObjectType::ExtendedProperty) {
        const auto property = Create<TPERExtendedProperty>(owner, name);
        property->SetCustomObjectDef(definition);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(property.get()));
    }
    return com::Ptr<IQuilBase>(
        static_cast<IQuilBase*>(Create<TPERCustomObject>(owner, name, definition).get()));
}

TPERCustomObject::TPERCustomObject(IQuilBase* owner, const QByteArray& scriptClassName, IUnknown* definition)
    : TPERObjectBase(owner, scriptClassName, definition)
{
    CreateLists();
}

TPERCustomObject::TPERCustomObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERObjectBase(owner, scriptClassName)
{
    CreateLists();
}

void TPERCustomObject::CreateLists()
{
    // The grants belong to the model; the object only refers to them.
    FPermissions = NewPERList(QStringLiteral("InstanceUserGrouRelations"));
    FNotOwnedLists->Add(FPermissions.get());
}

void* TPERCustomObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERFullNameOwnerSupport, IPERSQLPropertiesSupport,
                                     IPERPermissionsSupport, IPERCustomObjectNaming>(this, iid))
        return p;
    return TPERObjectBase::GetInterface(iid);
}

void TPERCustomObject::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object || object->GetObjectType() != PERObjectType::InstanceUserGroupRelation) {
        TPERObjectBase::LinkObject(object, name, flags);
        return;
    }
    BeforeChange(2);
    AddOnce(FPermissions.get(), object);
}

void TPERCustomObject::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (!object || object->GetObjectType() != PERObjectType::InstanceUserGroupRelation) {
        TPERObjectBase::DoRemoveObjectLink(object, name, flag);
        return;
    }
    BeforeChange(2);
    RemoveAll(FPermissions.get(), object);
}

void TPERCustomObject::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation) {
        RemoveAll(FPermissions.get(), object);
        return;
    }
    TPERObjectBase::UnlinkObject(object);
}

void TPERCustomObject::CopyAllProperties(IQuilBase* source)
{
    TPERObjectBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
}

void TPERCustomObject::AddChildToList(IQuilBase* object)
{
    TPERObjectBase::AddChildToList(object);
    if (const auto registry = com::Query<IObjectRegistry>(GetRoot())) registry->RegisterObject(object);
}

void TPERCustomObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using F = CommonFunction;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Custom Object"));
    const CommonFunctionRow functions[] = {
        {F::CodeWithFlag, "{E8D868D5-C533-4A9A-A127-3E9789274AC8}", {"Flag"}},
        {F::Code, "{E79BEE96-E23F-4A7A-9041-FD6CF0C30CB7}", {}},
        {F::CodeWithGenerator, "{DC67E358-8532-4F4B-AD9F-D00138F26F34}", {"CodeGenerator", "Flag"}},
        {F::CodeFunctionCall,
         "{54D3C395-4D29-4548-A15D-DF23839151DD}",
         {"CodeGenerator", "GeneratedObject", "Flag"}},
        {F::VerifyWith, "{1549A2A0-11B4-4007-9AD9-4569FC85DEDC}", {"Verificator"}},
        {F::Verify, "{7BCE3F1F-3322-42D9-8960-69C68E18DBEA}", {}},
        {F::VerifyFunctionCall,
         "{D2C3BF67-B6EB-4501-89C1-DB95851A6917}",
         {"Verificator", "WithObject", "OnObject", "Direction"}},
        {F::SupportsSQLPreview, "{BB74FB18-22A1-47E5-A12F-5CEE54B5D610}", {}},
        {F::SupportsUserRights, "{01554EB4-EA14-49F2-BE89-E4B762A9DBC0}", {}},
        {F::QuotedFullName, "{554E5CF4-3D88-4229-9DEB-8863A344908F}", {}},
        {F::QuotedFullNameFor, "{4C66C55C-4D08-49E8-B821-BBF9EB3972BB}", {"Generator"}},
        {F::CreateImportedObject, "{CEC522F2-6B0D-4600-969A-4BB39135CFA6}", {"ImportObject"}},
        {F::ImportQuil2Object, "{36918231-4FB9-4557-B825-B0723D603B54}", {"ImportObject"}},
        {F::QuotedName, "{ABFD9D87-BB31-451C-8438-72E78C3BBBC9}", {}},
        {F::QuotedNameFor, "{B421E55F-213C-4995-A73D-036B79B89B7B}", {"Generator"}},
    };
    for (const auto& row : functions)
        RegisterCommonFunction(r, row);

    r.Property("FullName", "{0497AC10-1C9A-43C5-9DA4-7E95A269EA17}", WideString,
               &GetText<IPERCustomObjectNaming, &IPERCustomObjectNaming::GetFullName>)
        .Caption("Full Name")
        .ReadOnly()
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(FaceOf<IPERCustomObjectNaming>(object)->GetCustomFormattedName());
        });
    r.Property("FullNameRE", "{8234EF62-81B4-4FAA-BFE6-01E3ACBE469D}", WideString,
               &GetText<IPERCustomObjectNaming, &IPERCustomObjectNaming::GetFullName>)
        .Caption("FullNameRE")
        .ReadOnly();
    r.Property("InstanceUserGroupRelations", "{1037B5B7-FDD9-4135-B108-39D6816996A6}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
}

com::Ptr<IQuilBase> TPERCustomObject::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&,
                                                               bool temp, bool init)
{
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    {
        const auto tpl = GetClassTemplate();
        qWarning("DEBUG key=%s tpl=%p links=%d", qPrintable(GetClassDef()->GetName()), (void*)tpl.get(),
                 tpl ? tpl->GetLinkCount() : -1);
        for (int i = 0; tpl && i < tpl->GetLinkCount(); ++i) {
            const auto link = tpl->GetLink(i);
            const auto target = link ? link->GetTargetTemplate() : nullptr;
            qWarning("  link %d target=%d owned=%d", i, target ? target->GetObjectType() : -1,
                     link ? link->GetOwned() : -1);
        }
    }
    RaiseCannotCreateInternal(objectType);
}
