#include "model/Base.h"

#include "model/BaseClassesException.h"
#include "model/Consolidator.h"
#include "model/ModelBaseServices.h"
#include "model/NameSuffix.h"
#include "model/QuilListOfLists.h"
#include "model/RootBaseIntf.h"

#include "core/QuilException.h"
#include "core/QuilListProxy.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOProperty.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr std::uint8_t kWideString = QuilAOType::WideString;
const QString kAbstractDefaultName = QStringLiteral("Abstract Error DefaultObjectName ");

com::Ptr<IQuilList> NewNamedList(const QString& name, bool listOfLists)
{
    com::Ptr<IQuilList> list = listOfLists ? com::Ptr<IQuilList>(Create<TQuilListOfLists>().get())
                                           : com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

// Empties a list item by item from the front, so each item leaves while the rest stays whole.
void EmptyList(IUnknown* list)
{
    if (const auto l = com::Query<IInterfaceList>(list))
        while (l->GetCount() > 0)
            l->Delete(0);
}

} // namespace

std::vector<com::Ptr<IInterfaceList>> ListsOfList(IUnknown* lists)
{
    std::vector<com::Ptr<IInterfaceList>> result;
    const auto l = com::Query<IInterfaceList>(lists);
    if (!l) return result;
    for (int i = 0; i < l->GetCount(); ++i)
        if (auto item = com::Query<IInterfaceList>(l->Get(i))) result.push_back(item);
    return result;
}

com::Ptr<IInterfaceList> ListOfPropertyValue(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue))
            return com::Query<IInterfaceList>(proxy->GetList());
        return com::Query<IInterfaceList>(value.DispatchValue);
    }
    if (value.Type == QuilAOType::List && value.ListValue) return com::Query<IInterfaceList>(value.ListValue);
    return nullptr;
}

// --- construction ---

bool TBase::HasStar(const QByteArray& scriptClassName)
{
    return scriptClassName.contains('*');
}

QString TBase::ScriptKeyOf(const QByteArray& scriptClassName)
{
    // A "*" name is completed from the factory in GetDefaultClassName, which needs the class's
    // overrides: the scripting base then asks for the default name.
    if (HasStar(scriptClassName)) return QString();
    return QString::fromLatin1(scriptClassName);
}

TBase::TBase(IQuilBase* owner, const QByteArray& scriptClassName)
    : TQuilAOScripting(ScriptKeyOf(scriptClassName)),
      FDefaultValuesName(std::make_unique<TDefaultValuesName>())
{
    SetOwner(owner);
    FRandomTag = static_cast<std::int32_t>(QRandomGenerator::global()->bounded(1000));
    FOwnedLists = NewNamedList(QStringLiteral("List Of Lists Owned"), true);
    FNotOwnedLists = NewNamedList(QStringLiteral("List of Lists Not Owned"), true);
    FOwnedObjects = NewNamedList(QStringLiteral("List of Owned Objects"), false);
    FNotOwnedObjects = NewNamedList(QStringLiteral("List of Not Owned Objects"), false);
    FIgnoreListWorkingSet = NewNamedList(QStringLiteral("IgnoreListWorkingSet"), false);
    FNotOwnedLists->Add(FIgnoreListWorkingSet.get());
    FSerial = NextObjectSerial();
    FModified = false;
    FHistoryAction = 0;
    if (HasStar(scriptClassName)) {
        FStarName = true;
        FStarSuffix = QString::fromLatin1(scriptClassName.mid(scriptClassName.indexOf('*') + 1));
    }
    if (owner)
        if (const auto internal = BaseInternal(owner)) FHistoryManager = internal->GetHistoryManager();
}

TBase::TBase(EmptyTag) : TQuilAOScripting(QString()) {}

TBase::~TBase()
{
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        list->Clear();
    if (FNotOwnedLists) FNotOwnedLists->Clear();
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        list->Clear();
    if (FOwnedLists) FOwnedLists->Clear();
}

void* TBase::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IQuilBase, IQuilBaseCore, _IQuilBaseInternal, IQuilBaseEditable,
                               IQuilBaseSerializable, IQuilBaseSerializableExtended, IQuilBaseLinkTest,
                               IFormattedName, IQuilBaseNaming, IQuilBaseVerification, IQuilBaseDefaultName,
                               IQuilBaseReferenceUpkeep, IAppVarSupport>(this, iid))
        return p;
    return TQuilAOScripting::GetInterface(iid);
}

const TQuilAOFactoryClass* TBase::GetQuilAOFactoryClass() const
{
    return &TBaseFactory::StaticClass();
}

QString TBase::GetDefaultClassName()
{
    if (FStarName) {
        const TQuilAOFactoryClass* factory = GetQuilAOFactoryClass();
        return (factory ? factory->DefaultKey() : QString()) + FStarSuffix;
    }
    QString name = TQuilAOScripting::GetDefaultClassName();
    if (const auto root = GetRoot())
        if (const auto provider = com::Query<IModelDefProvider>(root))
            if (const auto modelDef = provider->GetModelDef())
                name += QString::fromLatin1(modelDef->GetAbbrev());
    return name;
}

com::Ptr<IClassDefStruct> TBase::GetObjectTypeStruct()
{
    const auto build = ModelBaseServices().BuildObjectTypeStruct;
    if (!build) return nullptr;
    const auto provider = com::Query<IModelDefProvider>(GetRoot());
    const auto modelDef = provider ? provider->GetModelDef() : nullptr;
    // A structure of its own: the selection copies it and it is torn down here.
    com::Ptr<IClassDefStruct> source = TQuilAOScripting::CreateClassDefStruct();
    if (!source) return nullptr;
    const QString className = GetScriptClassName();
    com::Ptr<IClassDefStruct> result;
    try {
        result = build(source.get(), modelDef.get(), className, className);
    } catch (...) {
        ReplaceClassDefStruct(source, nullptr);
        throw;
    }
    ReplaceClassDefStruct(source, nullptr);
    return result;
}

com::Ptr<IDispatch> TBase::GetParentDispatch()
{
    return com::Query<IDispatch>(FOwner);
}

// --- identity ---

void TBase::SetId(const GUID& id)
{
    if (id == FBaseId) return;
    const GUID oldId = FBaseId;
    FBaseId = id;
    NotifyIdChanged(oldId);
}

GUID TBase::NewId()
{
    const GUID oldId = FBaseId;
    FBaseId = com::CreateGuid();
    NotifyIdChanged(oldId);
    return FBaseId;
}

void TBase::NotifyIdChanged(const GUID& oldId)
{
    if (!FOwner) return;
    if (const auto index = com::Query<IObjectIdIndex>(GetRoot())) index->ObjectIdChanged(Self(), oldId);
}

std::int64_t TBase::GetTreeInstanceSize()
{
    std::int64_t size = GetInstanceSize();
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto child = BaseInternal(list->Get(i))) size += child->GetTreeInstanceSize();
    return size;
}

QByteArray TBase::GetScriptClassNameA()
{
    return GetScriptClassName().toLatin1();
}

// --- names ---

void TBase::SetName(const QString& name)
{
    SetNameInternal(name.trimmed());
}

void TBase::SetNameInternal(const QString& name)
{
    const QString before = FName;
    FName = name;
    if (!NameTextHeld(Self())) ReportNameText(Self(), false, before, FName);
    if (!FDefaultValuesName) return;
    // The name defaults apply once, at the first naming; later renames leave those properties alone.
    const std::unique_ptr<TDefaultValuesName> defaults = std::move(FDefaultValuesName);
    for (const auto& record : defaults->Records)
        SetPropertyValue(record.PropertyIndex, QuilAOWideStringValue(ResolveAppVars(record.DefaultText)),
                         false);
}

QString TBase::GetQualifiedName()
{
    QString owner;
    if (const auto naming = com::Query<IQuilBaseNaming>(FOwner)) owner = naming->GetQualifiedName();
    return owner + ClassName() + QLatin1Char('+') + GetName();
}

QString TBase::GetDefaultObjectName()
{
    if (!FDefaultObjectName.isEmpty()) return FDefaultObjectName;
    return kAbstractDefaultName + ClassName();
}

bool TBase::IsDefaultName()
{
    const QString base = GetDefaultObjectName();
    if (!FName.startsWith(base) || FName.size() == base.size()) return false;
    const QString rest = FName.mid(base.size());
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString TBase::GetNewObjectBaseName(std::int32_t)
{
    return QStringLiteral("NewObject");
}

QString TBase::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    QString base = child->GetDefaultObjectName();
    // A class that names no default would otherwise pass the error text on as the child's name.
    if (base.startsWith(kAbstractDefaultName)) base = GetNewObjectBaseName(child->GetObjectType());
    return GenerateNameFromBase(base);
}

QString TBase::GenerateNameFromBase(const QString& base)
{
    // Containers make the name unique; the base answers the base name itself, never an error text.
    return base.isEmpty() ? GetNewObjectBaseName(0) : base;
}

QString TBase::GenerateNameInRoot(IQuilBase* object)
{
    // Without an object (or a root) there is no name to make: empty, and the callers keep the old name.
    if (!object) return QString();
    const auto root = GetRoot();
    if (!root) return QString();
    return root->GenerateChildName(object);
}

void TBase::AssignDefaultName()
{
    if (!FName.isEmpty() || !FOwner) return;
    const QString name = FOwner->GenerateChildName(Self());
    if (!name.isEmpty()) SetName(name);
}

void TBase::ResetNameToDefault()
{
    if (!FOwner) return;
    const QString name = FOwner->GenerateChildName(Self());
    if (name.isEmpty()) return;
    SetName(name);
    if (const auto caption = com::Query<ICaptionSupport>(Self())) caption->SetCaption(GetName());
}

// --- application variables ---

void TBase::GetAppVarNames(QStringList& list)
{
    for (int i = 0; i < GetMacroCount(); ++i) {
        QString name;
        GetMacroName(i, name);
        list << name;
    }
}

void TBase::GetMacroName(int index, QString& name)
{
    static const char* const kNames[] = {"Date", "Year",     "UniqueNumber", "Author",
                                         "Time", "DateTime", "OwnerName",    "OwnerCaption"};
    if (index >= 0 && index < 8) name = QString::fromLatin1(kNames[index]);
}

QString TBase::GetMacroValue(int index, IUnknown*)
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    switch (index) {
    case 0:
        return locale.toString(now.date(), QLocale::ShortFormat);
    case 1:
        return QString::number(now.date().year());
    case 2: {
        if (!FOwner) return QString();
        const com::Ptr<IQuilList> holder = OwnerListOfProperty(OwnerPropertyFor(true));
        if (!holder) return QString();
        int largest = -1;
        for (int i = 0; i < holder->GetCount(); ++i) {
            const auto item = holder->Get(i);
            if (!item || com::Identity(item.get()) == com::Identity(Self())) continue;
            const QString name = item->GetName();
            int start = name.size();
            while (start > 0 && name[start - 1].isDigit() && name[start - 1].unicode() < 128)
                --start;
            if (start == name.size()) continue;
            bool ok = false;
            const int value = name.mid(start).toInt(&ok);
            if (ok) largest = std::max(largest, value);
        }
        return QString::number(std::max(1, largest + 1));
    }
    case 3:
        return ModelBaseServices().GetAuthor ? ModelBaseServices().GetAuthor() : QString();
    case 4:
        return locale.toString(now.time(), QLocale::LongFormat);
    case 5:
        return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
               locale.toString(now.time(), QLocale::LongFormat);
    case 6:
        return FOwner ? FOwner->GetName() : QString();
    case 7:
        if (!FOwner) return QString();
        if (const auto caption = com::Query<ICaptionSupport>(FOwner)) return caption->GetCaption();
        return FOwner->GetName();
    default:
        return QString();
    }
}

QString TBase::ResolveAppVarsWith(const QString& text, IUnknown* codeGenerator)
{
    QString result;
    QString variable;
    int level = 0;
    for (int i = 0; i < text.size(); ++i) {
        const bool opens = text[i] == u'<' && i + 1 < text.size() && text[i + 1] == u'%';
        const bool closes = text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'>';
        if (level == 0) {
            if (opens) {
                level = 1;
                variable.clear();
                ++i;
            } else {
                result += text[i];
            }
            continue;
        }
        if (opens) {
            ++level;
            variable += QStringLiteral("<%");
            ++i;
            continue;
        }
        if (closes && level > 1) {
            --level;
            variable += QStringLiteral("%>");
            ++i;
            continue;
        }
        if (!closes) {
            variable += text[i];
            continue;
        }
        ++i;
        level = 0;
        if (variable.contains(QStringLiteral("<%"))) {
            result += QStringLiteral("<%") + variable + QStringLiteral("%>");
            continue;
        }
        bool resolved = false;
        for (int m = 0; m < GetMacroCount() && !resolved; ++m) {
            QString name;
            GetMacroName(m, name);
            if (name.compare(variable, Qt::CaseInsensitive) != 0) continue;
            result += GetMacroValue(m, codeGenerator);
            resolved = true;
        }
        if (resolved) continue;
        const int index = PropertyIndexOf(variable);
        if (index >= 0) {
            const auto property = GetPropertyDef(index);
            if (property && property->GetDataType() == kWideString) {
                QuilAOVariant value;
                GetPropertyValue(index, true, value);
                result += value.WideValue;
                continue;
            }
        }
        result += QStringLiteral("<%") + variable + QStringLiteral("%>");
    }
    if (level != 0) return QStringLiteral("INVALID EXPRESSION");
    return result;
}

int TBase::PropertyIndexOf(const QString& name)
{
    for (int i = 0; i < GetPropertyCount(); ++i)
        if (const auto property = GetPropertyDef(i))
            if (property->GetName().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// --- ownership ---

void TBase::DoSetOwner(IQuilBase* owner)
{
    FOwner = owner;
}

com::Ptr<IQuilBase> TBase::GetRoot()
{
    return FOwner ? FOwner->GetRoot() : nullptr;
}

GUID TBase::GetRootGuid()
{
    const auto root = GetRoot();
    if (!root || com::Identity(root.get()) == com::Identity(Self())) return com::NullGuid;
    return root->GetRootGuid();
}

void TBase::SetRootGuid(const GUID& id)
{
    const auto root = GetRoot();
    if (root && com::Identity(root.get()) != com::Identity(Self())) root->SetRootGuid(id);
}

com::Ptr<IUnknown> TBase::GetPattern()
{
    const auto root = GetRoot();
    if (!root || com::Identity(root.get()) == com::Identity(Self())) return nullptr;
    return root->GetPattern();
}

bool TBase::IsFoundInOwner()
{
    if (!FOwner) return false;
    const auto found = FOwner->FindObjectById(FBaseId);
    return found && com::Identity(found.get()) == com::Identity(Self());
}

QByteArray TBase::OwnerPropertyFor(bool byClass)
{
    // The owner's class template says which of its properties holds objects like this one.
    const auto owner = com::Query<_IQuilBaseInternal>(FOwner);
    TBase* ownerObject = owner ? owner->AsObject() : nullptr;
    const auto tpl = ownerObject ? ownerObject->GetClassTemplate() : nullptr;
    if (!tpl) return QByteArray();
    const QByteArray className = GetScriptClassNameA();
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        const auto target = link ? link->GetTargetTemplate() : nullptr;
        if (!target) continue;
        if (byClass ? target->GetName() == className : target->GetObjectType() == GetObjectType())
            return link->GetTargetPropertyName();
    }
    return QByteArray();
}

com::Ptr<IQuilList> TBase::OwnerListOfProperty(const QByteArray& property)
{
    if (property.isEmpty() || !FOwner) return nullptr;
    const auto owner = com::Query<_IQuilBaseInternal>(FOwner);
    return owner ? owner->GetListProperty(property) : nullptr;
}

com::Ptr<IQuilList> TBase::GetOwnerList()
{
    return OwnerListOfProperty(OwnerPropertyFor(false));
}

void TBase::ObjectCreated(IQuilBase* object)
{
    if (FOwner) FOwner->ObjectCreated(object);
}

void TBase::NotifyRoot(std::uint8_t kind, std::int32_t parameter)
{
    const auto root = com::Query<IQuilRootBase>(GetRoot());
    if (!root) return;
    const GUID ownerId = FOwner ? FOwner->GetId() : com::NullGuid;
    root->DispatchObjectMessage(com::NullGuid, FBaseId, ownerId, com::NullGuid, GetObjectType(), kind,
                                parameter);
}

// --- history ---

bool TBase::CanRecordHistory()
{
    if (FTempObj) return false;
    const auto root = BaseInternal(GetRoot());
    if (!root) return false;
    const auto manager = root->GetHistoryManager();
    return manager && !manager->IsBusy();
}

void TBase::BeforeChange(std::uint8_t kind)
{
    if (!FTempObj && FHistoryManager && !FHistoryManager->IsBusy()) {
        FHistoryAction = kind;
        FHistoryManager->RecordChange(Self());
        if (kind != 0) FModified = true;
    }
    const auto base = GetRoot();
    const auto root = com::Query<IQuilRootBase>(base);
    if (!root) return;
    if (const auto internal = BaseInternal(base); internal && internal->GetDeleteState() != 0) return;
    if (FHistoryManager && !FHistoryManager->IsRecording()) {
        const std::int32_t undoSteps =
            ModelBaseServices().GetUndoSteps ? ModelBaseServices().GetUndoSteps() : 0;
        // A change outside any step while undo is on does not mark the root modified.
        if (undoSteps != 0) return;
    }
    root->SetStateFlag(1);
}

void TBase::BeforeChangeWithId(std::uint8_t kind, const GUID& id)
{
    if (!FHistoryManager || FHistoryManager->IsBusy()) return;
    FHistoryAction = kind;
    FHistoryManager->RecordChangeWithId(Self(), id);
    if (kind != 0) FModified = true;
}

// --- lists ---

com::Ptr<IInterfaceList> TBase::GetOwnedLists()
{
    return com::Query<IInterfaceList>(FOwnedLists);
}

com::Ptr<IInterfaceList> TBase::GetNotOwnedLists()
{
    return com::Query<IInterfaceList>(FNotOwnedLists);
}

com::Ptr<IInterfaceList> TBase::GetOwnedObjects()
{
    return com::Query<IInterfaceList>(FOwnedObjects);
}

com::Ptr<IInterfaceList> TBase::GetNotOwnedObjects()
{
    return com::Query<IInterfaceList>(FNotOwnedObjects);
}

com::Ptr<IQuilList> TBase::GetListProperty(const QByteArray& name)
{
    QuilAOVariant value;
    GetPropertyValueByName(QString::fromLatin1(name), value);
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
        if (const auto list = com::Query<IQuilList>(value.DispatchValue)) return list;
    }
    for (IQuilList* lists : {FOwnedLists.get(), FNotOwnedLists.get()})
        if (const auto listOfLists = com::Query<IQuilListOfLists>(lists))
            if (const auto list = listOfLists->FindList(name)) return list;
    return nullptr;
}

com::Ptr<IBaseTemplate> TBase::GetClassTemplate()
{
    const auto classDef = GetClassDef();
    if (!classDef) return nullptr;
    if (const auto tpl = com::Query<IBaseTemplate>(classDef->GetDefinitionSource())) return tpl;
    classDef->LoadBaseTemplates();
    return com::Query<IBaseTemplate>(classDef->GetDefinitionSource());
}

void TBase::CreateTemplateLists()
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        const auto opposite = link ? link->GetOpposite() : nullptr;
        if (!link || !opposite || !link->GetExternal() || link->GetFlag2() || !opposite->GetMany()) continue;
        const QByteArray propertyName = link->GetTargetPropertyName();
        const auto list = NewNamedList(QString::fromLatin1(propertyName), false);
        // Scripts reach the list through its proxy; without one the list is still filed below.
        if (const auto dispatch = com::Query<IDispatch>(list))
            SetPropertyValueByName(QString::fromLatin1(propertyName), QuilAODispatchValue(dispatch.get()));
        (link->GetOwned() ? FOwnedLists : FNotOwnedLists)->Add(list.get());
    }
}

// --- children ---

com::Ptr<IQuilBase> TBase::CreateNewObject(std::int32_t objectType, const QString& name)
{
    const auto child = CreateNewObjectInternal(objectType, FTempObj, true);
    if (!child) return nullptr;
    if (!name.isEmpty())
        child->SetName(name);
    else
        child->AssignDefaultName();
    child->NotifyRootKind(6);
    return child;
}

com::Ptr<IQuilBase> TBase::CreateNewObjectInternal(std::int32_t objectType, bool temp, bool init)
{
    return CreateNewObjectByFactory(objectType, QByteArray(), temp, init);
}

com::Ptr<IQuilBase> TBase::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&, bool, bool)
{
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

com::Ptr<IQuilBase> TBase::CreateObjectOfClass(const TBaseClass& cls, bool temp, bool init,
                                               const QByteArray& className)
{
    const com::Ptr<TBase> object = cls.Create(Self(), className);
    IQuilBase* child = object->Self();
    object->FBaseClass = &cls;
    child->NewId();
    if (const auto definition = com::Query<IBaseTemplate>(FCustomObjectDef))
        object->SetCustomObjectDef(definition->FindTargetTemplate(child->GetObjectType()).get());
    object->CreateTemplateLists();
    object->SetTempObj(temp);
    if (!temp) AddChildToList(child);
    if (init) child->InitNewObject();
    object->SetHistoryManager(FHistoryManager.get());
    return com::Ptr<IQuilBase>(child);
}

com::Ptr<IQuilBase> TBase::CreateChildOfType(std::int32_t objectType, bool temp, bool init)
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return nullptr;
    com::Ptr<IQuilBase> child;
    for (int i = 0; i < tpl->GetLinkCount() && !child; ++i) {
        const auto link = tpl->GetLink(i);
        const auto target = link ? link->GetTargetTemplate() : nullptr;
        if (!target || target->GetObjectType() != objectType || !link->GetOwned()) continue;
        child = CreateCustomObject(Self(), target.get(), target->GetName());
        if (!child) return nullptr;
        if (const auto internal = BaseInternal(child)) internal->CreateTemplateLists();
    }
    if (!child) return nullptr;
    child->NewId();
    if (init) child->InitNewObject();
    if (const auto internal = BaseInternal(child)) internal->SetTempObj(temp);
    if (!temp) AddChildToList(child.get());
    return child;
}

com::Ptr<IQuilBase> TBase::CreateCustomObject(IQuilBase*, IUnknown*, const QByteArray&)
{
    return nullptr;
}

com::Ptr<IQuilBaseSerializable> TBase::CreateObjectForLoading(std::int32_t objectType,
                                                              const QByteArray& className)
{
    const auto object = CreateNewObjectByFactory(objectType, className, true, false);
    const auto serializable = com::Query<IQuilBaseSerializable>(object);
    if (const auto internal = BaseInternal(object)) internal->SetTempObj(false);
    return serializable;
}

com::Ptr<IQuilBaseEditable> TBase::CreateNewObjectEditable(std::int32_t objectType, bool temp, bool init)
{
    return com::Query<IQuilBaseEditable>(CreateNewObjectInternal(objectType, temp, init));
}

com::Ptr<IQuilBase> TBase::Duplicate()
{
    // The class value is known for objects a container made; others cannot be duplicated here.
    if (!FBaseClass) return nullptr;
    const com::Ptr<TBase> copy = FBaseClass->Create(FOwner.get(), GetScriptClassNameA());
    copy->SetCustomObjectDef(FCustomObjectDef.get());
    copy->FBaseClass = FBaseClass;
    copy->CreateTemplateLists();
    copy->CopyAllProperties(Self());
    return com::Ptr<IQuilBase>(copy->Self());
}

void TBase::AddLoadedChild(IUnknown* object)
{
    if (const auto child = com::Query<IQuilBase>(object)) AddChildToList(child.get());
}

void TBase::FileCustomChild(IQuilBase* object)
{
    const auto internal = BaseInternal(object);
    const auto definition = internal ? com::Query<IBaseTemplate>(internal->GetCustomObjectDef()) : nullptr;
    if (!definition) return;
    const auto end = definition->GetOwnerEnd();
    const auto opposite = end ? end->GetOpposite() : nullptr;
    if (!opposite) return;
    // Filed once: several levels of a kind may file the same child.
    if (const auto list = GetListProperty(opposite->GetPropertyName()))
        if (list->IndexOfId(object->GetId()) < 0) list->Add(object);
}

void TBase::RemoveOwnedObject(IQuilBase* object)
{
    BeforeChange(2);
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        if (list->Remove(object) >= 0) return;
}

void TBase::RemoveOwnedById(const GUID& id)
{
    for (const auto& list : ListsOfList(FOwnedLists.get())) {
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            const auto item = com::Query<IQuilBaseCore>(list->Get(i));
            if (item && item->GetId() == id) {
                list->Delete(i);
                return;
            }
        }
    }
}

com::Ptr<IQuilBase> TBase::FindObjectById(const GUID& id)
{
    if (id == FBaseId) return com::Ptr<IQuilBase>(Self());
    if (auto found = FindInOwnedLists(id)) return found;
    const auto slotList = com::Query<IInterfaceList>(FOwnedObjects);
    for (int i = 0; slotList && i < slotList->GetCount(); ++i)
        if (const auto object = com::Query<IQuilBase>(slotList->Get(i)))
            if (auto found = object->FindObjectById(id)) return found;
    return nullptr;
}

com::Ptr<IQuilBase> TBase::FindInOwnedLists(const GUID& id)
{
    for (const auto& list : ListsOfList(FOwnedLists.get())) {
        const auto quilList = com::Query<IQuilList>(list);
        if (!quilList) continue;
        if (const auto direct = com::Query<IQuilBase>(quilList->GetById(id))) return direct;
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (const auto item = com::Query<IQuilBase>(list->Get(i)))
                if (auto found = item->FindObjectById(id)) return found;
    }
    return nullptr;
}

void TBase::DetachContents()
{
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        EmptyList(list.get());
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        EmptyList(list.get());
    for (IQuilList* slotList : {FOwnedObjects.get(), FNotOwnedObjects.get()})
        if (const auto l = com::Query<IInterfaceList>(slotList))
            for (int i = 0; i < l->GetCount(); ++i)
                l->Put(i, nullptr);
    if (FOwner) SetOwner(nullptr);
}

void TBase::RaiseCannotCreateInternal(std::int32_t objectType)
{
    throw EQuilCreateInternalObjectException(ClassName(), objectType);
}

void TBase::RaiseCannotAccept(std::int32_t objectType)
{
    throw EQuilBaseClassesException(QStringLiteral("Object cannot be assigned!"),
                                    QStringLiteral("Object of class %1 cannot accept object of %2 type")
                                        .arg(ClassName())
                                        .arg(objectType));
}

// --- default values ---

void TBase::InitNewObject()
{
    ApplyDefaultValues();
    if (!FTempObj) ObjectCreated(Self());
}

bool TBase::IsStoredProperty(IQuilAOProperty* property)
{
    return property && property->HasAttribute(1);
}

void TBase::ApplyDefaultValues()
{
    const auto root = GetRoot();
    const auto model = com::Query<IModel>(root);
    const int count = GetPropertyCount();
    // The default of a property as a scripting value; Empty when it has none.
    const auto defaultOf = [](IQuilAOProperty* property) {
        QuilAOVariant value;
        const VARIANT variant = property->GetDefaultValue();
        if (variant.vt != VT_EMPTY) {
            VariantToQuilAOVariant(variant, value);
        } else if (!property->GetDefaultValueText().isEmpty()) {
            const QString text = property->GetDefaultValueText();
            value = property->GetDataType() == kWideString ? QuilAOWideStringValue(text)
                                                           : QuilAOStringValue(text);
        }
        return value;
    };
    if (!model) {
        for (int i = 0; i < count; ++i)
            if (const auto property = GetPropertyDef(i)) {
                const QuilAOVariant value = defaultOf(property.get());
                if (value.Type != QuilAOType::Empty) SetPropertyValue(i, value, false);
            }
        return;
    }
    bool templatesNeeded = false;
    for (int i = 0; i < count; ++i) {
        const auto property = GetPropertyDef(i);
        if (!property) continue;
        const QuilAOVariant value = defaultOf(property.get());
        const bool wide = property->GetDataType() == kWideString;
        if (value.Type == QuilAOType::Empty) {
            if (wide && property->HasAttribute(49)) templatesNeeded = true;
            continue;
        }
        if (!wide) {
            SetPropertyValue(i, value, false);
            continue;
        }
        const QString text =
            value.WideValue.isEmpty() ? QString::fromLatin1(value.AnsiValue) : value.WideValue;
        if (FDefaultValuesName && text.contains(QStringLiteral("<%Name%>")))
            FDefaultValuesName->Records.push_back({i, text});
        SetPropertyValue(i, QuilAOWideStringValue(ResolveAppVars(text)), false);
    }
    if (!templatesNeeded || !ModelBaseServices().FindDefaultTemplate) return;
    for (int i = count - 1; i >= 0; --i) {
        const auto property = GetPropertyDef(i);
        if (!property || property->GetDataType() != kWideString || !property->HasAttribute(49)) continue;
        if (defaultOf(property.get()).Type != QuilAOType::Empty) continue;
        const auto found =
            ModelBaseServices().FindDefaultTemplate(GetObjectType(), property->GetName(), model.get());
        if (!found) continue;
        SetPropertyValue(i, QuilAOWideStringValue(ResolveAppVars(found->Value)), false);
        if (property->GetName() == QLatin1String("SQL")) {
            const int flag = PropertyIndexOf(QStringLiteral("GenerateSQLOnly"));
            if (flag >= 0) SetPropertyValue(flag, QuilAOBooleanValue(found->GenerateSQLOnly), false);
        }
    }
}

// --- edit state ---

void TBase::MarkAdded()
{
    static const std::uint8_t next[] = {1, 1, 1, 0, 1, 1};
    if (FEditState < 6) FEditState = next[FEditState];
}

void TBase::MarkDeleted()
{
    static const std::uint8_t next[] = {3, 5, 3, 3, 4, 5};
    if (FEditState < 6) FEditState = next[FEditState];
}

void TBase::MarkModified()
{
    static const std::uint8_t next[] = {2, 1, 2, 3, 4, 5};
    if (FEditState < 6) FEditState = next[FEditState];
}

bool TBase::IsKeptState()
{
    return FEditState == 0 || FEditState == 2 || FEditState == 5;
}

com::Ptr<IQuilBaseEditable> TBase::GetOwnerEditable()
{
    return com::Query<IQuilBaseEditable>(FOwner);
}

// --- consolidator ---

com::Ptr<_IConsolidator> TBase::GetConsolidator()
{
    return FConsolidator;
}

void TBase::SetConsolidator(_IConsolidator* consolidator)
{
    FConsolidator = consolidator;
}

void TBase::AddPendingReference(const QByteArray& propertyName, const GUID& id)
{
    if (!FConsolidator) FConsolidator = Create<_TConsolidator>();
    FConsolidator->Add(propertyName, id);
}

// --- release ---

void TBase::ClearObjectReferences(TBase* object)
{
    if (!object) return;
    for (const auto& list : ListsOfList(object->FNotOwnedLists.get()))
        list->Clear();
    object->FNotOwnedLists->Clear();
    object->FNotOwnedObjects->Clear();
    object->FHistoryManager = nullptr;
}

void TBase::DismantleTree()
{
    if (FHistoryManager) FHistoryManager->Detach();
    std::vector<TBase*> stack{this};
    while (!stack.empty()) {
        TBase* object = stack.back();
        stack.pop_back();
        for (const auto& list : ListsOfList(object->FOwnedLists.get()))
            for (int i = 0; i < list->GetCount(); ++i)
                if (const auto child = BaseInternal(list->Get(i))) stack.push_back(child->AsObject());
        ClearObjectReferences(object);
    }
    ClearOwnedTree();
}

void TBase::ClearOwnedTree()
{
    if (!FOwnedLists) return;
    for (const auto& list : ListsOfList(FOwnedLists.get())) {
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (const auto child = BaseInternal(list->Get(i))) {
                child->ClearOwnedTree();
                child->SetOwner(nullptr);
            }
        list->Clear();
    }
    if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects)) {
        for (int i = 0; i < slotList->GetCount(); ++i)
            if (const auto child = BaseInternal(slotList->Get(i))) {
                child->ClearOwnedTree();
                slotList->Put(i, nullptr);
            }
        slotList->Clear();
    }
}

void TBase::ClearNotOwnedTree()
{
    if (!FOwnedLists) return;
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        list->Clear();
    if (const auto slotList = com::Query<IInterfaceList>(FNotOwnedObjects))
        for (int i = 0; i < slotList->GetCount(); ++i)
            if (com::Query<_IBaseIdOnly>(slotList->Get(i))) slotList->Put(i, nullptr);
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto child = BaseInternal(list->Get(i))) child->ClearNotOwnedTree();
    if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects))
        for (int i = 0; i < slotList->GetCount(); ++i)
            if (const auto child = BaseInternal(slotList->Get(i))) child->ClearNotOwnedTree();
}

void TBase::ClearNotOwnedReferences()
{
    if (!FOwnedLists) return;
    FNotOwnedObjects->Clear();
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        list->Clear();
}

void TBase::ClearTree()
{
    if (FOwnedLists) {
        for (const auto& list : ListsOfList(FNotOwnedLists.get()))
            list->Clear();
        for (const auto& list : ListsOfList(FOwnedLists.get())) {
            for (int i = 0; i < list->GetCount(); ++i)
                if (const auto child = com::Query<IQuilBase>(list->Get(i))) child->ClearTree();
            list->Clear();
        }
        FNotOwnedObjects->Clear();
        if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects)) {
            for (int i = 0; i < slotList->GetCount(); ++i)
                if (const auto child = com::Query<IQuilBase>(slotList->Get(i))) child->ClearTree();
            slotList->Clear();
        }
    }
    SetOwner(nullptr);
}

com::Ptr<IQuilList> TBase::CollectObjects()
{
    const auto result = Create<TQuilList>();
    std::vector<com::Ptr<IQuilBase>> stack{com::Ptr<IQuilBase>(Self())};
    while (!stack.empty()) {
        const auto object = stack.back();
        stack.pop_back();
        result->Add(object.get());
        const auto internal = BaseInternal(object);
        const auto lists = internal ? internal->GetOwnedLists() : nullptr;
        for (int l = 0; lists && l < lists->GetCount(); ++l)
            if (const auto list = com::Query<IInterfaceList>(lists->Get(l)))
                for (int i = 0; i < list->GetCount(); ++i)
                    if (auto child = com::Query<IQuilBase>(list->Get(i))) {
                        // An object that stays out of collections keeps its whole subtree out.
                        if (const auto childInternal = BaseInternal(child);
                            childInternal && !childInternal->IsCollectable())
                            continue;
                        stack.push_back(child);
                    }
    }
    return com::Ptr<IQuilList>(result.get());
}
