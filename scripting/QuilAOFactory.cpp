#include "scripting/QuilAOFactory.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOManager.h"

#include <exception>

// --- TQuilAOFactoryClass ---

QString TQuilAOFactoryClass::DefaultKey() const
{
    const QString own = GetClassKey();
    if (!own.isEmpty()) return own;
    const QString name = ClassName();
    return name.size() < 8 ? QString() : name.mid(1, name.size() - 8);
}

bool TQuilAOFactoryClass::InheritsFrom(const TQuilAOFactoryClass& other) const
{
    for (const TQuilAOFactoryClass* cls = this; cls; cls = cls->FParent)
        if (cls == &other) return true;
    return false;
}

com::Ptr<TQuilAOFactory> TQuilAOFactoryClass::Create(const QString& key) const
{
    com::Ptr<TQuilAOFactory> factory = FCreator(key);
    // The class's script object; its own factory answers nil for itself.
    if (auto create = QuilAOHooks().CreateClassDefinition)
        factory->SetClassDefinition(create(factory.get()).get());
    return factory;
}

// --- TQuilAOFactory ---

TQuilAOFactory::TQuilAOFactory(const QString& key) : FKey(key) {}

TQuilAOFactory::~TQuilAOFactory() = default;

const TQuilAOFactoryClass& TQuilAOFactory::StaticClass()
{
    static const TQuilAOFactoryClass cls("TQuilAOFactory", nullptr, "QuilAO",
                                         [](const QString& key) -> com::Ptr<TQuilAOFactory> {
                                             return com::Ptr<TQuilAOFactory>(New<TQuilAOFactory>(key));
                                         });
    return cls;
}

void* TQuilAOFactory::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOFactoryRunningNames, IQuilAOFactory>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

QuilAOVariant TQuilAOFactory::GetClassDefinitionValue()
{
    return QuilAODispatchValue(FClassDefinition.get());
}

bool TQuilAOFactory::InheritsFromClass(const TQuilAOFactoryClass& factoryClass)
{
    return GetFactoryClass().InheritsFrom(factoryClass);
}

QStringList* TQuilAOFactory::RunningList(std::uint16_t invokeFlags, bool isProperty)
{
    if (isProperty && (invokeFlags & DISPATCH_PROPERTYGET)) return &FRunningGetNames;
    if (isProperty && (invokeFlags & DISPATCH_PROPERTYPUT)) return &FRunningPutNames;
    if (invokeFlags & DISPATCH_METHOD) return &FRunningMethodNames;
    return nullptr;
}

int TQuilAOFactory::AddRunningName(const QString& name, std::uint16_t invokeFlags, bool isProperty)
{
    QStringList* list = RunningList(invokeFlags, isProperty);
    if (!list) return -1;
    list->append(name);
    return list->size() - 1;
}

void TQuilAOFactory::RemoveRunningName(int position, std::uint16_t invokeFlags, bool isProperty)
{
    QStringList* list = RunningList(invokeFlags, isProperty);
    if (list && position >= 0 && position < list->size()) list->removeAt(position);
}

// --- the members every scripting object has ---

namespace {

// The member list of the class definition that the factory registered for.
com::Ptr<IMemberList> MemberListOf(TQuilAOFactory* factory)
{
    com::Ptr<IQuilAOClassDef> classDef = GlobalQuilAOManager->FindClassDefByFactory(factory);
    return classDef ? classDef->GetMemberList() : nullptr;
}

// Creates a package-style member of the called object's class through make, names it and answers
// a wrapper of it (of the wrapper class the member names); instance is the object in whose name a
// property wrapper works.
template <class Make>
void RegisterExtMember(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result,
                       TQuilAO* instance, Make make)
{
    com::Ptr<IMemberList> members = MemberListOf(factory);
    if (!members) return;
    auto member = make(*members);
    member->SetName(QuilAOVariantText(call.Params[0]));
    auto* wrappable = dynamic_cast<TQuilAOWrappableObject*>(member.get());
    result = QuilAODispatchValue(
        wrappable ? CreateQuilAOWrapper(wrappable->GetWrapperClass(), member.get(), instance).get()
                  : nullptr);
}

void RegisterFunctionHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    RegisterExtMember(factory, call, result, nullptr,
                      [](IMemberList& members) { return members.NewExtFunction(); });
}

void RegisterProcedureHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    RegisterExtMember(factory, call, result, nullptr,
                      [](IMemberList& members) { return members.NewExtProcedure(); });
}

void RegisterPropertyHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    RegisterExtMember(factory, call, result, call.Object, [](IMemberList& members) {
        com::Ptr<IQuilAOExtProperty> property = members.NewExtProperty();
        if (com::Ptr<_IQuilAOProperty> own = com::Query<_IQuilAOProperty>(property)) own->SetExtraFlag(true);
        return property;
    });
}

void OverridePropertyHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    const QString name = QuilAOVariantText(call.Params[0]);
    com::Ptr<IMemberList> members = MemberListOf(factory);
    auto* list = dynamic_cast<TMemberList*>(members.get());
    const int index = list ? list->TNamedList::IndexOfName(rtl::ToAnsi(name)) : -1;
    if (index < 0) {
        QuilAO_Exception error(QStringLiteral("Invalid name of property \"") + name + QStringLiteral("\"."));
        error.MemberName = rtl::ToAnsi(name);
        error.ErrorClassName = rtl::ToAnsi(factory->GetClassDefKey());
        throw error;
    }
    const QString wrapperClass = QStringLiteral("TQuilAOExtPropertyWrapper");
    com::Ptr<IQuilAOMember> found = list->GetMember(index);
    if (!found || !QuilAOMemberKind::IsProperty(found->GetKind())) {
        result = QuilAODispatchValue(CreateQuilAOWrapper(wrapperClass, nullptr).get());
        return;
    }
    com::Ptr<IQuilAOExtProperty> property = list->NewExtProperty();
    if (com::Ptr<_IQuilAOMember> source = com::Query<_IQuilAOMember>(found)) source->CopyTo(property.get());
    result = QuilAODispatchValue(CreateQuilAOWrapper(wrapperClass, property.get(), call.Object).get());
}

void PropertyValueByNameHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    call.Object->GetPropertyValueByName(QuilAOVariantText(call.Params[0]), result);
}

void SupportsPropertyHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(call.Object->SupportsProperty(QuilAOVariantText(call.Params[0])));
}

void ClassNameGetter(TQuilAOFactory* factory, TQuilAO*, QuilAOVariant& value)
{
    value = QuilAOStringValue(factory->GetClassDefKey());
}

void OwnerGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(object->GetParentDispatch().get());
}

void ClassDefinitionGetter(TQuilAOFactory* factory, TQuilAO*, QuilAOVariant& value)
{
    value = factory->GetClassDefinitionValue();
}

} // namespace

void TQuilAOFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("RegisterFunction", "{355ABAF6-857B-4C20-9BD1-F917AED29AC0}", &RegisterFunctionHandler)
        .Param("cMethodName", String);
    r.Function("RegisterProcedure", "{DCE53E22-B083-4FF8-86D4-5FA89888B113}", &RegisterProcedureHandler)
        .Param("cProcedureName", String);
    r.Function("RegisterProperty", "{581B3A18-660E-4DA4-B433-82191F31DE57}", &RegisterPropertyHandler)
        .Param("cPropertyName", String);
    r.Function("OverrideProperty", "{A5D607F1-9A8A-4777-A6D8-0D8A04C90195}", &OverridePropertyHandler)
        .Param("cPropertyName", String);
    r.Function("PropertyValueByName", "{B7135BC2-1B46-4DED-8740-1D0B66F94875}", &PropertyValueByNameHandler)
        .Param("ParamName", String);
    r.Function("SupportsProperty", "{8F2818B7-222F-4F14-A2C0-506977B58B4E}", &SupportsPropertyHandler)
        .Param("APropertyName", WideString);
    r.Property("ClassName", "{5109D591-B4D9-4261-8B78-8D4822E04F2B}", String, &ClassNameGetter)
        .Caption("Class Name")
        .ReadOnly();
    r.Property("Owner", "{B0118C73-9D61-4359-9EB8-A29896A7A2A8}", Dispatch, &OwnerGetter)
        .Caption("Owner")
        .ReadOnly()
        .Attributes({4, 18});
    r.Property("ClassDefinition", "{799157EA-BD0A-4F52-80EC-9DB8DB3437C1}", Dispatch, &ClassDefinitionGetter)
        .Caption("Class Definition")
        .ReadOnly()
        .Attributes({34});
}

// --- TQuilAOMemberRegistrar ---

TQuilAOMemberRegistrar::TQuilAOMemberRegistrar(TQuilAOFactory* target, bool inherited,
                                               const QString& factoryName)
    : FTarget(target), FInherited(inherited), FFactoryName(factoryName), FUncaught(std::uncaught_exceptions())
{
    com::Ptr<IQuilAOClassDef> classDef =
        GlobalQuilAOManager ? GlobalQuilAOManager->FindClassDefByFactory(target) : nullptr;
    if (!classDef)
        throw EQuilInternalException(QStringLiteral("No QuilAO class definition for factory ") +
                                         target->GetClassName() + QStringLiteral(" (key ") +
                                         target->GetClassDefKey() + QStringLiteral(")"),
                                     QString(), 1002, 0);
    FClassDef = com::Ptr<IAbstractQuilAOClassDef>(classDef.get());
}

TQuilAOMemberRegistrar::~TQuilAOMemberRegistrar() noexcept(false)
{
    if (std::uncaught_exceptions() > FUncaught) return;
    SetClassDefFactoryName(FTarget, FFactoryName);
}

void TQuilAOMemberRegistrar::Register(TQuilAOMember& member, bool asOverride)
{
    member.SetInherited(FInherited);
    com::Ptr<IMemberList> members = FClassDef->GetMemberList();
    if (asOverride)
        if (auto* property = dynamic_cast<TQuilAOProperty*>(&member)) {
            members->OverrideProperty(property);
            return;
        }
    members->Add(static_cast<IQuilAOMember*>(&member));
}

TQuilAOMemberRegistrar::PropertyEntry
TQuilAOMemberRegistrar::Property(const QString& name, const QString& guid, std::uint8_t dataType,
                                 TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter)
{
    com::Ptr<TQuilAOProperty> property(New<TQuilAOProperty>(FClassDef.get()));
    property->SetId(MemberGuid(guid));
    property->SetName(name);
    property->SetDataType(dataType);
    if (getter) property->SetGetter(getter, FTarget);
    if (setter) property->SetSetter(setter, FTarget);
    return PropertyEntry(*this, property);
}

TQuilAOMemberRegistrar::InvokeEntry TQuilAOMemberRegistrar::Function(const QString& name, const QString& guid,
                                                                     TQuilAOFunctionHandler handler)
{
    com::Ptr<TQuilAOFunction> function(New<TQuilAOFunction>(FClassDef.get()));
    function->SetId(MemberGuid(guid));
    function->SetName(name);
    function->SetHandler(handler, FTarget);
    return InvokeEntry(*this, com::Ptr<TQuilAOInvokeMember>(function.get()));
}

TQuilAOMemberRegistrar::InvokeEntry
TQuilAOMemberRegistrar::Procedure(const QString& name, const QString& guid, TQuilAOProcedureHandler handler)
{
    com::Ptr<TQuilAOProcedure> procedure(New<TQuilAOProcedure>(FClassDef.get()));
    procedure->SetId(MemberGuid(guid));
    procedure->SetName(name);
    procedure->SetHandler(handler, FTarget);
    return InvokeEntry(*this, com::Ptr<TQuilAOInvokeMember>(procedure.get()));
}

TQuilAOMemberRegistrar::PropertyEntry::PropertyEntry(TQuilAOMemberRegistrar& registrar,
                                                     com::Ptr<TQuilAOProperty> property)
    : FRegistrar(registrar), FProperty(std::move(property)), FUncaught(std::uncaught_exceptions())
{
}

TQuilAOMemberRegistrar::PropertyEntry::~PropertyEntry() noexcept(false)
{
    if (std::uncaught_exceptions() > FUncaught) return;
    FRegistrar.Register(*FProperty, FOverride);
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::Caption(const QString& caption)
{
    FProperty->SetCaption(caption);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::ReadOnly()
{
    FProperty->SetReadOnly(true);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::WriteOnly()
{
    FProperty->SetWriteOnly(true);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::ExtraFlag()
{
    FProperty->SetExtraFlag(true);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::Dynamic()
{
    FProperty->SetIsDynamic(true);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry&
TQuilAOMemberRegistrar::PropertyEntry::Attributes(std::initializer_list<std::int32_t> codes)
{
    for (std::int32_t code : codes)
        FProperty->AddAttribute(code);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry&
TQuilAOMemberRegistrar::PropertyEntry::AllowedFactories(std::initializer_list<const char*> classNames)
{
    for (const char* name : classNames)
        FProperty->AddAllowedFactory(QString::fromLatin1(name));
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::DefaultText(const QString& text)
{
    FProperty->SetDefaultValueText(text);
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry&
TQuilAOMemberRegistrar::PropertyEntry::GetMethod(TQuilAOGetPropertyMethod method)
{
    FProperty->SetGetPropertyMethod(std::move(method));
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry&
TQuilAOMemberRegistrar::PropertyEntry::SetMethod(TQuilAOSetPropertyMethod method)
{
    FProperty->SetSetPropertyMethod(std::move(method));
    return *this;
}

TQuilAOMemberRegistrar::PropertyEntry& TQuilAOMemberRegistrar::PropertyEntry::Override()
{
    FOverride = true;
    return *this;
}

TQuilAOMemberRegistrar::InvokeEntry::InvokeEntry(TQuilAOMemberRegistrar& registrar,
                                                 com::Ptr<TQuilAOInvokeMember> member)
    : FRegistrar(registrar), FMember(std::move(member)), FUncaught(std::uncaught_exceptions())
{
}

TQuilAOMemberRegistrar::InvokeEntry::~InvokeEntry() noexcept(false)
{
    if (std::uncaught_exceptions() > FUncaught) return;
    FRegistrar.Register(*FMember, false);
}

TQuilAOMemberRegistrar::InvokeEntry& TQuilAOMemberRegistrar::InvokeEntry::Param(const QString& name,
                                                                                std::uint8_t dataType)
{
    FMember->AddParam(name)->SetDataType(dataType);
    return *this;
}

// --- values ---

QString QuilAOVariantText(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::WideString) return value.WideValue;
    if (value.AnsiValue.isEmpty() && !value.WideValue.isEmpty()) return value.WideValue;
    return rtl::FromAnsi(value.AnsiValue);
}

QuilAOVariant QuilAOStringValue(const QString& text)
{
    QuilAOVariant value;
    value.Type = QuilAOType::String;
    value.AnsiValue = rtl::ToAnsi(text);
    return value;
}

QuilAOVariant QuilAOWideStringValue(const QString& text)
{
    QuilAOVariant value;
    value.Type = QuilAOType::WideString;
    value.WideValue = text;
    return value;
}

QuilAOVariant QuilAOIntegerValue(std::int32_t value)
{
    QuilAOVariant result;
    result.Type = QuilAOType::Integer;
    result.IntValue = value;
    return result;
}

QuilAOVariant QuilAOBooleanValue(bool value)
{
    QuilAOVariant result;
    result.Type = QuilAOType::Boolean;
    result.SetBooleanValue(value);
    return result;
}

QuilAOVariant QuilAODispatchValue(IDispatch* object)
{
    QuilAOVariant value;
    value.Type = QuilAOType::Dispatch;
    value.DispatchValue = object;
    return value;
}

QuilAOVariant QuilAODispatchValueOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}
