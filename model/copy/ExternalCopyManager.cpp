#include "model/copy/ExternalCopyManager.h"

#include "core/QuilException.h"
#include "core/QuilFormatterException.h"
#include "core/QuilListProxy.h"
#include "core/QuilLog.h"
#include "model/BaseLock.h"
#include "model/Consolidator.h"
#include "model/FormatterTBaseXML.h"
#include "model/ModelBaseServices.h"
#include "model/PrototypePattern.h"
#include "model/RootBase.h"
#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyWrapper.h"
#include "model/copy/InterfaceSupport.h"
#include "model/persistence/ModelFileServices.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"

#include <libxml/tree.h>

#include <set>

namespace {

constexpr std::int32_t kCopyMessageCategory = 1020;
constexpr std::int32_t kCopyMessageType = 6;
const QString kCannotCopy = QStringLiteral("Objects can't be copied!");

// Known here only by its id: the package manager's interface.
constexpr GUID kPackageManagerIid = com::Guid("{20ECEC47-0152-4F66-AD5D-E7A0484C5551}");

void Dismantle(IUnknown* object)
{
    if (const auto internal = BaseInternal(object)) internal->DismantleTree();
}

// The list behind a list-valued property: through its list proxy, else the list itself.
com::Ptr<IQuilList> QuilListOfValue(const QuilAOVariant& value)
{
    IUnknown* holder = value.DispatchValue ? static_cast<IUnknown*>(value.DispatchValue.get())
                                           : static_cast<IUnknown*>(value.ListValue.get());
    if (!holder) return nullptr;
    if (const auto proxy = com::Query<IQuilListProxy>(holder))
        if (const auto list = proxy->GetList()) return list;
    return com::Query<IQuilList>(holder);
}

// The id of an object or of an id-only placeholder.
bool IdOfItem(IUnknown* item, GUID& id)
{
    if (const auto core = com::Query<IQuilBaseCore>(item)) {
        id = core->GetId();
        return true;
    }
    if (const auto placeholder = com::Query<_IBaseIdOnly>(item)) {
        id = placeholder->GetId();
        return true;
    }
    return false;
}

// Visits every stored object-typed property of the object's class.
template <class Visit> void ForEachObjectProperty(IQuilBase* object, Visit&& visit)
{
    const auto scripting = com::Query<IQuilAO>(object);
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    for (int i = 0; properties && i < properties->GetCount(); ++i) {
        const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (!property || (property->GetDataType() & 0x7F) != QuilAOType::Dispatch) continue;
        if (!property->HasAttribute(cp_store)) continue;
        visit(scripting.get(), property.get(), i);
    }
}

com::Ptr<IQuilAOProperty> PropertyNamed(IQuilBase* object, const QString& name, int& index)
{
    const auto scripting = com::Query<IQuilAO>(object);
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    for (int i = 0; properties && i < properties->GetCount(); ++i) {
        const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (property && property->GetName().compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            return property;
        }
    }
    index = -1;
    return nullptr;
}

// The object XML formatter for transfer text. The target's classes are chosen by object type; the
// scripting class name the text gives must neither register a class definition under a name this
// instance does not know (it would stand for that name from then on) nor attach the members of
// another class to an object. So an unknown name is dropped (the object takes its class's default
// name), and an object whose class definition belongs to a factory other than its own is refused.
//
// Transfer text is always written in the current version, so that it is read with the current rules
// (older versions read their class names and object types differently); a text without a version
// is taken as current too.
class TTransferTextFormatter : public TFormatterTBaseXML {
public:
    QString GetXML() override
    {
        if (const auto document = GetDocument())
            if (const xmlNodePtr root = xmlDocGetRootElement(document))
                xmlSetProp(root, BAD_CAST "Version", BAD_CAST kCurrentVersion);
        return TFormatterTBaseXML::GetXML();
    }

    void LoadFromTextChecked(const QString& text) override
    {
        TFormatterTBaseXML::LoadFromTextChecked(text);
        const xmlNodePtr root = xmlDocGetRootElement(GetDocument());
        if (!root || xmlHasProp(root, BAD_CAST "Version")) return;
        SetVersion(kCurrentVersion);
        SetIsCurrentVersion(true);
    }

    com::Ptr<IQuilBaseSerializable> CreateObject(IQuilBaseSerializable* owner, std::int32_t objectType,
                                                 const QByteArray& className) override
    {
        QByteArray name = className;
        // Written texts name resolved classes only; a "*" name would make a class of its own.
        if (!name.isEmpty() && (name.contains('*') || !GlobalQuilAOManager ||
                                !GlobalQuilAOManager->FindClassDef(QString::fromLatin1(name))))
            name.clear();
        auto object = TFormatterTBaseXML::CreateObject(owner, objectType, name);
        auto* base = BaseInternal(object.get()) ? BaseInternal(object.get())->AsObject() : nullptr;
        const TQuilAOFactoryClass* own = base ? base->GetQuilAOFactoryClass() : nullptr;
        const auto classDef = base ? base->GetClassDef() : nullptr;
        const auto factory = classDef ? classDef->GetFactory() : nullptr;
        if (own && factory && factory->GetClassName() == own->ClassName()) return object;
        Dismantle(object.get());
        throw EQuilFormatterException(QStringLiteral("The class \"%1\" does not fit an object of type %2.")
                                          .arg(rtl::FromAnsi(className))
                                          .arg(objectType),
                                      QString());
    }
};

QString DetailsOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EQuilException& e) {
        return e.ErrorText;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

TExternalCopyManager::TExternalCopyManager(IQuilBase* root) : FOwnerRoot(root) {}

TExternalCopyManager::~TExternalCopyManager() = default;

void* TExternalCopyManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExternalCopyManager, ICopyManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TExternalCopyManager::AddObject(IQuilBase* object)
{
    if (object) FCopyObjects.emplace_back(object);
}

void TExternalCopyManager::ReportFailure(const QString& details)
{
    GlobalLog->AddMessage(kCannotCopy, details, kCopyMessageCategory, kCopyMessageType, 0, false);
}

// --- copy ---

QString TExternalCopyManager::CopyToText()
{
    const auto copySupport = com::Query<IRootCopySupport>(FOwnerRoot);
    if (!copySupport) return QString();
    const auto wrapper = copySupport->CreateExternalCopyWrapper(FOwnerRoot.get(), nullptr);
    const auto wrapperObject = com::Query<IQuilBase>(wrapper);
    if (!wrapperObject) return QString();
    struct Cleanup {
        IQuilBase* Wrapper;
        com::Ptr<ICopyManager> Manager;
        ~Cleanup()
        {
            if (Manager) Manager->ClearSourceRoot();
            Dismantle(Wrapper);
        }
    } cleanup{wrapperObject.get(), nullptr};

    const auto rootScripting = com::Query<IQuilAOExt>(FOwnerRoot);
    wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(FOwnerRoot->GetPattern()).get(),
                                  rootScripting ? rootScripting->GetClassDef().get() : nullptr);
    if (const auto keyed = com::Query<IQuilRootSenderKey>(FOwnerRoot))
        wrapper->SetWrapperId(keyed->GetSenderKey());

    const auto manager = copySupport->CreateCopyManager();
    if (!manager) return QString();
    cleanup.Manager = manager;
    manager->SetObjectTypeFilter(FObjectTypeFilter);
    manager->SetExternal(true);
    manager->SetKeepNames(FKeepNames);
    if (const auto extended = com::Query<ICopyManagerEx>(manager)) extended->SetNoToDoItems(true);
    for (const auto& object : FCopyObjects)
        if (!FObjectTypeFilter || object->GetObjectType() == FObjectTypeFilter)
            manager->AddObject(object.get());

    manager->Paste(wrapperObject.get());
    DropDanglingReferences(wrapper.get());
    const auto formatter = Create<TTransferTextFormatter>();
    formatter->Serialize(com::Query<IQuilBaseSerializable>(wrapper).get());
    return formatter->GetXML();
}

void TExternalCopyManager::DropDanglingReferences(IExternalCopyWrapper* wrapper)
{
    const auto root = com::Query<IQuilBase>(wrapper);
    if (!root) return;
    const auto known = [&root](IUnknown* item) {
        GUID id;
        return IdOfItem(item, id) && root->FindObjectById(id);
    };
    std::set<IUnknown*> visited;
    std::vector<com::Ptr<IQuilBase>> pending{root};
    while (!pending.empty()) {
        const com::Ptr<IQuilBase> object = pending.back();
        pending.pop_back();
        if (!visited.insert(com::Identity(object.get())).second) continue;
        ForEachObjectProperty(object.get(), [&](IQuilAO* scripting, IQuilAOProperty* property, int index) {
            QuilAOVariant value;
            scripting->GetPropertyValueByIndex(index, value);
            const bool isList = property->HasAttribute(cp_list);
            if (!property->HasAttribute(cp_LinkOnly)) {
                // Owned: walked in turn.
                if (isList) {
                    if (const auto list = QuilListOfValue(value))
                        for (int i = 0; i < list->GetCount(); ++i)
                            if (const auto item = com::Query<IQuilBase>(list->Get(i)))
                                pending.push_back(item);
                } else if (const auto item = com::Query<IQuilBase>(value.DispatchValue)) {
                    pending.push_back(item);
                }
                return;
            }
            if (property->HasAttribute(cp_CopyNoOwned) || property->HasAttribute(cp_CopyAutoFindOutside))
                return;
            if (isList) {
                if (const auto list = QuilListOfValue(value))
                    for (int i = list->GetCount() - 1; i >= 0; --i)
                        if (!known(list->Get(i).get())) list->Delete(i);
                return;
            }
            if (value.DispatchValue && !known(value.DispatchValue.get()) && !property->GetReadOnly())
                scripting->SetPropertyValueByIndex(index, QuilAODispatchValue(nullptr));
        });
    }
}

// --- paste ---

com::Ptr<IExternalCopyWrapper> TExternalCopyManager::LoadFromText(const QString& text)
{
    FFailed = 0;
    if (static_cast<qint64>(text.size()) * 2 > kMaxTransferTextBytes) {
        FFailed = 1;
        ReportFailure(
            QStringLiteral("The transfer text is larger than %1 bytes.").arg(kMaxTransferTextBytes));
        return nullptr;
    }
    const auto copySupport = com::Query<IRootCopySupport>(FOwnerRoot);
    const auto wrapper = copySupport ? copySupport->CreateExternalCopyWrapper(nullptr, nullptr) : nullptr;
    const auto serializable = com::Query<IQuilBaseSerializable>(wrapper);
    if (!serializable) {
        FFailed = 1;
        ReportFailure(QStringLiteral("The target makes no transfer wrapper."));
        return nullptr;
    }
    const auto formatter = Create<TTransferTextFormatter>();
    try {
        const auto rootScripting = com::Query<IQuilAOExt>(FOwnerRoot);
        wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(FOwnerRoot->GetPattern()).get(),
                                      rootScripting ? rootScripting->GetClassDef().get() : nullptr);
        formatter->LoadFromTextChecked(text);
        formatter->DeserializeInto(serializable.get());
    } catch (...) {
        // Half-read objects are never handed on.
        FFailed = 1;
        ReportFailure(DetailsOf(std::current_exception()));
        Dismantle(wrapper.get());
        return nullptr;
    }
    // Resolving the references of the text is reading it too: a reference to an object of the
    // wrong kind fails the text, not the caller.
    try {
        wrapper->DistributeExtraObjects();
        AfterCopyFinished(wrapper.get());
        ConsolidateLoadedWrapper(wrapper.get());
    } catch (...) {
        FFailed = 1;
        ReportFailure(DetailsOf(std::current_exception()));
        Dismantle(wrapper.get());
        return nullptr;
    }
    return wrapper;
}

void TExternalCopyManager::ConsolidateLoadedWrapper(IExternalCopyWrapper* wrapper)
{
    const auto wrapperObject = com::Query<IQuilBase>(wrapper);
    ConsolidateLoadedObject(wrapperObject.get(), wrapper);
    if (const auto model = com::Query<IModel>(FOwnerRoot)) {
        TExternalCopyConversionContext context;
        if (const auto modelWrapper = com::Query<IModelExternalCopyWrapper>(wrapper))
            if (const auto find = ModelFileServices().FindModelDef)
                context.SourceModelDef = find(modelWrapper->GetModelDefId());
        context.TargetModelDef = model->GetModelDef();
        context.ConversionManager =
            GetConversionTarget(context.SourceModelDef.get(), context.TargetModelDef.get());
        TBase::WalkTree(wrapperObject.get(), nullptr, [&](IQuilBase* object, void*, bool& stop) {
            AfterObjectCopied(object, context, stop);
        });
        return;
    }
    if (SupportsInterface(FOwnerRoot.get(), kPackageManagerIid)) ConsolidatePackageWrapper(wrapper);
}

void TExternalCopyManager::ConsolidateLoadedObject(IQuilBase* start, IExternalCopyWrapper* wrapper)
{
    const auto lookup = com::Query<IQuilBase>(wrapper);
    const bool keepPending = SupportsInterface(FOwnerRoot.get(), IID_OF(IModel)) ||
                             SupportsInterface(FOwnerRoot.get(), kPackageManagerIid);
    std::set<IUnknown*> visited;
    std::vector<com::Ptr<IQuilBase>> pending{com::Ptr<IQuilBase>(start)};
    while (!pending.empty()) {
        const com::Ptr<IQuilBase> object = pending.back();
        pending.pop_back();
        if (!object || !visited.insert(com::Identity(object.get())).second) continue;
        const auto internal = BaseInternal(object.get());
        if (!internal) continue;
        const auto delegate = FindDelegate(object->GetId());

        for (const auto& list : ListsOfList(internal->GetNotOwnedLists().get())) {
            const auto named = com::Query<IQuilList>(list);
            const bool toDoList = named && IsToDoListName(named->GetName());
            for (int i = list->GetCount() - 1; i >= 0; --i) {
                const auto item = list->Get(i);
                const auto placeholder = com::Query<_IBaseIdOnly>(item);
                if (!placeholder || com::Query<IQuilBase>(placeholder)) continue;
                if (delegate && !toDoList) {
                    list->Delete(i);
                    continue;
                }
                const GUID id = placeholder->GetId();
                auto resolved = ResolvePlaceholder(id, wrapper, named.get(), object.get());
                if (!resolved) resolved = lookup->FindObjectById(id);
                if (resolved) {
                    list->Put(i, resolved.get());
                } else {
                    list->Delete(i);
                }
            }
        }

        const bool delegatedElsewhere =
            delegate && com::Identity(delegate.get()) != com::Identity(object.get());
        if (!delegatedElsewhere)
            if (const auto references = internal->GetConsolidator()) {
                const auto scripting = com::Query<IQuilAO>(object);
                for (int i = references->Count() - 1; i >= 0; --i) {
                    int index = -1;
                    const auto property =
                        PropertyNamed(object.get(), QString::fromLatin1(references->GetName(i)), index);
                    if (!property || !scripting) continue;
                    QuilAOVariant value;
                    scripting->GetPropertyValueByIndex(index, value);
                    const auto list = QuilListOfValue(value);
                    if (!list && value.DispatchValue) continue;
                    const GUID id = references->GetId(i);
                    com::Ptr<IQuilBase> referenced;
                    if (property->HasAttribute(cp_CopyAutoFindOutside) ||
                        property->HasAttribute(cp_CopyAutoFindInside))
                        referenced = FindDelegate(id);
                    if (!referenced) referenced = lookup->FindObjectById(id);
                    if (!referenced) continue;
                    if (delegate) {
                        TCopyManager::AddPropertyReference(object.get(), property.get(), referenced.get());
                    } else if (list) {
                        list->Add(referenced.get());
                    } else {
                        scripting->SetPropertyValueByIndex(
                            index, QuilAODispatchValue(com::Query<IDispatch>(referenced).get()));
                    }
                }
            }
        if (!keepPending) internal->SetConsolidator(nullptr);

        for (const auto& list : ListsOfList(internal->GetOwnedLists().get()))
            for (int i = list->GetCount() - 1; i >= 0; --i)
                pending.push_back(com::Query<IQuilBase>(list->Get(i)));
        if (const auto slotList = internal->GetOwnedObjects())
            for (int i = slotList->GetCount() - 1; i >= 0; --i)
                pending.push_back(com::Query<IQuilBase>(slotList->Get(i)));
    }
}

void TExternalCopyManager::PasteFromTextAt(IQuilBase* target, std::int32_t x, std::int32_t y,
                                           const QString& text)
{
    struct AtPosition {
        bool& Flag;
        ~AtPosition() { Flag = false; }
    } atPosition{FAtPastePosition};
    FAtPastePosition = true;
    FPasteX = x;
    FPasteY = y;
    PasteFromText(target, text);
}

void TExternalCopyManager::PasteFromText(IQuilBase* target, const QString& text)
{
    const auto wrapper = LoadFromText(text);
    if (FFailed || !wrapper) {
        FFailed = 1;
        return;
    }
    const auto wrapperObject = com::Query<IQuilBase>(wrapper);
    struct Cleanup {
        IQuilBase* Wrapper;
        com::Ptr<ICopyManager> Manager;
        ~Cleanup()
        {
            if (Manager) Manager->ClearSourceRoot();
            Dismantle(Wrapper);
        }
    } cleanup{wrapperObject.get(), nullptr};

    const auto copySupport = com::Query<IRootCopySupport>(FOwnerRoot);
    const auto manager = copySupport ? copySupport->CreateCopyManager() : nullptr;
    if (!manager) return;
    cleanup.Manager = manager;
    manager->SetObjectTypeFilter(FObjectTypeFilter);
    wrapper->AddItemsToCopyManager(manager.get());
    AddSelfDelegated(manager.get());
    manager->SetExternal(false);
    manager->SetKeepNames(FKeepNames);
    if (const auto extended = com::Query<ICopyManagerEx>(manager)) {
        extended->SetNoToDoItems(true);
        extended->SetSourceKey(wrapper->GetWrapperId());
    }
    if (FAtPastePosition)
        manager->PasteAt(target, FPasteX, FPasteY);
    else
        manager->Paste(target);
}

// --- delegation ---

void TExternalCopyManager::AddSelfDelegated(ICopyManager* copyManager)
{
    const auto extended = com::Query<ICopyManagerEx>(copyManager);
    if (!extended) return;
    for (const auto& pair : FDelegatingPairs)
        if (com::Identity(pair->Replacement.get()) == com::Identity(pair->Original.get()))
            extended->AddExtraOriginal(pair->Original.get());
}

void TExternalCopyManager::AddDelegatingPair(IQuilBase* original, IQuilBase* replacement)
{
    auto pair = std::make_unique<_TDelegatingPair>();
    pair->Original = original;
    pair->Replacement = replacement ? replacement : original;
    FDelegatingPairs.push_back(std::move(pair));
}

void TExternalCopyManager::MapKindByName(IExternalCopyWrapper* wrapper, IQuilList* targetList, const IID& iid)
{
    if (!wrapper) return;
    const auto modelWrapper = com::Query<IModelExternalCopyWrapper>(wrapper);
    const auto carried = modelWrapper ? modelWrapper->GetListForInterface(iid) : nullptr;
    for (int i = 0; carried && i < carried->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(carried->Get(i));
        if (!object) continue;
        const auto namesake = FindByName(targetList, object.get());
        AddDelegatingPair(object.get(), namesake ? namesake.get() : object.get());
    }
    const auto items = wrapper->GetItems();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        if (item && SupportsInterface(item.get(), iid)) AddDelegatingPair(item.get(), item.get());
    }
}

com::Ptr<IQuilBase> TExternalCopyManager::FindDelegate(const GUID& id)
{
    for (const auto& pair : FDelegatingPairs)
        if (pair->Original && pair->Original->GetId() == id) return pair->Replacement;
    return nullptr;
}

com::Ptr<IQuilBase> TExternalCopyManager::FindByName(IQuilList* list, IQuilBase* object)
{
    if (!list || !object) return nullptr;
    const QString name = object->GetName();
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(list->Get(i)); item && item->GetName() == name)
            return item;
    return nullptr;
}

void TExternalCopyManager::ConsolidateLinks(IQuilBase* object, _IConsolidator* pendingReferences,
                                            const QString& key)
{
    if (!object || !pendingReferences) return;
    QString current = key;
    // A parent key that leads back to one already followed ends the walk.
    std::set<QString> followed;
    while (!current.isEmpty() && followed.insert(current).second) {
        const int index = pendingReferences->IndexOf(rtl::ToAnsi(current));
        if (index >= 0)
            if (const auto referenced = FindDelegate(pendingReferences->GetId(index))) {
                const auto own = FindDelegate(object->GetId());
                if (!(own && SkipLink(own.get(), referenced.get()))) {
                    IQuilBase* linker = own ? own.get() : object;
                    linker->LinkObject(referenced.get(), QByteArray(), 0);
                    referenced->LinkObject(linker, QByteArray(), 0);
                }
            }
        current = GetParentKey(object, current);
    }
}
