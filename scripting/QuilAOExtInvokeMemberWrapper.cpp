#include "scripting/QuilAOExtInvokeMemberWrapper.h"

#include "scripting/InvalidCast.h"
#include "scripting/QuilAO.h"

namespace {

TQuilAOExtInvokeMemberWrapper& InvokeWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOExtInvokeMemberWrapper>(object);
}

void AddParamHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const com::Ptr<IQuilAOParamDef> param =
        InvokeWrapper(call.Object).GetParams()->AddParam(QuilAOVariantText(call.Params[0]));
    result = WrapperValue(param.get());
}

void AddInterfaceHandler(TQuilAOFactory*, rScriptingParams& call)
{
    const com::Ptr<IExternalSource> body = InvokeWrapper(call.Object).GetBodySource();
    // A member registered by a script has no body until one is given to it.
    if (!body)
        throw QuilAO_Exception(QStringLiteral("Member '%1' has no method to add the interface to.")
                                   .arg(InvokeWrapper(call.Object).GetName()));
    QStringList& names = body->GetInterfaceNames();
    const QString name = QuilAOVariantText(call.Params[0]);
    if (!names.contains(name)) names.append(name);
}

void ParametersGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>(InvokeWrapper(object).GetParams()).get());
}

void MethodGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = WrapperValue(InvokeWrapper(object).GetBodySource().get());
}

void MethodSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    InvokeWrapper(object).SetBodySource(WrappedFromValue<IExternalSource>(value).get());
}

TQuilAOExtFunctionWrapper& FunctionWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOExtFunctionWrapper>(object);
}

void ResultGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = WrapperValue(FunctionWrapper(object).GetResult().get());
}

void ResultSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    FunctionWrapper(object).SetResult(WrappedFromValue<IQuilAOParamDef>(value).get());
}

} // namespace

// --- TQuilAOExtInvokeMemberWrapper ---

const TQuilAOFactoryClass* TQuilAOExtInvokeMemberWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExtInvokeMemberWrapperFactory::StaticClass();
}

void* TQuilAOExtInvokeMemberWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtMemberWrapper, IQuilAOExtInvokeMemberWrapper>(this, iid))
        return p;
    return TQuilAOMemberWrapper::GetInterface(iid);
}

com::Ptr<IUnknown> TQuilAOExtInvokeMemberWrapper::GetPackage()
{
    return RequiredInterface<IQuilAOExtMemberOwner>(FWrapped)->GetPackage();
}

void TQuilAOExtInvokeMemberWrapper::SetPackage(IUnknown* package)
{
    RequiredInterface<_IQuilAOExtMemberOwner>(FWrapped)->SetPackage(package);
}

com::Ptr<IQuilAOParamDefList> TQuilAOExtInvokeMemberWrapper::GetParams()
{
    return RequiredInterface<IQuilAOInvokeMember>(FWrapped)->GetParams();
}

com::Ptr<IExternalSource> TQuilAOExtInvokeMemberWrapper::GetBodySource()
{
    return RequiredInterface<IQuilAOExtInvokeMember>(FWrapped)->GetSource();
}

void TQuilAOExtInvokeMemberWrapper::SetBodySource(IExternalSource* source)
{
    RequiredInterface<_IQuilAOExtInvokeMember>(FWrapped)->SetSource(source);
}

// --- TQuilAOExtMethodWrapper, TQuilAOExtProcedureWrapper, TQuilAOExtFunctionWrapper ---

const TQuilAOFactoryClass* TQuilAOExtMethodWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExtMethodWrapperFactory::StaticClass();
}

void* TQuilAOExtMethodWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtMethodWrapper>(this, iid)) return p;
    return TQuilAOExtInvokeMemberWrapper::GetInterface(iid);
}

const TQuilAOFactoryClass* TQuilAOExtProcedureWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExtProcedureWrapperFactory::StaticClass();
}

const TQuilAOFactoryClass* TQuilAOExtFunctionWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExtFunctionWrapperFactory::StaticClass();
}

void* TQuilAOExtFunctionWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtFunctionWrapper>(this, iid)) return p;
    return TQuilAOExtMethodWrapper::GetInterface(iid);
}

com::Ptr<IQuilAOParamDef> TQuilAOExtFunctionWrapper::GetResult()
{
    return RequiredInterface<IQuilAOExtFunction>(FWrapped)->GetResult();
}

void TQuilAOExtFunctionWrapper::SetResult(IQuilAOParamDef* result)
{
    RequiredInterface<IQuilAOExtFunction>(FWrapped)->SetResult(result);
}

// --- factories ---

void TQuilAOExtInvokeMemberWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("AddParam", "{9E40310A-C3CA-43C8-BE14-D202D6397D5C}", &AddParamHandler)
        .Param("cParamName", String);
    r.Procedure("AddInterface", "{7B5BFECC-4BF9-48EA-854E-8C8DDA2E8F2F}", &AddInterfaceHandler)
        .Param("cInterfaceName", String);
    r.Property("Parameters", "{F66336F4-A460-492A-A454-63032BA35C9D}", Dispatch, &ParametersGetter)
        .ReadOnly()
        .Attributes({1, 2});
    r.Property("Method", "{2516ABB4-2A76-4A3E-A174-16721156E208}", Dispatch, &MethodGetter, &MethodSetter)
        .Attributes({1});
}

void TQuilAOExtMethodWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

void TQuilAOExtProcedureWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
}

void TQuilAOExtFunctionWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Result", "{19D407BC-72A4-4CC1-8A3A-7AB26FE85B6A}", Dispatch, &ResultGetter, &ResultSetter)
        .Attributes({1});
}
