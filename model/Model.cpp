#include "model/Model.h"

#include "core/ObjectManager.h"
#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "core/TextTools.h"
#include "model/BaseClassesException.h"
#include "model/HistoryManager.h"
#include "model/LinkObject.h"
#include "model/NameSuffix.h"
#include "model/QuilHashList.h"
#include "model/QuilListOfLists.h"
#include "model/RootBaseServices.h"
#include "model/common/CommonObjectClasses.h"
#include "model/copy/ExternalCopyWrapper.h"
#include "model/datasource/DefaultDataSource.h"
#include "model/report/ReportConfig.h"
#include "model/report/ReportIntf.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"
#include "scripting/BaseTemplate.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOManager.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The types the model creates itself (the model kinds create theirs first).
constexpr std::int32_t kCreatedTypes[] = {ModelObjectType::Note,
                                          ModelObjectType::NoteLine,
                                          ModelObjectType::ToDo,
                                          ModelObjectType::Category,
                                          ModelObjectType::ModelTitle,
                                          ModelObjectType::Categories,
                                          ModelObjectType::HTMLReport,
                                          ModelObjectType::RTFReport,
                                          ModelObjectType::Verificator,
                                          ModelObjectType::CodeGenerator,
                                          ModelObjectType::ReportHTMLConfig,
                                          ModelObjectType::ReportRTFConfig,
                                          ModelObjectType::ReportPDFConfig,
                                          1066,
                                          1067,
                                          1068,
                                          1069,
                                          ModelObjectType::Image,
                                          ModelObjectType::Rectangle,
                                          ModelObjectType::Ellipse,
                                          ModelObjectType::SimpleText,
                                          ModelObjectType::LabelQuadrangle,
                                          ModelObjectType::LabelEllipse,
                                          ModelObjectType::WorkingSet,
                                          ModelObjectType::Convertor,
                                          ModelObjectType::ConvertorOTPs};

// Default names of these types are numbered within their own list.
struct TNamedListOfType {
    std::int32_t ObjectType;
    const char* List;
};
constexpr TNamedListOfType kNamedLists[] = {
    {ModelObjectType::Note, "Notes"},
    {ModelObjectType::ToDo, "ToDoItems"},
    {ModelObjectType::Category, "Categories"},
    {ModelObjectType::Image, "Images"},
    {ModelObjectType::Rectangle, "Rectangles"},
    {ModelObjectType::Ellipse, "Ellipses"},
    {ModelObjectType::SimpleText, "SimpleTexts"},
    {ModelObjectType::LabelQuadrangle, "LabelQuadrangles"},
    {ModelObjectType::LabelEllipse, "LabelEllipses"},
};

constexpr const char* kAllObjectsWorkingSet = "All Objects";

// The index of all objects keeps its name like the model's other lists.
class TNamedHashList : public TQuilHashList {
public:
    QString GetName() override { return FListName; }
    void SetName(const QString& name) override { FListName = name; }

private:
    QString FListName;
};

} // namespace

const TBaseClass* CommonModelObjectClass(std::int32_t objectType)
{
    // A model kind may supply its own class for a common type.
    if (const auto other = ModelServices().CommonObjectClass)
        if (const TBaseClass* cls = other(objectType)) return cls;
    if (const TBaseClass* cls = NoteObjectClass(objectType)) return cls;
    if (const TBaseClass* cls = GraphicObjectClass(objectType)) return cls;
    if (const TBaseClass* cls = DefaultDataSourceClass(objectType)) return cls;
    if (const TBaseClass* cls = ReportConfigClass(objectType)) return cls;
    switch (objectType) {
    case ModelObjectType::Category:
        return &BaseClassOf<TCategory>();
    case ModelObjectType::ModelTitle:
        return &BaseClassOf<TModelTitle>();
    case ModelObjectType::Categories:
        return &BaseClassOf<TCategories>();
    default:
        return nullptr;
    }
}

bool IsCommonModelObjectType(std::int32_t objectType)
{
    return objectType == ModelObjectType::Verificator2 ||
           std::find(std::begin(kCreatedTypes), std::end(kCreatedTypes), objectType) !=
               std::end(kCreatedTypes);
}

// ---- construction -------------------------------------------------------------------------------

TModel::TModel(IQuilBase* owner, const QByteArray& scriptClassName) : TRootBase(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Model"));
    // The writers walk the owned lists in this order.
    FWorkSpaces = NewOwnedList(QStringLiteral("WorkSpaces"));
    FCategories = NewOwnedList(QStringLiteral("Categories"));
    FToDoItems = NewOwnedList(QStringLiteral("ToDoItems"));
    FNoteLines = NewOwnedList(QStringLiteral("NoteLines"));
    FNotes = NewOwnedList(QStringLiteral("Notes"));
    FVerificators = NewOwnedList(QStringLiteral("Verificators"));
    FVerificators2 = NewOwnedList(QStringLiteral("Verificators2"));
    FCodeGenerators = NewOwnedList(QStringLiteral("CodeGenerators"));
    FConvertors = NewOwnedList(QStringLiteral("Convertors"));
    FReportConfigs = NewOwnedList(QStringLiteral("ReportConfigs"));
    FDefaultDataSources = NewOwnedList(QStringLiteral("DefaultDataSources"));
    FImages = NewOwnedList(QStringLiteral("Images"));
    FRectangles = NewOwnedList(QStringLiteral("Rectangles"));
    FEllipses = NewOwnedList(QStringLiteral("Ellipses"));
    FSimpleTexts = NewOwnedList(QStringLiteral("SimpleTexts"));
    FLabelQuadrangles = NewOwnedList(QStringLiteral("LabelQuadrangles"));
    FLabelEllipses = NewOwnedList(QStringLiteral("LabelEllipses"));
    FWorkingSets = NewOwnedList(QStringLiteral("WorkingSets"));

    FDefaultVerificatorSlot = FNotOwnedObjects->Add(nullptr);
    FDefaultCodeGeneratorSlot = FNotOwnedObjects->Add(nullptr);
    FModelTitleSlot = FOwnedObjects->Add(nullptr);
    FCategoriesObjectSlot = FOwnedObjects->Add(nullptr);

    FAllObjects = Create<TNamedHashList>();
    FAllObjects->SetName(QStringLiteral("AllObjects"));

    FObjectManager = GlobalObjectManager;
    FSenderKey = com::CreateGuid();
    if (FObjectManager) FLockManager = FObjectManager->GetLockManager(FSenderKey);

    // Recording starts when the model is loaded or its creator unblocks it.
    FHistoryManager = CreateHistoryManager();
    if (FHistoryManager) FHistoryManager->SetBusy(true);

    if (FObjectManager) FMessageSender = FObjectManager->GetMessageSender(FSenderKey);
    if (FHistoryManager && FMessageSender) FHistoryManager->Connect();

    FNameProvider = std::make_unique<TObjectNameProvider>();
}

TModel::~TModel()
{
    FNameProvider.reset();
    // The object manager keeps a sender and a lock manager per model key; drop ours with us.
    if (FObjectManager) {
        FObjectManager->RemoveMessageSender(FSenderKey);
        FObjectManager->RemoveLockManager(FSenderKey);
    }
}

void* TModel::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IModelBase, IModel, IModelDefProvider, IModelCategories, IModelProject,
                               IModelNamingConvention, IToDoItemsHolder, IProjectFileState, IObjectRegistry,
                               IObjectIdIndex, IModelWorkSpaceSupport, IModelEditObjects>(this, iid))
        return p;
    if (FSuffixIndex)
        if (void* p = com::FindInterface<INameTextListener>(this, iid)) return p;
    return TRootBase::GetInterface(iid);
}

void TModel::IndexNameSuffixes()
{
    FSuffixIndex = std::make_unique<TNameSuffixIndex>();
    FNameProvider->SetHighestSuffix([this](IQuilList* list, const QString& base) {
        return list == FAllObjects.get() ? FSuffixIndex->Highest(list, base)
                                         : GetHighestNameSuffix(list, base);
    });
}

void TModel::NameTextChanged(IQuilBase* object, bool caption, const QString& before, const QString& after)
{
    if (!FSuffixIndex || !object) return;
    const auto indexed = FAllObjects->GetById(object->GetId());
    const bool registered = indexed && com::Identity(indexed.get()) == com::Identity(object);
    FSuffixIndex->TextChanged(object, registered, caption, before, after);
}

com::Ptr<IQuilAOClassDef> TModel::CreateClassDef(const QString& key)
{
    com::Ptr<IQuilAOClassDef> classDef = TRootBase::CreateClassDef(key);
    if (auto* typed = dynamic_cast<TBaseClassDef*>(classDef.get())) typed->SetObjectType(GetObjectType());
    if (auto* model = dynamic_cast<TModelBaseClassDef*>(classDef.get())) model->SetModelDef(FModelDef.get());
    return classDef;
}

com::Ptr<IClassDefStruct> TModel::CreateClassDefStruct()
{
    if (!FModelDef) return TRootBase::CreateClassDefStruct();
    if (auto kept = FModelDef->GetClassDefStruct()) return kept;
    const com::Ptr<IClassDefStruct> framework = TRootBase::CreateClassDefStruct();
    if (!framework) return nullptr;
    const com::Ptr<IClassDefStruct> wrapped(new TClassDefStructWrapper(framework.get()));
    FModelDef->SetClassDefStruct(wrapped.get());
    // A definition that keeps no structures leaves the new one to the caller, as without one.
    if (FModelDef->GetClassDefStruct().get() != wrapped.get()) return framework;
    if (const auto build = ModelBaseServices().BuildObjectTypeStruct)
        if (const auto selection = build(wrapped.get(), FModelDef.get(), GetScriptClassName(), QString()))
            FModelDef->SetSelectedClassDefStruct(
                com::Ptr<IClassDefStruct>(new TClassDefStructWrapper(selection.get())).get());
    return wrapped;
}

com::Ptr<IClassDefStruct> TModel::GetClassDefStruct()
{
    const com::Ptr<IClassDefStruct> whole = CreateClassDefStruct();
    const auto selected = FModelDef ? FModelDef->GetSelectedClassDefStruct() : nullptr;
    return selected ? selected : whole;
}

void TModel::RenameClassDefinition()
{
    const auto named = com::Query<INamedObject>(GetClassDef());
    if (!named || !FModelDef || !GlobalQuilAOManager) return;
    GlobalQuilAOManager->RenameClassDef(GetClassDef().get(), named->GetName() + FModelDef->GetName());
}

// ---- report configurations ------------------------------------------------------------------------

namespace {

QString ReportClassNameOf(IReport* report)
{
    const auto object = com::Query<IQuilAO>(report);
    return object ? object->GetScriptClassName() : QString();
}

std::int32_t ObjectTypeOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetObjectType() : 0;
}

} // namespace

com::Ptr<IReportConfig> TModel::FindReportConfig(const QString& reportClassName)
{
    for (int i = 0; i < FReportConfigs->GetCount(); ++i) {
        const auto config = com::Query<IReportConfig>(FReportConfigs->Get(i));
        if (config && config->GetReportFactoryName() == reportClassName) return config;
    }
    return nullptr;
}

void TModel::SaveReportConfig(IReport* report)
{
    if (!report) return;
    const QString className = ReportClassNameOf(report);
    const std::int32_t configType = report->GetConfigObjectType();
    InUndoStep(FHistoryManager.get(), FBaseId, QStringLiteral("Save report config"), [&] {
        com::Ptr<IReportConfig> config;
        for (int i = 0; i < FReportConfigs->GetCount() && !config; ++i) {
            const auto candidate = com::Query<IReportConfig>(FReportConfigs->Get(i));
            if (candidate && candidate->GetReportFactoryName() == className &&
                ObjectTypeOf(candidate.get()) == configType)
                config = candidate;
        }
        if (!config) {
            const std::int32_t reportType = ObjectTypeOf(report);
            std::int32_t newType = 0;
            if (reportType == ReportObjectType::HTML)
                newType = ModelObjectType::ReportHTMLConfig;
            else if (reportType == ReportObjectType::RTF)
                newType = report->GetOutputFormat() == QLatin1String("RTF")
                              ? ModelObjectType::ReportRTFConfig
                              : ModelObjectType::ReportPDFConfig;
            else
                throw EQuilInternalException(QStringLiteral("Bad ObjectType %1").arg(reportType));
            config = com::Query<IReportConfig>(CreateNewObjectByFactory(newType, QByteArray(), false, true));
            if (!config) return;
            config->SetReportFactoryName(className);
        }
        if (const auto base = com::Query<IQuilBase>(config)) base->BeforeChange(2);
        config->StoreFromReport(report);
    });
}

void TModel::LoadReportConfig(const QString& reportClassName, IReport* report, bool layoutOnly)
{
    if (!report) return;
    const std::int32_t configType = report->GetConfigObjectType();
    for (int i = 0; i < FReportConfigs->GetCount(); ++i) {
        const auto config = com::Query<IReportConfig>(FReportConfigs->Get(i));
        if (!config || config->GetReportFactoryName() != reportClassName ||
            ObjectTypeOf(config.get()) != configType)
            continue;
        if (!layoutOnly) {
            config->ApplyToReport(report);
            return;
        }
        config->ApplyLayout(report);
    }
}

com::Ptr<IQuilList> TModel::NewOwnedList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    FOwnedLists->Add(list.get());
    return list;
}

com::Ptr<IHistoryManager> TModel::CreateHistoryManager()
{
    return com::Ptr<IHistoryManager>(Create<THistoryManager>(static_cast<IQuilRootBase*>(this)).get());
}

std::int32_t TModel::AbstractIdQuery(const GUID& id)
{
    FindObjectById(id);
    return 0;
}

// ---- model definition, title and categories -----------------------------------------------------

void TModel::SetModelDef(IModelDef* modelDef)
{
    FModelDef = modelDef;
    if (!FModelDef) {
        FModelDefId = com::NullGuid;
        return;
    }
    FModelDefId = FModelDef->GetId();
    EnsureDefaultVerificatorAndWorkingSet();
    EnsureDefaultCodeGenerator();
    const QByteArray starName = "*" + FModelDef->GetName().toUtf8();
    if (!GetModelTitle()) {
        const auto title = CreateObjectOfClass(BaseClassOf<TModelTitle>(), false, false, starName);
        SetModelTitle(title.get());
        if (!FPendingName.isEmpty())
            if (const auto intf = com::Query<IModelTitle>(title)) intf->SetModelName(FPendingName);
        title->InitNewObject();
        if (FAllObjects->IndexOfId(title->GetId()) < 0) RegisterObject(title.get());
    }
    if (!GetCategoriesObject()) CreateCategoriesObject(com::NullGuid);
}

void TModel::AttachModelDef(IModelDef* modelDef)
{
    FModelDef = modelDef;
    FModelDefId = modelDef ? modelDef->GetId() : com::NullGuid;
}

com::Ptr<IQuilBase> TModel::GetModelTitle()
{
    if (FModelTitleSlot < 0 || FModelTitleSlot >= FOwnedObjects->GetCount()) return nullptr;
    return com::Query<IQuilBase>(com::Query<IInterfaceList>(FOwnedObjects)->Get(FModelTitleSlot));
}

void TModel::SetModelTitle(IQuilBase* title)
{
    if (FModelTitleSlot < 0 || FModelTitleSlot >= FOwnedObjects->GetCount()) return;
    com::Query<IInterfaceList>(FOwnedObjects)->Put(FModelTitleSlot, title);
}

com::Ptr<IQuilBase> TModel::GetCategoriesObject()
{
    if (FCategoriesObjectSlot < 0 || FCategoriesObjectSlot >= FOwnedObjects->GetCount()) return nullptr;
    return com::Query<IQuilBase>(com::Query<IInterfaceList>(FOwnedObjects)->Get(FCategoriesObjectSlot));
}

void TModel::SetCategoriesObject(IQuilBase* categories)
{
    if (FCategoriesObjectSlot < 0 || FCategoriesObjectSlot >= FOwnedObjects->GetCount()) return;
    com::Query<IInterfaceList>(FOwnedObjects)->Put(FCategoriesObjectSlot, categories);
}

com::Ptr<IQuilBase> TModel::GetDefaultVerificator()
{
    if (FDefaultVerificatorSlot < 0 || FDefaultVerificatorSlot >= FNotOwnedObjects->GetCount())
        return nullptr;
    return com::Query<IQuilBase>(com::Query<IInterfaceList>(FNotOwnedObjects)->Get(FDefaultVerificatorSlot));
}

void TModel::SetDefaultVerificator(IQuilBase* verificator)
{
    if (FDefaultVerificatorSlot < 0 || FDefaultVerificatorSlot >= FNotOwnedObjects->GetCount()) return;
    com::Query<IInterfaceList>(FNotOwnedObjects)->Put(FDefaultVerificatorSlot, verificator);
}

com::Ptr<IQuilBase> TModel::GetDefaultCodeGenerator()
{
    if (FDefaultCodeGeneratorSlot < 0 || FDefaultCodeGeneratorSlot >= FNotOwnedObjects->GetCount())
        return nullptr;
    return com::Query<IQuilBase>(
        com::Query<IInterfaceList>(FNotOwnedObjects)->Get(FDefaultCodeGeneratorSlot));
}

void TModel::SetDefaultCodeGenerator(IQuilBase* generator)
{
    if (FDefaultCodeGeneratorSlot < 0 || FDefaultCodeGeneratorSlot >= FNotOwnedObjects->GetCount()) return;
    com::Query<IInterfaceList>(FNotOwnedObjects)->Put(FDefaultCodeGeneratorSlot, generator);
}

// ---- default objects ------------------------------------------------------------------------------

com::Ptr<IQuilBase> TModel::CreateDefaultChild(std::int32_t objectType)
{
    const QByteArray starName = "*" + (FModelDef ? FModelDef->GetName().toUtf8() : QByteArray());
    return CreateNewObjectByFactory(objectType, starName, false, true);
}

com::Ptr<IQuilBase> TModel::CreateWorkingSet(const QString& name)
{
    const auto workingSet = CreateNewObjectByFactory(ModelObjectType::WorkingSet, QByteArray(), false, true);
    if (workingSet) workingSet->SetName(name);
    return workingSet;
}

void TModel::EnsureDefaultCodeGenerator()
{
    if (GetDefaultCodeGenerator()) return;
    if (FCodeGenerators->GetCount() > 0) {
        SetDefaultCodeGenerator(com::Query<IQuilBase>(FCodeGenerators->Get(0)).get());
        return;
    }
    if (const auto generator = CreateDefaultChild(GetCodeGeneratorObjectType()))
        SetDefaultCodeGenerator(generator.get());
}

void TModel::EnsureDefaultVerificatorAndWorkingSet()
{
    if (FVerificators2->GetCount() == 0) CreateDefaultChild(ModelObjectType::Verificator2);
    if (FWorkingSets->GetCount() == 0) CreateWorkingSet(QString::fromLatin1(kAllObjectsWorkingSet));
    if (FVerificators2->GetCount() == 0 || FWorkingSets->GetCount() == 0) return;
    if (const auto verificator = com::Query<IVerificator2>(FVerificators2->Get(0)))
        verificator->SetWorkingSet(com::Query<IQuilBase>(FWorkingSets->Get(0)).get());
}

void TModel::EnsureAllObjectsWorkingSet()
{
    if (FWorkingSets->GetCount() == 0) {
        const auto workingSet = CreateWorkingSet(QString::fromLatin1(kAllObjectsWorkingSet));
        if (FVerificators2->GetCount() > 0)
            if (const auto verificator = com::Query<IVerificator2>(FVerificators2->Get(0)))
                verificator->SetWorkingSet(workingSet.get());
    }
    if (FWorkingSets->GetCount() == 1) CreateWorkingSet(QStringLiteral("Excel Import - Export"));
    if (FWorkingSets->GetCount() == 2) CreateWorkingSet(QStringLiteral("CSV Import - Export"));
}

// ---- children -----------------------------------------------------------------------------------

com::Ptr<IQuilBase> TModel::CreateChildOfClass(const TBaseClass* cls, bool temp, bool init,
                                               const QByteArray& factoryName)
{
    return cls ? CreateObjectOfClass(*cls, temp, init, factoryName) : nullptr;
}

com::Ptr<IQuilBase> TModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                     bool temp, bool init)
{
    if (objectType == ModelObjectType::Verificator2) {
        const auto chooser = ModelServices().Verificator2Class;
        return CreateChildOfClass(chooser ? chooser(this) : nullptr, temp, init, factoryName);
    }
    if (!IsCommonModelObjectType(objectType)) return nullptr;
    return CreateChildOfClass(CommonModelObjectClass(objectType), temp, init, factoryName);
}

void TModel::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    IQuilList* list = nullptr;
    switch (const std::int32_t type = object->GetObjectType()) {
    case ModelObjectType::Note:
        list = FNotes.get();
        break;
    case ModelObjectType::NoteLine:
        list = FNoteLines.get();
        break;
    case ModelObjectType::ToDo:
        list = FToDoItems.get();
        break;
    case ModelObjectType::Category:
        list = FCategories.get();
        break;
    case ModelObjectType::Verificator:
        list = FVerificators.get();
        break;
    case ModelObjectType::CodeGenerator:
        list = FCodeGenerators.get();
        break;
    case ModelObjectType::ReportHTMLConfig:
    case ModelObjectType::ReportRTFConfig:
    case ModelObjectType::ReportPDFConfig:
        list = FReportConfigs.get();
        break;
    case ModelObjectType::Image:
        list = FImages.get();
        break;
    case ModelObjectType::Rectangle:
        list = FRectangles.get();
        break;
    case ModelObjectType::Ellipse:
        list = FEllipses.get();
        break;
    case ModelObjectType::SimpleText:
        list = FSimpleTexts.get();
        break;
    case ModelObjectType::LabelQuadrangle:
        list = FLabelQuadrangles.get();
        break;
    case ModelObjectType::LabelEllipse:
        list = FLabelEllipses.get();
        break;
    case ModelObjectType::WorkingSet:
        list = FWorkingSets.get();
        break;
    case ModelObjectType::Verificator2:
        list = FVerificators2.get();
        break;
    default:
        if (type >= ModelObjectType::DefaultDataSourceFirst && type <= ModelObjectType::DefaultDataSourceLast)
            list = FDefaultDataSources.get();
        break;
    }
    if (list) list->Add(object);
}

void TModel::ObjectCreated(IQuilBase* object)
{
    TRootBase::ObjectCreated(object);
    for (int i = 0; i < FCodeGenerators->GetCount(); ++i)
        if (const auto generator = com::Query<ICodeGeneratorObjectWatch>(FCodeGenerators->Get(i)))
            generator->NotifyObjectCreated(object);
    const std::int32_t type = object ? object->GetObjectType() : 0;
    for (const auto& entry : GetDiagramTypes()) {
        if (entry.ObjectType != type) continue;
        if (entry.Shape)
            PlaceShapesOnAutoFillWorkSpaces(object, entry.DiagramType);
        else
            PlaceLinesOnAutoFillWorkSpaces(object, entry.DiagramType);
        break;
    }
}

void TModel::UnlinkObject(IQuilBase* object)
{
    TRootBase::UnlinkObject(object);
    // A graphic object lives only on its diagrams: its shapes go with it.
    if (object) {
        const std::int32_t type = object->GetObjectType();
        if (type >= ModelObjectType::Image && type <= ModelObjectType::LabelEllipse)
            DeleteShapesOfObjectInWorkSpaces(object->GetId());
    }
    for (int i = 0; i < FCodeGenerators->GetCount(); ++i)
        if (const auto generator = com::Query<ICodeGeneratorObjectWatch>(FCodeGenerators->Get(i)))
            generator->NotifyObjectRemoved(object);
}

com::Ptr<IExternalCopyWrapper> TModel::CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data)
{
    if (RootBaseServices().CreateExternalCopyWrapper)
        return TRootBase::CreateExternalCopyWrapper(source, data);
    const auto wrapper = Create<TModelExternalCopyWrapper>(source, QByteArray());
    wrapper->SetModelDefId(GetModelDefId());
    return com::Ptr<IExternalCopyWrapper>(wrapper.get());
}

com::Ptr<IUnknown> TModel::GetPattern()
{
    return com::Ptr<IUnknown>(FPrototypePattern.get());
}

com::Ptr<IQuilList> TModel::CollectObjects()
{
    const auto list = TRootBase::CollectObjects();
    if (const auto categories = GetCategoriesObject()) list->Add(categories.get());
    return list;
}

// ---- names --------------------------------------------------------------------------------------

QString TModel::GetName()
{
    if (const auto title = com::Query<IModelTitle>(GetModelTitle())) return title->GetModelName();
    return FPendingName;
}

void TModel::SetName(const QString& name)
{
    if (const auto title = com::Query<IModelTitle>(GetModelTitle())) {
        title->SetModelName(name);
        return;
    }
    FPendingName = name;
}

QString TModel::GenerateNameInList(IQuilBase* object, IQuilList* list)
{
    return FNameProvider->GetNewName(FBaseId, object, list);
}

QString TModel::GenerateNameWithKey(IQuilBase* object, IQuilList* list, IQuilBase* keyObject)
{
    return FNameProvider->GetNewName(keyObject ? keyObject->GetId() : com::NullGuid, object, list);
}

QString TModel::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    const std::int32_t type = child->GetObjectType();
    if (type == ModelObjectType::NoteLine) return QString();
    for (const auto& entry : kNamedLists)
        if (entry.ObjectType == type) return GenerateNameInList(child, GetListProperty(entry.List).get());
    // The list the class template names for the type.
    com::Ptr<IQuilList> list;
    if (const auto tpl = GetClassTemplate())
        for (int i = 0; i < tpl->GetLinkCount() && !list; ++i) {
            const auto link = tpl->GetLink(i);
            const auto target = link ? link->GetTargetTemplate() : nullptr;
            if (target && target->GetObjectType() == type)
                list = GetListProperty(link->GetTargetPropertyName());
        }
    if (list) {
        const QString name = GenerateNameInList(child, list.get());
        if (!name.trimmed().isEmpty()) return name;
    }
    return TRootBase::GenerateChildName(child);
}

QString TModel::AdjustNewName(const QString& name, std::int32_t objectType)
{
    IQuilList* list = objectType == ModelObjectType::ToDo       ? FToDoItems.get()
                      : objectType == ModelObjectType::Category ? FCategories.get()
                                                                : nullptr;
    if (!list) return name;
    // 64-bit, so a list that holds the largest 32-bit number still gets a next one.
    for (qint64 number = 1;; ++number) {
        QString candidate = name + QString::number(number);
        if (list->IndexOfName(candidate) < 0) return candidate;
    }
}

// ---- the index of all objects --------------------------------------------------------------------

void TModel::RegisterObject(IQuilBase* object)
{
    if (!object || com::SameObject(object, Self())) return;
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    if (internal && internal->IsTempObj()) return;
    FAllObjects->Add(object);
    if (FSuffixIndex) FSuffixIndex->Added(object);
}

void TModel::UnregisterObject(IQuilBase* object)
{
    if (!object) return;
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    if (internal && internal->IsTempObj()) return;
    if (FAllObjects->Remove(object) >= 0 && FSuffixIndex) FSuffixIndex->Removed(object);
}

void TModel::ObjectIdChanged(IQuilBase* object, const GUID& oldId)
{
    if (FAllObjects) FAllObjects->Rekey(object, oldId);
}

com::Ptr<IQuilList> TModel::GetAllObjects()
{
    return com::Ptr<IQuilList>(FAllObjects.get());
}

com::Ptr<IQuilBase> TModel::FindObjectById(const GUID& id)
{
    if (const auto indexed = com::Query<IQuilBase>(FAllObjects->GetById(id))) return indexed;
    if (FModelDef)
        if (auto found = FModelDef->FindObjectById(id)) return found;
    return TRootBase::FindObjectById(id);
}

// --- edit objects ---

com::Ptr<IUnknown> TModel::CreateEditObjectById(const GUID& id)
{
    const auto object = FindObjectById(id);
    return object ? CreateRegisteredEditObject(GetModelKind(), Self(), object.get()) : nullptr;
}

com::Ptr<IUnknown> TModel::CreateCategoriesEditObject()
{
    return CreateRegisteredListEditObject(GetModelKind(), ModelObjectType::Category, Self(),
                                          FCategories.get());
}

com::Ptr<IUnknown> TModel::CreateToDoItemsEditObject()
{
    return CreateRegisteredListEditObject(GetModelKind(), ModelObjectType::ToDo, Self(), FToDoItems.get());
}

com::Ptr<IUnknown> TModel::CreateModelTitleEditObject()
{
    const auto title = GetModelTitle();
    return title ? CreateRegisteredEditObject(GetModelKind(), Self(), title.get()) : nullptr;
}

void TModel::CheckOwnership()
{
    try {
        TRootBase::CheckOwnership();
        for (int i = 0; i < FAllObjects->GetCount(); ++i) {
            const auto object = com::Query<IQuilBase>(FAllObjects->Get(i));
            if (!object) continue;
            const GUID id = object->GetId();
            const auto inTree = WalkTree(
                Self(), nullptr, [&id](IQuilBase* node, void*, bool& stop) { stop = node->GetId() == id; });
            if (inTree) continue;
            throw EQuilBaseClassesException(
                QStringLiteral("Object \"%1\" of class \"%2\" exists in model, but "
                               "has not been found.")
                    .arg(object->GetName(), object->GetClassNameStr()),
                QString());
        }
    } catch (const EQuilException& e) {
        rtl::MessageRequest request;
        request.text = e.ErrorText;
        request.type = rtl::MsgDlgType::Warning;
        request.buttons = rtl::mbOK;
        rtl::Ui().MessageDlg(request);
    }
}

// ---- lifecycle ----------------------------------------------------------------------------------

void TModel::InitNewObject()
{
    TRootBase::InitNewObject();
    if (FApplication) FStorageParams = FApplication->NewDefaultStorageParams();
    // The model definition may have brought "All Objects" already; a second one would leave the
    // model with two of that name and without "Excel Import - Export".
    EnsureAllObjectsWorkingSet();
}

void TModel::EnsureLoadedCategoriesObject()
{
    if (GetCategoriesObject() || !FModelDef) return;
    GUID stored = com::NullGuid;
    for (int w = 0; w < GetWorkSpaceCount() && stored == com::NullGuid; ++w) {
        const auto workSpace = GetWorkSpace(w);
        for (int i = 0; workSpace && i < workSpace->GetShapeCount() && stored == com::NullGuid; ++i) {
            const auto shape = com::Query<IQuilBase>(workSpace->GetShape(i));
            if (shape && shape->GetObjectType() == WorkSpaceObjectType::ShapeCategories)
                if (const auto ids = com::Query<IStoredParentBaseId>(shape))
                    stored = ids->GetStoredParentBaseId();
        }
    }
    // An id some loaded object already has is not taken over.
    if (stored != com::NullGuid && FAllObjects->IndexOfId(stored) >= 0) stored = com::NullGuid;
    CreateCategoriesObject(stored);
}

void TModel::CreateCategoriesObject(const GUID& id)
{
    const auto categories =
        CreateObjectOfClass(BaseClassOf<TCategories>(), false, false, "*" + FModelDef->GetName().toUtf8());
    if (id != com::NullGuid) categories->SetId(id);
    SetCategoriesObject(categories.get());
    categories->InitNewObject();
    if (FAllObjects->IndexOfId(categories->GetId()) < 0) RegisterObject(categories.get());
}

void TModel::ConsolidateReferences()
{
    // Before the shapes look for the objects they show.
    EnsureLoadedCategoriesObject();
    TRootBase::ConsolidateReferences();
    FLastCategoryNumber = GetHighestNameSuffix(FCategories.get(), QStringLiteral("Category"));
    FLastToDoNumber = GetHighestNameSuffix(FToDoItems.get(), QStringLiteral("ToDo"));
    EnsureAllObjectsWorkingSet();
    if (FHistoryManager) FHistoryManager->SetBusy(false);
}

void TModel::ReleaseHistory()
{
    if (const auto history = std::move(FHistoryManager)) {
        history->Clear();
        history->Detach();
    }
}

void TModel::LeaveApplication()
{
    if (!FApplication) return;
    if (FApplication->FindOpenModelBySenderKey(FSenderKey)) FApplication->RemoveModel(this);
}

void TModel::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    FRemoving = true;
    ReleaseHistory();
    LeaveApplication();
    FAllObjects->Clear();
    if (FSuffixIndex) FSuffixIndex->Clear();
    TRootBase::Remove(sender);
}

void TModel::ReleaseReferences()
{
    ReleaseHistory();
    if (!FTempObj && FOwner) LeaveApplication();
    FAllObjects->Clear();
    if (FSuffixIndex) FSuffixIndex->Clear();
    if (!FTempObj) NotifyRootKind(ObjectMessageKind::Removing);
    TRootBase::ReleaseReferences();
}

void TModel::ReleaseTree()
{
    if (!FTempObj) {
        for (int i = 0; i < FWorkSpaces->GetCount(); ++i)
            if (const auto workSpace = com::Query<IQuilBase>(FWorkSpaces->Get(i)))
                workSpace->NotifyRootKind(ObjectMessageKind::Removing);
        FRemoving = true;
    }
    TRootBase::ReleaseTree();
}

void TModel::Delete()
{
    if (const auto wrapper = std::move(FProjectModelWrapper)) {
        wrapper->ReleaseModel();
        FProject = nullptr;
    }
    ReleaseTree();
}

void TModel::ClearOwnedTree()
{
    TRootBase::ClearOwnedTree();
    FAllObjects->Clear();
    if (FSuffixIndex) FSuffixIndex->Clear();
}

// ---- workspaces ---------------------------------------------------------------------------------

com::Ptr<IQuilBase> TModel::NewWorkSpaceWithUndo(const QString& name)
{
    const auto history = FHistoryManager;
    com::Ptr<IQuilBase> workSpace;
    InUndoStep(history.get(), FBaseId, [&] {
        workSpace = NewWorkSpace(name);
        if (history && workSpace) {
            workSpace->NotifyRootKind(ObjectMessageKind::Created);
            workSpace->BeforeChange(1);
        }
    });
    return workSpace;
}

void TModel::DeleteBrokenNoteLines()
{
    for (int i = FNoteLines->GetCount() - 1; i >= 0; --i) {
        if (i >= FNoteLines->GetCount()) continue;
        const auto line = com::Query<IQuilLinkObject>(FNoteLines->Get(i));
        if (!line || (line->GetO1() && line->GetO2())) continue;
        if (const auto object = com::Query<IQuilBase>(line)) object->Delete();
    }
}

void TModel::HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                 const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                 std::int32_t parameter)
{
    TRootBase::HandleObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    if (objectType != ModelObjectType::Category) return;
    // The shapes and lines that show the category's objects are refreshed by their workspaces.
    if (const auto category = com::Query<ICategory>(FindObjectById(objectId)))
        if (const auto members = category->GetObjects()) {
            const auto workSpaces = AllWorkSpaces();
            for (int i = 0; i < members->GetCount(); ++i) {
                const auto member = members->Get(i);
                if (!member) continue;
                for (const auto& workSpace : workSpaces) {
                    workSpace->NotifyShapesOfObject(member->GetId(), ObjectMessageKind::Changed);
                    workSpace->NotifyLinesOfObject(member->GetId(), ObjectMessageKind::Changed);
                }
            }
        }
    if (const auto categories = GetCategoriesObject()) categories->NotifyRootKind(ObjectMessageKind::Changed);
}

void TModel::RefreshModelTitle()
{
    const auto title = com::Query<IModelTitle>(GetModelTitle());
    if (!title) return;
    title->TouchModifiedDate();
    title->NotifyRootKind(ObjectMessageKind::Changed);
}

// ---- modified state and transactions --------------------------------------------------------------

std::uint8_t TModel::GetStateFlag()
{
    if (IsHeldByVersionControl()) return 0;
    return TRootBase::GetStateFlag();
}

void TModel::SetStateFlag(std::uint8_t flag)
{
    if (FStateFlag != 0 && flag == 0 && FProject && FProject->GetVersionControlFlag() && FProjectModelWrapper)
        FProjectModelWrapper->SetFileState(4);
    TRootBase::SetStateFlag(flag);
}

void TModel::StateFlagChanged()
{
    TRootBase::StateFlagChanged();
    if (const auto notify = ModelServices().ModelModifiedChanged) notify(FStateFlag != 0, this);
    BroadcastInTransaction(ModelMessageKind::ModifiedChanged);
}

void TModel::BroadcastInTransaction(std::uint8_t kind)
{
    if (!FMessageSender) return;
    const GUID transaction = com::CreateGuid();
    FMessageSender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                  ObjectMessageKind::BeginTransaction, 0);
    // The transaction is closed also when a listener fails.
    try {
        FMessageSender->ObjectMessage(com::NullGuid, FBaseId, com::NullGuid, transaction, GetObjectType(),
                                      kind, 0);
    } catch (...) {
        FMessageSender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                      ObjectMessageKind::EndTransaction, 0);
        throw;
    }
    FMessageSender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                  ObjectMessageKind::EndTransaction, 0);
}

GUID TModel::BeginTransaction(const QString& caption)
{
    const GUID transaction = com::CreateGuid();
    if (FMessageSender)
        FMessageSender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transaction, 0,
                                      ObjectMessageKind::BeginTransaction, 0);
    if (FHistoryManager) FHistoryManager->BeginStep(transaction, caption);
    return transaction;
}

void TModel::EndTransaction(const GUID& transactionId)
{
    if (FHistoryManager) FHistoryManager->EndStep();
    if (FMessageSender)
        FMessageSender->ObjectMessage(com::NullGuid, com::NullGuid, com::NullGuid, transactionId, 0,
                                      ObjectMessageKind::EndTransaction, 0);
}

// ---- file, project and caption ------------------------------------------------------------------

QString TModel::GetFilePath()
{
    return FStorageParams ? FStorageParams->GetFileName() : QString();
}

QString TModel::GetFileNameOrUnsaved()
{
    const QString fileName = GetFilePath();
    return fileName.isEmpty() ? QStringLiteral("Unsaved Model") : fileName;
}

QString TModel::GetDisplayCaption()
{
    const auto title = com::Query<IModelTitle>(GetModelTitle());
    const QString version = title ? title->GetVersion() : QString();
    if (version.isEmpty()) return GetName();
    return QStringLiteral("%1 (%2)").arg(GetName(), version);
}

bool TModel::IsHeldByVersionControl()
{
    return FProject && GetLockState() == 3 && FProject->GetVersionControlFlag();
}

std::uint8_t TModel::GetFileState()
{
    return FProjectModelWrapper ? FProjectModelWrapper->GetFileState() : FFileState;
}

std::uint8_t TModel::GetLockState()
{
    return FProjectModelWrapper ? FProjectModelWrapper->GetLockState() : FLockState;
}

QString TModel::GetVersion()
{
    return FProjectModelWrapper ? FProjectModelWrapper->GetVersion() : FVersion;
}

// ---- naming convention ----------------------------------------------------------------------------

void TModel::SetNamingConvFile(const QString& fileName)
{
    if (fileName == FNamingConvFile) return;
    FNamingConvFile = fileName;
    if (fileName.isEmpty()) {
        FNamingConvention = nullptr;
        return;
    }
    const auto load = ModelServices().LoadNamingConvention;
    FNamingConvention = load ? load(fileName) : nullptr;
    if (FNamingConvention) return;
    GlobalLog->AddMessage(QStringLiteral("Naming conventions have not been loaded."),
                          QStringLiteral("File \"%1\" with naming convention definition linked to model "
                                         "\"%2\" has not been found.")
                              .arg(fileName, GetName()),
                          1013, 3, 0, false);
}

void TModel::SetNamingConvention(INamingConvention* convention)
{
    FNamingConvention = convention;
    if (!convention) {
        FNamingConvFile.clear();
        return;
    }
    const auto fileNameOf = ModelServices().NamingConventionFileName;
    FNamingConvFile = fileNameOf ? fileNameOf(convention) : QString();
    if (const auto apply = ModelServices().ApplyNamingConvention) apply(convention, this);
}

// ---- refreshing the user interface ----------------------------------------------------------------

void TModel::RefreshModel()
{
    if (const auto post = ModelServices().PostToMainWindow) post(kRefreshModelMessage, 0, this);
}

void TModel::RefreshWorkspace(const GUID& workSpaceId)
{
    const auto post = ModelServices().PostToMainWindow;
    if (!post) return;
    // The copy belongs to the receiver.
    auto* copy = new GUID(workSpaceId);
    post(kRefreshWorkspaceMessage, reinterpret_cast<std::uintptr_t>(copy), this);
}

// ---- locks --------------------------------------------------------------------------------------

namespace {

com::Ptr<ILockModel> ModelLockOf(ILockManager* manager)
{
    return com::Query<ILockModel>(manager);
}

} // namespace

std::int32_t TModel::GetModelLockState()
{
    const auto lock = ModelLockOf(FLockManager.get());
    if (!lock) return 0;
    if (lock->GetModelIsLocked()) return 1;
    // A model change in progress counts as locked for the lock manager; it is the service's hold.
    if (FLockManager->IsModelReserved()) return 3;
    if (FLockManager->IsAnythingLocked()) return 2;
    return 0;
}

std::int32_t TModel::LockModel()
{
    const std::int32_t state = GetModelLockState();
    const auto lock = ModelLockOf(FLockManager.get());
    if (state != 0 || !lock) return state;
    lock->LockModel();
    NotifyRootKind(ModelMessageKind::Locked);
    return state;
}

std::int32_t TModel::UnlockModel()
{
    const auto lock = ModelLockOf(FLockManager.get());
    if (!lock || !lock->GetModelIsLocked()) return 1;
    lock->UnlockModel();
    if (!FRemoving) NotifyRootKind(ModelMessageKind::Unlocked);
    return 0;
}

std::int32_t TModel::LockObjectById(const GUID& id)
{
    if (!FLockManager) return 0;
    if (GetLockFlag()) return 1;
    if (FLockManager->GetObjectLockKind(id) != 0) return 2;
    if (FLockManager->IsModelReserved()) return 3;
    FLockManager->LockObject(id, FBaseId, com::NullGuid, 2);
    return 0;
}

std::int32_t TModel::UnlockObjectById(const GUID& id)
{
    if (!FLockManager || FLockManager->GetObjectLockKind(id) == 0) return 2;
    FLockManager->UnlockObject(id, FBaseId);
    return 0;
}

bool TModel::GetLockFlag()
{
    const auto lock = ModelLockOf(FLockManager.get());
    return lock && lock->GetModelIsLocked();
}

bool TModel::Lock()
{
    const auto service = QueryMessageSender();
    if (!service) return TRootBase::Lock();
    if (service->GetObjectLockKind(FBaseId) == 0)
        service->LockObject(FBaseId, ScriptLockerId(), com::NullGuid, 2);
    BroadcastInTransaction(ModelMessageKind::Locked);
    return true;
}

bool TModel::UnLock()
{
    const auto service = QueryMessageSender();
    if (!service) return TRootBase::UnLock();
    if (service->GetObjectLockKind(FBaseId) != 0) service->UnlockObject(FBaseId, ScriptLockerId());
    const bool unlocked = service->GetObjectLockKind(FBaseId) == 0;
    BroadcastInTransaction(ModelMessageKind::Unlocked);
    return unlocked;
}
