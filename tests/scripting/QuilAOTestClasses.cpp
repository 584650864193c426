#include "QuilAOTestClasses.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"

namespace quilaotest {

namespace {

TTestObject& Self(TQuilAO* object)
{
    return *dynamic_cast<TTestObject*>(object);
}

void NameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = Str(Self(object).Name);
}

void NameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    Self(object).Name = QuilAOVariantText(value);
}

void UpperNameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = Str(Self(object).Name.toUpper());
}

void CounterGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = Int(Self(object).Counter);
}

void BrokenGetter(TQuilAOFactory*, TQuilAO*, QuilAOVariant&)
{
    throw EQuilException(QStringLiteral("cannot read"));
}

void BrokenSetter(TQuilAOFactory*, TQuilAO*, const QuilAOVariant&)
{
    throw EQuilException(QStringLiteral("cannot write"));
}

void Record(rScriptingParams& call, const char* what)
{
    TTestObject& object = Self(call.Object);
    object.LastCall = QString::fromLatin1(what);
    object.LastParams = call.Params;
}

void FindByName(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    Record(call, "Find(AName)");
    result = Str(QStringLiteral("found ") + QuilAOVariantText(call.Params[0]));
}

void FindByIndex(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    Record(call, "Find(AIndex)");
    result = Int(call.Params[0].IntValue * 10);
}

void Touch(TQuilAOFactory*, rScriptingParams& call)
{
    Record(call, "Touch");
    ++Self(call.Object).Counter;
}

void Describe(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    Record(call, "Describe");
    result = Str(call.Params[0].DispatchValue ? QStringLiteral("object") : QStringLiteral("nothing"));
}

void Sum(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    Record(call, "Sum");
    result = Int(call.Params[0].IntValue + call.Params[1].IntValue);
}

} // namespace

const TQuilAOFactoryClass* TTestObject::GetQuilAOFactoryClass() const
{
    return &TTestBaseFactory::StaticClass();
}

void TTestBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A01}", String, &NameGetter, &NameSetter)
        .Caption("Name")
        .Attributes({1});
    r.Property("Counter", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A02}", Integer, &CounterGetter).ReadOnly();
    r.Function("Find", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A03}", &FindByName).Param("AName", String);
    r.Function("Find", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A04}", &FindByIndex).Param("AIndex", Integer);
    r.Procedure("Touch", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A05}", &Touch);
    r.Property("Broken", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A06}", Integer, &BrokenGetter, &BrokenSetter);
    r.Property("Fixed", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A07}", String).ReadOnly();
    r.Property("Plain", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A08}", String);
    r.Property("Memo", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A09}", String).Dynamic();
    r.Property("Flag", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A0A}", Boolean).Dynamic();
}

void TTestMiddleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A11}", String, &UpperNameGetter, &NameSetter)
        .Caption("Upper Name")
        .Override();
    r.Function("Describe", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A12}", &Describe).Param("AObject", Dispatch);
}

void TTestLeafFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A21}", String, &NameGetter, &NameSetter);
    r.Function("Sum", "{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A22}", &Sum).Param("A", Integer).Param("B", Integer);
}

void TTestWideFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    for (int i = 0; i < Count; ++i)
        r.Property(QStringLiteral("P%1").arg(i), QStringLiteral("WideProperty%1").arg(i), QuilAOType::Integer)
            .Dynamic();
}

// --- TTestSource ---

void TTestSource::AssignTo(IExternalSource* dest)
{
    com::Ptr<IQuilAOExternalSource> target = com::Query<IQuilAOExternalSource>(dest);
    if (!target) return;
    target->SetLanguage(FLanguage);
    target->SetSource(FFunction);
    target->SetScriptName(FScript);
}

void TTestSource::Execute(IDispatch* object, std::int32_t, VARIANT& result, DISPPARAMS& arguments)
{
    ++Calls;
    LastObject = object;
    LastArgumentTypes.clear();
    for (std::uint32_t i = 0; i < arguments.cArgs; ++i)
        LastArgumentTypes.push_back(arguments.rgvarg[i].vt);
    if (arguments.cArgs > 0) ArgToQuilAOVariant(arguments.rgvarg[arguments.cArgs - 1], LastFirstArgument);
    result = Answer;
}

void* TTestSource::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExternalSource, IQuilAOExternalSource>(this, iid)) return p;
    return TQuilAOSerializableWrappableObject::GetInterface(iid);
}

// --- wrappers ---

namespace {

const char* const kWrapperClasses[] = {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper",
                                       "TQuilAOExtFunctionWrapper", "TQuilAOExtProcedureWrapper",
                                       "TQuilAOParamDefWrapper"};

com::Ptr<IDispatch> MakeTestWrapper(IUnknown* wrapped, TQuilAO* instance)
{
    return com::Ptr<IDispatch>(Create<TTestWrapper>(wrapped, instance).get());
}

} // namespace

TestWrappers::TestWrappers()
{
    for (const char* name : kWrapperClasses)
        RegisterQuilAOWrapperClass(QString::fromLatin1(name), &MakeTestWrapper);
}

TestWrappers::~TestWrappers()
{
    for (const char* name : kWrapperClasses)
        RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
}

} // namespace quilaotest
