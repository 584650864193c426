#include "sqlgen/mssql/PERCodeGeneratorMS.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/Model.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PERMembers.h"
#include "sqlgen/base/SelectionQueries.h"
#include "sqlgen/mssql/MSObjects.h"

#include <QHash>
#include <QSet>

using namespace mssqlgen;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const GUID kMS05Id = com::Guid("{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}");
const GUID kMS08Id = com::Guid("{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}");
const GUID kMS12Id = com::Guid("{A2240501-9CBF-4531-898B-281D2446AF49}");

using TMSStep = QString (TPERCodeGeneratorMS::*)(const TMSStepArgs&);

// The script members of the generator in registration order; D an object, I an integer, W a text,
// B a flag.
enum MSParamKind : std::uint8_t {
    D = QuilAOType::Dispatch,
    I = QuilAOType::Integer,
    W = QuilAOType::WideString,
    B = QuilAOType::Boolean
};

struct MSParam {
    const char* Name;
    std::uint8_t Type;
};

struct MSMember {
    const char* Name;
    const char* Guid;
    std::vector<MSParam> Params;
};

const std::vector<MSMember>& MSMembers()
{
    static const std::vector<MSMember> members = {
        {"CreateIndex", "{ABDC5F6C-0FEE-411B-8477-A1FF2A175651}", {{"Index", D}, {"Flag", I}}},
        {"CreateIndexRelational", "{3291D75F-6AE3-45C1-A667-BD64A2B51781}", {{"Index", D}, {"Flag", I}}},
        {"CreateIndexXML", "{9AC456C9-8C6C-4F5C-ACDA-424CF1E71164}", {{"Index", D}, {"Flag", I}}},
        {"CreatePrimaryKey", "{F024FCB7-2D82-49FC-8737-8F6C5F4EF1C1}", {{"Key", D}}},
        {"CreateAlternateKey", "{7434ED43-07A5-4994-B6A8-A646BD96EC60}", {{"Key", D}}},
        {"CreatePrimaryKey_core", "{BB7F6C4A-003E-4150-94B3-4578AA1286F9}", {{"Key", D}}},
        {"CreateTrigger", "{24A8329A-3CF7-4C24-AD83-FCCA49A2BBB6}", {{"Trigger", D}, {"Flag", I}}},
        {"CreateTriggerView", "{AA38C017-5350-462F-9691-0FA1133FC90A}", {{"Trigger", D}, {"Flag", I}}},
        {"CreateAssembly", "{A0DC2AB0-88F6-46CA-BEF7-2ED246520532}", {{"Assembly", D}, {"Flag", I}}},
        {"CreateDefault", "{3F5E1E4B-7C4A-401B-89B7-55B30DDCBCEE}", {{"Default", D}}},
        {"CreateDictionaryType", "{8B5C939F-188C-4954-A3C2-CF70FEB31E8B}", {{"DictType", D}}},
        {"CreateTable",
         "{F7856853-3CB8-460F-A7DD-3198D0AA96F6}",
         {{"Table", D}, {"OtherName", W}, {"arrAttrChangedUDTName", D}}},
        {"CreateAttribute",
         "{ACCAC59B-C76D-419B-A82C-E5E4B66C938A}",
         {{"Attribute", D}, {"arrAttrChangedUDTName", D}, {"GenerateCheck", B}}},
        {"CreateFulltextCatalog", "{9E2AA884-19CE-402C-BB00-E464DB97F9C2}", {{"AObject", D}}},
        {"CreateFunction", "{87F834CE-3406-4DFD-93D5-DC7F40185A8F}", {{"Function", D}, {"Flag", I}}},
        {"CreatePartitionFunction", "{22CE5D72-0C43-4F64-852C-528600B9CC6D}", {{"PartFunc", D}}},
        {"CreatePartitionScheme", "{FA36EF00-64AC-4196-8530-D9B000B76E0C}", {{"PartScheme", D}}},
        {"CreateProcedure", "{B405C92F-BD77-4642-B10A-EED2A520ED8F}", {{"Procedure", D}, {"Flag", I}}},
        {"CreateRelation", "{5538C7AA-A6C9-4C2F-B401-227328DE9C2B}", {{"Relation", D}}},
        {"CreateRule", "{FF42D5E4-5842-484B-AF0F-F4A36AA70FF4}", {{"Rule", D}}},
        {"CreateSynonym", "{1F0CE500-64A0-453D-9070-E7C10C4C86A5}", {{"Synonym", D}}},
        {"CreateUserDataType", "{2CC5F965-3223-4DDC-959E-C4CBD8173D42}", {{"UDT", D}}},
        {"CreateView", "{1B3A7703-495C-4A13-8B91-966A63C6DA35}", {{"View", D}, {"Flag", I}}},
        {"CreateXMLSchemaCollection", "{715D843A-F901-41C6-94C3-491D90E855A0}", {{"XMLSchemaColl", D}}},
        {"CreateGrantMembership", "{7B402EC3-AB44-47C2-B805-E698B4993891}", {}},
        {"CreateRoles", "{192D2D94-F5C1-4A90-B76C-79100AA6F206}", {}},
        {"CreatePermission", "{2B73A5CC-2568-41D9-B79B-A651DACD0C7D}", {{"AObject", D}, {"WhatGenerate", I}}},
        {"CreateKey_core", "{B9AC3A06-428C-4AA4-9434-70DE56F008F5}", {{"Key", D}}},
        {"CreateFulltextIndex", "{9F06ED6F-43A1-4EB0-8849-1DEE1A058EB9}", {{"AObject", D}}},
        {"GenerateCommentToTIndex", "{DCFAA6B0-0FE3-4EB5-B772-A8F15BD01889}", {{"Index", D}}},
        {"GenerateCommentToDictUDT", "{8DE793D9-CE03-4E7F-B0AE-FB1436A46FC1}", {{"DictUDT", D}}},
        {"GenerateCommentToTable", "{59478A60-F862-465F-A203-607091793AB2}", {{"Entity", D}}},
        {"GenerateCommentToTColumn", "{78BC68EE-E52E-41EA-9966-43B67EC3F065}", {{"Attribute", D}}},
        {"GenerateCommentToFunction", "{3D91ED0C-94FA-4197-9CE7-F5C207EB2F8B}", {{"Function", D}}},
        {"GenerateCommentToRelation", "{85CDB11E-E363-4FF4-AABE-44055143E460}", {{"Relation", D}}},
        {"GenerateCommentToView", "{8AE2B068-E755-4189-86CC-93DA9ED0B2E1}", {{"View", D}}},
        {"GenerateCheckConstraints", "{2486A86A-31F1-4A59-A287-F50C89BB2F5B}", {{"CheckConstraintOwner", D}}},
        {"GenerateCommentToTKey", "{C1433A92-E538-40A6-82F9-F9FC1BAA642F}", {{"Key", D}}},
        {"GenerateCommentToProcedure", "{4FBC833F-8C40-4D26-B63E-C80B2AF348C7}", {{"Procedure", D}}},
        {"DropFulltextIndexesFunc", "{6B41ABA8-2105-4A69-AC11-122E2209A2F1}", {}},
        {"DropIndexes", "{EE8E8434-43C9-4BF9-8948-5066E6FB3234}", {}},
        {"DropKeys", "{3096C907-8FBC-40B6-9FBF-90407C299662}", {}},
        {"DropRelations", "{4FADD02C-D90B-42C1-BC4C-576FEFF93999}", {}},
        {"DropTriggers", "{61DE3AAD-9C14-460B-9F6E-6A574E5D3859}", {}},
        {"CodeAssembly", "{45C89AB2-A049-4AE4-B9E2-73F6722E0A46}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeDefault", "{DC63FC93-877C-4CD7-BCA1-34BDF0AA8D7B}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeDictionaryType", "{1DEC9BBB-23FF-4F67-BCA7-01CBA8C51536}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeEntity", "{F3CBE51E-A1C1-47DF-8941-7AAB84BC8137}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeFulltextCatalog", "{FE8B477B-C9F5-4315-B3A4-11B7AA047BEA}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeFunction", "{3D0796A9-9680-4EBC-886C-9F621E1700DD}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodePartitionFunction",
         "{7318D30F-5903-4F5F-B90C-935371DB1A1A}",
         {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodePartitionScheme", "{FC079231-EEB8-4581-B999-17A8EB934573}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeProcedure", "{BBDB3354-B23D-46C8-AE24-68716DF4FFDB}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeRelation", "{227A8095-E221-49D0-A9D3-FF7A04DC9250}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeRule", "{F61E3E1B-A946-4767-AEAF-D8A494F43F5C}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeSynonym", "{642633DD-E43F-423E-935D-B78D75264D35}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeTriggerEntity", "{71C7BB83-5CA2-4911-BB9B-A5CFA0D74A31}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeTriggerView", "{321EB39D-E0BA-4F1D-BFE3-5D2CAC8703DC}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeUserDataType", "{37D41895-038F-4766-9251-8423D767CC1A}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"CodeView", "{16C31610-23A9-4467-AAE5-D38963ABB022}", {{"GeneratedObj", D}, {"Flag", I}}},
        {"DisabledCheckConstraint", "{C8C5D450-A42A-4E16-9C0C-4249E1C739A4}", {{"Entity", D}}},
        {"BindDefaultRule", "{611EB707-050E-46C1-9C64-ED64BE0E329F}", {{"Obj", D}}},
        {"CodeXMLSchemaCollection",
         "{19B546E9-E384-48D6-9F13-DD1040C8AACF}",
         {{"GeneratedObj", D}, {"Flag", I}}},
        {"CreateAlternateKey_core", "{EACD625C-D274-4009-AD70-9982BDFF7A93}", {{"Key", D}}},
        {"AddQuotes", "{4B3E85B2-6EA0-43B3-90BE-0710F0F7DED7}", {{"Name", W}}},
        {"GetSchema", "{98F87902-A126-4D26-BD67-015371F167F4}", {{"AObject", D}}},
        {"CreateIndexes", "{F7D117FF-5C9F-4783-8B1C-171245E67E9A}", {}},
        {"CreateKeys", "{7DE48674-0F75-4CB7-8DEB-D3760BF381F0}", {}},
        {"CreateTriggers", "{E63159C2-8148-40CF-BA52-A6D4DCF58B0C}", {}},
        {"GenerateExtendedProperties",
         "{F9708F0D-F876-4198-9E84-7741CF45DAB5}",
         {{"ExtendedPropertyOwner", D}}},
    };
    return members;
}

// The steps with a native body; the other members answer an empty text (their object kinds are not
// in physical models yet).
const QHash<QString, TMSStep>& MSSteps()
{
    static const QHash<QString, TMSStep> steps = [] {
        QHash<QString, TMSStep> s;
        using G = TPERCodeGeneratorMS;
        s.insert(QStringLiteral("CodeEntity"), &G::CodeEntity);
        s.insert(QStringLiteral("CodeRelation"), &G::CodeRelation);
        s.insert(QStringLiteral("CreateTable"), &G::CreateTable);
        s.insert(QStringLiteral("CreateAttribute"), &G::CreateAttribute);
        s.insert(QStringLiteral("DisabledCheckConstraint"), &G::DisabledCheckConstraint);
        s.insert(QStringLiteral("GenerateCheckConstraints"), &G::GenerateCheckConstraints);
        s.insert(QStringLiteral("CreateKey_core"), &G::CreateKey_core);
        s.insert(QStringLiteral("CreatePrimaryKey_core"), &G::CreatePrimaryKey_core);
        s.insert(QStringLiteral("CreateAlternateKey_core"), &G::CreateAlternateKey_core);
        s.insert(QStringLiteral("CreatePrimaryKey"), &G::CreatePrimaryKey);
        s.insert(QStringLiteral("CreateAlternateKey"), &G::CreateAlternateKey);
        s.insert(QStringLiteral("CreateKeys"), &G::CreateKeys);
        s.insert(QStringLiteral("DropKeys"), &G::DropKeys);
        s.insert(QStringLiteral("CreateIndex"), &G::CreateIndex);
        s.insert(QStringLiteral("CreateIndexRelational"), &G::CreateIndexRelational);
        s.insert(QStringLiteral("CreateIndexXML"), &G::CreateIndexXML);
        s.insert(QStringLiteral("CreateIndexes"), &G::CreateIndexes);
        s.insert(QStringLiteral("DropIndexes"), &G::DropIndexes);
        s.insert(QStringLiteral("CreateFulltextIndex"), &G::CreateFulltextIndex);
        s.insert(QStringLiteral("DropFulltextIndexesFunc"), &G::DropFulltextIndexesFunc);
        s.insert(QStringLiteral("CreateRelation"), &G::CreateRelation);
        s.insert(QStringLiteral("DropRelations"), &G::DropRelations);
        s.insert(QStringLiteral("GenerateExtendedProperties"), &G::GenerateExtendedProperties);
        s.insert(QStringLiteral("BindDefaultRule"), &G::BindDefaultRule);
        s.insert(QStringLiteral("CreateTrigger"), &G::CreateTrigger);
        s.insert(QStringLiteral("CreateTriggerView"), &G::CreateTriggerView);
        s.insert(QStringLiteral("CreateTriggers"), &G::CreateTriggers);
        s.insert(QStringLiteral("DropTriggers"), &G::DropTriggers);
        s.insert(QStringLiteral("CodeTriggerEntity"), &G::CodeTriggerEntity);
        s.insert(QStringLiteral("CodeTriggerView"), &G::CodeTriggerView);
        s.insert(QStringLiteral("CreateView"), &G::CreateView);
        s.insert(QStringLiteral("CodeView"), &G::CodeView);
        s.insert(QStringLiteral("CreateProcedure"), &G::CreateProcedure);
        s.insert(QStringLiteral("CodeProcedure"), &G::CodeProcedure);
        s.insert(QStringLiteral("CreateFunction"), &G::CreateFunction);
        s.insert(QStringLiteral("CodeFunction"), &G::CodeFunction);
        s.insert(QStringLiteral("CreateDictionaryType"), &G::CreateDictionaryType);
        s.insert(QStringLiteral("CodeDictionaryType"), &G::CodeDictionaryType);
        s.insert(QStringLiteral("CreateUserDataType"), &G::CreateUserDataType);
        s.insert(QStringLiteral("CodeUserDataType"), &G::CodeUserDataType);
        s.insert(QStringLiteral("CreateDefault"), &G::CreateDefault);
        s.insert(QStringLiteral("CodeDefault"), &G::CodeDefault);
        s.insert(QStringLiteral("CreateRule"), &G::CreateRule);
        s.insert(QStringLiteral("CodeRule"), &G::CodeRule);
        s.insert(QStringLiteral("CreateXMLSchemaCollection"), &G::CreateXMLSchemaCollection);
        s.insert(QStringLiteral("CodeXMLSchemaCollection"), &G::CodeXMLSchemaCollection);
        s.insert(QStringLiteral("CreateAssembly"), &G::CreateAssembly);
        s.insert(QStringLiteral("CodeAssembly"), &G::CodeAssembly);
        s.insert(QStringLiteral("CreateSynonym"), &G::CreateSynonym);
        s.insert(QStringLiteral("CodeSynonym"), &G::CodeSynonym);
        s.insert(QStringLiteral("CreatePartitionFunction"), &G::CreatePartitionFunction);
        s.insert(QStringLiteral("CodePartitionFunction"), &G::CodePartitionFunction);
        s.insert(QStringLiteral("CreatePartitionScheme"), &G::CreatePartitionScheme);
        s.insert(QStringLiteral("CodePartitionScheme"), &G::CodePartitionScheme);
        s.insert(QStringLiteral("CreateFulltextCatalog"), &G::CreateFulltextCatalog);
        s.insert(QStringLiteral("CodeFulltextCatalog"), &G::CodeFulltextCatalog);
        s.insert(QStringLiteral("CreateSequence"), &G::CreateSequence);
        s.insert(QStringLiteral("CodeSequence"), &G::CodeSequence);
        s.insert(QStringLiteral("CodeFileTable"), &G::CodeFileTable);
        s.insert(QStringLiteral("CreateFileTable"), &G::CreateFileTable);
        s.insert(QStringLiteral("CreateRoles"), &G::CreateRoles);
        s.insert(QStringLiteral("CreateGrantMembership"), &G::CreateGrantMembership);
        s.insert(QStringLiteral("CreatePermission"), &G::CreatePermission);
        return s;
    }();
    return steps;
}

bool IsCommentMember(const QString& name)
{
    return name.startsWith(QLatin1String("GenerateCommentTo"));
}

TPERCodeGeneratorMS& MSOf(TQuilAO* object)
{
    return CheckedCast<TPERCodeGeneratorMS>(object);
}

void NativeHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    TPERCodeGeneratorMS& generator = MSOf(call.Object);
    const QString name = call.Member->GetName();
    QString text;
    if (name == QLatin1String("AddQuotes")) {
        text = generator.AddQuotes(QuilAOVariantText(call.Params[0]));
    } else {
        TMSStepArgs args;
        int objects = 0;
        for (const MSMember& member : MSMembers()) {
            if (name != QLatin1String(member.Name)) continue;
            for (std::size_t i = 0; i < member.Params.size() && i < call.Params.size(); ++i) {
                const QuilAOVariant& value = call.Params[i];
                switch (member.Params[i].Type) {
                case D:
                    (objects++ == 0 ? args.Object : args.Changes) =
                        value.DispatchValue ? AO(value.DispatchValue.get()) : nullptr;
                    break;
                case I:
                    args.Flag = permembers::IntegerOf(value);
                    break;
                case W:
                    args.Text = QuilAOVariantText(value);
                    break;
                default:
                    args.Check = permembers::FlagOf(value);
                    break;
                }
            }
            break;
        }
        text = name == QLatin1String("GetSchema") ? generator.GetSchema(args.Object)
                                                  : generator.NativeStep(name, args);
    }
    result = QuilAOWideStringValue(text);
}

template <bool TPERCodeGeneratorMS::*Field>
void GetOption(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(MSOf(object).*Field);
}

template <bool TPERCodeGeneratorMS::*Field>
void SetOption(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    MSOf(object).*Field = permembers::FlagOf(value);
}

// The choices a new generator starts with: every kind created, keys, indexes and triggers too.
struct DefaultChoice {
    const char* ClassPrefix;
    const char* Property;
    const char* Value;
};
const DefaultChoice kDefaultChoices[] = {
    {"PERModel", "Entities", "Create"},
    {"PERModel", "Views", "Create"},
    {"PERModel", "Relations", "Create"},
    {"PERModel", "DictTypes", "Create"},
    {"PERModel", "UserDataTypes", "Create"},
    {"PERModel", "Procedures", "Create"},
    {"PERModel", "Functions", "Create"},
    {"PERModel", "Synonyms", "Create"},
    {"PERModel", "Defaults", "Create"},
    {"PERModel", "Rules", "Create"},
    {"PERModel", "FulltextCatalogs", "Create"},
    {"PERModel", "Assemblies", "Create"},
    {"PERModel", "XMLSchemaCollections", "Create"},
    {"PERModel", "PartitionFunctions", "Create"},
    {"PERModel", "PartitionSchemes", "Create"},
    {"PERModel", "Sequences", "Create"},
    {"PERModel", "FileTables", "Create"},
    {"PERModel", "UserGroups", "Create"},
    {"PERModel", "InstanceUserGroupRelations", "Create"},
    {"PERModel", "BeforeScript", "Create"},
    {"PERModel", "AfterScript", "Create"},
    {"PEREntity", "Keys", "Create All Keys"},
    {"PEREntity", "Indexes", "Create"},
    {"PEREntity", "Triggers", "Create"},
    {"PERView", "Triggers", "Create"},
    {"PERView", "IndexSQL", "Create"},
};

// The definition as users know it ("SQL Server 2008"), else its name.
QString DefinitionCaption(IModelDef* definition)
{
    if (!definition) return QString();
    const QString caption = Text(AO(definition), "Caption");
    return caption.isEmpty() ? definition->GetName() : caption;
}

} // namespace

// ---- set-up -------------------------------------------------------------------------------------

void RegisterSqlServerCodeGenerators()
{
    RegisterCodeGeneratorClass(kMS05Id, &BaseClassOf<TPERCodeGeneratorMS05>());
    RegisterCodeGeneratorClass(kMS08Id, &BaseClassOf<TPERCodeGeneratorMS08>());
    RegisterCodeGeneratorClass(kMS12Id, &BaseClassOf<TPERCodeGeneratorMS12>());
}

void UnregisterSqlServerCodeGenerators()
{
    for (const GUID& id : {kMS05Id, kMS08Id, kMS12Id})
        RegisterCodeGeneratorClass(id, nullptr);
}

QString TPERCodeGeneratorMS::GetDefaultClassName()
{
    const auto definition = Definition();
    if (!definition) return TPERCodeGeneratorExt::GetDefaultClassName();
    return QStringLiteral("PERCodeGenerator") + QString::fromLatin1(definition->GetAbbrev());
}

void TPERCodeGeneratorMS::ApplyDefaultValues()
{
    TPERCodeGeneratorExt::ApplyDefaultValues();
    GrantUserGroupsToUG = true;
    GenerateConstraintNames = true;
    TrigSetNocount = false;
    DropChecking = false;
    GenerateRowversion = false;
    CreateFulltextIndexes = true;
    DropFulltextIndexes = false;
    GenerateCheckConstraintDomainNames = false;
    GeneratePermissionsOnlyToSelectedObjectTypes = true;
    CreateExtendedProperties = true;
    Terminator = QStringLiteral("go");
    UseQuotations = true;
}

void TPERCodeGeneratorMS::InitNewObject()
{
    TPERCodeGeneratorExt::InitNewObject();
    const auto selection = GetSelectedOTPs();
    if (selection && selection->GetClassCount() == 0) {
        ApplyDefaultSelection();
        return;
    }
    // A saved selection names the definition's model class; a model made by a script has the plain
    // class name, and takes the entries of the definition's one.
    auto* saved =
        selection ? dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(selection)->AsObject()) : nullptr;
    const auto definition = Definition();
    TQuilAO* model = Model();
    if (!saved || !definition || !model) return;
    const QString own = model->GetScriptClassName();
    const QString named = QStringLiteral("PERModel") + QString::fromLatin1(definition->GetAbbrev());
    if (own == named) return;
    com::Ptr<ISelectedOTPsClassContainer> source;
    for (int i = 0; i < saved->GetClassCount(); ++i) {
        const auto container = saved->GetClassContainer(i);
        if (container->GetName() == own) return;
        if (container->GetName() == named) source = container;
    }
    if (!source) return;
    auto* target = saved->FindOrCreateClassContainer(own);
    for (int i = 0; i < source->GetPropertyCount(); ++i) {
        const auto property = source->GetProperty(i);
        target->FindOrCreateProperty(property->GetName())->SetValue(property->GetValue());
    }
}

void TPERCodeGeneratorMS::ApplyDefaultSelection()
{
    if (!GetSelectedOTPs()) CreateSelectedOTPs();
    auto* selection = dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(GetSelectedOTPs())->AsObject());
    TQuilAO* model = Model();
    const auto definition = Definition();
    if (!selection || !model || !definition) return;
    const QString abbrev = QString::fromLatin1(definition->GetAbbrev());
    // The model's own class name: models made by scripts carry no abbreviation.
    for (const DefaultChoice& choice : kDefaultChoices) {
        const QString className = QByteArray(choice.ClassPrefix) == "PERModel"
                                      ? model->GetScriptClassName()
                                      : QString::fromLatin1(choice.ClassPrefix) + abbrev;
        selection->FindOrCreateClassContainer(className)
            ->FindOrCreateProperty(QString::fromLatin1(choice.Property))
            ->SetValue(QString::fromLatin1(choice.Value));
    }
}

void TPERCodeGeneratorMS::InitDefaultGlobalOrder()
{
    ClearObjectTypeOrder();
    std::vector<std::int32_t> order = {52202, 52203, 52204, 52201, 52200, 2017, 2018,
                                       2008,  2007,  2002,  2015,  2028,  2005, 2033};
    if (Version() >= 2012) {
        order.insert(std::find(order.begin(), order.end(), 2002), 51000);
        order.insert(std::find(order.begin(), order.end(), 2002) + 1, 52208);
    }
    for (std::int32_t type : order)
        AddObjectTypeToOrder(type);
}

void TPERCodeGeneratorMS::LoadSelectedClasses()
{
    const auto classes = GetSelectedClasses();
    for (int i = classes->GetCount() - 1; i >= 0; --i) {
        const auto selected = com::Query<IQuilBase>(classes->Get(i));
        classes->Delete(i);
        if (selected) selected->Delete();
    }
    TQuilAO* model = Model();
    if (!model) return;
    const struct {
        std::int32_t Type;
        std::int32_t ShapeType;
        const char* Property;
        const char* Caption;
    } kinds[] = {
        {2004, 2504, "Relations", "Relationships"},
        {2007, 0, "DictTypes", "Dictionary Types"},
        {2008, 0, "UserDataTypes", "User Data Types"},
        {52203, 0, "Assemblies", "Assemblies"},
        {52204, 0, "FulltextCatalogs", "Fulltext Catalogs"},
        {52201, 0, "PartitionFunctions", "Partition Functions"},
        {52200, 0, "PartitionSchemes", "Partition Schemes"},
        {2033, 0, "Synonyms", "Synonyms"},
        {52202, 0, "XMLSchemaCollections", "XML Schema Collections"},
        {2017, 0, "Defaults", "Defaults"},
        {2018, 0, "Rules", "Check Constraint Rules"},
        {51000, 0, "Sequences", "Sequences"},
        {52208, 0, "FileTables", "FileTables"},
    };
    for (const auto& kind : kinds) {
        if (kind.Type >= 51000 && kind.Type != 52200 && kind.Type != 52201 && kind.Type != 52202 &&
            kind.Type != 52203 && kind.Type != 52204 && Version() < 2012)
            continue;
        const auto created = CreateNewObjectInternal(2040, false, true);
        auto* selected = dynamic_cast<TPERGeneratorSelectedClass*>(created->AsObject());
        selected->ModelObjectType = kind.Type;
        selected->ModelShapeObjectType = kind.ShapeType;
        selected->PropertyName = QString::fromLatin1(kind.Property);
        selected->Caption = QString::fromLatin1(kind.Caption);
        const QuilAOVariant list = Value(model, kind.Property);
        if (const auto proxy = com::Query<IQuilListProxy>(list.DispatchValue))
            selected->ModelList = proxy->GetList();
        else
            selected->ModelList = com::Query<IQuilList>(list.DispatchValue);
    }
}

void TPERCodeGeneratorMS::ReleaseTree()
{
    const auto classes = GetSelectedClasses();
    for (int i = 0; classes && i < classes->GetCount(); ++i)
        if (const auto selected = com::Query<IQuilBase>(classes->Get(i)))
            if (auto* item = dynamic_cast<TPERGeneratorSelectedClass*>(selected->AsObject()))
                item->ModelList = nullptr;
    TPERCodeGeneratorExt::ReleaseTree();
}

bool TPERCodeGeneratorMS::IsGeneratedExtended(IQuilBase* object)
{
    auto* scripting = object ? object->AsObject() : nullptr;
    TQuilAO* own = Object(this, "Schema");
    if (!own || !scripting) return true;
    const QuilAOVariant schema = Value(scripting, "Schema");
    if (schema.Type == QuilAOType::Empty) return true;
    TQuilAO* theirs = Object(scripting, "Schema");
    return theirs && BaseOf(theirs)->GetId() == BaseOf(own)->GetId();
}

// ---- helpers ------------------------------------------------------------------------------------

com::Ptr<IModelDef> TPERCodeGeneratorMS::Definition()
{
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TModel*>(owner->AsObject()) : nullptr;
    return model ? model->GetModelDef() : nullptr;
}

TQuilAO* TPERCodeGeneratorMS::Model()
{
    const auto owner = GetOwner();
    return owner ? owner->AsObject() : nullptr;
}

QString TPERCodeGeneratorMS::ModelClass()
{
    TQuilAO* model = Model();
    return model ? model->GetScriptClassName() : QString();
}

QString TPERCodeGeneratorMS::EntityClass()
{
    const auto tables = List(Model(), "Entities");
    return tables.empty() ? QString() : tables.front()->GetScriptClassName();
}

QString TPERCodeGeneratorMS::ViewClass()
{
    const auto views = List(Model(), "Views");
    return views.empty() ? QString() : views.front()->GetScriptClassName();
}

bool TPERCodeGeneratorMS::CreateSelected(const QString& className, const char* property)
{
    return IsCreateSelected(GetSelectedOTPs().get(), className, QString::fromLatin1(property));
}

bool TPERCodeGeneratorMS::DropSelected(const QString& className, const char* property)
{
    return IsDropSelected(GetSelectedOTPs().get(), className, QString::fromLatin1(property));
}

void TPERCodeGeneratorMS::Progress(const QString& title)
{
    GlobalLog->AddMessage(title, title, 1002, 1, 0, false);
}

void TPERCodeGeneratorMS::Warn(const QString& shortText, const QString& longText)
{
    GlobalLog->AddMessage(shortText, longText, 1002, 3, 0, false);
}

QString TPERCodeGeneratorMS::GetSchema(TQuilAO* object)
{
    if (!UseQualifiedNames || !object) return QString();
    TQuilAO* schema = Object(object, "Schema");
    return schema ? QuoteName(NameOf(schema)) + QLatin1Char('.') : QString();
}

QString TPERCodeGeneratorMS::QuoteName(const QString& name)
{
    // Without quotation a reserved word would still break the statement: it is quoted all the same.
    static const QSet<QString> reserved = {
        "ADD",
        "ALL",
        "ALTER",
        "AND",
        "ANY",
        "AS",
        "ASC",
        "AUTHORIZATION",
        "BACKUP",
        "BEGIN",
        "BETWEEN",
        "BREAK",
        "BROWSE",
        "BULK",
        "BY",
        "CASCADE",
        "CASE",
        "CHECK",
        "CHECKPOINT",
        "CLOSE",
        "CLUSTERED",
        "COALESCE",
        "COLLATE",
        "COLUMN",
        "COMMIT",
        "COMPUTE",
        "CONSTRAINT",
        "CONTAINS",
        "CONTAINSTABLE",
        "CONTINUE",
        "CONVERT",
        "CREATE",
        "CROSS",
        "CURRENT",
        "CURRENT_DATE",
        "CURRENT_TIME",
        "CURRENT_TIMESTAMP",
        "CURRENT_USER",
        "CURSOR",
        "DATABASE",
        "DBCC",
        "DEALLOCATE",
        "DECLARE",
        "DEFAULT",
        "DELETE",
        "DENY",
        "DESC",
        "DISK",
        "DISTINCT",
        "DISTRIBUTED",
        "DOUBLE",
        "DROP",
        "DUMP",
        "ELSE",
        "END",
        "ERRLVL",
        "ESCAPE",
        "EXCEPT",
        "EXEC",
        "EXECUTE",
        "EXISTS",
        "EXIT",
        "EXTERNAL",
        "FETCH",
        "FILE",
        "FILLFACTOR",
        "FOR",
        "FOREIGN",
        "FREETEXT",
        "FREETEXTTABLE",
        "FROM",
        "FULL",
        "FUNCTION",
        "GOTO",
        "GRANT",
        "GROUP",
        "HAVING",
        "HOLDLOCK",
        "IDENTITY",
        "IDENTITY_INSERT",
        "IDENTITYCOL",
        "IF",
        "IN",
        "INDEX",
        "INNER",
        "INSERT",
        "INTERSECT",
        "INTO",
        "IS",
        "JOIN",
        "KEY",
        "KILL",
        "LEFT",
        "LIKE",
        "LINENO",
        "LOAD",
        "MERGE",
        "NATIONAL",
        "NOCHECK",
        "NONCLUSTERED",
        "NOT",
        "NULL",
        "NULLIF",
        "OF",
        "OFF",
        "OFFSETS",
        "ON",
        "OPEN",
        "OPENDATASOURCE",
        "OPENQUERY",
        "OPENROWSET",
        "OPENXML",
        "OPTION",
        "OR",
        "ORDER",
        "OUTER",
        "OVER",
        "PERCENT",
        "PIVOT",
        "PLAN",
        "PRECISION",
        "PRIMARY",
        "PRINT",
        "PROC",
        "PROCEDURE",
        "PUBLIC",
        "RAISERROR",
        "READ",
        "READTEXT",
        "RECONFIGURE",
        "REFERENCES",
        "REPLICATION",
        "RESTORE",
        "RESTRICT",
        "RETURN",
        "REVERT",
        "REVOKE",
        "RIGHT",
        "ROLLBACK",
        "ROWCOUNT",
        "ROWGUIDCOL",
        "RULE",
        "SAVE",
        "SCHEMA",
        "SECURITYAUDIT",
        "SELECT",
        "SEMANTICKEYPHRASETABLE",
        "SEMANTICSIMILARITYDETAILSTABLE",
        "SEMANTICSIMILARITYTABLE",
        "SESSION_USER",
        "SET",
        "SETUSER",
        "SHUTDOWN",
        "SOME",
        "STATISTICS",
        "SYSTEM_USER",
        "TABLE",
        "TABLESAMPLE",
        "TEXTSIZE",
        "THEN",
        "TO",
        "TOP",
        "TRAN",
        "TRANSACTION",
        "TRIGGER",
        "TRUNCATE",
        "TRY_CONVERT",
        "TSEQUAL",
        "UNION",
        "UNIQUE",
        "UNPIVOT",
        "UPDATE",
        "UPDATETEXT",
        "USE",
        "USER",
        "VALUES",
        "VARYING",
        "VIEW",
        "WAITFOR",
        "WHEN",
        "WHERE",
        "WHILE",
        "WITH",
        "WITHIN",
        "WRITETEXT",
        "GO",
    };
    CheckTerminatorLines(name);
    if (!UseQuotations && reserved.contains(name.toUpper())) {
        UseQuotations = true;
        const QString quoted = TPERCodeGeneratorExt::QuoteName(name);
        UseQuotations = false;
        return quoted;
    }
    return TPERCodeGeneratorExt::QuoteName(name);
}

QString TPERCodeGeneratorMS::Lit(const QString& text)
{
    CheckTerminatorLines(text);
    return Literal(text);
}

void TPERCodeGeneratorMS::CheckTerminatorLines(const QString& text)
{
    if (!HasTerminatorLine(text)) return;
    throw EQuilException(
        QStringLiteral("The text \"%1\" has a line that reads as the batch terminator; the script is "
                       "not generated.")
            .arg(text));
}

QString TPERCodeGeneratorMS::AddQuotes(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return QuoteName(name);
    return QuoteName(name.left(dot)) + QLatin1Char('.') + QuoteName(name.mid(dot + 1));
}

QString TPERCodeGeneratorMS::QuotedName(TQuilAO* object)
{
    return QuoteName(NameOf(object));
}

QString TPERCodeGeneratorMS::QuotedFullName(TQuilAO* object)
{
    return GetSchema(object) + QuotedName(object);
}

QString TPERCodeGeneratorMS::NativeStep(const QString& member, const TMSStepArgs& args)
{
    if (IsCommentMember(member)) return GenerateComment(args, member.toLatin1().constData());
    const auto found = MSSteps().find(member);
    return found == MSSteps().end() ? QString() : (this->*found.value())(args);
}

QString TPERCodeGeneratorMS::Step(const char* member, TQuilAO* object)
{
    TQuilAOVariantList params;
    if (object) params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(object)));
    QuilAOVariant result;
    CallFunction(QString::fromLatin1(member), params, result);
    return QuilAOVariantText(result);
}

QString TPERCodeGeneratorMS::Step(const char* member, TQuilAO* object, std::int32_t flag)
{
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(object)));
    params[1] = QuilAOIntegerValue(flag);
    QuilAOVariant result;
    CallFunction(QString::fromLatin1(member), params, result);
    return QuilAOVariantText(result);
}

QString TPERCodeGeneratorMS::StepTable(TQuilAO* table, const QString& otherName, TQuilAO* changes)
{
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(table)));
    params[1] = QuilAOWideStringValue(otherName);
    params[2] =
        changes ? permembers::DispatchOf(static_cast<IUnknown*>(changes)) : QuilAODispatchValue(nullptr);
    QuilAOVariant result;
    CallFunction(QStringLiteral("CreateTable"), params, result);
    return QuilAOVariantText(result);
}

QString TPERCodeGeneratorMS::StepAttribute(TQuilAO* column, TQuilAO* changes, bool generateCheck)
{
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(column)));
    params[1] =
        changes ? permembers::DispatchOf(static_cast<IUnknown*>(changes)) : QuilAODispatchValue(nullptr);
    params[2] = QuilAOBooleanValue(generateCheck);
    QuilAOVariant result;
    CallFunction(QStringLiteral("CreateAttribute"), params, result);
    return QuilAOVariantText(result);
}

// ---- the run ------------------------------------------------------------------------------------

void TPERCodeGeneratorMS::WriteHeader()
{
    QStringList* lines = GetOutputLines();
    TQuilAO* model = Model();
    if (!lines || !model) return;
    QString text = QStringLiteral("/*") + kCrLf;
    const struct {
        const char* Label;
        const char* Property;
        bool Always;
    } fields[] = {
        {"Created: ", "CreatedDateAsText", true}, {"Modified: ", "ModifiedDateAsText", true},
        {"Project: ", "Project", false},          {"Model: ", "ModelName", false},
        {"Company: ", "Company", false},          {"Author: ", "Author", false},
        {"Version: ", "Version", false},
    };
    TQuilAO* title = Object(model, "ModelTitle");
    for (const auto& field : fields) {
        const QString value = Text(title ? title : model, field.Property);
        if (value.isEmpty() && !field.Always) continue;
        text += QString::fromLatin1(field.Label) + BlockCommentText(value) + kCrLf;
    }
    const auto definition = Definition();
    text += QStringLiteral("Database: ") + BlockCommentText(DefinitionCaption(definition.get())) + kCrLf +
            QStringLiteral("*/") + kCrLf;
    if (FindSelectedProperty(GetSelectedOTPs().get(), ModelClass(), QStringLiteral("BeforeScript")))
        text += Text(model, "BeforeScript") + kCrLf;
    lines->append(text);
}

bool TPERCodeGeneratorMS::GenerateBody()
{
    const auto order = CreateGlobalOrderList();
    WriteHeader();
    QStringList* lines = GetOutputLines();
    const auto write = [lines](const QString& text, bool evenEmpty) {
        if (lines && (evenEmpty || !text.isEmpty())) lines->append(text);
    };
    const QString modelClass = ModelClass();
    const auto tables = List(Model(), "Entities");
    const QString entityClass = EntityClass();
    const auto entitySelected = [&](const char* property, bool drop) {
        if (tables.empty()) return false;
        return drop ? DropSelected(entityClass, property) : CreateSelected(entityClass, property);
    };

    if (DropSelected(modelClass, "Relations")) write(Step("DropRelations"), true);
    if (IsDropTriggersSelected(GetSelectedOTPs().get(), BaseOf(Model()))) write(Step("DropTriggers"), true);
    if (DropFulltextIndexes) write(Step("DropFulltextIndexesFunc"), true);
    if (!tables.empty() && IsDropAnyKeysSelected(GetSelectedOTPs().get(), entityClass))
        write(Step("DropKeys"), true);
    if (entitySelected("Indexes", true)) write(Step("DropIndexes"), true);

    for (bool drop : {true, false}) {
        std::int32_t lastType = 0;
        const auto pass = [&](IQuilBase* object) {
            const std::int32_t type = object->GetObjectType();
            if (type == 1015 || type == 1017 || type == 1020 || !IsGenerated(object->GetId())) return;
            std::int32_t mode = drop ? 1 : 0;
            if (type != lastType) mode += 2;
            lastType = type;
            write(CodeObject(object, mode), false);
        };
        if (drop)
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                pass(it->get());
        else
            for (const auto& object : order)
                pass(object.get());
    }

    // Tables and views that the run creates, by choice or by ignoring the selection: their indexes,
    // keys and triggers come with them, not again in sections of their own.
    const bool entitiesCreated = CreateSelected(modelClass, "Entities") || IgnoreSelection;
    const bool viewsCreated = CreateSelected(modelClass, "Views") || IgnoreSelection;
    const std::int32_t indexPlace = OrderDetail(2012);
    const std::int32_t keyPlace = OrderDetail(2010);
    if (!(indexPlace != 1 && entitiesCreated && viewsCreated) && entitySelected("Indexes", false))
        write(Step("CreateIndexes"), false);
    if (!(keyPlace != 1 && entitiesCreated) && !tables.empty() &&
        IsCreateAnyKeysSelected(GetSelectedOTPs().get(), entityClass))
        write(Step("CreateKeys"), false);
    if (CreateFulltextIndexes && !(indexPlace != 1 && keyPlace != 1 && entitiesCreated && viewsCreated))
        write(CreateFulltextIndexesSection(), false);
    if (!(OrderDetail(2016) != 1 && OrderDetail(2032) != 1 && entitiesCreated && viewsCreated)) {
        const QString viewClass = ViewClass();
        if ((!tables.empty() && CreateSelected(entityClass, "Triggers")) ||
            (!viewClass.isEmpty() && CreateSelected(viewClass, "Triggers")))
            write(Step("CreateTriggers"), false);
    }

    if (CreateSelected(modelClass, "Relations") || IgnoreSelection) {
        std::int32_t mode = 4;
        for (TQuilAO* relation : List(Model(), "Relations")) {
            if (!IsRelationGenerated(relation)) continue;
            if (mode == 4) mode = 2;
            write(CodeObject(BaseOf(relation), mode), true);
            mode = 0;
        }
    }
    WriteRoles();
    return true;
}

QString TPERCodeGeneratorMS::CodeObject(IQuilBase* object, std::int32_t mode)
{
    static const QHash<std::int32_t, const char*> members = {
        {2002, "CodeEntity"},
        {2004, "CodeRelation"},
        {2005, "CodeView"},
        {2007, "CodeDictionaryType"},
        {2008, "CodeUserDataType"},
        {2015, "CodeProcedure"},
        {2016, "CodeTriggerEntity"},
        {2017, "CodeDefault"},
        {2018, "CodeRule"},
        {2028, "CodeFunction"},
        {2032, "CodeTriggerView"},
        {2033, "CodeSynonym"},
        {52200, "CodePartitionScheme"},
        {52201, "CodePartitionFunction"},
        {52202, "CodeXMLSchemaCollection"},
        {52203, "CodeAssembly"},
        {52204, "CodeFulltextCatalog"},
        {51000, "CodeSequence"},
        {52208, "CodeFileTable"},
    };
    const auto found = members.find(object->GetObjectType());
    if (found == members.end())
        return QStringLiteral("Unsupported Object :\"") + object->AsObject()->GetScriptClassName() +
               QLatin1Char('.') + object->GetName() + kCrLf;
    return Step(found.value(), object->AsObject(), mode);
}

QString TPERCodeGeneratorMS::GetViewSelectPrefix(IQuilBase* view)
{
    QString prefix = TPERCodeGeneratorExt::GetViewSelectPrefix(view);
    TQuilAO* scripting = view ? view->AsObject() : nullptr;
    if (!scripting || !Flag(scripting, "Top")) return prefix;
    prefix += QStringLiteral("TOP ");
    const QString expression = Text(scripting, "TopExpression");
    if (!expression.isEmpty())
        prefix += (Version() >= 2008 ? QStringLiteral("(") + expression + QStringLiteral(")") : expression) +
                  QLatin1Char(' ');
    if (Flag(scripting, "Percent")) prefix += QStringLiteral("PERCENT ");
    if (Flag(scripting, "WithTies")) prefix += QStringLiteral("WITH TIES ");
    return prefix;
}

bool TPERCodeGeneratorMS::IsRelationGenerated(TQuilAO* relation)
{
    if (!IsGenerated(BaseOf(relation)->GetId())) return false;
    const auto generated = [this](TQuilAO* table) { return table && IsGenerated(BaseOf(table)->GetId()); };
    TQuilAO* child = Object(relation, "ChildEntity");
    TQuilAO* parent = Object(relation, "ParentEntity");
    bool decision = true;
    if (RefGenChild) decision = generated(child);
    if (RefGenParent) decision = RefGenChild ? (decision || generated(parent)) : generated(parent);
    if (RefGenBoth) decision = generated(parent) && generated(child);
    return decision;
}

// ---- registration -------------------------------------------------------------------------------

void TPERCodeGeneratorMSFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator MS"));
    for (const MSMember& member : MSMembers()) {
        auto entry =
            r.Function(QString::fromLatin1(member.Name), QString::fromLatin1(member.Guid), &NativeHandler);
        for (const MSParam& param : member.Params)
            entry.Param(QString::fromLatin1(param.Name), param.Type);
    }
    const struct {
        const char* Name;
        const char* Guid;
        const char* Caption;
        TQuilAOPropertyGetter Get;
        TQuilAOPropertySetter Set;
    } options[] = {
        {"GenerateCheckConstraintDomainNames", "{CA67F8AE-2119-4AA2-AFC2-B43AF33C6BAC}",
         "GenerateCheckConstraintDomainNames",
         &GetOption<&TPERCodeGeneratorMS::GenerateCheckConstraintDomainNames>,
         &SetOption<&TPERCodeGeneratorMS::GenerateCheckConstraintDomainNames>},
        {"DropFulltextIndexes", "{83B60E97-0355-42AF-8122-318E5C06EF3D}", "DropFulltextIndexes",
         &GetOption<&TPERCodeGeneratorMS::DropFulltextIndexes>,
         &SetOption<&TPERCodeGeneratorMS::DropFulltextIndexes>},
        {"CreateFulltextIndexes", "{601A4804-264F-4C9E-BF1A-4FF4C1776E14}", "CreateFulltextIndexes",
         &GetOption<&TPERCodeGeneratorMS::CreateFulltextIndexes>,
         &SetOption<&TPERCodeGeneratorMS::CreateFulltextIndexes>},
        {"GenerateRowversion", "{A9EAAB76-95DA-4DB2-B405-49109C72FD87}", "GenerateRowversion",
         &GetOption<&TPERCodeGeneratorMS::GenerateRowversion>,
         &SetOption<&TPERCodeGeneratorMS::GenerateRowversion>},
        {"DropChecking", "{4733192E-E70F-4032-A209-D570E4153A05}", "DropChecking",
         &GetOption<&TPERCodeGeneratorMS::DropChecking>, &SetOption<&TPERCodeGeneratorMS::DropChecking>},
        {"TrigSetNocount", "{6CC36356-7E3E-4D28-A0D5-651C4C9F3F25}", "TrigSetNocount",
         &GetOption<&TPERCodeGeneratorMS::TrigSetNocount>, &SetOption<&TPERCodeGeneratorMS::TrigSetNocount>},
        {"GenerateConstraintNames", "{62E88126-0C87-4DEB-A896-25DB8A3699B3}", "GenerateConstraintNames",
         &GetOption<&TPERCodeGeneratorMS::GenerateConstraintNames>,
         &SetOption<&TPERCodeGeneratorMS::GenerateConstraintNames>},
        {"GrantUserGroupsToUG", "{592BDA1E-A476-4E6A-B96A-4B2E96A115D4}", "GrantUserGroupsToUG",
         &GetOption<&TPERCodeGeneratorMS::GrantUserGroupsToUG>,
         &SetOption<&TPERCodeGeneratorMS::GrantUserGroupsToUG>},
        {"GeneratePermissionsOnlyToSelectedObjectTypes", "{EAA5E6FB-E10C-4F1B-9901-FCBDE7A65584}",
         "GeneratePermissionsOnlyToSelectedObjectTypes",
         &GetOption<&TPERCodeGeneratorMS::GeneratePermissionsOnlyToSelectedObjectTypes>,
         &SetOption<&TPERCodeGeneratorMS::GeneratePermissionsOnlyToSelectedObjectTypes>},
        {"CreateExtendedProperties", "{901C9FE0-7872-4D94-AF2A-4120DE8ABDA8}", "Create Extended Properties",
         &GetOption<&TPERCodeGeneratorMS::CreateExtendedProperties>,
         &SetOption<&TPERCodeGeneratorMS::CreateExtendedProperties>},
    };
    for (const auto& option : options)
        r.Property(QString::fromLatin1(option.Name), QString::fromLatin1(option.Guid), Boolean, option.Get,
                   option.Set)
            .Caption(QString::fromLatin1(option.Caption))
            .Attributes({1, 3});
}

void TPERCodeGeneratorMS05Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator MS05"));
}

void TPERCodeGeneratorMS08Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator MS08"));
    r.Function("KeyForFilestreamDetector", "{FE1C8397-0C8C-49C3-AE93-020D22A73F0E}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   TQuilAO* table =
                       call.Params[0].DispatchValue ? AO(call.Params[0].DispatchValue.get()) : nullptr;
                   TQuilAO* key = MSOf(call.Object).KeyForFilestream(table);
                   result = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(key)));
               })
        .Param("Table", Dispatch);
    r.Function("CreateIndexSpatial", "{E8D54724-8351-404D-BCAA-F76094B6FBF9}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   TMSStepArgs args;
                   args.Object =
                       call.Params[0].DispatchValue ? AO(call.Params[0].DispatchValue.get()) : nullptr;
                   args.Flag = permembers::IntegerOf(call.Params[1]);
                   result = QuilAOWideStringValue(MSOf(call.Object).CreateIndexSpatial(args));
               })
        .Param("Index", Dispatch)
        .Param("Flag", Integer);
}

void TPERCodeGeneratorMS12Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator MS12"));
    // The sequence steps: the object first, the pass mode second where there is one.
    const auto native = [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
        TMSStepArgs args;
        args.Object = call.Params[0].DispatchValue ? AO(call.Params[0].DispatchValue.get()) : nullptr;
        if (call.Params.size() > 1) args.Flag = permembers::IntegerOf(call.Params[1]);
        result = QuilAOWideStringValue(MSOf(call.Object).NativeStep(call.Member->GetName(), args));
    };
    r.Function("CodeSequence", "{5ECA380D-95E8-46BD-9FD4-0F17EB68890D}", native)
        .Param("GeneratedObj", Dispatch)
        .Param("Flag", Integer);
    r.Function("CodeFileTable", "{892D148F-1B2A-4F07-9B21-C3421B2E3F70}", native)
        .Param("GeneratedObj", Dispatch)
        .Param("Flag", Integer);
    r.Function("CreateSequence", "{173E146D-CF8F-4B92-B524-EB3EF3018479}", native)
        .Param("Sequence", Dispatch);
    r.Function("GenerateCommentToSequence", "{3FF3F358-E75B-4AE0-8358-F0EC2FAF6BE5}", native)
        .Param("Sequence", Dispatch);
    r.Function("CreateFileTable", "{345488AD-ED39-45A2-ACBF-3135AA9C48AB}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   TMSStepArgs args;
                   args.Object =
                       call.Params[0].DispatchValue ? AO(call.Params[0].DispatchValue.get()) : nullptr;
                   if (call.Params.size() > 1) args.Text = QuilAOVariantText(call.Params[1]);
                   result = QuilAOWideStringValue(MSOf(call.Object).CreateFileTable(args));
               })
        .Param("FileTable", Dispatch)
        .Param("OtherName", WideString);
}
