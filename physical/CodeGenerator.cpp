#include "physical/CodeGenerator.h"

#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"

#include <map>

using namespace permembers;

namespace {

std::map<GUID, const TBaseClass*>& CodeGeneratorClasses()
{
    static std::map<GUID, const TBaseClass*> classes;
    return classes;
}

com::Ptr<IQuilBase> SlotObject(IQuilList* owned, int slot)
{
    const auto list = com::Query<IInterfaceList>(owned);
    if (!list || slot < 0 || slot >= list->GetCount()) return nullptr;
    return com::Query<IQuilBase>(list->Get(slot));
}

} // namespace

const TBaseClass* CodeGeneratorClassFor(const GUID& definitionId)
{
    const auto& classes = CodeGeneratorClasses();
    const auto found = classes.find(definitionId);
    return found != classes.end() ? found->second : &BaseClassOf<TPERCodeGenerator>();
}

void RegisterCodeGeneratorClass(const GUID& definitionId, const TBaseClass* cls)
{
    if (cls)
        CodeGeneratorClasses()[definitionId] = cls;
    else
        CodeGeneratorClasses().erase(definitionId);
}

// ---- order settings ----------------------------------------------------------------------------

void TOrderSettingsItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using I = TOrderSettingsItem;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Order Settings Item"));
    r.Property("ItemObjectType", "{2882A3FD-9C4E-4621-9622-463E1016630F}", Integer,
               &GetField<I, std::int32_t, &I::ItemObjectType>, &SetField<I, std::int32_t, &I::ItemObjectType>)
        .Caption("ItemObjectType")
        .Attributes({1});
    r.Property("Constant", "{BE4ABCFE-1546-40AE-9EF4-B99701F98713}", Integer,
               &GetField<I, std::int32_t, &I::Constant>, &SetField<I, std::int32_t, &I::Constant>)
        .Caption("Constant")
        .Attributes({1});
}

void TOrderSettingsAvailableItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Order Settings Available Item"));
}

TOrderSettings::TOrderSettings(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    FItems = NewPERList(QStringLiteral("OrderSettingsItems"));
    FAvailableItems = NewPERList(QStringLiteral("OrderSettingsAvailableItems"));
    FOwnedLists->Add(FItems.get());
    FOwnedLists->Add(FAvailableItems.get());
}

void* TOrderSettings::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IOrderSettings>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TOrderSettings::CreateNewObjectByFactory(std::int32_t objectType,
                                                             const QByteArray& factoryName, bool temp,
                                                             bool init)
{
    if (objectType == 1070)
        return CreateObjectOfClass(BaseClassOf<TOrderSettingsItem>(), temp, init, factoryName);
    if (objectType == 1072)
        return CreateObjectOfClass(BaseClassOf<TOrderSettingsAvailableItem>(), temp, init, factoryName);
    RaiseCannotCreateInternal(objectType);
}

void TOrderSettings::AddChildToList(IQuilBase* object)
{
    if (IQuilList* list = ListForType({{1070, FItems.get()}, {1072, FAvailableItems.get()}}, object))
        list->Add(object);
    else
        TModelBase::AddChildToList(object);
}

void TOrderSettingsFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Order Settings"));
    r.Property("Items", "{ACC6A344-590B-404E-A756-F66D2C8C9FF1}", Dispatch,
               &GetList<IOrderSettings, &IOrderSettings::GetItems>)
        .Caption("Items")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TOrderSettingsItemFactory"});
    r.Property("AvailableItems", "{CB71B652-6D3E-4DFE-B2AF-56A93D884AA0}", Dispatch,
               &GetList<IOrderSettings, &IOrderSettings::GetAvailableItems>)
        .Caption("AvailableItems")
        .ReadOnly();
}

// ---- the generator base ------------------------------------------------------------------------

TCodeGenerator::TCodeGenerator(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    FSelectedObjects = NewPERList(QStringLiteral("SelectedObjects"));
    FNotOwnedLists->Add(FSelectedObjects.get());
    FOrderSettingsSlot = FOwnedObjects->Add(nullptr);
}

void TCodeGenerator::InitNewObject()
{
    TModelBase::InitNewObject();
    AppendToFile = false;
    if (!GetOrderSettings()) CreateNewObjectInternal(1071, false, true);
}

com::Ptr<IQuilBase> TCodeGenerator::CreateNewObjectByFactory(std::int32_t objectType,
                                                             const QByteArray& factoryName, bool temp,
                                                             bool init)
{
    if (objectType != 1071) return TModelBase::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    return CreateObjectOfClass(BaseClassOf<TOrderSettings>(), temp, init, factoryName);
}

void TCodeGenerator::AddChildToList(IQuilBase* object)
{
    if (const auto settings = com::Query<IOrderSettings>(object))
        SetOrderSettings(settings.get());
    else
        TModelBase::AddChildToList(object);
}

com::Ptr<IOrderSettings> TCodeGenerator::GetOrderSettings()
{
    return com::Query<IOrderSettings>(SlotObject(FOwnedObjects.get(), FOrderSettingsSlot));
}

void TCodeGenerator::SetOrderSettings(IOrderSettings* settings)
{
    if (const auto owned = com::Query<IInterfaceList>(FOwnedObjects))
        owned->Put(FOrderSettingsSlot, settings);
}

void TCodeGeneratorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = TCodeGenerator;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TCodeGeneratorFactory"));
    r.Property("FileName", "{2CEB5758-008F-4E00-83AE-2391A0375485}", WideString,
               &GetField<G, QString, &G::FileName>, &SetField<G, QString, &G::FileName>)
        .Caption("File Name")
        .Attributes({1});
    r.Property("GenerateFromModel", "{72BDFA43-736A-4214-9720-153430F29B92}", Boolean,
               &GetField<G, bool, &G::GenerateFromModel>, &SetField<G, bool, &G::GenerateFromModel>)
        .Caption("Generate by Model Settings")
        .Attributes({1});
    r.Property(
         "GenerateWorkspaceID", "{BF50A099-81B9-48CA-B048-061919C3FF48}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(com::GuidToString(CheckedCast<G>(object).GenerateWorkspaceID));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).GenerateWorkspaceID = GuidOfText(QuilAOVariantText(value));
         })
        .Caption("Generate Workspace Id")
        .Attributes({1});
    r.Property("IgnoreSelection", "{6BB8CF4E-97DD-4280-88B4-73DA5B327A4B}", Boolean,
               &GetField<G, bool, &G::IgnoreSelection>, &SetField<G, bool, &G::IgnoreSelection>);
    r.Property("PreviewBeforeSave", "{6E536678-CD0B-4DD7-9033-7382B61F1361}", Boolean,
               &GetField<G, bool, &G::PreviewBeforeSave>, &SetField<G, bool, &G::PreviewBeforeSave>)
        .Caption("PreviewBeforeSave")
        .Attributes({1});
    r.Property("TextCaseIndex", "{59890391-D657-4664-AA32-85CDFE56FE18}", Integer,
               &GetField<G, std::int32_t, &G::TextCaseIndex>, &SetField<G, std::int32_t, &G::TextCaseIndex>)
        .Caption("Text Case Index")
        .Attributes({1, 43});
    // The generator's ordinal and name are neither stored nor offered.
    r.Property(
         "Ordinal", "{95A77E4F-B07B-42D9-B19F-04A6921737A1}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<G>(object).GetOrdinal());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetOrdinal(IntegerOf(value));
         })
        .Caption("Ordinal")
        .Override();
    r.Property(
         "Name", "{27831628-E406-4AF2-A05A-D0FBD7FF4E15}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<G>(object).GetName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetName(QuilAOVariantText(value));
         })
        .Caption("Name")
        .Override();
    r.Property("AppendToFile", "{AEFC356B-061E-4514-BEC1-CF5151BE6271}", Boolean,
               &GetField<G, bool, &G::AppendToFile>, &SetField<G, bool, &G::AppendToFile>)
        .Caption("Append To File")
        .Attributes({1, 3});
    r.Property("Model", "{2AE7E756-FFC7-4740-B323-16AFF9A0B036}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<G>(object).GetOwner());
               })
        .Caption("Model")
        .ReadOnly()
        .Attributes({4});
    r.Property("SelectedObjects", "{9C5BDED7-DBFC-4D61-9663-A79659FC8ADB}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<G>(object).GetSelectedObjects());
               })
        .Caption("Objects to Generate")
        .ReadOnly()
        .Attributes({1, 2, 4});
    r.Property(
         "OrderSettings", "{E2D8FF71-22EB-48CE-84B8-DB8497F80AC6}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).GetOrderSettings());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetOrderSettings(ArgAs<IOrderSettings>(value).get());
         })
        .Caption("Order Settings")
        .ReadOnly()
        .Attributes({1})
        .AllowedFactories({"TOrderSettingsFactory"});
}

// ---- the physical generator --------------------------------------------------------------------

void* TPERCodeGenerator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERQuotingSettings>(this, iid)) return p;
    return TCodeGenerator::GetInterface(iid);
}

QString TPERCodeGenerator::GetLeftQuotation()
{
    const auto definition = DatabaseDefOf(this);
    return definition ? definition->GetLeftQuotation() : QString();
}

QString TPERCodeGenerator::GetRightQuotation()
{
    const auto definition = DatabaseDefOf(this);
    return definition ? definition->GetRightQuotation() : QString();
}

void TPERCodeGeneratorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = TPERCodeGenerator;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TPERCodeGeneratorFactory"));
    const auto action = [&r](const char* name, const char* guid, const char* caption,
                             TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Integer, getter, setter)
            .Caption(QString::fromLatin1(caption))
            .Attributes({1});
    };
    action("ParentSetNullDelete", "{4E587703-A313-4EAC-875F-1EF58658AA4D}", "Parent Set Null Delete",
           &GetField<G, std::int32_t, &G::ParentSetNullDelete>,
           &SetField<G, std::int32_t, &G::ParentSetNullDelete>);
    action("ParentSetDefaultUpdate", "{154D74E9-2C52-4A5E-9DA0-19C3FDFEF2D9}", "Parent Set Default Update",
           &GetField<G, std::int32_t, &G::ParentSetDefaultUpdate>,
           &SetField<G, std::int32_t, &G::ParentSetDefaultUpdate>);
    action("ParentSetDefaultDelete", "{BD0EA4E4-5D1F-49CE-BDF2-80627BC48BB8}", "Parent Set Default Delete",
           &GetField<G, std::int32_t, &G::ParentSetDefaultDelete>,
           &SetField<G, std::int32_t, &G::ParentSetDefaultDelete>);
    action("ChildRestrictInsert", "{62DB6E42-61E4-4A6D-B12D-D9A02220D919}", "Child Restrict Insert",
           &GetField<G, std::int32_t, &G::ChildRestrictInsert>,
           &SetField<G, std::int32_t, &G::ChildRestrictInsert>);
    action("ChildRestrictUpdate", "{DAA6A4F5-4698-4B9D-BB7A-D1125CFB2AF6}", "Child Restrict Update",
           &GetField<G, std::int32_t, &G::ChildRestrictUpdate>,
           &SetField<G, std::int32_t, &G::ChildRestrictUpdate>);
    action("ParentRestrictUpdate", "{97C66E1B-7855-44F2-AA46-7ED926E942C2}", "Parent Restrict Update",
           &GetField<G, std::int32_t, &G::ParentRestrictUpdate>,
           &SetField<G, std::int32_t, &G::ParentRestrictUpdate>);
    action("ParentRestrictDelete", "{248CC241-6BF5-4712-9AC3-3DB6BAFC152D}", "Parent Restrict Delete",
           &GetField<G, std::int32_t, &G::ParentRestrictDelete>,
           &SetField<G, std::int32_t, &G::ParentRestrictDelete>);
    action("ParentCascadeUpdate", "{E986566A-C028-45E6-B2A9-C8B7FBDC819F}", "Parent Cascade Update",
           &GetField<G, std::int32_t, &G::ParentCascadeUpdate>,
           &SetField<G, std::int32_t, &G::ParentCascadeUpdate>);
    action("ParentSetNullUpdate", "{2E062EAA-F3B1-4445-BC0C-0A1FB7BAE9A9}", "Parent Set Null Update",
           &GetField<G, std::int32_t, &G::ParentSetNullUpdate>,
           &SetField<G, std::int32_t, &G::ParentSetNullUpdate>);
    action("ParentCascadeDelete", "{0730CFB3-1611-4BBA-A224-3A656FE13A64}", "Parent Cascade Delete",
           &GetField<G, std::int32_t, &G::ParentCascadeDelete>,
           &SetField<G, std::int32_t, &G::ParentCascadeDelete>);
    r.Property("Terminator", "{2158BBC9-BC33-46FF-91F7-493499B6E60A}", WideString,
               &GetField<G, QString, &G::Terminator>, &SetField<G, QString, &G::Terminator>)
        .Caption("Terminator")
        .Attributes({1, 43});
    const auto flag = [&r](const char* name, const char* guid, const char* caption, const char* defaultText,
                           std::initializer_list<std::int32_t> attributes, TQuilAOPropertyGetter getter,
                           TQuilAOPropertySetter setter) {
        auto entry =
            r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Boolean, getter, setter);
        entry.Caption(QString::fromLatin1(caption)).Attributes(attributes);
        if (defaultText) entry.DefaultText(QString::fromLatin1(defaultText));
    };
    flag("RefGenChild", "{FF274179-F7A1-462A-B7E5-26165A14CA68}", "Generate Referential Integrity - Child",
         "True", {1}, &GetField<G, bool, &G::RefGenChild>, &SetField<G, bool, &G::RefGenChild>);
    flag("RefGenParent", "{A455FF1F-12C5-4599-B405-C8F6E7BD5C2F}", "Generate Referential Integrity - Parent",
         "False", {1}, &GetField<G, bool, &G::RefGenParent>, &SetField<G, bool, &G::RefGenParent>);
    flag("RefGenBoth", "{8E5B2837-3E7F-42E9-ABCD-BC38B0AED280}",
         "Generate Referential Integrity - Child and Parent", "False", {1},
         &GetField<G, bool, &G::RefGenBoth>, &SetField<G, bool, &G::RefGenBoth>);
    flag("CreateUsers", "{9AEBC6AC-2262-48CC-BB7B-924CDDD88527}", "Create Users", nullptr, {1},
         &GetField<G, bool, &G::CreateUsers>, &SetField<G, bool, &G::CreateUsers>);
    flag("CreateComments", "{30FCD231-1291-42B6-ADA9-E57D2F2BF81F}", "Create Comments", nullptr, {1},
         &GetField<G, bool, &G::CreateComments>, &SetField<G, bool, &G::CreateComments>);
    flag("UseQuotations", "{E1DA65A7-5427-4FC7-AFFE-72445E9AAD6C}", "Use Quotations", nullptr, {1, 43},
         &GetField<G, bool, &G::UseQuotations>, &SetField<G, bool, &G::UseQuotations>);
    flag("CreateMaterializedViews", "{F981532F-D8F1-4C79-BBE9-D7267B728AE8}", "Create Materialized Views",
         nullptr, {1}, &GetField<G, bool, &G::CreateMaterializedViews>,
         &SetField<G, bool, &G::CreateMaterializedViews>);
    flag("DropMaterializedViews", "{64AD566A-395E-41D6-93C5-E1BD3D5A1BC8}", "Drop Materialized Views",
         nullptr, {1}, &GetField<G, bool, &G::DropMaterializedViews>,
         &SetField<G, bool, &G::DropMaterializedViews>);
    flag("UseQualifiedNames", "{1B9EF1C3-D4B4-4344-8F7F-A7BB0FDAA738}", "Use Qualified Name", nullptr,
         {1, 3, 43}, &GetField<G, bool, &G::UseQualifiedNames>, &SetField<G, bool, &G::UseQualifiedNames>);
    r.Property("RowedTerminator", "{92AE76F8-E78C-45FA-9335-FB3F490E7DE6}", WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(QStringLiteral("\r\n") + CheckedCast<G>(object).Terminator);
               })
        .ReadOnly();
}

void* TCodeGenerator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICodeGeneratorObjectWatch>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}
