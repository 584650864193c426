#include "packages/items/Template.h"

#include "core/QuilInterfaceList.h"
#include "model/ModelBaseServices.h"
#include "packages/PackageFile.h"
#include "packages/ScriptLookup.h"
#include "packages/items/ScriptFolder.h"
#include "packages/items/TemplateLinks.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The templates the program ships, in their fixed order.
constexpr std::array<const char*, 95> kBuiltInTemplateIds = {
    "{5EAD4048-1FB8-46D0-9719-FD1E325F8493}", "{6531A264-D97E-42A4-80F3-39C110EF5BD9}",
    "{08152E4E-2A29-41C8-82B7-9630B2C4E55C}", "{BBDC9609-60EB-4AF9-B515-A83D495CCB6F}",
    "{7239395C-EF8F-41C7-A0AF-25B55E9DC164}", "{E5D422FE-3FFC-4B50-9063-10DA2A4FAB81}",
    "{F73847E3-1CEA-42F1-8B00-E971065C0A3D}", "{1F85727A-144B-487B-975B-50708ACB6188}",
    "{9CC6837E-043B-494F-BFFC-B1A67AFA8718}", "{2B835CD2-54D8-45CA-82A3-D26074010ED5}",
    "{7341C99D-6141-4AB4-970C-17865CA10A94}", "{5F181869-29EC-4F81-AD21-FEE3B6B320DA}",
    "{F45DFDEF-73A9-47E2-B3F8-2E89E0EDE72F}", "{F808DCC5-AF8B-4014-A301-81977CC368ED}",
    "{8624421F-4F65-4E98-9460-8DFF3E2A43FF}", "{FEA7FD32-0B24-412F-BD24-93E9795014BB}",
    "{79967D6E-B9F0-4212-991E-AF7D8E7617F8}", "{091E784D-67EF-44F3-BCD4-AA234E6C2C03}",
    "{418DA058-4EFA-407F-B518-67792D7096E7}", "{28B8A12E-C859-4798-9D13-603770A807CB}",
    "{CFBB640D-8018-43A1-A723-B3E9EE35369E}", "{CF9C956F-43F1-40D4-96D4-351F01CE584D}",
    "{C71774BA-366C-424D-AFCD-E7157519F78E}", "{D39142BB-AA6F-49AA-B72C-201F7652FC72}",
    "{17848F30-8BD0-4A31-955B-EE1205A2CADB}", "{EA982769-52A6-4D1E-AC3C-525A77D6D09B}",
    "{6CDC5894-E76D-4777-94ED-FBE46A2052C2}", "{9A123FB6-B1CF-4125-B7AB-5FFCA1BDD0B9}",
    "{1F1D889F-F9CB-4102-B885-CAE361F93E72}", "{B97F29F8-9088-4684-93B9-4143FAD055FD}",
    "{F579C6B8-249D-4802-9791-19DE28E9BA61}", "{1ADE9C20-5177-4D37-B107-575734CD4557}",
    "{0535F99D-52EB-4108-BA03-F81CD06AC0D8}", "{8568D619-83D6-4374-AF1F-B93FAD5D7458}",
    "{87DAC370-2609-4421-9092-7BBB3961F030}", "{34CA7735-5E45-4CD2-90BD-0A75749D37B5}",
    "{43042B03-4575-4CB3-96D0-48BC13D4255D}", "{305F13FC-8806-477A-903F-AFD8F2D50313}",
    "{F9A2BD2F-21A7-459C-A998-A2C2C68888A4}", "{0A094013-2080-4A1A-ABB2-BC33C01C8170}",
    "{4A589149-610F-4D0E-80FD-E5714F1E990B}", "{B8C3FF09-D5E5-4DC9-B411-E4DCC01DFC75}",
    "{BA224553-DB7D-429F-B156-CDB1FD16BC90}", "{25C1383B-894E-43EF-B0C3-BBC963398489}",
    "{68D427DE-B0B5-4947-A6F9-FA6B5EE01EEF}", "{517688E7-AD60-4C10-A274-B343F85BE6CC}",
    "{CAC4134E-DDDF-42F2-A261-C36FF9135FF5}", "{1F27B9A1-257B-4CB0-83F8-1397FCF6C376}",
    "{66230418-5C7E-40D6-8A61-80E439F4BFA3}", "{396F07CD-99DD-400E-BD90-40D7237C2161}",
    "{7A336235-57DC-4E37-B7E5-3C6B2FECC10B}", "{54971363-37BC-4B6D-A2A4-9254AFBA2C56}",
    "{AB6B79C4-44CD-41E6-8916-9FBC6FB7593F}", "{32C0568A-4C0B-474A-8967-19EF6119C8A5}",
    "{96EBB37F-E320-40E7-8B94-C61A2F097138}", "{330A8717-D433-4D16-A9CD-48CFBAE9CF53}",
    "{A2B4A464-0B0F-4042-81B0-1A3336891673}", "{BAE8DD02-8639-49EC-8F55-4CD284473FD8}",
    "{0207875D-5029-41AB-8756-B5B74312168F}", "{9BA0250D-D05B-4C5A-8238-7878ABB52FF7}",
    "{24AAAD58-1753-4968-A94A-846EE7AAC172}", "{D2B60850-7783-4CC2-ACAC-F48FE7350DD3}",
    "{7C8FEA52-2885-4A00-AFFB-524570281928}", "{4F67AC67-B914-4FA4-BFA5-82FFEF7210F4}",
    "{3B1CF2EB-237D-4D04-988F-148B90E22A29}", "{30B10060-6351-40B2-970E-AF710733BA9B}",
    "{AF92679C-78BC-454F-9F06-D432A1579850}", "{DFC42C5D-97CC-435B-8F76-B981AFA5639B}",
    "{0FE59688-37A6-4463-B347-449EC3E79C3B}", "{DA3DF48D-86C1-48B9-B39A-B314138DAE8E}",
    "{8F24CF41-A54C-4D13-89C9-09C358DA55E9}", "{ED5AD9BF-92C7-4597-B2CC-84BCB8D043E1}",
    "{896EFC9F-40F0-494E-BDDA-1505A0D22BA9}", "{B1AC71A5-70E4-4A2C-B312-AC032AEE3F36}",
    "{D415A26F-E874-425B-AEAA-C061103D259F}", "{B1F1D449-DAAD-4F83-9C06-BC8102CF3341}",
    "{1CB9FD01-27FE-46E9-9EDE-458B4B96B55A}", "{F57CC635-476D-4985-B154-320A7A05859F}",
    "{61F03F0F-862A-4612-AA57-A1F0E5577DF2}", "{C1B7D89D-7E55-4AEA-953C-AFFF722B7E6A}",
    "{B2CDD21C-424D-4861-8500-B4986DBB01B7}", "{19EF32B7-0907-4991-BEBC-97A2F5C0E43E}",
    "{6478D04B-E429-4150-B714-A521E9EBE31F}", "{D16519E8-3C43-4D32-A270-A14CBB476B6C}",
    "{CDDB7ADA-197A-41B8-BCBE-1574FB6E6371}", "{8EC35674-B362-4BE3-8981-6E3D76AFD126}",
    "{CAA3A14B-E537-42C0-8850-AC44E348011E}", "{111897CF-6BBE-403F-B230-A981445018AE}",
    "{3AA84CE1-841A-4800-9225-7C97BA644D73}", "{C3355154-7BC7-46B4-9E8C-03707679F50A}",
    "{62711A96-BFD9-4ED5-88DA-77907D70D630}", "{2BBEDD3C-052F-427B-B30B-178C185D72C2}",
    "{35DED959-963C-456F-B0EC-5DED0AE88381}", "{E6F3784C-DA5C-4744-8699-997A34CFE050}",
    "{E52A1F2D-EF83-4127-B95A-7DD13885F6FD}",
};

TTemplate* TemplateOf(TQuilAO* object)
{
    return dynamic_cast<TTemplate*>(object);
}

template <bool (TTemplate::*Getter)()> void FlagGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((TemplateOf(object)->*Getter)());
}

template <void (TTemplate::*Setter)(bool)>
void FlagSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (TemplateOf(object)->*Setter)(value.BooleanValue());
}

template <QString (TTemplate::*Getter)()>
void TextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((TemplateOf(object)->*Getter)());
}

template <void (TTemplate::*Setter)(const QString&)>
void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (TemplateOf(object)->*Setter)(QuilAOVariantText(value));
}

std::optional<TDefaultTemplateValue> PackageDefaultTemplate(std::int32_t objectType,
                                                            const QString& propertyName, IModel* model)
{
    if (!PackageManager) return std::nullopt;
    const auto modelDef = model ? com::Query<IQuilBase>(model->GetModelDef()) : nullptr;
    const auto found =
        FindDefaultTemplate(PackageManager->GetTemplates().get(), objectType, propertyName, modelDef.get());
    if (!found) return std::nullopt;
    return TDefaultTemplateValue{found->GetValue(), found->GetGenerateSQLOnly()};
}

} // namespace

bool IsBuiltInTemplateId(const GUID& id)
{
    static const std::array<GUID, kBuiltInTemplateIds.size()> ids = [] {
        std::array<GUID, kBuiltInTemplateIds.size()> parsed{};
        for (size_t i = 0; i < parsed.size(); ++i)
            com::TryParseGuid(QString::fromLatin1(kBuiltInTemplateIds[i]), parsed[i]);
        return parsed;
    }();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

com::Ptr<ITemplate> FindDefaultTemplate(IQuilList* templates, std::int32_t objectType,
                                        const QString& propertyName, IQuilBase* modelDef)
{
    if (!templates) return nullptr;
    const QByteArray name = propertyName.toLatin1();
    for (int i = templates->GetCount() - 1; i >= 0; --i) {
        const auto item = com::Query<ITemplate>(templates->Get(i));
        if (!item || !item->GetDefault() || !item->GetActive()) continue;
        if (item->GetQuilAOObjectType() != objectType || item->GetPropertyName() != name) continue;
        const auto visibility = com::Query<IModelVisibilitySupport>(item);
        if (visibility && !visibility->IsVisibleFor(modelDef)) continue;
        return item;
    }
    return nullptr;
}

// ---- members -----------------------------------------------------------------------------------

void TTemplateFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Template"));
    using namespace QuilAOType;
    const auto flag = [&r](const char* name, const char* guid, const char* caption,
                           TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Boolean, getter, setter)
            .Caption(QString::fromLatin1(caption))
            .Attributes({1, 16});
    };
    r.Property("VisibilityModelTypes", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A01}", List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOVariant();
                   value.Type = List;
                   value.ListValue = TemplateOf(object)->GetModelTypes();
               })
        .Caption("Visible in Model Types")
        .Attributes({1, 16})
        .ReadOnly();
    r.Property(
         "QuilAOObjectType", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A02}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(TemplateOf(object)->GetQuilAOObjectType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TemplateOf(object)->SetQuilAOObjectType(value.IntValue);
         })
        .Caption("QuilAO Object Type")
        .Attributes({1, 16});
    r.Property(
         "PropertyName", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A03}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(QString::fromLatin1(TemplateOf(object)->GetPropertyName()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TemplateOf(object)->SetPropertyName(QuilAOVariantText(value).toLatin1());
         })
        .Caption("Property Name")
        .Attributes({1, 16});
    r.Property("Value", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A04}", WideString,
               &TextGetter<&TTemplate::GetValue>, &TextSetter<&TTemplate::SetValue>)
        .Caption("Value")
        .Attributes({1, 16});
    flag("Active", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A05}", "Active", &FlagGetter<&TTemplate::GetActive>,
         &FlagSetter<&TTemplate::SetActive>);
    flag("Default", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A06}", "Default", &FlagGetter<&TTemplate::GetDefault>,
         &FlagSetter<&TTemplate::SetDefault>);
    r.Property("FileName", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A07}", WideString,
               &TextGetter<&TTemplate::GetFileName>, &TextSetter<&TTemplate::SetFileName>)
        .Caption("File name")
        .Attributes({1, 16});
    flag("GenerateSQLOnly", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A08}", "Generate SQL only",
         &FlagGetter<&TTemplate::GetGenerateSQLOnly>, &FlagSetter<&TTemplate::SetGenerateSQLOnly>);
    r.Property("SystemTemplate", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A09}", Boolean,
               &FlagGetter<&TTemplate::GetSystemTemplate>, &FlagSetter<&TTemplate::SetSystemTemplate>)
        .Caption("SystemTemplate")
        .Attributes({1, 3, 16})
        .DefaultText("false");
    r.Property("VisibilityModelDefs", "{6D2A91C4-5E07-4B3F-A8D1-9C4E7B2F1A0A}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValue(com::Query<IDispatch>(TemplateOf(object)->GetModelDefs()).get());
               })
        .Caption("Visible in Model Defs")
        .Attributes({1, 2, 4, 16, 23, 25})
        .ReadOnly();
}

// ---- the template --------------------------------------------------------------------------------

TTemplate::TTemplate(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName), FVisibilityModelDefs(Create<TBaseList>()),
      FVisibilityModelTypes(Create<TInterfacedIntegerList>())
{
    FVisibilityModelDefs->SetName(QStringLiteral("ModelDefs"));
    FNotOwnedLists->Add(static_cast<IQuilList*>(FVisibilityModelDefs.get()));
}

TTemplate::~TTemplate() = default;

void* TTemplate::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<ICopyExtended, IModelVisibilitySupport, ITemplateEx, ITemplate>(this, iid))
        return p;
    return TPackageLoadableItem::GetInterface(iid);
}

bool TTemplate::AllModelDefsExist()
{
    const auto root = GetRoot();
    // A template just read holds id-only placeholders: each found definition takes its place.
    auto* items = static_cast<IInterfaceList*>(FVisibilityModelDefs.get());
    for (int i = items->GetCount() - 1; i >= 0; --i) {
        const auto item = items->Get(i);
        const auto model = com::Query<IQuilBaseCore>(item);
        const auto placeholder = model ? nullptr : com::Query<_IBaseIdOnly>(item);
        if (!root || (!model && !placeholder)) return false;
        const auto found = root->FindObjectById(model ? model->GetId() : placeholder->GetId());
        if (!found) return false;
        if (placeholder) items->Put(i, found.get());
    }
    return true;
}

bool TTemplate::IsBuiltIn()
{
    return IsBuiltInTemplateId(FBaseId);
}

// --- visibility ---

com::Ptr<IQuilList> TTemplate::GetModelDefs()
{
    return com::Ptr<IQuilList>(FVisibilityModelDefs.get());
}

com::Ptr<IQuilInterfacedList> TTemplate::GetModelTypes()
{
    return com::Ptr<IQuilInterfacedList>(static_cast<IInterfacedIntegerList*>(FVisibilityModelTypes.get()));
}

bool TTemplate::IsVisibleFor(IQuilBase* modelDef)
{
    if (!modelDef) return true;
    if (FVisibilityModelDefs->GetCount() == 0 && FVisibilityModelTypes->GetCount() == 0) return true;
    if (FVisibilityModelTypes->IndexOf(modelDef->GetObjectType()) >= 0) return true;
    return ModelDefInModels(modelDef, FVisibilityModelDefs.get());
}

// --- copying ---

bool TTemplate::CanBeCopied()
{
    if (com::Query<IPackage>(FOwner)) Load();
    return IsLoaded();
}

void TTemplate::AfterCopy(IQuilBase* source, IQuilBase*, ICopyManager* copyManager)
{
    if (const auto support = com::Query<IModelVisibilitySupport>(source)) {
        FVisibilityModelTypes->Clear();
        if (const auto types = com::Query<IInterfacedIntegerList>(support->GetModelTypes()))
            for (int i = 0; i < types->GetCount(); ++i)
                FVisibilityModelTypes->Add(types->Get(i));
        FVisibilityModelDefs->Clear();
        if (const auto models = support->GetModelDefs())
            for (int i = 0; i < models->GetCount(); ++i)
                FVisibilityModelDefs->Add(models->Get(i).get());
    }
    const auto manager = com::Query<IPackageManager>(GetRoot());
    const auto names = manager ? manager->GetTemplates() : nullptr;
    const QString name = CopyNameFor(Self(), source, copyManager, names.get());
    if (!name.isEmpty()) SetName(name);
}

// --- loading ---

void TTemplate::BeforeLoad()
{
    if (FLoadState == 0)
        FLoadState = 8;
    else if (FLoadState == 9)
        FLoadState = 10;
}

void TTemplate::AfterLoad()
{
    if (FLoadState == 8) {
        FLoadState = 9;
    } else if (FLoadState == 10) {
        FLoadState = 11;
        FLoaded = 1;
    }
}

bool TTemplate::IsStoredProperty(IQuilAOProperty* property)
{
    if (!OwnerReadsInPasses()) return TPackageLoadableItem::IsStoredProperty(property);
    if (!property || !property->HasAttribute(PackagePassAttribute::Stored)) return false;
    switch (FLoadState) {
    case 8:
        return property->HasAttribute(PackagePassAttribute::SecondPass);
    case 10:
        return property->HasAttribute(PackagePassAttribute::ThirdPass);
    default:
        return false;
    }
}

void TTemplate::InitNewObject()
{
    TPackageLoadableItem::InitNewObject();
    if (com::Query<IPackage>(FOwner)) MarkChanged();
}

// ---- registration --------------------------------------------------------------------------------

void RegisterTemplateItemClasses()
{
    IsBuiltInTemplateId(GUID{});
    RegisterPackageItemClass(PackageObjectType::Template, &BaseClassOf<TTemplate>());
    RegisterPackageItemClass(PackageObjectType::TemplateLinks, &BaseClassOf<TTemplateLinks>());
    ModelBaseServices().FindDefaultTemplate = &PackageDefaultTemplate;
}

void UnregisterTemplateItemClasses()
{
    UnregisterPackageItemClass(PackageObjectType::Template);
    UnregisterPackageItemClass(PackageObjectType::TemplateLinks);
    ModelBaseServices().FindDefaultTemplate = nullptr;
}
