#include "physical/PERBase.h"

#include "physical/PERMembers.h"

#include <QStringList>

using namespace permembers;

namespace {

// A script-overridable member offers the call to a package script of its name first; the call
// that comes back while the offer runs (no script answered) runs the native body. True when the
// offer was made and the caller is done.
bool OfferToScript(TQuilAOFactory* factory, const QString& name, rScriptingParams& call,
                   QuilAOVariant& result)
{
    if (factory->RunningMethodNames().contains(name)) return false;
    TQuilAO::InvokeScriptMethod(factory, name, call, result);
    return true;
}

const char* FunctionName(CommonFunction function)
{
    switch (function) {
    case CommonFunction::CodeWithFlag:
    case CommonFunction::Code:
    case CommonFunction::CodeWithGenerator:
        return "Code";
    case CommonFunction::Verify:
    case CommonFunction::VerifyWith:
        return "Verify";
    case CommonFunction::VerifyFunctionCall:
        return "VerifyFunctionCall";
    case CommonFunction::CodeFunctionCall:
        return "CodeFunctionCall";
    case CommonFunction::ImportQuil2Object:
        return "ImportQuil2Object";
    case CommonFunction::CreateImportedObject:
        return "CreateNewObjectInternalQuil2Import";
    case CommonFunction::QuotedFullName:
    case CommonFunction::QuotedFullNameFor:
        return "QuotedFullName";
    case CommonFunction::QuotedName:
    case CommonFunction::QuotedNameFor:
        return "QuotedName";
    case CommonFunction::SupportsSQLPreview:
        return "SupportsSQLPreview";
    case CommonFunction::SupportsUserRights:
        return "SupportsUserRights";
    }
    return "";
}

// The result type and the types of the parameters, in order.
// The types of the parameters, in order (native functions record no result type).
struct FunctionSignature {
    std::vector<std::uint8_t> Params;
};

FunctionSignature SignatureOf(CommonFunction function)
{
    using namespace QuilAOType;
    switch (function) {
    case CommonFunction::CodeWithFlag:
        return {{Integer}};
    case CommonFunction::Verify:
        return {{}};
    case CommonFunction::VerifyWith:
        return {{Dispatch}};
    case CommonFunction::Code:
        return {{}};
    case CommonFunction::VerifyFunctionCall:
        return {{Dispatch, Dispatch, Dispatch, Integer}};
    case CommonFunction::CodeWithGenerator:
        return {{Dispatch, Integer}};
    case CommonFunction::CodeFunctionCall:
        return {{Dispatch, Dispatch, Integer}};
    case CommonFunction::ImportQuil2Object:
        return {{Dispatch}};
    case CommonFunction::CreateImportedObject:
        return {{Dispatch}};
    case CommonFunction::QuotedFullName:
    case CommonFunction::QuotedName:
        return {{}};
    case CommonFunction::QuotedFullNameFor:
    case CommonFunction::QuotedNameFor:
        return {{Dispatch}};
    case CommonFunction::SupportsSQLPreview:
    case CommonFunction::SupportsUserRights:
        return {{}};
    }
    return {};
}

template <CommonFunction F>
void CommonHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    const auto& p = call.Params;
    switch (F) {
    case CommonFunction::CodeWithFlag:
        result =
            QuilAOWideStringValue(FaceOf<IGenerateCodeSupport>(call.Object)->CodeWithFlag(p[0].IntValue));
        return;
    case CommonFunction::Verify:
        result = QuilAOBooleanValue(FaceOf<IVerificationSupport>(call.Object)->VerifyWithDefault());
        return;
    case CommonFunction::VerifyWith:
        result = QuilAOBooleanValue(
            FaceOf<IVerificationSupport>(call.Object)->VerifyWithVerificator(p[0].DispatchValue.get()));
        return;
    case CommonFunction::Code:
        result = QuilAOWideStringValue(FaceOf<IGenerateCodeSupport>(call.Object)->Code());
        return;
    case CommonFunction::VerifyFunctionCall:
        if (OfferToScript(factory, QStringLiteral("VerifyFunctionCall"), call, result)) return;
        result =
            QuilAOBooleanValue(FaceOf<IVerificationSupport>(call.Object)
                                   ->CallVerifyFunction(p[0].DispatchValue.get(), p[1].DispatchValue.get(),
                                                        p[3].IntValue, p[2].DispatchValue.get()));
        return;
    case CommonFunction::CodeWithGenerator:
        result = QuilAOWideStringValue(FaceOf<IGenerateCodeSupport>(call.Object)
                                           ->CodeWithGenerator(p[0].DispatchValue.get(), p[1].IntValue));
        return;
    case CommonFunction::CodeFunctionCall: {
        if (OfferToScript(factory, QStringLiteral("CodeFunctionCall"), call, result)) return;
        QString code;
        FaceOf<IGenerateCodeSupport>(call.Object)
            ->CallCodeFunction(p[0].DispatchValue.get(), p[1].DispatchValue.get(), code, p[2].IntValue);
        result = QuilAOWideStringValue(code);
        return;
    }
    case CommonFunction::ImportQuil2Object:
        if (OfferToScript(factory, QStringLiteral("ImportQuil2Object"), call, result)) return;
        result = QuilAOBooleanValue(
            FaceOf<IPERQuil2ImportSupport>(call.Object)->ImportQuil2Object(p[0].DispatchValue.get()));
        return;
    case CommonFunction::CreateImportedObject: {
        if (OfferToScript(factory, QStringLiteral("CreateNewObjectInternalQuil2Import"), call, result))
            return;
        com::Ptr<IQuilBase> object;
        FaceOf<IPERQuil2ImportSupport>(call.Object)
            ->CreateNewObjectInternalQuil2Import(p[0].DispatchValue.get(), object);
        result = DispatchOf(object);
        return;
    }
    case CommonFunction::QuotedFullName:
        result = QuilAOWideStringValue(FaceOf<IPERQuotedNameSupport>(call.Object)->GetQuotedFullName());
        return;
    case CommonFunction::QuotedFullNameFor:
        result = QuilAOWideStringValue(
            FaceOf<IPERQuotedNameSupport>(call.Object)->GetQuotedFullNameFor(p[0].DispatchValue.get()));
        return;
    case CommonFunction::QuotedName:
        result = QuilAOWideStringValue(FaceOf<IPERQuotedNameSupport>(call.Object)->GetQuotedName());
        return;
    case CommonFunction::QuotedNameFor:
        result = QuilAOWideStringValue(
            FaceOf<IPERQuotedNameSupport>(call.Object)->GetQuotedNameFor(p[0].DispatchValue.get()));
        return;
    case CommonFunction::SupportsSQLPreview:
        if (OfferToScript(factory, QStringLiteral("SupportsSQLPreview"), call, result)) return;
        result = QuilAOBooleanValue(true);
        return;
    case CommonFunction::SupportsUserRights:
        if (OfferToScript(factory, QStringLiteral("SupportsUserRights"), call, result)) return;
        result = QuilAOBooleanValue(false);
        return;
    }
}

TQuilAOFunctionHandler HandlerOf(CommonFunction function)
{
    switch (function) {
    case CommonFunction::CodeWithFlag:
        return &CommonHandler<CommonFunction::CodeWithFlag>;
    case CommonFunction::Verify:
        return &CommonHandler<CommonFunction::Verify>;
    case CommonFunction::VerifyWith:
        return &CommonHandler<CommonFunction::VerifyWith>;
    case CommonFunction::Code:
        return &CommonHandler<CommonFunction::Code>;
    case CommonFunction::VerifyFunctionCall:
        return &CommonHandler<CommonFunction::VerifyFunctionCall>;
    case CommonFunction::CodeWithGenerator:
        return &CommonHandler<CommonFunction::CodeWithGenerator>;
    case CommonFunction::CodeFunctionCall:
        return &CommonHandler<CommonFunction::CodeFunctionCall>;
    case CommonFunction::ImportQuil2Object:
        return &CommonHandler<CommonFunction::ImportQuil2Object>;
    case CommonFunction::CreateImportedObject:
        return &CommonHandler<CommonFunction::CreateImportedObject>;
    case CommonFunction::QuotedFullName:
        return &CommonHandler<CommonFunction::QuotedFullName>;
    case CommonFunction::QuotedFullNameFor:
        return &CommonHandler<CommonFunction::QuotedFullNameFor>;
    case CommonFunction::QuotedName:
        return &CommonHandler<CommonFunction::QuotedName>;
    case CommonFunction::QuotedNameFor:
        return &CommonHandler<CommonFunction::QuotedNameFor>;
    case CommonFunction::SupportsSQLPreview:
        return &CommonHandler<CommonFunction::SupportsSQLPreview>;
    case CommonFunction::SupportsUserRights:
        return &CommonHandler<CommonFunction::SupportsUserRights>;
    }
    return nullptr;
}

IPERBase* PERBaseOf(TQuilAO* object)
{
    return FaceOf<IPERBase>(object).get();
}

} // namespace

namespace permembers {

void RegisterCommonFunction(TQuilAOMemberRegistrar& r, const CommonFunctionRow& row)
{
    const FunctionSignature signature = SignatureOf(row.Function);
    auto entry = r.Function(QString::fromLatin1(FunctionName(row.Function)), QString::fromLatin1(row.Guid),
                            HandlerOf(row.Function));
    auto name = row.ParamNames.begin();
    for (const std::uint8_t type : signature.Params) {
        entry.Param(QString::fromLatin1(name != row.ParamNames.end() ? *name : ""), type);
        if (name != row.ParamNames.end()) ++name;
    }
}

void RegisterScriptTextOverride(TQuilAOMemberRegistrar& r, const char* name, const char* guid,
                                const char* caption, std::initializer_list<std::int32_t> attributes)
{
    const QString text = QString::fromLatin1(name);
    TQuilAOPropertyGetter getter = nullptr;
    TQuilAOPropertySetter setter = nullptr;
    if (text == QLatin1String("BeforeScript")) {
        getter = &GetText<IPERBase, &IPERBase::GetBeforeScript>;
        setter = &SetText<IPERBase, &IPERBase::SetBeforeScript>;
    } else if (text == QLatin1String("AfterScript")) {
        getter = &GetText<IPERBase, &IPERBase::GetAfterScript>;
        setter = &SetText<IPERBase, &IPERBase::SetAfterScript>;
    } else if (text == QLatin1String("Comments")) {
        getter = &GetText<IPERBase, &IPERBase::GetComments>;
        setter = &SetText<IPERBase, &IPERBase::SetComments>;
    }
    r.Property(text, QString::fromLatin1(guid), QuilAOType::WideString, getter, setter)
        .Caption(QString::fromLatin1(caption))
        .Attributes(attributes)
        .Override();
}

} // namespace permembers

// ---- TPERBase ----------------------------------------------------------------------------------

void* TPERBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERBase, IPERFullNameOwnerSupport, IPERNotesSupport>(this, iid))
        return p;
    if (OffersSQLProperties())
        if (void* p = com::FindInterface<IPERSQLPropertiesSupport>(this, iid)) return p;
    return TPERObjectBase::GetInterface(iid);
}

void TPERBase::GetMacroName(int index, QString& name)
{
    if (index == TPERObjectBase::GetMacroCount())
        name = QStringLiteral("OwnerFullName");
    else
        TPERObjectBase::GetMacroName(index, name);
}

QString TPERBase::GetMacroValue(int index, IUnknown* codeGenerator)
{
    if (index != TPERObjectBase::GetMacroCount()) return TPERObjectBase::GetMacroValue(index, codeGenerator);
    const auto owner = com::Query<IPERBase>(GetOwner());
    return owner ? owner->GetQuotedNameFor(codeGenerator) : QString();
}

// ---- script members ----------------------------------------------------------------------------

void TPERBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using F = CommonFunction;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TPERBaseFactory"));
    const CommonFunctionRow functions[] = {
        {F::CodeWithFlag, "{B164A399-B436-4E66-A887-FA517700EE87}", {"Flag"}},
        {F::Verify, "{D3002A26-645E-4DAE-9378-5602422D8E36}", {}},
        {F::VerifyWith, "{664F2326-9838-4604-B4B8-408C4911D285}", {"Verificator"}},
        {F::Code, "{FDE30763-FF66-4122-B522-65CC861B08FC}", {}},
        {F::VerifyFunctionCall,
         "{56C07D39-17CA-45DF-BC1A-BC023ABEF329}",
         {"Verificator", "WithObj", "OnObj", "Direction"}},
        {F::CodeWithGenerator, "{85FA5CA3-EB5F-4C68-B52E-F5CD6BF86A3A}", {"CodeGenerator", "Flag"}},
        {F::CodeFunctionCall,
         "{836BFCBF-6EDF-4AF2-96C0-9D805B552988}",
         {"CodeGenerator", "GeneratedObject", "Flag"}},
        {F::ImportQuil2Object, "{D6169D5A-5C2E-4064-835F-23AE834CD771}", {"ImportObject"}},
        {F::CreateImportedObject, "{A2530602-F4DB-4B53-AF61-17C252CAEF60}", {"ImportObject"}},
        {F::QuotedFullName, "{34E86FF4-CB7A-43CF-8EEC-0BCC04EFD05C}", {}},
        {F::QuotedFullNameFor, "{B767B9F6-5EC4-4E09-812E-3F2ADB181E57}", {"Generator"}},
        {F::QuotedName, "{2BD7F087-E8B1-45B4-9CC8-171AC0361F23}", {}},
        {F::QuotedNameFor, "{91EF6569-688A-4C45-BB5E-1CF35E311461}", {"Generator"}},
    };
    for (const auto& row : functions)
        RegisterCommonFunction(r, row);

    r.Property("GenerateCode", "{187BC322-53CE-4B09-B034-5F577B928C21}", Boolean,
               &GetFlag<IGenerateCodeCallSupportOwner, &IGenerateCodeCallSupportOwner::GetGenerateCode>,
               &SetFlag<IGenerateCodeCallSupportOwner, &IGenerateCodeCallSupportOwner::SetGenerateCode>)
        .Caption("Generate Code")
        .DefaultText("True")
        .Attributes({1, 3, 43});
    r.Property("BeforeScript", "{23C05C70-2631-446E-ADFA-90A3EA28FB66}", WideString,
               &GetText<IPERBase, &IPERBase::GetBeforeScript>, &SetText<IPERBase, &IPERBase::SetBeforeScript>)
        .Caption("Before Script")
        .Attributes({1, 42, 43, 48, 49, 53});
    r.Property("AfterScript", "{FA148A8C-BCF1-403C-9406-7046D0846AA3}", WideString,
               &GetText<IPERBase, &IPERBase::GetAfterScript>, &SetText<IPERBase, &IPERBase::SetAfterScript>)
        .Caption("After Script")
        .Attributes({1, 42, 43, 48, 49, 53});
    r.Property("FullName", "{4FB44707-9D91-4B74-9930-AC4BF273B7E0}", WideString,
               &GetText<IPERBase, &IPERBase::GetFullName>)
        .Caption("Full Name")
        .ReadOnly()
        .ExtraFlag()
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(PERBaseOf(object)->GetBuiltInFullName());
        });
    r.Property("Notes", "{8D69F57B-D318-4130-BAFF-EF41F12EA3A6}", WideString,
               &GetText<IPERBase, &IPERBase::GetNotes>, &SetText<IPERBase, &IPERBase::SetNotes>)
        .Caption("Notes")
        .Attributes({1, 43, 48});
    r.Property("Comments", "{F5B5EE75-A36E-47D3-8E37-DDBF2426E2F6}", WideString,
               &GetText<IPERBase, &IPERBase::GetComments>, &SetText<IPERBase, &IPERBase::SetComments>)
        .Caption("Comments")
        .Attributes({1, 43, 48});
    r.Property("FullNameRE", "{3B838BDF-3850-42A6-8CFD-42200635F79C}", WideString,
               &GetText<IPERBase, &IPERBase::GetFullName>)
        .Caption("FullNameRE")
        .ReadOnly();
}
