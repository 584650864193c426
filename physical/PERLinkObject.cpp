#include "physical/PERLinkObject.h"

#include "physical/PERBase.h"
#include "physical/PERMembers.h"

using namespace permembers;

void* TPERLinkObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERLinkObjectBase, IPERNotesSupport>(this, iid)) return p;
    return TPERObjectBase::GetInterface(iid);
}

void TPERLinkObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using F = CommonFunction;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Link Object"));
    const CommonFunctionRow functions[] = {
        {F::CodeWithFlag, "{A7C94735-6BD0-48BB-9E97-F588BB711050}", {"Flag"}},
        {F::VerifyWith, "{E6677BFF-93A4-495B-B3D2-36F60290790E}", {"Verificator"}},
        {F::Verify, "{33199C9D-5CE5-4422-A67E-874D4644DE4C}", {}},
        {F::VerifyFunctionCall,
         "{3623A9F8-9CA3-44CC-AC2A-A545C4CD7EB2}",
         {"Verificator", "WithObj", "OnObj", "Direction"}},
        {F::Code, "{E9DE6ACD-D60F-4C29-8336-DAD87122D7C9}", {}},
        {F::CodeWithGenerator, "{33BC4B50-3011-41DF-B6F6-6604BD2FACFA}", {"CodeGenerator", "Flag"}},
        {F::CodeFunctionCall,
         "{4A9F14D1-56EA-4B23-AA2E-797FA29FA539}",
         {"CodeGenerator", "GeneratedObj", "Flag"}},
        {F::ImportQuil2Object, "{A9A90A8E-F3E2-460A-BEF0-59426E0C686D}", {"ImportObject"}},
        {F::CreateImportedObject, "{3E3C447C-4D91-4F0E-9D9A-419D628D0E1E}", {"ImportObject"}},
        {F::QuotedFullName, "{9EB491A5-655B-49EA-9B4A-F61333F26971}", {}},
        {F::QuotedFullNameFor, "{BD5FA05D-32B0-452E-AA53-DB297C449816}", {"Generator"}},
        {F::QuotedName, "{7A03923A-1A6B-4931-98B5-C6476ADD429A}", {}},
        {F::QuotedNameFor, "{85DCC637-B0A9-4653-A80D-89B7AC3FA84C}", {"Generator"}},
    };
    for (const auto& row : functions)
        RegisterCommonFunction(r, row);

    r.Property("GenerateCode", "{BA55091E-2D42-4735-912D-9EB27A323276}", Boolean,
               &GetFlag<IGenerateCodeCallSupportOwner, &IGenerateCodeCallSupportOwner::GetGenerateCode>,
               &SetFlag<IGenerateCodeCallSupportOwner, &IGenerateCodeCallSupportOwner::SetGenerateCode>)
        .Caption("Generate Code")
        .DefaultText("True")
        .Attributes({1, 3, 43});
    r.Property("FullName", "{41F0C522-1BE9-4F9F-AC5C-764986B50BFB}", WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(FaceOf<IQuilBase>(object)->GetFormattedName());
               })
        .Caption("Full Name")
        .ReadOnly()
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(FaceOf<IPERLinkObjectBase>(object)->GetFormattedLinkName());
        });
    r.Property("Comments", "{B5D7A339-A576-47C7-A87C-AE2F40911462}", WideString,
               &GetText<IPERNotesSupport, &IPERNotesSupport::GetComments>,
               &SetText<IPERNotesSupport, &IPERNotesSupport::SetComments>)
        .Caption("Comments")
        .Attributes({1, 43});
    r.Property("Notes", "{4E2F0801-B0E5-42E2-952A-0681444D5523}", WideString,
               &GetText<IPERNotesSupport, &IPERNotesSupport::GetNotes>,
               &SetText<IPERNotesSupport, &IPERNotesSupport::SetNotes>)
        .Caption("Notes")
        .Attributes({1, 43, 48});
    r.Property("FullNameRE", "{71BD2D65-33F4-494B-A30E-546E9E13BFD6}", WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(FaceOf<IQuilBase>(object)->GetFormattedName());
               })
        .Caption("FullNameRE")
        .ReadOnly();
}
