#include "physical/PERCheckConstraint.h"

#include "core/QuilInterfacedObject.h"
#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERTypeCarrier.h"

#include <QStringList>

using namespace permembers;

namespace {

QString QuotedNameOf(IUnknown* object, IUnknown* generator)
{
    const auto base = com::Query<IPERBase>(object);
    return base ? base->GetQuotedNameFor(generator) : QString();
}

QString QuotedFullNameOf(IUnknown* object, IUnknown* generator)
{
    const auto base = com::Query<IPERBase>(object);
    return base ? base->GetQuotedFullNameFor(generator) : QString();
}

com::Ptr<IQuilBase> OwnerOf(IQuilBase* object)
{
    return object ? object->GetOwner() : nullptr;
}

} // namespace

// ---- TPERCheckConstraint --------------------------------------------------------------------------

TPERCheckConstraint::TPERCheckConstraint(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
}

void* TPERCheckConstraint::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERCheckConstraint>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

com::Ptr<IPERRule> TPERCheckConstraint::GetRule()
{
    return PERSlotAs<IPERRule>(FNotOwnedObjects.get(), 0);
}

void TPERCheckConstraint::SetRule(IPERRule* rule)
{
    PutPERSlot(FNotOwnedObjects.get(), 0, rule);
}

QString TPERCheckConstraint::GetAsText()
{
    if (const auto rule = GetRule()) return rule->GetValue();
    return FSQL;
}

void TPERCheckConstraint::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::Rule) {
        SetRule(com::Query<IPERRule>(object).get());
        return;
    }
    TPERBase::LinkObject(object, name, flags);
}

void TPERCheckConstraint::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::Rule) {
        if (SameObject(GetRule().get(), object)) SetRule(nullptr);
        return;
    }
    TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERCheckConstraint::AssignProperties(IQuilBase* source)
{
    TPERBase::AssignProperties(source);
    if (const auto constraint = com::Query<IPERCheckConstraint>(source)) SetRule(constraint->GetRule().get());
}

void TPERCheckConstraint::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    if (const auto rule = GetRule()) rule->LinkObject(Self(), {}, 0);
}

QString TPERCheckConstraint::OwnMacroValue(int, IUnknown*)
{
    return QString();
}

QString TPERCheckConstraint::TableMacroValue(const QString& name, IQuilBase* table, IQuilBase* column,
                                             IUnknown* generator)
{
    if (name == QLatin1String("AsText")) return GetAsText();
    if (name == QLatin1String("TableName")) return QuotedNameOf(table, generator);
    if (name == QLatin1String("ColumnName")) return QuotedNameOf(column, generator);
    if (name == QLatin1String("TableFullName")) return QuotedFullNameOf(table, generator);
    return QString();
}

int TPERCheckConstraint::GetMacroCount()
{
    return TPERBase::GetMacroCount() + static_cast<int>(OwnMacroNames().size());
}

void TPERCheckConstraint::GetMacroName(int index, QString& name)
{
    const int own = index - TPERBase::GetMacroCount();
    const QStringList names = OwnMacroNames();
    if (own >= 0 && own < names.size())
        name = names.at(own);
    else
        TPERBase::GetMacroName(index, name);
}

QString TPERCheckConstraint::GetMacroValue(int index, IUnknown* generator)
{
    const int own = index - TPERBase::GetMacroCount();
    if (own >= 0 && own < OwnMacroNames().size()) return OwnMacroValue(own, generator);
    return TPERBase::GetMacroValue(index, generator);
}

QStringList TPERCheckConstraintEntity::OwnMacroNames() const
{
    return {QStringLiteral("AsText"), QStringLiteral("TableName"), QStringLiteral("TableFullName")};
}

QString TPERCheckConstraintEntity::OwnMacroValue(int index, IUnknown* generator)
{
    return TableMacroValue(OwnMacroNames().value(index), GetOwner().get(), nullptr, generator);
}

QStringList TPERCheckConstraintAttribute::OwnMacroNames() const
{
    return {QStringLiteral("AsText"), QStringLiteral("TableName"), QStringLiteral("ColumnName"),
            QStringLiteral("TableFullName")};
}

QString TPERCheckConstraintAttribute::OwnMacroValue(int index, IUnknown* generator)
{
    const auto column = GetOwner();
    return TableMacroValue(OwnMacroNames().value(index), OwnerOf(column.get()).get(), column.get(),
                           generator);
}

QStringList TPERCheckConstraintDomain::OwnMacroNames() const
{
    return {QStringLiteral("AsText"),        QStringLiteral("TableName"),  QStringLiteral("ColumnName"),
            QStringLiteral("TableFullName"), QStringLiteral("EntityName"), QStringLiteral("AttributeName"),
            QStringLiteral("AttributeOrder")};
}

QString TPERCheckConstraintDomain::OwnMacroValue(int index, IUnknown* generator)
{
    if (index == 0) return GetAsText();
    // A domain's own constraint is seen through no attribute: its name macros are empty.
    if (!FAttribute) return QString();
    const auto table = OwnerOf(FAttribute.get());
    switch (index) {
    case 4:
        return table ? table->GetName() : QString();
    case 5:
        return FAttribute->GetName();
    case 6: {
        const auto entity = com::Query<IPEREntity>(table);
        const auto attributes = entity ? entity->GetAttributes() : nullptr;
        return QString::number(attributes ? attributes->IndexOfId(FAttribute->GetId()) : -1);
    }
    default:
        return TableMacroValue(OwnMacroNames().value(index), table.get(), FAttribute.get(), generator);
    }
}

// ---- the proxy -----------------------------------------------------------------------------------

void* TPERCheckConstraintDomainProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERCheckConstraintDomainProxy>(this, iid)) return p;
    return TPERCheckConstraintDomain::GetInterface(iid);
}

void TPERCheckConstraintDomainProxy::SetDomain(IUnknown* domain)
{
    FDomain = domain ? RequiredInterface<IPERDomain>(domain) : nullptr;
}

QString TPERCheckConstraintDomainProxy::GetAsText()
{
    return FSource ? FSource->GetAsText() : QString();
}

std::vector<com::Ptr<IQuilBase>> PERDomainCheckConstraintProxies(IQuilBase* attribute, IPERDomain* domain)
{
    std::vector<com::Ptr<IQuilBase>> proxies;
    const auto constraints = domain ? domain->GetCheckConstraints() : nullptr;
    for (int i = 0; constraints && i < constraints->GetCount(); ++i) {
        const auto source = com::Query<IQuilBase>(constraints->Get(i));
        const auto serial = com::Query<IQuilBaseSerializable>(source);
        if (!source || !serial) continue;
        const auto proxy =
            Create<TPERCheckConstraintDomainProxy>(source->GetOwner().get(), serial->GetScriptClassNameA());
        proxy->SetAttribute(attribute);
        proxy->SetDomain(domain);
        proxy->SetCheckConstraint(com::Query<IPERCheckConstraint>(source).get());
        proxy->AssignProperties(source.get());
        proxies.push_back(com::Query<IQuilBase>(static_cast<IPERCheckConstraint*>(proxy.get())));
    }
    return proxies;
}

// ---- TPERDefault ---------------------------------------------------------------------------------

TPERDefault::TPERDefault(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FAttributes = NewPERList(QStringLiteral("Attributes"));
    FDomains = NewPERList(QStringLiteral("Domains"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    for (const auto& list : {FAttributes, FDomains, FToDoItems})
        FNotOwnedLists->Add(list.get());
    FGenerateCode = false;
}

void* TPERDefault::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERToDoItemsSupport, IPERDefault>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

IQuilList* TPERDefault::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType(
        {{ModelObjectType::ToDo, FToDoItems.get()}, {Attribute, FAttributes.get()}, {Domain, FDomains.get()}},
        object);
}

void TPERDefault::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (IQuilList* list = ListFor(object))
        AddOnce(list, object);
    else
        TPERBase::LinkObject(object, name, flags);
}

void TPERDefault::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (IQuilList* list = ListFor(object))
        RemoveAll(list, object);
    else if (object)
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERDefault::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    PERCopyToDoItems(FToDoItems.get(), source);
}

void TPERDefault::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FDomains->Clear();
    FAttributes->Clear();
}

// ---- TPERRule ------------------------------------------------------------------------------------

TPERRule::TPERRule(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    FCheckConstraints = NewPERList(QStringLiteral("CheckConstraints"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FNotOwnedLists->Add(FCheckConstraints.get());
    FNotOwnedLists->Add(FToDoItems.get());
}

void* TPERRule::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERToDoItemsSupport, IPERRule>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

IQuilList* TPERRule::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType({{ModelObjectType::ToDo, FToDoItems.get()},
                        {CheckConstraintEntity, FCheckConstraints.get()},
                        {CheckConstraintAttribute, FCheckConstraints.get()},
                        {CheckConstraintDomain, FCheckConstraints.get()}},
                       object);
}

void TPERRule::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t flags)
{
    BeforeChange(2);
    // A proxy stands for a domain's constraint, which is listed itself.
    if (com::Query<IPERCheckConstraintDomainProxy>(object)) return;
    if (IQuilList* list = ListFor(object))
        AddOnce(list, object);
    else
        TPERBase::LinkObject(object, {}, flags);
}

void TPERRule::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (IQuilList* list = ListFor(object))
        RemoveAll(list, object);
    else if (object)
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERRule::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    PERCopyToDoItems(FToDoItems.get(), source);
    if (const auto rule = com::Query<IPERRule>(source))
        ReplaceItems(FCheckConstraints.get(), rule->GetCheckConstraints().get());
}

void TPERRule::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FCheckConstraints->Clear();
}

// ---- script members ------------------------------------------------------------------------------

namespace {

void CheckConstraintAsText2(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const auto generator = ArgAs<IUnknown>(call.Params[0]);
    result = QuilAOWideStringValue(FaceOf<IPERCheckConstraint>(call.Object)->GetAsText2(generator.get()));
}

void GetCheckConstraintRule(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf(CheckedCast<TPERCheckConstraint>(object).GetRule());
}

void SetCheckConstraintRule(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    CheckedCast<TPERCheckConstraint>(object).SetRule(ArgAs<IPERRule>(value).get());
}

// The scripts and comments keep their stored codes (and the scripts their SQL-text code): without
// them the files would lose the texts.
void RegisterKeptTextOverrides(TQuilAOMemberRegistrar& r, std::initializer_list<const char*> order,
                               const char* afterGuid, const char* beforeGuid, const char* commentsGuid)
{
    for (const char* name : order) {
        const QLatin1String which(name);
        if (which == QLatin1String("AfterScript"))
            RegisterScriptTextOverride(r, "AfterScript", afterGuid, "After Script", {1, 53});
        else if (which == QLatin1String("BeforeScript"))
            RegisterScriptTextOverride(r, "BeforeScript", beforeGuid, "Before Script", {1, 53});
        else
            RegisterScriptTextOverride(r, "Comments", commentsGuid, "Comments", {1});
    }
}

} // namespace

void TPERCheckConstraintFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Check Constraint"));
    r.Function("AsText2", "{5FB72309-8005-4C71-9890-47E6167CB8F6}", &CheckConstraintAsText2)
        .Param("Generator", Dispatch);
    r.Property("SQL", "{DA02E254-FA10-455F-A558-BD200F6522E2}", WideString,
               &GetField<TPERCheckConstraint, QString, &TPERCheckConstraint::FSQL>,
               &SetField<TPERCheckConstraint, QString, &TPERCheckConstraint::FSQL>)
        .Caption("SQL")
        .Attributes({1, 42, 43, 48, 49, 53});
    r.Property("Caption", "{681E41FD-1C83-46D1-A64D-C21F2616BB97}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("AsText", "{FF836FF2-4BCD-4D65-B485-D52E0929AE76}", WideString,
               &GetText<IPERCheckConstraint, &IPERCheckConstraint::GetAsText>)
        .Caption("As Text")
        .ReadOnly();
    RegisterKeptTextOverrides(r, {"AfterScript", "BeforeScript"}, "{FEBD639A-82E6-4011-BC49-C885E9780D73}",
                              "{FBDC5627-81A8-4EC4-8B69-BABBD2F0C17D}", nullptr);
    r.Property("Rule", "{2FFE0C3D-ED8C-4077-A5B6-4FF94E8D1EE9}", Dispatch, &GetCheckConstraintRule,
               &SetCheckConstraintRule)
        .Caption("Rule")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERRuleFactory"});
}

void TPERCheckConstraintEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Check Constraint Entity"));
}

void TPERCheckConstraintAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Check Constraint Attribute"));
}

void TPERCheckConstraintDomainFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Check Constraint Domain"));
    RegisterKeptTextOverrides(r, {"Comments"}, nullptr, nullptr, "{36BE80DC-0469-45AA-94D6-A8B6FCA85468}");
}

void TPERDefaultFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Default"));
    r.Property("Value", "{7DC1B43F-391D-4C98-AA74-633A68613C87}", WideString,
               &GetField<TPERDefault, QString, &TPERDefault::FValue>,
               &SetField<TPERDefault, QString, &TPERDefault::FValue>)
        .Caption("SQL")
        .Attributes({1, 42, 43, 49, 53});
    r.Property("Caption", "{1C5C18CD-30D2-4D51-8837-308B6ED6C974}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    RegisterKeptTextOverrides(
        r, {"Comments", "AfterScript", "BeforeScript"}, "{568B5DB0-EA5A-4C8E-B0AA-A2BC7EBBAA28}",
        "{565EE549-48F2-4A7C-889E-84B5BA5123E2}", "{D67DCD75-4E87-4DC4-A74D-07DD5FFBAEAC}");
    r.Property("ToDoItems", "{3A346BCA-E743-42D5-B6DE-6159939E83EB}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("Attributes", "{8694066B-BE86-4A22-B143-CA1E6A0C5C03}", Dispatch,
               &GetList<IPERDefault, &IPERDefault::GetAttributes>)
        .Caption("Attributes")
        .Attributes({1, 2, 4});
    r.Property("Domains", "{B4459B08-99B7-4E01-8980-8975DC1E9CF9}", Dispatch,
               &GetList<IPERDefault, &IPERDefault::GetDomains>)
        .Caption("Domains")
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERDomainFactory"});
}

void TPERRuleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Rule"));
    r.Property("Value", "{2DACF9BC-82FB-47F3-85BD-FE169391E64A}", WideString,
               &GetField<TPERRule, QString, &TPERRule::FValue>,
               &SetField<TPERRule, QString, &TPERRule::FValue>)
        .Caption("SQL")
        .Attributes({1, 42, 43, 48, 49, 53});
    r.Property("Caption", "{60C1FC2A-C554-4E2C-B0C0-3453E0ED9538}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    RegisterKeptTextOverrides(
        r, {"BeforeScript", "AfterScript", "Comments"}, "{7A426E1B-E92B-4AD9-B085-A1CEDDA24476}",
        "{72A34E39-36D2-44D5-86A0-9ABA56DA7D71}", "{4CD4F565-FAAD-44AA-8AA0-F781757DF020}");
    r.Property("ToDoItems", "{894829D7-6E3D-4DE9-8FC4-F1B942FEFBAE}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("CheckConstraints", "{FB36E35F-F8EC-446C-B30B-4954EB047BD1}", Dispatch,
               &GetList<IPERRule, &IPERRule::GetCheckConstraints>)
        .Caption("Check Constraints")
        .Attributes({1, 2, 4});
}
