#include "sqlgen/base/PERCodeGeneratorExt.h"

#include "core/QuilException.h"
#include "model/Base.h"
#include "physical/PERMembers.h"
#include "scripting/runtime/TextStream.h"
#include "sqlgen/base/SelectionQueries.h"

using namespace permembers;

namespace {

// Users, user groups and object permission grants get no step of their own.
bool IsSkippedObjectType(std::int32_t objectType)
{
    return objectType == 1015 || objectType == 1017 || objectType == 1020;
}

// Whether the model object named by a relationship's end property is generated.
bool EndIsGenerated(TCodeGenerator& generator, TQuilAO* relation, const char* endName)
{
    QuilAOVariant value;
    relation->GetPropertyValueByName(QString::fromLatin1(endName), value);
    const auto end = com::Query<IQuilBase>(value.DispatchValue);
    return end && generator.IsGenerated(end->GetId());
}

TPERCodeGeneratorExt& ExtOf(TQuilAO* object)
{
    return CheckedCast<TPERCodeGeneratorExt>(object);
}

} // namespace

void TPERCodeGeneratorExt::ApplyDefaultValues()
{
    TPERCodeGenerator::ApplyDefaultValues();
    CreateComments = true;
}

QString TPERCodeGeneratorExt::ExtendedValuesComboItems()
{
    return QStringLiteral(
        "Create, Create All Keys\r\nDrop, Drop All Keys\r\nDrop and Create, Drop and Create All Keys");
}

QStringList* TPERCodeGeneratorExt::GetOutputLines()
{
    const auto lines = com::Query<ITextStreamLines>(GetTextStream());
    return lines ? &lines->GetLines() : nullptr;
}

void TPERCodeGeneratorExt::GenerateToFile(const QString& fileName)
{
    const auto stream = Create<TTextStream>();
    stream->SetFileName(fileName);
    const auto encoding = CodeGeneratorServices().ScriptEncoding;
    stream->SetEncoding(encoding ? encoding() : TTextStream::Utf8WithoutBom);
    SetTextStream(stream.get());
    struct Clear {
        TPERCodeGeneratorExt& generator;
        ~Clear() { generator.SetTextStream(nullptr); }
    } clear{*this};
    GenerateBody();
    const bool saved = AppendToFile ? stream->AppendToFile(false) : stream->SaveToFile(false);
    if (!saved)
        throw EQuilException(
            QStringLiteral("The generated script could not be written to the file \"%1\".").arg(fileName));
}

bool TPERCodeGeneratorExt::GenerateBody()
{
    const auto order = CreateGlobalOrderList();
    WriteHeader();
    std::int32_t lastType = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        GenerateObject(it->get(), true, lastType);
    lastType = 0;
    for (const auto& object : order)
        GenerateObject(object.get(), false, lastType);
    GenerateRelations();
    WriteRoles();
    return true;
}

void TPERCodeGeneratorExt::GenerateObject(IQuilBase* object, bool drop, std::int32_t& lastType)
{
    const std::int32_t type = object->GetObjectType();
    if (IsSkippedObjectType(type) || !IsGenerated(object->GetId())) return;
    std::int32_t mode = drop ? 1 : 0;
    if (type != lastType) {
        mode += 2;
        lastType = type;
    }
    const QString text = CodeObject(object, mode);
    if (text.isEmpty()) return;
    if (QStringList* lines = GetOutputLines()) lines->append(text);
}

void TPERCodeGeneratorExt::GenerateRelations()
{
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TQuilAO*>(owner->AsObject()) : nullptr;
    if (!model) return;
    if (!IgnoreSelection &&
        !IsCreateSelected(GetSelectedOTPs().get(), model->GetScriptClassName(), QStringLiteral("Relations")))
        return;
    const auto internal = BaseInternal(owner);
    const auto relations = internal ? internal->GetListProperty("Relations") : nullptr;
    bool first = true;
    for (int i = 0; relations && i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IQuilBase>(relations->Get(i));
        auto* scripting = relation ? dynamic_cast<TQuilAO*>(relation->AsObject()) : nullptr;
        if (!scripting) continue;
        bool decision = false;
        if (IsGenerated(relation->GetId())) decision = EndIsGenerated(*this, scripting, "ChildEntity");
        if (RefGenChild) decision = EndIsGenerated(*this, scripting, "ChildEntity");
        if (RefGenParent)
            decision = (RefGenChild && decision) || EndIsGenerated(*this, scripting, "ParentEntity");
        if (RefGenBoth)
            decision = EndIsGenerated(*this, scripting, "ParentEntity") &&
                       EndIsGenerated(*this, scripting, "ChildEntity");
        if (!decision) continue;
        TQuilAOVariantList params;
        params[0] = DispatchOf(static_cast<IQuilBase*>(this));
        params[1] = QuilAOIntegerValue(first ? 2 : 0);
        first = false;
        QuilAOVariant text;
        scripting->CallFunction(QStringLiteral("Code"), params, text);
        if (QStringList* lines = GetOutputLines()) lines->append(QuilAOVariantText(text));
    }
}

void* TPERCodeGeneratorExt::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERCodeGeneratorExt>(this, iid)) return p;
    return TPERCodeGenerator::GetInterface(iid);
}

void TPERCodeGeneratorExt::CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType,
                                                               std::int32_t objectType,
                                                               const QString& extendedValues)
{
    TQuilAOVariantList params;
    params[0] = QuilAOIntegerValue(classObjectType);
    params[1] = QuilAOIntegerValue(objectType);
    params[2] = QuilAOWideStringValue(extendedValues);
    params[3] = QuilAOIntegerValue(0);
    QuilAOVariant ignored;
    CallFunction(QStringLiteral("CreateSelectedOTPPropertyDefinition"), params, ignored);
}

bool TPERCodeGeneratorExt::InitSelectedOTPDefinitions(IQuilBase*)
{
    const QString keys =
        QStringLiteral("Create All Keys\r\nCreate PK Only\r\nCreate AK Only\r\nDrop All Keys\r\n"
                       "Drop PK Only\r\nDrop AK Only\r\nDrop and Create All Keys\r\n"
                       "Drop and Create PK Only\r\nDrop and Create AK Only");
    const QString modes = QStringLiteral("Create\r\nDrop\r\nDrop and Create");
    CreateSelectedOTPPropertyDefinition(2002, 2010, keys);
    static const std::pair<std::int32_t, std::int32_t> kModes[] = {{2001, 2004}, {2001, 2002}, {2001, 2005},
                                                                   {2002, 2012}, {2002, 2016}, {2005, 2032}};
    for (const auto& [classType, objectType] : kModes)
        CreateSelectedOTPPropertyDefinition(classType, objectType, modes);
    return true;
}

QString TPERCodeGeneratorExt::GetViewSelectPrefix(IQuilBase* view)
{
    auto* scripting = view ? dynamic_cast<TQuilAO*>(view->AsObject()) : nullptr;
    return scripting && scripting->GetBooleanByName(QStringLiteral("Distinct")) ? QStringLiteral("DISTINCT ")
                                                                                : QString();
}

void TPERCodeGeneratorExtFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator Ext"));
    const auto body = [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
        result = QuilAOBooleanValue(ExtOf(call.Object).GenerateBody());
    };
    const auto prefix = [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
        const auto view = com::Query<IQuilBase>(call.Params[0].DispatchValue);
        result = QuilAOWideStringValue(ExtOf(call.Object).GetViewSelectPrefix(view.get()));
    };
    r.Function("Generate", "{93627FFC-614A-4912-B025-38081E46A606}", body);
    r.Function("GenerateExt", "{5A6AB0A9-A5CC-4391-9B7F-36EFB2231186}", body);
    r.Function("ProcessViewSelectSettings", "{7749739E-CECC-4634-904F-CF2A8E3ACE9C}", prefix)
        .Param("View", Dispatch);
    r.Function("BeforeGenerationExt", "{EDB1CCDB-6C59-45AE-B6F6-D8E11DD5870B}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   ExtOf(call.Object).WriteHeader();
                   result = QuilAOBooleanValue(true);
               });
    r.Function("AfterGenerationExt", "{8A668615-C071-46FB-B978-14B8BAEFF706}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   ExtOf(call.Object).WriteRoles();
                   result = QuilAOBooleanValue(true);
               });
    r.Function("InitSelectedOTPDefinitionsExt", "{F9BB6BCE-7844-4F33-BAFD-C4FE40901B78}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto owner = com::Query<IQuilBase>(call.Params[0].DispatchValue);
                   result = QuilAOBooleanValue(ExtOf(call.Object).InitSelectedOTPDefinitions(owner.get()));
               })
        .Param("SelectedOTPDefinitionOwner", Dispatch);
    r.Function("ExtendedValuesComboItemsExt", "{C9FDA169-59A2-4D89-B9AD-B5AE15BC69C6}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(ExtOf(call.Object).ExtendedValuesComboItems());
               });
    r.Function("ProcessParsedViewsExt", "{B363F88E-B365-4980-B8F0-0F8571D6796E}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto view = com::Query<IQuilBase>(call.Params[0].DispatchValue);
                   result = QuilAOWideStringValue(view ? ExtOf(call.Object).BuildViewSelect(view.get())
                                                       : QString());
               })
        .Param("View", Dispatch);
    r.Function("ProcessViewSelectSettingsExt", "{14692BE1-973A-42D2-999C-CD6783213C2D}", prefix)
        .Param("View", Dispatch);
    r.Procedure("GenerateToFileExt", "{FF8FD647-B4D6-4396-A781-3C567A03CC63}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ExtOf(call.Object).GenerateToFile(QuilAOVariantText(call.Params[0]));
                })
        .Param("AFileName", WideString);
}
