#include "scripting/QuilAOClassDefinition.h"

#include "core/NamedList.h"
#include "platform/rtl/CodePage.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOWrappableObject.h"
#include "scripting/QuilAOWrapper.h"

// --- TQuilAOClassDefinition ---

TQuilAOClassDefinition::~TQuilAOClassDefinition()
{
    DebugTrace((QByteArrayLiteral("###Destroy ") + rtl::ToAnsi(FClassName)).constData());
}

const TQuilAOFactoryClass* TQuilAOClassDefinition::GetQuilAOFactoryClass() const
{
    return &TQuilAOClassDefinitionFactory::StaticClass();
}

com::Ptr<IQuilAOClassDef> TQuilAOClassDefinition::DescribedClassDef()
{
    return GlobalQuilAOManager ? GlobalQuilAOManager->FindClassDef(FClassName) : nullptr;
}

void* TQuilAOClassDefinition::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOClassDefinition>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

// --- the script members ---

namespace {

TQuilAOClassDefinition& DefinitionOf(const rScriptingParams& call)
{
    auto* definition = dynamic_cast<TQuilAOClassDefinition*>(call.Object);
    // Only objects of this class have these members, so the cast cannot fail in a sound class.
    if (!definition) throw EQuilInternalException(QStringLiteral("Not a class-definition object"));
    return *definition;
}

// The member list of the described class; nil when the class is gone.
com::Ptr<IMemberList> MembersOf(const rScriptingParams& call)
{
    const com::Ptr<IQuilAOClassDef> classDef = DefinitionOf(call).DescribedClassDef();
    return classDef ? classDef->GetMemberList() : nullptr;
}

// The index of the property of the name in the class's property list (a to z ignore case); -1.
int PropertyIndexOf(IMemberList* members, const QString& name)
{
    const com::Ptr<IQuilAOPropertyList> properties = members ? members->GetPropertyList() : nullptr;
    return properties ? properties->IndexOfName(rtl::ToAnsi(name)) : -1;
}

// Appends to the class a package-style member of the found member's kind, filled from it, and
// answers it through a new wrapper of wrapperClass, for the script to fill.
void OverrideMember(const rScriptingParams& call, QuilAOVariant& result, const QString& wrapperClass)
{
    const QString name = QuilAOVariantText(call.Params[0]);
    const com::Ptr<IMemberList> members = MembersOf(call);
    const com::Ptr<INamedList> named = com::Query<INamedList>(members);
    const int index = named ? named->IndexOfName(rtl::ToAnsi(name)) : -1;
    const com::Ptr<IQuilAOMember> found = index >= 0 ? members->GetMember(index) : nullptr;
    if (!found) {
        QuilAO_Exception error(QStringLiteral("Invalid name of property \"%1\".").arg(name));
        error.MemberName = rtl::ToAnsi(name);
        error.ErrorClassName = rtl::ToAnsi(DefinitionOf(call).GetName());
        throw error;
    }

    com::Ptr<IQuilAOMember> created;
    switch (found->GetKind() & 0x7F) {
    case QuilAOMemberKind::Function:
    case QuilAOMemberKind::ExtFunction:
        created = members->NewExtFunction();
        break;
    case QuilAOMemberKind::Procedure:
    case QuilAOMemberKind::ExtProcedure:
        created = members->NewExtProcedure();
        break;
    case QuilAOMemberKind::Property:
    case QuilAOMemberKind::ExtProperty:
        created = members->NewExtProperty();
        break;
    default:
        return;
    }
    if (const com::Ptr<_IQuilAOMember> source = com::Query<_IQuilAOMember>(found))
        source->CopyTo(created.get());
    result = QuilAODispatchValue(CreateQuilAOWrapper(wrapperClass, created.get()).get());
}

void OverridePropertyDef(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    OverrideMember(call, result, QStringLiteral("TQuilAOExtPropertyWrapper"));
}

void OverrideFunctionDef(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    OverrideMember(call, result, QStringLiteral("TQuilAOExtFunctionWrapper"));
}

void OverrideProcedureDef(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    OverrideMember(call, result, QStringLiteral("TQuilAOExtProcedureWrapper"));
}

void ExistProperty(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const com::Ptr<IMemberList> members = MembersOf(call);
    result = QuilAOBooleanValue(PropertyIndexOf(members.get(), QuilAOVariantText(call.Params[0])) >= 0);
}

void GetProperty(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const com::Ptr<IMemberList> members = MembersOf(call);
    const int index = PropertyIndexOf(members.get(), QuilAOVariantText(call.Params[0]));
    const com::Ptr<IQuilAOProperty> property =
        index >= 0 ? com::Query<IQuilAOProperty>(members->GetPropertyList()->Get(index)) : nullptr;
    // The definition answers IDispatch by wrapping itself.
    result = QuilAODispatchValue(com::Query<IDispatch>(property).get());
}

// The member that a script holds through its wrapper.
com::Ptr<IQuilAOMember> WrappedMember(IDispatch* memberWrapper)
{
    if (const com::Ptr<IQuilAOWrapper> wrapper = com::Query<IQuilAOWrapper>(memberWrapper))
        return com::Query<IQuilAOMember>(wrapper->GetWrapped());
    return com::Query<IQuilAOMember>(memberWrapper);
}

void UnRegisterMember(TQuilAOFactory*, rScriptingParams& call)
{
    const com::Ptr<IQuilAOMember> member = WrappedMember(call.Params[0].DispatchValue.get());
    const com::Ptr<IMemberList> members = MembersOf(call);
    if (!member || !members) return;
    const QString name = member->GetName();
    // From the newest down, so an override goes before the member it overrides.
    for (int i = members->GetCount() - 1; i >= 0; --i) {
        const com::Ptr<IQuilAOMember> candidate = members->GetMember(i);
        if (candidate && candidate->GetName() == name) {
            members->Delete(i);
            return;
        }
    }
}

} // namespace

void TQuilAOClassDefinitionFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("OverridePropertyDef", "{D7F5B73C-6F1C-4035-8267-2B65547F6D6B}", &OverridePropertyDef)
        .Param("APropertyName", String);
    r.Function("OverrideFunctionDef", "{B2117C55-3055-47B4-8FD3-5907F9D2CDD1}", &OverrideFunctionDef)
        .Param("AFunctionName", String);
    r.Function("OverrideProcedureDef", "{255CD9AE-3C44-4C3B-A874-4E0C01B7F1EB}", &OverrideProcedureDef)
        .Param("AProcedureName", String);
    r.Function("ExistProperty", "{59448657-C2E2-47CD-B0F3-0A13BF686EA7}", &ExistProperty)
        .Param("PropertyName", WideString);
    r.Function("GetProperty", "{9610810E-D2FC-4E04-968B-702A41BCAB0C}", &GetProperty)
        .Param("PropertyName", String);
    r.Procedure("UnRegisterMember", "{6CCC09FD-0A88-475C-9136-8529A9A67AD2}", &UnRegisterMember)
        .Param("AMember", Dispatch);
}

// --- the factories' hook ---

com::Ptr<IDispatch> CreateQuilAOClassDefinition(TQuilAOFactory* factory)
{
    // The class-definition object's own factory holding one would make one per object made.
    if (!factory || factory->InheritsFromClass(TQuilAOClassDefinitionFactory::StaticClass())) return nullptr;
    const com::Ptr<TQuilAOClassDefinition> definition = Create<TQuilAOClassDefinition>();
    definition->SetName(factory->GetClassDefKey());
    return definition->GetDispatch();
}

void InstallQuilAOClassDefinitions()
{
    QuilAOHooks().CreateClassDefinition = &CreateQuilAOClassDefinition;
}
