#include "metamodel/MDAttribute.h"

#include "platform/rtl/CodePage.h"

using namespace mdmembers;

namespace {

constexpr TMDBuiltInAttribute kMDAttributes[] = {
    {1, "cp_store", "Store property", 0, "{CE1EAF65-95D9-4FBB-A024-30CCA81ADF2C}",
     "Property value will be stored when saving the object."},
    {2, "cp_list", "List", 0, "{755096D0-2823-4B5C-9E45-229E234D7F6B}",
     "Property is a list. It supports the QuilList interface."},
    {3, "cp_editable", "Editable", 0, "{7794ED61-8858-4A12-8878-71DF0ADCA832}",
     "Property value is editable in forms and can be accessed in Object Inspector to link it to a "
     "component."},
    {4, "cp_LinkOnly", "Not owned object", 0, "{82106B34-330C-40CA-AB3F-5E180508EB0D}",
     "Property represents an object which is not owned by this object."},
    {9, "cp_CDATA", "CDATA", 2, "{218F9FF2-1812-4560-8F1F-6DA44B5CB56B}",
     "Property represents an object which is not owned by this object."},
    {10, "cp_datasource", "Data source", 2, "{1C6C6F45-142E-4509-B227-4BB90FFBBD77}",
     "Property will be editable in Inspectors via datasource editor."},
    {11, "cp_datafield", "Data field", 2, "{2BED6750-F333-4058-98F2-0008ABDC51CC}",
     "Property will be editable in Inspectors via datafield editor."},
    {12, "cp_singleedit", "Single edit", 2, "{BFAB8DA4-9809-4133-B8F9-940CB77CA7B0}",
     "Property can be edited in Inspector only for one object."},
    {13, "cp_datalist", "Data list", 2, "{4A5F3CCD-29A8-42F3-B7E2-22CA608F943D}",
     "Property will be editable in Inspectors via datalist editor."},
    {14, "cp_displayprop", "Display property", 2, "{6F99CD56-8825-4C04-8982-39075BD44BF7}",
     "Property will be editable in Inspectors via datalist displayproperty editor."},
    {15, "cp_inline", "In line object", 2, "{05AFC99B-5B67-49A4-9364-A5FBA103C7D3}",
     "Property of ptDispatch type will be displayed in Inspektor."},
    {16, "cp_store_basic", "Store basic", 2, "{AD6F1734-5669-447B-ABF7-DFC05F999FDB}",
     "Property is stored as basic information. Usable in formatter that deserializes object - 2x."},
    {17, "cp_color", "Color", 2, "{5ADBF26E-489E-4C7F-90AD-A3796F45AAE9}",
     "Property will be editable in Inspectors via color editor."},
    {18, "cp_excl_from_lists", "Exclude from lists", 2, "{7D910B46-2E22-4063-8819-E46C61FAAA78}",
     "Property is not stored automatically into internal lists of TBase object."},
    {19, "cp_datalistfield", "Data list field", 2, "{CAFD2543-FDE1-439A-AA77-C7EC4DE66C9C}",
     "Property will be editable in Inspectors via color datalistfield editor."},
    {5, "cp_charset", "Char set", 2, "{5B8D6C3F-D635-4C97-9B4A-F50FA2581CBD}",
     "Property will be editable in Inspectors via charset editor."},
    {6, "cp_fontname", "Fontname", 2, "{1D496D42-C4A9-481C-B2D5-4F7F5E9D897E}",
     "Property will be editable in Inspectors via font editor."},
    {7, "cp_package_primitives", "Package primitives", 2, "{8FC00617-334F-42D8-B3CB-D014B570AD2B}",
     "The most basic property in a package."},
    {8, "cp_ManualConsolidate", "Manual consolidate", 2, "{D96763D4-1F72-46E1-8022-528D2C21C6E7}",
     "The most basic property in a package."},
    {20, "cp_store_detail", "Store detail", 2, "{A7C1675A-DCD8-4A29-8C66-8AAD3089CCD9}",
     "Detailed property - loaded on editing."},
    {21, "cp_Action", "Action", 2, "{62B67978-4529-4AA6-975D-B11F5393B5E1}",
     "Detailed property - loaded on editing."},
    {22, "cp_ShowInAVTree", "Show in AV tree", 0, "{5630BC1E-2ABD-4B7C-B732-367254000C98}",
     "Property will be visible in Application View form"},
    {23, "cp_CopyAutoFindOutside", "Assign not owned objects", 1, "{3528FD5E-F265-4A76-8CF3-036C40185F7D}",
     "Property must contain a not owned object. In case of making a copy, the not owned object will be "
     "automatically linked with the property. This works only when making copies within the same model."},
    {24, "cp_NotForCopy", "Don't copy", 1, "{9F5155CD-364B-468B-BF22-BA59C1A7910C}",
     "This property mustn't be copied into other objects."},
    {25, "cp_CopyAutoFindInside", "cp_CopyAutoFindInside", 2, "{2BE94FF9-B64D-4F91-B756-D835BAEC9CA6}",
     "This property mustn't be copied into other objects."},
    {26, "cp_structuredtype", "StructuredType", 2, "{2A25C938-5EF5-40E6-A354-9DD4F0B9AAE8}",
     "Property is a structured type, e.g. array."},
    {27, "cp_GeneratesCode", "Generates code", 1, "{0143B091-A559-4EE8-ABF2-962F3908C145}",
     "Property supports the interface CodeGenerator."},
    {28, "cp_Event", "Event", 0, "{84D3B2C0-3559-461E-8754-695D08B1E34B}",
     "Property contains an object event."},
    {29, "cp_ConfigDirectory", "Configuration path", 1, "{FD50CDB6-EC67-4B38-A13D-EA34EAE9F811}",
     "Property contains a path to a configuration file."},
    {30, "cp_OSLanguage", "OSLanguage", 2, "{1946C473-FBAE-4C28-BA7F-B0B273AC9470}",
     "Attribute defines language of OS."},
    {31, "cp_Obsolete", "Obsolete member", 1, "{290F13FD-976E-401D-81DC-FF698F06127C}",
     "Attribute indicates that this property is obsolete. Values of this property will be only loaded but no "
     "more saved!"},
    {32, "cp_ShowInExplorers", "Show in Explorers", 0, "{58FE9DC7-0AB3-465D-8FB6-1A28D2DF1063}",
     "Property will be visible in explorers."},
    {33, "cp_CopyNoOwned", "CopyNoOwned", 2, "{DD836FAA-D72C-47AD-8839-CE266403F4B7}",
     "A mark for copying of not-owned objects similarly as owned objects."},
    {34, "cp_NotForCompare", "Don't compare", 1, "{54C5F034-144B-45E6-B9F4-0061B01CDCFF}",
     "Property will be not compared or merged."},
    {35, "cp_CopyNoOwnedBack", "CopyNoOwnedBack", 2, "{AFDAC78A-F9A4-4023-8F2F-CFD8214D66FD}",
     "Zpetná vazba na protejšek, který má u property s odkazem na tento objekt nastavený atribut "
     "cp_CopyNoOwned"},
    {36, "cp_package_primitives_unloadable", "PackagePrimitivesUnloadable", 2,
     "{D30B13E7-7E6F-4CE0-A93E-B9930662010A}",
     "Basic properties of a package that has to be erased after loading of packages that don't work."},
    {37, "cp_ComparatorAtomic", "Compare object", 0, "{5CFECDDA-9A52-4845-A6EE-B39BE2B5527A}",
     "Attribute has to be set in case the property represents a not owned object which you want to compare."},
    {38, "cp_PartialList", "Partial list", 1, "{09D0ADFB-F2D4-4964-9022-EF1407E1039E}",
     "This list will be merged with other lists marked with this attribute into one list"},
    {39, "cp_AssignAttrFromPkToFK", "Copy to FK", 1, "{ED45E53F-7CD5-4C71-8109-DDD966CFB3E9}",
     "Property value will be automatically copied from the primary to the foreign key (for physical ERD "
     "only)."},
    {40, "cp_RecalculateByDPI", "RecalculateByDPI", 2, "{D83832FC-9FDA-43FA-BC81-B7361AB9F51C}",
     "Recalculates property accordingly to current DPI. Applicable only to Integer types. Usage: form size "
     "etc."},
    {41, "cp_NoCheckDupl", "NoCheckDupl", 2, "{0908B9CC-9E80-4DA5-8FB8-03F622AB3630}",
     "Properties with this attribute (always IQuilList) will not be checked for duplicity of objects."},
    {42, "cp_SQLDatabaseDependent", "SQL dependent", 0, "{E84DCD97-7E52-4702-9EDE-1D19869EE75C}",
     "Property contains SQL code. The SQL code will be commented in the target property during conversion "
     "between two different databases."},
    {43, "cp_Feature", "Feature", 0, "{47956B90-6C8E-4B2E-85AB-D162A4C8292D}",
     "If attribute Feature is selected for property, it is possible to permit or ban this property via "
     "filter."},
    {44, "cp_NoXSLTReport", "Don't Add to XSLT Report", 1, "{3B227C01-5960-4FF2-B5EC-7A93C6AFECC8}",
     "Property will be not part of generated XML that is being used for generating HTML report via XSLT "
     "transformation"},
    {45, "cp_AssignAttrFromPkToFkObligatory", "Copy to FK Obligatory", 1,
     "{AB83476F-5594-459E-8193-A79E8F5BD174}",
     "Tato property se musi pri migraci hodnot Atributu z PK do FK prenest vzdy."},
    {46, "cp_NC_support", "Naming Convention Support", 0, "{C8AF254E-30E9-4E1D-B41A-2A8239EAFC2C}",
     "Property supports naming conventions"},
    {47, "cp_NotMacroSupport", "Not Macro Support", 2, "{58947495-3F44-4DB1-9EB1-DF2A63D9E2D1}",
     "Property supports naming conventions"},
    {48, "cp_ResolveAV", "Resolve Application Variables", 0, "{2184FBC7-D600-4FEB-AACC-928C160B0128}",
     "Application Variables in this property will be automatically resolved"},
    {49, "cp_SupportsTemplates", "Supports Templates", 0, "{AFB8BAC2-8783-4564-953A-68975875E00C}",
     "Property marked with this attribute supports templates."},
    {50, "cp_NoDefaultValue", "No Default Value", 1, "{8084E0C6-3584-4D7C-81E9-CB4980205DFC}",
     "Property does not be visible for default values."},
    {51, "cp_NoOwnedAlwaysVisibleInConvertor", "No Owned Always Visible In Convertor", 0,
     "{803FE0D5-FDEE-4724-9530-8FB3278FE5C0}",
     "Property bude vzdy viditelna v Convertoru, pokud je viditelny, jeji nadrizeny objekt."},
    {52, "cp_AVNoFolder", "AV No Folder", 1, "{D3E94772-67B9-41F2-920A-95FC33E700A5}",
     "Combine with Show in Application View attribute. Objects in property will be display without folder."},
    {53, "cp_RefactorByRename", "Refactor by rename", 0, "{58E9162C-9AC5-4A75-B2CF-2DACC9AA0125}",
     "Property will be used during refactor by rename."},
    {54, "cp_FKDomainAlwaysOverride", "FKDomainAlwaysOverride", 1, "{FDB26DE4-DA3E-4A91-89F8-F4D24A21C170}",
     "Property je v atributu ktery je v cizim klici vzdy override. Je to proto ze nema v FK smysl."},
    {55, "cp_ModifyDependencyMessage", "ModifyDependencyMessage", 1, "{0F1C5E92-3276-4279-8BC1-739830FF99FA}",
     "When is object modify, then will be send message to all objects in this property."},
    {56, "cp_NoClassDefStruct", "No Class Def Struct", 2, "{8C0411AB-A47A-472E-8E06-7FFB402ED327}",
     "Pokud nechceme aby se nejaka property nahravala do struktury ClassDefStruct(Available OTPs atd.)"},
    {57, "cp_FakeProperty", "Fake Property", 2, "{F1C410C5-76BC-48F4-ADA3-821B434F7118}",
     "Property will be in Selected OTPs, but it is only read only. It is design for AttributesOreder "
     "property for Convertor."},
};

constexpr TMDBuiltInDataType kMDDataTypes[] = {
    {"Boolean", "ptBoolean", "{C62D88F5-E557-4707-97C5-E3A7EB865134}"},
    {"Date", "ptDate", "{5C503F91-2554-4E56-8DDD-1F89CB9DCEB1}"},
    {"Dispatch", "ptDispatch", "{DD70E8E0-BE0D-4C5D-8669-D4F4B06656DE}"},
    {"Empty", "ptEmpty", "{7AEADCA0-EB73-4C4E-BA32-4A2228126DB2}"},
    {"Integer", "ptInteger", "{79249630-E2B2-450B-AA6A-58D4B3EBE782}"},
    {"List", "ptList", "{D7639F39-1864-4883-AFB6-8F033A92BD6C}"},
    {"Null", "ptNull", "{395F3CB0-A276-477B-99E3-6C35CC867B2B}"},
    {"Real", "ptReal", "{018FAA71-82B2-4C8B-AC01-8D2781CF9DEB}"},
    {"String", "ptString", "{2A50DB0B-5528-4F93-B5E2-6140BAFD10D0}"},
    {"WideString", "ptWString", "{76EA1DDE-0A08-4A23-A35F-1D0270D95AC8}"},
    {"Unknown", "ptUnknown", "{FD559C42-9A71-432D-9A29-9D521B8AF1B0}"},
    {"Variant", "ptVariant", "{0A720041-C5BD-4D34-B156-740C0C3C15D4}"},
};

} // namespace

std::span<const TMDBuiltInAttribute> MDBuiltInAttributes()
{
    return kMDAttributes;
}

std::span<const TMDBuiltInDataType> MDBuiltInDataTypes()
{
    return kMDDataTypes;
}

com::Ptr<IMDAttribute> FindAttributeByValue(IQuilList* attributes, std::int32_t value)
{
    for (int i = 0; attributes && i < attributes->GetCount(); ++i)
        if (const auto attribute = com::Query<IMDAttribute>(attributes->Get(i)))
            if (attribute->GetConstantValue() == value) return attribute;
    return nullptr;
}

// ---- TMDAttribute -----------------------------------------------------------------------------------

TMDAttribute::TMDAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TMDBase(owner, scriptClassName)
{
    FProperties = NewMDList(FNotOwnedLists.get(), QStringLiteral("Properties"));
    FMethods = NewMDList(FNotOwnedLists.get(), QStringLiteral("Methods"));
    FAssociations = NewMDList(FNotOwnedLists.get(), QStringLiteral("Associations"));
}

void* TMDAttribute::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDAttribute>(this, iid)) return p;
    return TMDBase::GetInterface(iid);
}

void TMDAttribute::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case MDObjectType::Association:
        if (FAssociations->IndexOfId(object->GetId()) < 0) FAssociations->Add(object);
        break;
    case MDObjectType::Property:
        if (FProperties->IndexOfId(object->GetId()) < 0) FProperties->Add(object);
        break;
    case MDObjectType::Method:
        if (FMethods->IndexOfId(object->GetId()) < 0) FMethods->Add(object);
        break;
    default:
        break;
    }
}

void TMDAttribute::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (object) {
        FAssociations->Remove(object);
        FProperties->Remove(object);
        FMethods->Remove(object);
    }
    TMDBase::DoRemoveObjectLink(object, name, flag);
}

void TMDAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDAttributeFactory"));
    using A = IMDAttribute;
    r.Property("ConstantName", "{B20FFF55-A85C-4603-9632-B2ECB771D9A0}", String,
               &MDAnsiGet<A, &A::GetConstantName>, &MDAnsiSet<A, &A::SetConstantName>)
        .Attributes({cp_store});
    r.Property("ConstantValue", "{6F8FC07D-04D5-4B4E-AC45-12BC2B3D40FE}", Integer,
               &MDIntGet<A, &A::GetConstantValue>, &MDIntSet<A, &A::SetConstantValue>)
        .Attributes({cp_store});
    r.Property("Notes", "{C5A01C62-A7AC-4575-8593-30EA3D2CA386}", WideString, &MDAnsiWideGet<A, &A::GetNotes>,
               &MDAnsiSet<A, &A::SetNotes>)
        .Caption("NOtes")
        .Attributes({cp_store});
    r.Property("Description", "{0704377B-F07B-49DB-AFE1-9C3B497D7538}", WideString,
               &MDAnsiWideGet<A, &A::GetDescription>, &MDAnsiSet<A, &A::SetDescription>)
        .Caption("Description")
        .Attributes({cp_store});
    r.Property(
         "Visibility", "{BA666F46-6F04-4A61-AAF1-056C855BBC5D}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<TMDAttribute>(object).GetVisibility() & 127);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (MDIntegerOf(value, number))
                 CheckedCast<TMDAttribute>(object).SetVisibility(static_cast<std::uint8_t>(number & 0xFF));
         })
        .Caption("Visibility")
        .Attributes({cp_store});
    r.Property("Properties", "{94C9B714-4289-4037-A134-53B5F4FABF5C}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = MDDispatchOf(CheckedCast<TMDAttribute>(object).GetProperties());
               })
        .Attributes({cp_store, cp_list, cp_LinkOnly});
}

// ---- TMDDataType ------------------------------------------------------------------------------------

void* TMDDataType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDDataType>(this, iid)) return p;
    return TMDBase::GetInterface(iid);
}

void TMDDataTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDDataTypeFactory"));
}
