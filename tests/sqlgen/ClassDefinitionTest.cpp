// The scripting classes of the generators and their order settings against their member tables:
// own members in member order with ids, kinds, parameters, captions, access, attribute codes,
// default texts and allowed factories.

#include "tests/sqlgen/GeneratorFixture.h"

#include "platform/com/Guid.h"
#include "tests/support/MemberTables.h"

using namespace sqlgentest;

namespace {

struct Row {
    const char* Name;
    const char* Guid;
    // "f(Name:type,...)" for functions, "p(...)" for procedures, "type caption access [codes] default
    // factories" for properties.
    const char* Shape;
};

QString ShapeOf(IQuilAOMember* member)
{
    QStringList parts;
    if (member->GetKind() != QuilAOMemberKind::Property) {
        for (const auto& [name, type] : testsupport::ParamsOf(member))
            parts << QStringLiteral("%1:%2").arg(name).arg(type);
        return QStringLiteral("%1(%2)")
            .arg(member->GetKind() == QuilAOMemberKind::Function ? QLatin1Char('f') : QLatin1Char('p'))
            .arg(parts.join(QLatin1Char(',')));
    }
    auto* property = dynamic_cast<TQuilAOProperty*>(member);
    QStringList codes;
    for (const std::int32_t code : testsupport::AttributesOf(member))
        codes << QString::number(code);
    return QStringLiteral("%1 \"%2\" %3 [%4] \"%5\" [%6]")
        .arg(property->GetDataType() & 0x7F)
        .arg(property->GetCaption(), property->GetReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"),
             codes.join(QLatin1Char(' ')), property->GetDefaultValueText(),
             property->GetAllowedFactories().join(QLatin1Char(' ')));
}

void ExpectOwnMembers(IQuilBase* object, const QString& caption, const std::vector<Row>& rows)
{
    auto& scripting = dynamic_cast<TQuilAO&>(*object->AsObject());
    EXPECT_EQ(scripting.GetClassDef()->GetFactoryName(), caption);
    QStringList actual, expected;
    for (const auto& member : testsupport::OwnMembersOf(scripting)) {
        if (member->GetKind() > QuilAOMemberKind::Property) break;
        actual << QStringLiteral("%1 %2 %3")
                      .arg(member->GetName(), com::GuidToString(member->GetId()), ShapeOf(member.get()));
    }
    for (const auto& row : rows)
        expected << QStringLiteral("%1 %2 %3")
                        .arg(QLatin1String(row.Name), QLatin1String(row.Guid), QString::fromUtf8(row.Shape));
    EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Data types: 2 Integer, 5 String, 6 Boolean, 7 Dispatch, 11 WideString.
const std::vector<Row> kCodeGenerator = {
    // The two replacements stand at the places of the members they replace.
    {"Name", "{27831628-E406-4AF2-A05A-D0FBD7FF4E15}", "11 \"Name\" rw [] \"\" []"},
    {"Ordinal", "{95A77E4F-B07B-42D9-B19F-04A6921737A1}", "2 \"Ordinal\" rw [] \"\" []"},
    {"Generate", "{3592863A-1008-4815-972F-7A5936836031}", "f()"},
    {"CreateGlobalOrderList", "{8056191E-9004-4537-9454-37A07EE977BD}", "f()"},
    {"IsGenerated", "{771FA7EA-6588-4F47-A29C-72B1C70B4381}", "f(ObjectID:5)"},
    {"GetFSFileName", "{3FEA0AB5-A6BE-4A99-8E49-973EABAEC551}", "f()"},
    {"IsGeneratedExtended", "{04D3AF0C-7C19-47C5-B08A-705135D5B185}", "f(AObject:7)"},
    {"ShowPreview", "{2DDD56BD-2CF6-4079-8395-7B741A0EE0BE}", "f(TextStream:7,AllowSave:6)"},
    {"OrderDetail", "{C4DA46E3-1739-4DE6-BC2F-3DB7EA144D6A}", "f(AOT:2)"},
    {"FileName", "{2CEB5758-008F-4E00-83AE-2391A0375485}", "11 \"File Name\" rw [1] \"\" []"},
    {"GenerateFromModel", "{72BDFA43-736A-4214-9720-153430F29B92}",
     "6 \"Generate by Model Settings\" rw [1] \"\" []"},
    {"GenerateWorkspaceID", "{BF50A099-81B9-48CA-B048-061919C3FF48}",
     "5 \"Generate Workspace Id\" rw [1] \"\" []"},
    {"IgnoreSelection", "{6BB8CF4E-97DD-4280-88B4-73DA5B327A4B}", "6 \"IgnoreSelection\" rw [] \"\" []"},
    {"PreviewBeforeSave", "{6E536678-CD0B-4DD7-9033-7382B61F1361}", "6 \"PreviewBeforeSave\" rw [1] \"\" []"},
    {"TextCaseIndex", "{59890391-D657-4664-AA32-85CDFE56FE18}", "2 \"Text Case Index\" rw [1 43] \"\" []"},
    {"AppendToFile", "{AEFC356B-061E-4514-BEC1-CF5151BE6271}", "6 \"Append To File\" rw [1 3] \"\" []"},
    {"Model", "{2AE7E756-FFC7-4740-B323-16AFF9A0B036}", "7 \"Model\" ro [4] \"\" []"},
    {"SelectedObjects", "{9C5BDED7-DBFC-4D61-9663-A79659FC8ADB}",
     "7 \"Objects to Generate\" ro [1 2 4] \"\" []"},
    {"OrderSettings", "{E2D8FF71-22EB-48CE-84B8-DB8497F80AC6}",
     "7 \"Order Settings\" ro [1] \"\" [TOrderSettingsFactory]"},
};

const std::vector<Row> kOrderSettings = {
    {"OrderDetail", "{B38A362E-FF30-4542-B5D9-114FAE4E1ABB}", "f(AOT:2)"},
    {"AddItem", "{151EA0A9-F2EF-4062-8394-E34C60F71F62}", "p(AOT:2,ACaption:11,AConstant:2)"},
    {"AddAvailableItem", "{230D2BFD-FD9A-4F5B-9149-FB62618EA714}",
     "p(AOT:2,ACaption:11,AConstant:2,AValueCaption:11)"},
    {"LoadAvailableItems", "{3E395CEF-6AED-4B7C-9F22-6D6CDD7A5399}", "p()"},
    {"Items", "{ACC6A344-590B-404E-A756-F66D2C8C9FF1}",
     "7 \"Items\" ro [1 2] \"\" [TOrderSettingsItemFactory]"},
    {"AvailableItems", "{CB71B652-6D3E-4DFE-B2AF-56A93D884AA0}", "7 \"AvailableItems\" ro [] \"\" []"},
};

const std::vector<Row> kOrderSettingsItem = {
    {"ItemObjectType", "{2882A3FD-9C4E-4621-9622-463E1016630F}", "2 \"ItemObjectType\" rw [1] \"\" []"},
    {"Constant", "{BE4ABCFE-1546-40AE-9EF4-B99701F98713}", "2 \"Constant\" rw [1] \"\" []"},
};

constexpr const char* kCode = "f(GeneratedObj:7,Flag:2)";

const std::vector<Row> kPERCodeGenerator = {
    {"CodeEntity", "{3246479F-8CF5-4268-AAF1-9112512B1AC6}", kCode},
    {"CodeUserDataType", "{FC7C7ECF-A88A-4765-9C5F-A6EE5B62A896}", kCode},
    {"CodeView", "{4CB9CA0A-AE79-4EB1-B5F4-99E5D178471F}", kCode},
    {"CodeFunction", "{F05D281B-BE94-4E55-9680-7F38B0C2724C}", kCode},
    {"CodeProcedure", "{1549C5D9-9E14-4C01-9186-AC5C9A29E750}", kCode},
    {"CodeDefault", "{5988AB1E-3728-482C-9EA3-EACAFC1460D4}", kCode},
    {"CodeRule", "{F6759F64-F9E3-4BDD-93B7-E0E5E92A2B90}", kCode},
    {"CodeDictionaryType", "{149FA09E-8B79-4C92-9F76-03BABF0D31A9}", kCode},
    {"RightQuotation", "{C51C0075-4BD7-487D-A902-25E281EFC7DF}", "f()"},
    {"LeftQuotation", "{2B8D904E-AD91-4B82-8C28-8374122CA733}", "f()"},
    {"CodeSchema", "{6D1867B0-9A6C-40C2-8705-72A40DA88167}", kCode},
    {"InitSelectedOTPDefinitions", "{9373006F-BEF0-4FBD-8846-59228072CBF2}",
     "f(SelectedOTPDefinitionOwner:7)"},
    {"CodeMaterializedView", "{BC0423CB-9044-438C-9BF7-D909F13819A6}", kCode},
    {"CreateSelectedOTPPropertyDefinition", "{AD993635-F794-4E49-8762-E25760650B29}",
     "f(ClassDefObjectType:2,PropertyName:11,ExtendedValues:11,DefaultIndex:2)"},
    {"CreateSelectedOTPPropertyDefinition", "{1CF9CD5F-86F2-4613-992D-A4758352AF0E}",
     "f(ClassDefObjectType:2,ObjectType:2,ExtendedValues:11,DefaultIndex:2)"},
    {"Quote", "{11F1ED0C-D952-46BC-AF1E-D0FD638DD133}", "f(Text:11)"},
    {"ExtendedValuesComboItems", "{D4F5A066-DAB6-4378-B323-AB30CED51D83}", "f()"},
    {"CodeTriggerEntity", "{5293A26E-48DF-4989-8925-14064F5D2E13}", kCode},
    {"CodeTriggerView", "{FE95B842-1996-443D-B6E1-05C1A00A52A7}", kCode},
    {"InitDefaultGlobalOrder", "{FEC35D73-9584-4656-B73E-A51B77FA156C}", "p()"},
    {"ClearDefaultGlobalOrder", "{15F3DD39-FF81-4A11-A090-DBCEF8A35AFF}", "p()"},
    {"AddObjectTypeToDefaultGlobalOrder", "{7CA7CD88-0855-4ABE-BADE-1284998647E2}", "p(ObjectType:2)"},
    {"LoadSelectedClasses", "{8EDC46C3-4259-43F4-B1D3-7C00AEF18EA0}", "p()"},
    {"ParentSetNullDelete", "{4E587703-A313-4EAC-875F-1EF58658AA4D}",
     "2 \"Parent Set Null Delete\" rw [1] \"\" []"},
    {"ParentSetDefaultUpdate", "{154D74E9-2C52-4A5E-9DA0-19C3FDFEF2D9}",
     "2 \"Parent Set Default Update\" rw [1] \"\" []"},
    {"ParentSetDefaultDelete", "{BD0EA4E4-5D1F-49CE-BDF2-80627BC48BB8}",
     "2 \"Parent Set Default Delete\" rw [1] \"\" []"},
    {"ChildRestrictInsert", "{62DB6E42-61E4-4A6D-B12D-D9A02220D919}",
     "2 \"Child Restrict Insert\" rw [1] \"\" []"},
    {"ChildRestrictUpdate", "{DAA6A4F5-4698-4B9D-BB7A-D1125CFB2AF6}",
     "2 \"Child Restrict Update\" rw [1] \"\" []"},
    {"ParentRestrictUpdate", "{97C66E1B-7855-44F2-AA46-7ED926E942C2}",
     "2 \"Parent Restrict Update\" rw [1] \"\" []"},
    {"ParentRestrictDelete", "{248CC241-6BF5-4712-9AC3-3DB6BAFC152D}",
     "2 \"Parent Restrict Delete\" rw [1] \"\" []"},
    {"ParentCascadeUpdate", "{E986566A-C028-45E6-B2A9-C8B7FBDC819F}",
     "2 \"Parent Cascade Update\" rw [1] \"\" []"},
    {"ParentSetNullUpdate", "{2E062EAA-F3B1-4445-BC0C-0A1FB7BAE9A9}",
     "2 \"Parent Set Null Update\" rw [1] \"\" []"},
    {"ParentCascadeDelete", "{0730CFB3-1611-4BBA-A224-3A656FE13A64}",
     "2 \"Parent Cascade Delete\" rw [1] \"\" []"},
    {"Terminator", "{2158BBC9-BC33-46FF-91F7-493499B6E60A}", "11 \"Terminator\" rw [1 43] \"\" []"},
    {"RefGenChild", "{FF274179-F7A1-462A-B7E5-26165A14CA68}",
     "6 \"Generate Referential Integrity - Child\" rw [1] \"True\" []"},
    {"RefGenParent", "{A455FF1F-12C5-4599-B405-C8F6E7BD5C2F}",
     "6 \"Generate Referential Integrity - Parent\" rw [1] \"False\" []"},
    {"RefGenBoth", "{8E5B2837-3E7F-42E9-ABCD-BC38B0AED280}",
     "6 \"Generate Referential Integrity - Child and Parent\" rw [1] \"False\" []"},
    {"CreateUsers", "{9AEBC6AC-2262-48CC-BB7B-924CDDD88527}", "6 \"Create Users\" rw [1] \"\" []"},
    {"CreateComments", "{30FCD231-1291-42B6-ADA9-E57D2F2BF81F}", "6 \"Create Comments\" rw [1] \"\" []"},
    {"UseQuotations", "{E1DA65A7-5427-4FC7-AFFE-72445E9AAD6C}", "6 \"Use Quotations\" rw [1 43] \"\" []"},
    {"CreateMaterializedViews", "{F981532F-D8F1-4C79-BBE9-D7267B728AE8}",
     "6 \"Create Materialized Views\" rw [1] \"\" []"},
    {"DropMaterializedViews", "{64AD566A-395E-41D6-93C5-E1BD3D5A1BC8}",
     "6 \"Drop Materialized Views\" rw [1] \"\" []"},
    {"UseQualifiedNames", "{1B9EF1C3-D4B4-4344-8F7F-A7BB0FDAA738}",
     "6 \"Use Qualified Name\" rw [1 3 43] \"\" []"},
    {"RowedTerminator", "{92AE76F8-E78C-45FA-9335-FB3F490E7DE6}", "11 \"RowedTerminator\" ro [] \"\" []"},
    {"SelectedOTP", "{36989EA0-B763-4481-BD94-7F5CE9EECAD5}",
     "7 \"Selected OTP\" rw [1] \"\" [TSelectedOTPsFactory]"},
    {"SynchronizinigSelectedOTP", "{988FBD51-80B1-46DE-82BE-E2EFB6B45EC3}",
     "7 \"Synchronizing Selected OTP\" rw [1 4] \"\" []"},
    {"SelectedClasses", "{11AB759F-C756-428E-9DB4-89D78875630C}",
     "7 \"Selected Classes\" rw [2] \"\" [TPERGeneratorSelectedClassFactory]"},
    {"TextStream", "{B87CD48B-B33A-4FCB-9792-ABBD203E8A4A}", "7 \"Text Stream\" rw [] \"\" []"},
};

const std::vector<Row> kPERCodeGeneratorExt = {
    {"Generate", "{93627FFC-614A-4912-B025-38081E46A606}", "f()"},
    {"GenerateExt", "{5A6AB0A9-A5CC-4391-9B7F-36EFB2231186}", "f()"},
    {"ProcessViewSelectSettings", "{7749739E-CECC-4634-904F-CF2A8E3ACE9C}", "f(View:7)"},
    {"BeforeGenerationExt", "{EDB1CCDB-6C59-45AE-B6F6-D8E11DD5870B}", "f()"},
    {"AfterGenerationExt", "{8A668615-C071-46FB-B978-14B8BAEFF706}", "f()"},
    {"InitSelectedOTPDefinitionsExt", "{F9BB6BCE-7844-4F33-BAFD-C4FE40901B78}",
     "f(SelectedOTPDefinitionOwner:7)"},
    {"ExtendedValuesComboItemsExt", "{C9FDA169-59A2-4D89-B9AD-B5AE15BC69C6}", "f()"},
    {"ProcessParsedViewsExt", "{B363F88E-B365-4980-B8F0-0F8571D6796E}", "f(View:7)"},
    {"ProcessViewSelectSettingsExt", "{14692BE1-973A-42D2-999C-CD6783213C2D}", "f(View:7)"},
    {"GenerateToFileExt", "{FF8FD647-B4D6-4396-A781-3C567A03CC63}", "p(AFileName:11)"},
};

const std::vector<Row> kSelectedClass = {
    {"ModelObjectType", "{18B140A5-F73A-4CC1-83E9-72825586ECCF}", "2 \"ModelObjectType\" rw [] \"\" []"},
    {"ModelShapeObjectType", "{8F49F167-518C-40C2-90EB-196729667F0F}",
     "2 \"ModelShapeObjectType\" rw [] \"\" []"},
    {"Caption", "{A1E1D3F0-79EA-4668-B47C-149113CAA6D3}", "11 \"Caption\" rw [] \"\" []"},
    {"PropertyName", "{13A77E01-91B9-4D67-A17C-3D68365D6BDB}", "11 \"PropertyName\" rw [] \"\" []"},
    {"ModelList", "{F957CE9A-C060-40F9-8BD3-A19C18A73306}", "7 \"ModelList\" rw [2] \"\" []"},
};

TEST_F(GeneratorTest, ClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewGeneratorModel();
    IQuilBase* owner = phystest::AsBase(model.get());
    const auto base = Create<TCodeGenerator>(owner, QByteArray());
    const auto physical = Create<TPERCodeGenerator>(owner, QByteArray());
    const auto ext = Create<TPERCodeGeneratorExt>(owner, QByteArray());
    auto* generator = GeneratorOf(model.get());
    generator->GetOrderSettings()->AddItem(2012, QStringLiteral("Indexes"), 0);
    const auto item = com::Query<IQuilBase>(generator->GetOrderSettings()->GetItems()->Get(0));
    const auto selectedClass = generator->CreateNewObjectInternal(2040, false, true);

    ExpectOwnMembers(static_cast<IQuilBase*>(base.get()), QStringLiteral("TCodeGeneratorFactory"),
                     kCodeGenerator);
    ExpectOwnMembers(static_cast<IQuilBase*>(physical.get()), QStringLiteral("TPERCodeGeneratorFactory"),
                     kPERCodeGenerator);
    ExpectOwnMembers(static_cast<IQuilBase*>(ext.get()), QStringLiteral("PER Code Generator Ext"),
                     kPERCodeGeneratorExt);
    ExpectOwnMembers(generator->GetOrderSettings().get(), QStringLiteral("Order Settings"), kOrderSettings);
    ExpectOwnMembers(item.get(), QStringLiteral("Order Settings Item"), kOrderSettingsItem);
    ExpectOwnMembers(selectedClass.get(), QStringLiteral("Generator Selected Class"), kSelectedClass);
    for (const auto& made : {com::Ptr<TBase>(base), com::Ptr<TBase>(physical), com::Ptr<TBase>(ext)})
        BaseInternal(static_cast<IQuilBase*>(made.get()))->ReleaseTree();
}

} // namespace
