#include "physical/CodeGenerator.h"

#include "core/QuilLog.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/objecttypes/SelectedOTPDefinitions.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "model/objecttypes/SelectedOTPsFolder.h"
#include "model/report/ReportIntf.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/runtime/TextStream.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <map>
#include <utility>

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

// The object types that a workspace draws: entity, relationship, view, materialized view and
// relationship view.
bool IsDrawnObjectType(std::int32_t objectType)
{
    return objectType == 2002 || objectType == 2004 || objectType == 2005 || objectType == 2035 ||
           objectType == 2036;
}

// The names offered to package members now, per thread and per factory.
QStringList& OfferedNames(TQuilAOFactory* factory)
{
    thread_local QHash<TQuilAOFactory*, QStringList> names;
    return names[factory];
}

QString NativePath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool HasDriveOrShare(const QString& name)
{
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter()) return true;
    static const QRegularExpression share(QStringLiteral(R"(^\\\\[^\\/]+[\\/][^\\/]+)"));
    return share.match(name).hasMatch();
}

template <class T> T& ObjectOf(TQuilAO* object)
{
    return CheckedCast<T>(object);
}

std::int32_t IntArg(const rScriptingParams& call, int index)
{
    return permembers::IntegerOf(call.Params[index]);
}

QString TextArg(const rScriptingParams& call, int index)
{
    return QuilAOVariantText(call.Params[index]);
}

com::Ptr<IQuilBase> ObjectArg(const rScriptingParams& call, int index)
{
    return com::Query<IQuilBase>(call.Params[index].DispatchValue);
}

// A handler that offers the call to a package member of its name first.
template <TQuilAOFunctionHandler Native>
void DispatchFirst(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    if (OfferToPackageMember(factory, call.Member->GetName(), call, result)) return;
    Native(factory, call, result);
}

void GenerateNative(TQuilAOFactory*, rScriptingParams&, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(false);
}

void RightQuotationNative(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(ObjectOf<TPERCodeGenerator>(call.Object).GetRightQuotation());
}

void LeftQuotationNative(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(ObjectOf<TPERCodeGenerator>(call.Object).GetLeftQuotation());
}

// The definition support's defaults, for the owner.
void InitSelectedOTPDefinitionsNative(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const auto support = ObjectOf<TPERCodeGenerator>(call.Object).GetSelectedOTPDefinitionSupport();
    result = QuilAOBooleanValue(support->InitDefinitions(ObjectArg(call, 0).get()));
}

// One handler for both forms: an Integer second argument is an object type, anything else a
// property name.
void CreateSelectedOTPPropertyDefinitionNative(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    auto& generator = ObjectOf<TPERCodeGenerator>(call.Object);
    const QuilAOVariant& second = call.Params[1];
    const bool byType = second.Type == QuilAOType::Integer || second.Type == QuilAOType::Real;
    TSelectedOTPPropertyDef* definition =
        byType ? generator.CreateSelectedOTPPropertyDefinition(IntArg(call, 0), IntArg(call, 1),
                                                               TextArg(call, 2), IntArg(call, 3))
               : generator.CreateSelectedOTPPropertyDefinition(IntArg(call, 0), TextArg(call, 1),
                                                               TextArg(call, 2), IntArg(call, 3));
    result = QuilAODispatchValue(definition ? definition->GetDispatch().get() : nullptr);
}

// The generation modes offered by every physical generator until its definitions are filled.
class _TSelectedOTPDefinitionSupportPERCodeGenerator : public TSelectedOTPDefinitionSupportDouble {
public:
    explicit _TSelectedOTPDefinitionSupportPERCodeGenerator(TPERCodeGenerator* generator)
        : FGenerator(generator)
    {
    }

    bool InitDefinitions(IQuilBase* context) override
    {
        if (GetDefinitions()->GetCount() > 0) return true;
        const QString modes = QStringLiteral("Create\r\nDrop\r\nDrop and Create");
        static const std::pair<std::int32_t, std::int32_t> kModes[] = {
            {2001, 2002}, {2001, 2005}, {2002, 2012}, {2002, 2016}, {2005, 2032}};
        for (const auto& [classType, objectType] : kModes)
            AddPropertyDefinitionForObjectType(GetClassStructure(context, classType).get(), objectType, modes,
                                               0);
        return true;
    }

    // The generator's own structure of the model.
    com::Ptr<IClassDefStruct> GetClassStructure(IQuilBase*, std::int32_t objectType) override
    {
        const auto structure = FGenerator ? FGenerator->GetClassDefStruct() : nullptr;
        return structure ? structure->FindByObjectType(objectType) : nullptr;
    }

    // The generator owns the support; it forgets the generator as it goes.
    void Detach() { FGenerator = nullptr; }

private:
    TPERCodeGenerator* FGenerator;
};

void ExtendedValuesComboItemsNative(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(ObjectOf<TPERCodeGenerator>(call.Object).ExtendedValuesComboItems());
}

// The native body of a Code member: no text.
void EmptyCode(TQuilAOFactory*, rScriptingParams&, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(QString());
}

} // namespace

TCodeGeneratorServices& CodeGeneratorServices()
{
    static TCodeGeneratorServices services;
    return services;
}

bool OfferToPackageMember(TQuilAOFactory* factory, const QString& name, rScriptingParams& call,
                          QuilAOVariant& result)
{
    QStringList& offered = OfferedNames(factory);
    if (offered.contains(name, Qt::CaseInsensitive)) return false;
    offered.append(name);
    struct Guard {
        QStringList& list;
        const QString& name;
        ~Guard() { list.removeAt(list.lastIndexOf(name)); }
    } guard{offered, name};
    const TQuilAOVariantList params = call.Params;
    call.Object->CallFunction(name, params, result);
    return true;
}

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
    using S = TOrderSettings;
    r.Function("OrderDetail", "{B38A362E-FF30-4542-B5D9-114FAE4E1ABB}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOIntegerValue(ObjectOf<S>(call.Object).OrderDetail(IntArg(call, 0)));
               })
        .Param("AOT", Integer);
    r.Procedure("AddItem", "{151EA0A9-F2EF-4062-8394-E34C60F71F62}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ObjectOf<S>(call.Object).AddItem(IntArg(call, 0), TextArg(call, 1), IntArg(call, 2));
                })
        .Param("AOT", Integer)
        .Param("ACaption", WideString)
        .Param("AConstant", Integer);
    r.Procedure("AddAvailableItem", "{230D2BFD-FD9A-4F5B-9149-FB62618EA714}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ObjectOf<S>(call.Object)
                        .AddAvailableItem(IntArg(call, 0), TextArg(call, 1), IntArg(call, 2),
                                          TextArg(call, 3));
                })
        .Param("AOT", Integer)
        .Param("ACaption", WideString)
        .Param("AConstant", Integer)
        .Param("AValueCaption", WideString);
    r.Procedure("LoadAvailableItems", "{3E395CEF-6AED-4B7C-9F22-6D6CDD7A5399}",
                [](TQuilAOFactory* factory, rScriptingParams& call) {
                    QuilAOVariant ignored;
                    if (OfferToPackageMember(factory, QStringLiteral("LoadAvailableItems"), call, ignored))
                        return;
                    ObjectOf<S>(call.Object).InitDefaultItems();
                });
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

void TCodeGenerator::AssignProperties(IQuilBase* source)
{
    TModelBase::AssignProperties(source);
    auto* generator = source ? dynamic_cast<TCodeGenerator*>(source->AsObject()) : nullptr;
    if (!generator || generator == this) return;
    FSelectedObjects->Clear();
    const auto selected = generator->GetSelectedObjects();
    for (int i = 0; i < selected->GetCount(); ++i)
        FSelectedObjects->Add(selected->Get(i).get());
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
    r.Function("Generate", "{3592863A-1008-4815-972F-7A5936836031}", &DispatchFirst<&GenerateNative>);
    r.Function("CreateGlobalOrderList", "{8056191E-9004-4537-9454-37A07EE977BD}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto list = NewPERList(QStringLiteral("GlobalOrderList"));
                   for (const auto& object : ObjectOf<G>(call.Object).CreateGlobalOrderList())
                       list->Add(object.get());
                   result = DispatchOf(list);
               });
    r.Function("IsGenerated", "{771FA7EA-6588-4F47-A29C-72B1C70B4381}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result =
                       QuilAOBooleanValue(ObjectOf<G>(call.Object).IsGenerated(GuidOfText(TextArg(call, 0))));
               })
        .Param("ObjectID", String);
    r.Function("GetFSFileName", "{3FEA0AB5-A6BE-4A99-8E49-973EABAEC551}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(ObjectOf<G>(call.Object).GetFSFileName());
               });
    r.Function("IsGeneratedExtended", "{04D3AF0C-7C19-47C5-B08A-705135D5B185}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(
                       ObjectOf<G>(call.Object).IsGeneratedExtended(ObjectArg(call, 0).get()));
               })
        .Param("AObject", Dispatch);
    r.Function("ShowPreview", "{2DDD56BD-2CF6-4079-8395-7B741A0EE0BE}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto stream = ArgAs<ITextStream>(call.Params[0]);
                   result = QuilAOBooleanValue(
                       ObjectOf<G>(call.Object).ShowPreview(stream.get(), FlagOf(call.Params[1])));
               })
        .Param("TextStream", Dispatch)
        .Param("AllowSave", Boolean);
    r.Function("OrderDetail", "{C4DA46E3-1739-4DE6-BC2F-3DB7EA144D6A}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOIntegerValue(ObjectOf<G>(call.Object).OrderDetail(IntArg(call, 0)));
               })
        .Param("AOT", Integer);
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
    if (void* p = com::FindInterface<IPERQuotingSettings, IWorkingSet>(this, iid)) return p;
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
    const auto code = [&r](const char* name, const char* guid) {
        r.Function(QString::fromLatin1(name), QString::fromLatin1(guid), &DispatchFirst<&EmptyCode>)
            .Param("GeneratedObj", Dispatch)
            .Param("Flag", Integer);
    };
    code("CodeEntity", "{3246479F-8CF5-4268-AAF1-9112512B1AC6}");
    code("CodeUserDataType", "{FC7C7ECF-A88A-4765-9C5F-A6EE5B62A896}");
    code("CodeView", "{4CB9CA0A-AE79-4EB1-B5F4-99E5D178471F}");
    code("CodeFunction", "{F05D281B-BE94-4E55-9680-7F38B0C2724C}");
    code("CodeProcedure", "{1549C5D9-9E14-4C01-9186-AC5C9A29E750}");
    code("CodeDefault", "{5988AB1E-3728-482C-9EA3-EACAFC1460D4}");
    code("CodeRule", "{F6759F64-F9E3-4BDD-93B7-E0E5E92A2B90}");
    code("CodeDictionaryType", "{149FA09E-8B79-4C92-9F76-03BABF0D31A9}");
    r.Function("RightQuotation", "{C51C0075-4BD7-487D-A902-25E281EFC7DF}",
               &DispatchFirst<&RightQuotationNative>);
    r.Function("LeftQuotation", "{2B8D904E-AD91-4B82-8C28-8374122CA733}",
               &DispatchFirst<&LeftQuotationNative>);
    code("CodeSchema", "{6D1867B0-9A6C-40C2-8705-72A40DA88167}");
    r.Function("InitSelectedOTPDefinitions", "{9373006F-BEF0-4FBD-8846-59228072CBF2}",
               &DispatchFirst<&InitSelectedOTPDefinitionsNative>)
        .Param("SelectedOTPDefinitionOwner", Dispatch);
    code("CodeMaterializedView", "{BC0423CB-9044-438C-9BF7-D909F13819A6}");
    r.Function("CreateSelectedOTPPropertyDefinition", "{AD993635-F794-4E49-8762-E25760650B29}",
               &CreateSelectedOTPPropertyDefinitionNative)
        .Param("ClassDefObjectType", Integer)
        .Param("PropertyName", WideString)
        .Param("ExtendedValues", WideString)
        .Param("DefaultIndex", Integer);
    r.Function("CreateSelectedOTPPropertyDefinition", "{1CF9CD5F-86F2-4613-992D-A4758352AF0E}",
               &CreateSelectedOTPPropertyDefinitionNative)
        .Param("ClassDefObjectType", Integer)
        .Param("ObjectType", Integer)
        .Param("ExtendedValues", WideString)
        .Param("DefaultIndex", Integer);
    r.Function("Quote", "{11F1ED0C-D952-46BC-AF1E-D0FD638DD133}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(ObjectOf<G>(call.Object).QuoteName(TextArg(call, 0)));
               })
        .Param("Text", WideString);
    r.Function("ExtendedValuesComboItems", "{D4F5A066-DAB6-4378-B323-AB30CED51D83}",
               &DispatchFirst<&ExtendedValuesComboItemsNative>);
    code("CodeTriggerEntity", "{5293A26E-48DF-4989-8925-14064F5D2E13}");
    code("CodeTriggerView", "{FE95B842-1996-443D-B6E1-05C1A00A52A7}");
    r.Procedure(
        "InitDefaultGlobalOrder", "{FEC35D73-9584-4656-B73E-A51B77FA156C}",
        [](TQuilAOFactory* factory, rScriptingParams& call) {
            QuilAOVariant ignored;
            if (OfferToPackageMember(factory, QStringLiteral("InitDefaultGlobalOrder"), call, ignored))
                return;
            ObjectOf<G>(call.Object).InitDefaultGlobalOrder();
        });
    r.Procedure(
        "ClearDefaultGlobalOrder", "{15F3DD39-FF81-4A11-A090-DBCEF8A35AFF}",
        [](TQuilAOFactory*, rScriptingParams& call) { ObjectOf<G>(call.Object).ClearObjectTypeOrder(); });
    r.Procedure("AddObjectTypeToDefaultGlobalOrder", "{7CA7CD88-0855-4ABE-BADE-1284998647E2}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ObjectOf<G>(call.Object).AddObjectTypeToOrder(IntArg(call, 0));
                })
        .Param("ObjectType", Integer);
    r.Procedure("LoadSelectedClasses", "{8EDC46C3-4259-43F4-B1D3-7C00AEF18EA0}",
                [](TQuilAOFactory*, rScriptingParams&) {});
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
                   value = QuilAOWideStringValue(CheckedCast<G>(object).GetTerminatorOnNewLine());
               })
        .ReadOnly();
    r.Property(
         "SelectedOTP", "{36989EA0-B763-4481-BD94-7F5CE9EECAD5}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).GetSelectedOTPs());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetSelectedOTPs(ArgAs<ISelectedOTPs>(value).get());
         })
        .Caption("Selected OTP")
        .Attributes({1})
        .AllowedFactories({"TSelectedOTPsFactory"});
    r.Property(
         "SynchronizinigSelectedOTP", "{988FBD51-80B1-46DE-82BE-E2EFB6B45EC3}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).GetSynchronizingSelectedOTPs());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetSynchronizingSelectedOTPs(ArgAs<ISelectedOTPs>(value).get());
         })
        .Caption("Synchronizing Selected OTP")
        .Attributes({1, 4});
    r.Property(
         "SelectedClasses", "{11AB759F-C756-428E-9DB4-89D78875630C}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).GetSelectedClasses());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto list = ArgAs<IQuilList>(value);
             auto& generator = CheckedCast<G>(object);
             generator.GetSelectedClasses()->Clear();
             if (list) generator.GetSelectedClasses()->AddList(list.get());
         })
        .Caption("Selected Classes")
        .Attributes({2})
        .AllowedFactories({"TPERGeneratorSelectedClassFactory"});
    r.Property(
         "TextStream", "{B87CD48B-B33A-4FCB-9792-ABBD203E8A4A}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).GetTextStream());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).SetTextStream(ArgAs<ITextStream>(value).get());
         })
        .Caption("Text Stream");
}

void TPERGeneratorSelectedClassFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using C = TPERGeneratorSelectedClass;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Generator Selected Class"));
    r.Property("ModelObjectType", "{18B140A5-F73A-4CC1-83E9-72825586ECCF}", Integer,
               &GetField<C, std::int32_t, &C::ModelObjectType>,
               &SetField<C, std::int32_t, &C::ModelObjectType>)
        .Caption("ModelObjectType");
    r.Property("ModelShapeObjectType", "{8F49F167-518C-40C2-90EB-196729667F0F}", Integer,
               &GetField<C, std::int32_t, &C::ModelShapeObjectType>,
               &SetField<C, std::int32_t, &C::ModelShapeObjectType>)
        .Caption("ModelShapeObjectType");
    r.Property("Caption", "{A1E1D3F0-79EA-4668-B47C-149113CAA6D3}", WideString,
               &GetField<C, QString, &C::Caption>, &SetField<C, QString, &C::Caption>)
        .Caption("Caption");
    r.Property("PropertyName", "{13A77E01-91B9-4D67-A17C-3D68365D6BDB}", WideString,
               &GetField<C, QString, &C::PropertyName>, &SetField<C, QString, &C::PropertyName>)
        .Caption("PropertyName");
    r.Property(
         "ModelList", "{F957CE9A-C060-40F9-8BD3-A19C18A73306}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<C>(object).ModelList);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<C>(object).ModelList = ArgAs<IQuilList>(value);
         })
        .Caption("ModelList")
        .Attributes({2});
}

void* TCodeGenerator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICodeGeneratorObjectWatch>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

// ---- order settings behaviour ------------------------------------------------------------------

void TOrderSettingsAvailableItem::AddValue(const QString& caption, std::int32_t constant)
{
    Values.append(QStringLiteral("%1=%2").arg(caption).arg(constant));
}

QString TOrderSettingsAvailableItem::GetValueCaption(int index) const
{
    const QString& line = Values.at(index);
    const int equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals);
}

std::int32_t TOrderSettingsAvailableItem::GetValueConstant(int index) const
{
    const QString& line = Values.at(index);
    const int equals = line.indexOf(QLatin1Char('='));
    bool ok = false;
    const int value = equals < 0 ? 0 : line.mid(equals + 1).toInt(&ok);
    return ok ? value : -1;
}

QString TOrderSettingsAvailableItem::GetCaptionOfConstant(std::int32_t constant) const
{
    const QString code = QString::number(constant);
    for (int i = 0; i < GetCount(); ++i) {
        const QString& line = Values.at(i);
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && line.mid(equals + 1) == code) return line.left(equals);
    }
    return QString();
}

void TOrderSettings::Initialize()
{
    TModelBase::Initialize();
    LoadAvailableItems();
}

void TOrderSettings::AddAvailableItem(std::int32_t objectType, const QString& caption, std::int32_t constant,
                                      const QString& valueCaption)
{
    TOrderSettingsAvailableItem* item = nullptr;
    for (int i = 0; i < FAvailableItems->GetCount() && !item; ++i) {
        auto* candidate = dynamic_cast<TOrderSettingsAvailableItem*>(
            com::Query<IQuilBase>(FAvailableItems->Get(i))->AsObject());
        if (candidate && candidate->ItemObjectType == objectType) item = candidate;
    }
    if (!item) {
        const auto created = CreateNewObjectInternal(1072, false, true);
        item = dynamic_cast<TOrderSettingsAvailableItem*>(created->AsObject());
        item->ItemObjectType = objectType;
        item->SetName(caption);
    }
    item->AddValue(valueCaption, constant);
}

std::int32_t TOrderSettings::OrderDetail(std::int32_t objectType)
{
    for (int i = 0; i < FItems->GetCount(); ++i) {
        const auto* item =
            dynamic_cast<TOrderSettingsItem*>(com::Query<IQuilBase>(FItems->Get(i))->AsObject());
        if (item && item->ItemObjectType == objectType) return item->Constant;
    }
    return 0;
}

void TOrderSettings::AddItem(std::int32_t objectType, const QString& caption, std::int32_t constant)
{
    TOrderSettingsItem* item = nullptr;
    for (int i = 0; i < FItems->GetCount() && !item; ++i) {
        auto* candidate =
            dynamic_cast<TOrderSettingsItem*>(com::Query<IQuilBase>(FItems->Get(i))->AsObject());
        if (candidate && candidate->ItemObjectType == objectType) item = candidate;
    }
    if (!item) {
        item = dynamic_cast<TOrderSettingsItem*>(CreateNewObjectInternal(1070, false, true)->AsObject());
        item->ItemObjectType = objectType;
    }
    item->Constant = constant;
    item->SetName(caption);
}

void TOrderSettings::LoadAvailableItems()
{
    if (FLoaded) return;
    FLoaded = true;
    CallProcedure(QStringLiteral("LoadAvailableItems"), TQuilAOVariantList());
}

void TOrderSettings::InitDefaultItems()
{
    const QString afterEach = QStringLiteral("After each CREATE TABLE Statement");
    const QString afterSection = QStringLiteral("After CREATE TABLE Section");
    AddAvailableItem(2016, QStringLiteral("Entity Triggers"), 0, afterEach);
    AddAvailableItem(2016, QStringLiteral("Entity Triggers"), 1, afterSection);
    AddAvailableItem(2012, QStringLiteral("Indexes"), 0, afterEach);
    AddAvailableItem(2012, QStringLiteral("Indexes"), 1, afterSection);
    AddAvailableItem(2010, QStringLiteral("Keys"), 0, afterEach);
    AddAvailableItem(2010, QStringLiteral("Keys"), 1, afterSection);
    AddAvailableItem(2010, QStringLiteral("Keys"), 2, QStringLiteral("Inside CREATE TABLE Statement"));
}

void TOrderSettings::AssignItems(IOrderSettings* source)
{
    const auto items = source ? source->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto* from =
            dynamic_cast<TOrderSettingsItem*>(com::Query<IQuilBase>(items->Get(i))->AsObject());
        if (!from) continue;
        auto* item =
            dynamic_cast<TOrderSettingsItem*>(CreateNewObjectInternal(1070, false, true)->AsObject());
        item->Constant = from->Constant;
        item->ItemObjectType = from->ItemObjectType;
        item->SetName(const_cast<TOrderSettingsItem*>(from)->GetName());
    }
}

// ---- the generator base's behaviour ------------------------------------------------------------

void TCodeGenerator::ConsolidateReferences()
{
    TModelBase::ConsolidateReferences();
    const auto list = com::Query<IInterfaceList>(FSelectedObjects);
    for (int i = FSelectedObjects->GetCount() - 1; list && i >= 0; --i)
        if (!com::Query<IQuilBase>(list->Get(i))) FSelectedObjects->Delete(i);
}

com::Ptr<IQuilBase> TCodeGenerator::FindModelObject(const GUID& id)
{
    if (id == com::NullGuid) return nullptr;
    const auto owner = GetOwner();
    return owner ? owner->FindObjectById(id) : nullptr;
}

void TCodeGenerator::NotifyObjectRemoved(IQuilBase* object)
{
    const int index = object ? FSelectedObjects->IndexOfId(object->GetId()) : -1;
    if (index >= 0) FSelectedObjects->Delete(index);
}

void TCodeGenerator::SelectObject(IQuilBase* object)
{
    if (!object || !IsSelectableObjectType(object->GetObjectType()) ||
        !IsGeneratedByProperty(object->GetId()))
        return;
    BeforeChange(2);
    if (FSelectedObjects->IndexOfId(object->GetId()) < 0) FSelectedObjects->Add(object);
}

void TCodeGenerator::UnselectObject(IQuilBase* object)
{
    if (!object || !IsSelectableObjectType(object->GetObjectType())) return;
    BeforeChange(2);
    const int index = FSelectedObjects->IndexOfId(object->GetId());
    if (index >= 0) FSelectedObjects->Delete(index);
}

bool TCodeGenerator::PassesWorkspaceFilter(IQuilBase* object)
{
    if (GenerateWorkspaceID == com::NullGuid) return true;
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TModel*>(owner->AsObject()) : nullptr;
    const auto workspace = model ? model->FindWorkSpaceById(GenerateWorkspaceID) : nullptr;
    if (!workspace) return true;
    if (workspace->FindShapeByParentBaseId(object->GetId())) return true;
    if (workspace->FindLineByParentBaseId(object->GetId())) return true;
    return !IsDrawnObjectType(object->GetObjectType());
}

bool TCodeGenerator::IsGenerated(const GUID& id)
{
    com::Ptr<IQuilBase> object;
    bool generated = false;
    if (GenerateFromModel) {
        generated = IsGeneratedByProperty(id);
    } else {
        object = FindModelObject(id);
        if (!object) return false;
        if (IsSelectableObjectType(object->GetObjectType()))
            generated = FSelectedObjects->IndexOfId(id) >= 0 && PassesWorkspaceFilter(object.get());
        else
            generated = IsGeneratedByProperty(id);
    }
    if (!generated) return false;
    if (!object) object = FindModelObject(id);
    if (!object) return false;
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(object);
    QuilAOVariant answer;
    CallFunction(QStringLiteral("IsGeneratedExtended"), params, answer);
    return permembers::FlagOf(answer);
}

std::int32_t TCodeGenerator::OrderDetail(std::int32_t objectType)
{
    const auto settings = GetOrderSettings();
    return settings ? settings->OrderDetail(objectType) : 0;
}

std::vector<com::Ptr<IQuilBase>> TCodeGenerator::CreateGlobalOrderList()
{
    std::vector<com::Ptr<IQuilBase>> result;
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TQuilAO*>(owner->AsObject()) : nullptr;
    for (int p = 0; model && p < model->GetPropertyCount(); ++p) {
        const auto definition = model->GetPropertyDef(p);
        if (!definition || !definition->HasAttribute(2) || !definition->HasAttribute(27)) continue;
        QuilAOVariant value;
        model->GetPropertyValueByIndex(p, value);
        const auto list = ListOfPropertyValue(value);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto object = com::Query<IQuilBase>(list->Get(i));
            if (!object) continue;
            auto at = std::find_if(result.begin(), result.end(), [&](const com::Ptr<IQuilBase>& placed) {
                return placed->GetGlobalOrder() > object->GetGlobalOrder();
            });
            result.insert(at, object);
        }
    }
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i]->SetGlobalOrder(static_cast<std::int32_t>(i));
    return result;
}

QString TCodeGenerator::GetFSFileName()
{
    const QString name = NativePath(FileName);
    if (HasDriveOrShare(FileName) || QDir::isAbsolutePath(name)) return FileName;
    const QString current = QDir::currentPath();
    const QString folder = NativePath(GetGeneratedScriptsFolder());
    const bool folderValid = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!folderValid)
        GlobalLog->AddMessage(QStringLiteral("Invalid path for generated SQL code."),
                              QStringLiteral("Path \"%1\" defined in Options is not valid.").arg(folder),
                              1045, 3, 0, false);
    const QString base = folderValid ? folder : current;
    QString path = QDir::cleanPath(QDir(base).absoluteFilePath(name));
    const QString target = QFileInfo(path).absolutePath();
    if (!QFileInfo(target).isDir()) {
        const QString moved = QDir::cleanPath(base + QLatin1Char('/') + QFileInfo(path).fileName());
        GlobalLog->AddMessage(QStringLiteral("Invalid path for SQL generation code."),
                              QStringLiteral("Invalid path \"%1\" for saving generated SQL code is not valid."
                                             "\r\nSQL Code will be saved to the file \"%2\".")
                                  .arg(target, moved),
                              1045, 4, 0, false);
        path = moved;
    }
    return path;
}

bool TCodeGenerator::ShowPreview(ITextStream* stream, bool allowSave)
{
    const QString text = stream ? stream->GetText() : QString();
    bool save = false;
    if (const auto show = CodeGeneratorServices().ShowPreview) {
        save = show(text, allowSave);
    } else if (allowSave) {
        // Without a viewer nothing is shown; the installed message port answers the save question,
        // on the main thread.
        const auto ask = [&save] {
            save =
                rtl::Ui().MessageDlg({QStringLiteral("Do you want to save this preview to a file?"),
                                      rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo}) == rtl::mrYes;
        };
        if (rtl::IsMainThread())
            ask();
        else
            rtl::Synchronize(ask);
    }
    if (!allowSave || !save || !stream) return false;
    return AppendToFile ? stream->AppendToFile(false) : stream->SaveToFile(false);
}

// ---- the physical generator's behaviour --------------------------------------------------------

QByteArray TPERCodeGenerator::TranslateStoredClassName(const QByteArray& scriptClassName)
{
    static const std::pair<const char*, const char*> kStoredNames[] = {
        {"PERCodeGeneratorMS05", "PERCodeGeneratorMSMS05"},
        {"PERCodeGeneratorMS08", "PERCodeGeneratorMS08MS08"},
        {"PERCodeGeneratorMS12", "PERCodeGeneratorMS12MS12"},
        {"PERCodeGeneratorOR9", "PERCodeGeneratorOROR9"},
        {"PERCodeGeneratorOR10", "PERCodeGeneratorOR10OR10"},
        {"PERCodeGeneratorOR11", "PERCodeGeneratorOR11OR11"},
        {"PERCodeGeneratorOR11R2", "PERCodeGeneratorOR11R2OR11R2"},
        {"PERCodeGeneratorOR12", "PERCodeGeneratorOR12OR12"},
    };
    for (const auto& [stored, current] : kStoredNames)
        if (scriptClassName == stored) return QByteArray(current);
    return scriptClassName;
}

TPERCodeGenerator::TPERCodeGenerator(IQuilBase* owner, const QByteArray& scriptClassName)
    : TCodeGenerator(owner, TranslateStoredClassName(scriptClassName))
{
    FSelectedClasses = NewPERList(QStringLiteral("SelectedClasses"));
    FOwnedLists->Add(FSelectedClasses.get());
    FSelectionSlot = FOwnedObjects->Add(nullptr);
    FSynchronizingSlot = FNotOwnedObjects->Add(nullptr);
    FDefinitionSupport = com::Ptr<ISelectedOTPDefinitionSupport>(
        Create<_TSelectedOTPDefinitionSupportPERCodeGenerator>(this).get());
}

TPERCodeGenerator::~TPERCodeGenerator()
{
    if (auto* support =
            dynamic_cast<_TSelectedOTPDefinitionSupportPERCodeGenerator*>(FDefinitionSupport.get()))
        support->Detach();
    if (FOwnsClassDefStruct) ReplaceClassDefStruct(FClassDefStruct, nullptr);
}

void TPERCodeGenerator::AssignProperties(IQuilBase* source)
{
    TCodeGenerator::AssignProperties(source);
    if (auto* generator = source ? dynamic_cast<TPERCodeGenerator*>(source->AsObject()) : nullptr)
        ObjectTypeOrder = generator->ObjectTypeOrder;
}

void TPERCodeGenerator::ApplyDefaultValues()
{
    RefGenChild = true;
    RefGenParent = false;
    RefGenBoth = false;
    TCodeGenerator::ApplyDefaultValues();
}

void TPERCodeGenerator::InitNewObject()
{
    TCodeGenerator::InitNewObject();
    CallProcedure(QStringLiteral("InitDefaultGlobalOrder"), TQuilAOVariantList());
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TModel*>(owner->AsObject()) : nullptr;
    if (model && model->GetModelDef()) {
        const auto path = CodeGeneratorServices().GeneratedScriptPath;
        FileName = path ? path() : QString();
        GenerateFromModel = true;
    }
    CreateSelectedOTPs();
    ApplySelectedOTP();
}

void TPERCodeGenerator::ConsolidateReferences()
{
    TCodeGenerator::ConsolidateReferences();
    if (!GetOrderSettings()) CreateNewObjectInternal(1071, false, true);
    CallProcedure(QStringLiteral("InitDefaultGlobalOrder"), TQuilAOVariantList());
    FDefinitionSupport->InitDefinitions(this);
    // A file without a selection loads without one (so it is written back as it was) unless a saved
    // selection of the generator's class applies; a missing selection answers like an empty one.
    if (!GetSelectedOTPs()) ApplySelectedOTP();
    LoadSelectedClasses();
}

com::Ptr<IQuilBase> TPERCodeGenerator::CreateNewObjectByFactory(std::int32_t objectType,
                                                                const QByteArray& factoryName, bool temp,
                                                                bool init)
{
    if (objectType == 2040)
        return CreateObjectOfClass(BaseClassOf<TPERGeneratorSelectedClass>(), temp, init, factoryName);
    if (objectType == 118) return CreateObjectOfClass(BaseClassOf<TSelectedOTPs>(), temp, init, factoryName);
    return TCodeGenerator::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TPERCodeGenerator::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == 2040)
        FSelectedClasses->Add(object);
    else if (object && object->GetObjectType() == 118)
        SetSelectedOTPs(com::Query<ISelectedOTPs>(object).get());
    else
        TCodeGenerator::AddChildToList(object);
}

void TPERCodeGenerator::RemoveOwnedObject(IQuilBase* object)
{
    TCodeGenerator::RemoveOwnedObject(object);
    if (object && object->GetObjectType() == 2040) FSelectedClasses->Remove(object);
    if (object && object->GetObjectType() == 118 &&
        com::Identity(GetSelectedOTPs().get()) == com::Identity(object))
        SetSelectedOTPs(nullptr);
}

QString TPERCodeGenerator::QuoteName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#@]*$"));
    if (!UseQuotations) {
        if (name.isEmpty() || plain.match(name).hasMatch()) return name;
        GlobalLog->AddMessage(
            QStringLiteral("Name quoted."),
            QStringLiteral("The name \"%1\" is not a plain identifier and is quoted.").arg(name), 1045, 3, 0,
            false);
    }
    QString left = GetLeftQuotation();
    QString right = GetRightQuotation();
    if (left.isEmpty() && right.isEmpty()) {
        if (UseQuotations) return name;
        left = right = QStringLiteral("\"");
    }
    QString inner = name;
    if (!right.isEmpty()) inner.replace(right, right + right);
    return left + inner + right;
}

int TPERCodeGenerator::IndexOfObjectTypeInOrder(std::int32_t objectType) const
{
    const auto found = std::find(ObjectTypeOrder.begin(), ObjectTypeOrder.end(), objectType);
    return found == ObjectTypeOrder.end() ? -1 : static_cast<int>(found - ObjectTypeOrder.begin());
}

void TPERCodeGenerator::InitDefaultGlobalOrder()
{
    ObjectTypeOrder = {2018, 2017, 2008, 2007, 2002, 2015, 2028, 2005, 2033};
}

QString TPERCodeGenerator::ExtendedValuesComboItems()
{
    return QStringLiteral("Create\r\nDrop\r\nDrop and Create");
}

bool TPERCodeGenerator::InsertByOrder(IQuilBase* object, std::vector<com::Ptr<IQuilBase>>& result)
{
    const int ownIndex = IndexOfObjectTypeInOrder(object->GetObjectType());
    if (ownIndex < 0) return false;
    const std::int32_t order = object->GetGlobalOrder();
    if (order > 0) {
        const auto at =
            std::find_if(result.begin(), result.end(), [order](const com::Ptr<IQuilBase>& placed) {
                return placed->GetGlobalOrder() > order;
            });
        result.insert(at, com::Ptr<IQuilBase>(object));
        return true;
    }
    if (order < 0) {
        result.emplace_back(object);
        return true;
    }
    std::ptrdiff_t candidate = -1;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::int32_t type = result[i]->GetObjectType();
        if (type == object->GetObjectType())
            candidate = -1;
        else if (candidate < 0 && IndexOfObjectTypeInOrder(type) > ownIndex)
            candidate = static_cast<std::ptrdiff_t>(i);
    }
    if (candidate < 0)
        result.emplace_back(object);
    else
        result.insert(result.begin() + candidate, com::Ptr<IQuilBase>(object));
    return true;
}

std::vector<com::Ptr<IQuilBase>> TPERCodeGenerator::CreateGlobalOrderList()
{
    std::vector<com::Ptr<IQuilBase>> ordered;
    std::vector<com::Ptr<IQuilBase>> unordered;
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TQuilAO*>(owner->AsObject()) : nullptr;
    for (int p = 0; model && p < model->GetPropertyCount(); ++p) {
        const auto definition = model->GetPropertyDef(p);
        if (!definition || !definition->HasAttribute(2)) continue;
        QuilAOVariant value;
        model->GetPropertyValueByIndex(p, value);
        const auto list = ListOfPropertyValue(value);
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (const auto object = com::Query<IQuilBase>(list->Get(i)))
                (object->GetGlobalOrder() != 0 ? ordered : unordered).push_back(object);
    }
    std::vector<com::Ptr<IQuilBase>> result;
    for (const auto& object : ordered)
        InsertByOrder(object.get(), result);
    for (const auto& object : unordered)
        InsertByOrder(object.get(), result);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i]->SetGlobalOrder(static_cast<std::int32_t>(i + 1));
    return result;
}

bool TPERCodeGenerator::IsGeneratedByProperty(const GUID& id)
{
    const auto object = FindModelObject(id);
    auto* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    if (!scripting) return false;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QStringLiteral("GenerateCode"), value);
    if (value.Type == 0 || !permembers::FlagOf(value)) return false;
    return PassesWorkspaceFilter(object.get());
}

bool TPERCodeGenerator::IsSelectableObjectType(std::int32_t objectType)
{
    if (objectType == 2002 || objectType == 2005 || objectType == 2015 || objectType == 2028) return true;
    for (int i = 0; i < FSelectedClasses->GetCount(); ++i) {
        const auto* selected = dynamic_cast<TPERGeneratorSelectedClass*>(
            com::Query<IQuilBase>(FSelectedClasses->Get(i))->AsObject());
        if (selected && selected->ModelObjectType == objectType) return true;
    }
    return false;
}

QString TPERCodeGenerator::GetGeneratedScriptsFolder()
{
    const auto path = CodeGeneratorServices().GeneratedScriptPath;
    const QString full = path ? path() : QString();
    const int last =
        std::max(full.lastIndexOf(QLatin1Char('\\')),
                 std::max(full.lastIndexOf(QLatin1Char('/')), full.lastIndexOf(QLatin1Char(':'))));
    return full.left(last + 1);
}

void TPERCodeGenerator::LoadSelectedClasses()
{
    for (int i = FSelectedClasses->GetCount() - 1; i >= 0; --i) {
        const auto selected = com::Query<IQuilBase>(FSelectedClasses->Get(i));
        FSelectedClasses->Delete(i);
        if (selected) selected->Delete();
    }
    CallProcedure(QStringLiteral("LoadSelectedClasses"), TQuilAOVariantList());
}

com::Ptr<ITextStream> TPERCodeGenerator::GetTextStream()
{
    return com::Query<ITextStream>(FTextStream);
}

void TPERCodeGenerator::SetTextStream(ITextStream* stream)
{
    FTextStream = com::Ptr<IUnknown>(stream);
}

com::Ptr<ISelectedOTPs> TPERCodeGenerator::GetSelectedOTPs()
{
    return com::Query<ISelectedOTPs>(SlotObject(FOwnedObjects.get(), FSelectionSlot));
}

void TPERCodeGenerator::SetSelectedOTPs(ISelectedOTPs* selection)
{
    if (const auto owned = com::Query<IInterfaceList>(FOwnedObjects)) owned->Put(FSelectionSlot, selection);
}

com::Ptr<ISelectedOTPs> TPERCodeGenerator::GetSynchronizingSelectedOTPs()
{
    return com::Query<ISelectedOTPs>(SlotObject(FNotOwnedObjects.get(), FSynchronizingSlot));
}

void TPERCodeGenerator::SetSynchronizingSelectedOTPs(ISelectedOTPs* selection)
{
    if (const auto referenced = com::Query<IInterfaceList>(FNotOwnedObjects))
        referenced->Put(FSynchronizingSlot, selection);
}

void TPERCodeGenerator::CreateSelectedOTPs()
{
    const auto created = CreateNewObjectInternal(118, false, true);
    dynamic_cast<TSelectedOTPs*>(created->AsObject())->Category = GetScriptClassName();
}

void TPERCodeGenerator::ApplySelectedOTP()
{
    const auto find = CodeGeneratorServices().FindSavedSelection;
    const auto source = find ? find(GetOwner().get(), GetScriptClassName()) : nullptr;
    if (!source) return;
    if (!GetSelectedOTPs()) CreateSelectedOTPs();
    ApplySelectedOTPs(dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(GetSelectedOTPs())->AsObject()),
                      source.get());
}

// ---- selection definitions and the working set ---------------------------------------------------

com::Ptr<ISelectedOTPsProperty> TPERCodeGenerator::GetSelectedOTPProperty(const QString& className,
                                                                          const QString& propertyName)
{
    const auto selection = GetSelectedOTPs();
    auto* selected =
        selection ? dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(selection)->AsObject()) : nullptr;
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TModel*>(owner->AsObject()) : nullptr;
    const auto definition = model ? model->GetModelDef() : nullptr;
    if (!selected || !definition) return nullptr;
    return selected->FindProperty(className + definition->GetName(), propertyName);
}

bool TPERCodeGenerator::IsSelectedOTPProperty(const QString& className, const QString& propertyName)
{
    return GetSelectedOTPProperty(className, propertyName) != nullptr;
}

com::Ptr<ISelectedOTPDefinitionSupport> TPERCodeGenerator::GetSelectedOTPDefinitionSupport()
{
    return FDefinitionSupport;
}

TSelectedOTPPropertyDef* TPERCodeGenerator::CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType,
                                                                                std::int32_t objectType,
                                                                                const QString& extendedValues,
                                                                                std::int32_t defaultIndex)
{
    const auto classStruct = FDefinitionSupport->GetClassStructure(this, classObjectType);
    return FDefinitionSupport->AddPropertyDefinitionForObjectType(classStruct.get(), objectType,
                                                                  extendedValues, defaultIndex);
}

TSelectedOTPPropertyDef* TPERCodeGenerator::CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType,
                                                                                const QString& propertyName,
                                                                                const QString& extendedValues,
                                                                                std::int32_t defaultIndex)
{
    const auto classStruct = FDefinitionSupport->GetClassStructure(this, classObjectType);
    return FDefinitionSupport->AddPropertyDefinitionByName(classStruct.get(), propertyName, extendedValues,
                                                           defaultIndex);
}

com::Ptr<IClassDefStruct> TPERCodeGenerator::GetClassDefStruct()
{
    if (FClassDefStruct || FClassDefStructFailed) return FClassDefStruct;
    const auto owner = GetOwner();
    auto* model = owner ? dynamic_cast<TModel*>(owner->AsObject()) : nullptr;
    const auto definition = model ? model->GetModelDef() : nullptr;
    if (!definition) return nullptr;
    try {
        const com::Ptr<IClassDefStruct> whole = model->CreateClassDefStruct();
        if (!whole) return nullptr;
        // Through the packages' object-type selections of the generator's class; without them the
        // model's own structure, which its definition keeps.
        if (const auto build = ModelBaseServices().BuildObjectTypeStruct)
            if (const auto built = build(whole.get(), definition.get(), GetScriptClassName(), QString())) {
                FClassDefStruct = built;
                FOwnsClassDefStruct = true;
                return FClassDefStruct;
            }
        FClassDefStruct = model->GetClassDefStruct();
        FOwnsClassDefStruct = false;
    } catch (const rtl::Exception& error) {
        // A class the structure cannot describe costs the generator its options and its working-set
        // view, not the model; it is not tried again.
        FClassDefStructFailed = true;
        GlobalLog->AddMessage(QStringLiteral("Class structure not built."), error.Message(), 1045, 3, 0,
                              false);
    }
    return FClassDefStruct;
}

bool TPERCodeGenerator::IsInModel(IQuilBase* object)
{
    return com::Query<IVerificationObject>(object) != nullptr;
}

bool TPERCodeGenerator::IsOwnerListSelected(IQuilBase* object)
{
    const auto owner = object->GetOwner();
    const auto structure = GetClassDefStruct();
    const auto ownerStruct =
        owner && structure ? structure->FindByObjectType(owner->GetObjectType()) : nullptr;
    if (!ownerStruct) return true;
    const QString property = ownerStruct->GetPropertyNameByObjectType(object->GetObjectType());
    if (property.isEmpty()) return true;
    auto* scripting = dynamic_cast<TQuilAO*>(owner->AsObject());
    const auto selection = GetSelectedOTPs();
    auto* selected =
        selection ? dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(selection)->AsObject()) : nullptr;
    // Without a selection nothing is left out by it.
    if (!selected || !scripting) return true;
    return selected->FindProperty(scripting->GetScriptClassName(), property) != nullptr;
}

bool TPERCodeGenerator::IsIgnored(IQuilBase* object)
{
    if (!object) return false;
    const auto structure = GetClassDefStruct();
    if (!structure || !structure->FindByObjectType(object->GetObjectType())) return false;
    if (com::Identity(object) == com::Identity(GetOwner().get())) return false;
    if (!IsGenerated(object->GetId())) return true;
    return !IsOwnerListSelected(object);
}
