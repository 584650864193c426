#include "model/copy/ExternalCopyWrapper.h"

#include "model/Category.h"
#include "model/CopyWrapperFactories.h"
#include "model/PrototypePattern.h"
#include "model/QuilCustomObject.h"
#include "model/QuilHashList.h"
#include "model/QuilListOfLists.h"
#include "model/copy/InterfaceSupport.h"
#include "model/persistence/ModelFileServices.h"
#include "platform/com/Guid.h"

namespace {

// Known here only by its id: the interface of to-do items.
constexpr GUID kToDoIid = com::Guid("{C872978C-7071-49E8-BDF0-C311A8CBFBF7}");

} // namespace

// --- TExternalCopyWrapper ---

TExternalCopyWrapper::TExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    // A wrapper records nothing: its copies must not enter its owner's undo history, and dismantling
    // the wrapper must not detach that history.
    FHistoryManager = nullptr;
    FLookup = com::Ptr<IQuilList>(Create<TQuilHashList>().get());
    FObjects = AddOwnedList(QStringLiteral("Objects"));
}

com::Ptr<IQuilList> TExternalCopyWrapper::AddOwnedList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    FOwnedLists->Add(list.get());
    return list;
}

const TQuilAOFactoryClass* TExternalCopyWrapper::GetQuilAOFactoryClass() const
{
    return &TExternalCopyWrapperFactory::StaticClass();
}

void* TExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExternalCopyWrapper, IExternalCopyWrapperLookup>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilAOClassDef> TExternalCopyWrapper::GetClassDef()
{
    if (FStandInClassDef) return FStandInClassDef;
    return TBase::GetClassDef();
}

void TExternalCopyWrapper::Remove(IQuilBase* sender)
{
    FLookup->Clear();
    TBase::Remove(sender);
}

com::Ptr<IQuilBase> TExternalCopyWrapper::CreateNewObjectByFactory(std::int32_t objectType,
                                                                   const QByteArray& factoryName, bool temp,
                                                                   bool init)
{
    if (objectType == TExtraInfoWrapper::kObjectType)
        return CreateObjectOfClass(BaseClassOf<TExtraInfoWrapper>(), temp, init,
                                   QByteArray("ExtraInfoWrapper"));
    com::Ptr<IQuilBase> object;
    if (const TBaseClass* cls = FPrototype ? FPrototype->GetClassForType(objectType) : nullptr) {
        object = CreateObjectOfClass(*cls, temp, init, factoryName);
    } else if (FRootClassDef) {
        // The root's class template decides what the root would own of that type.
        struct StandIn {
            com::Ptr<IQuilAOClassDef>& Slot;
            ~StandIn() { Slot = nullptr; }
        } standIn{FStandInClassDef};
        FStandInClassDef = FRootClassDef;
        object = CreateChildOfType(objectType, temp, init);
    }
    if (!object) RaiseCannotCreateInternal(objectType);
    return object;
}

com::Ptr<IQuilBase> TExternalCopyWrapper::CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                                             const QByteArray& className)
{
    return CreateQuilCustomObject(owner, definition, className);
}

com::Ptr<IQuilBase> TExternalCopyWrapper::FindObjectById(const GUID& id)
{
    if (auto found = com::Query<IQuilBase>(FLookup->GetById(id))) return found;
    if (FLookupComplete) return nullptr;
    // The objects below the carried ones (a table's columns and keys, which other carried objects
    // refer to) are filed at the first miss, once until more objects arrive.
    FLookupComplete = true;
    for (int i = 0; i < FObjects->GetCount(); ++i) {
        auto item = com::Query<IQuilBase>(FObjects->Get(i));
        if (const auto extra = com::Query<IExtraInfoWrapper>(item)) item = extra->GetInner();
        if (!item) continue;
        TBase::WalkTree(item.get(), nullptr, [this](IQuilBase* object, void*, bool&) {
            if (object && !FLookup->GetById(object->GetId())) FLookup->Add(object);
        });
    }
    return com::Query<IQuilBase>(FLookup->GetById(id));
}

void TExternalCopyWrapper::AddChildToList(IQuilBase* object)
{
    // A wrapper inside the text is never carried.
    if (!object || SupportsInterface(object, IID_OF(IExternalCopyWrapper))) return;
    FObjects->Add(object);
    RegisterObject(object);
    FLookupComplete = false;
}

com::Ptr<IUnknown> TExternalCopyWrapper::GetPattern()
{
    return com::Ptr<IUnknown>(FPrototype.get());
}

void TExternalCopyWrapper::DismantleTree()
{
    FLookup->Clear();
    // The travelling objects sit in slotList of their extra-info wrappers, which the tree walk of the
    // base does not clear of their references.
    for (int i = 0; i < FObjects->GetCount(); ++i)
        if (const auto extra = com::Query<IExtraInfoWrapper>(FObjects->Get(i)))
            if (const auto inner = extra->GetInner())
                if (const auto internal = BaseInternal(inner.get())) internal->DismantleTree();
    TBase::DismantleTree();
}

void TExternalCopyWrapper::AddItem(IQuilBase* object)
{
    if (object) FObjects->Add(object);
    FLookupComplete = false;
}

void TExternalCopyWrapper::SetPrototypeAndOwner(IPrototypePattern* prototype, IQuilAOClassDef* rootClassDef)
{
    FPrototype = prototype;
    FRootClassDef = rootClassDef;
}

void TExternalCopyWrapper::AddItemsToCopyManager(ICopyManager* copyManager)
{
    if (!copyManager) return;
    for (int i = 0; i < FObjects->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(FObjects->Get(i));
        if (item && !SupportsInterface(item.get(), IID_OF(IExtraInfoWrapper)))
            copyManager->AddObject(item.get());
    }
}

void TExternalCopyWrapper::AddExtraObject(IQuilBase* object)
{
    // Once per id, whether the object is carried as an item or already travels along.
    if (!object || FLookup->GetById(object->GetId())) return;
    for (int i = 0; i < FObjects->GetCount(); ++i)
        if (const auto item = FObjects->Get(i); item && item->GetId() == object->GetId()) return;
    const auto child = CreateNewObjectByFactory(TExtraInfoWrapper::kObjectType, QByteArray(), true, false);
    com::Query<IExtraInfoWrapper>(child)->SetInner(object);
    if (const auto internal = BaseInternal(child.get())) internal->SetTempObj(false);
    AddChildToList(child.get());
}

void TExternalCopyWrapper::RegisterObject(IQuilBase* object)
{
    if (!object) return;
    if (const auto extra = com::Query<IExtraInfoWrapper>(object)) {
        if (const auto inner = extra->GetInner()) FLookup->Add(inner.get());
        return;
    }
    FLookup->Add(object);
}

// --- TExtraInfoWrapper ---

TExtraInfoWrapper::TExtraInfoWrapper(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    FHistoryManager = nullptr;
    FOwnedObjects->Add(nullptr);
}

const TQuilAOFactoryClass* TExtraInfoWrapper::GetQuilAOFactoryClass() const
{
    return &TExtraInfoWrapperFactory::StaticClass();
}

void* TExtraInfoWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExtraInfoWrapper>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TExtraInfoWrapper::CreateNewObjectByFactory(std::int32_t objectType,
                                                                const QByteArray& factoryName, bool temp,
                                                                bool init)
{
    // It carries one model object: never another extra-info wrapper (nor a transfer wrapper), which
    // text could nest without end.
    if (!FOwner || objectType == kObjectType || objectType == TExternalCopyWrapper::kObjectType ||
        objectType == TModelExternalCopyWrapper::kModelObjectType)
        RaiseCannotCreateInternal(objectType);
    return FOwner->CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

com::Ptr<IQuilBase> TExtraInfoWrapper::GetInner()
{
    const auto slotList = com::Query<IInterfaceList>(FOwnedObjects);
    return slotList && slotList->GetCount() > 0 ? com::Query<IQuilBase>(slotList->Get(0)) : nullptr;
}

void TExtraInfoWrapper::SetInner(IQuilBase* object)
{
    const auto slotList = com::Query<IInterfaceList>(FOwnedObjects);
    if (!slotList) return;
    if (slotList->GetCount() == 0)
        slotList->Add(object);
    else
        slotList->Put(0, object);
}

// --- TModelExternalCopyWrapper ---

TModelExternalCopyWrapper::TModelExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName)
    : TExternalCopyWrapper(owner, scriptClassName)
{
    FCategories = AddOwnedList(QStringLiteral("Categories"));
    FToDos = AddOwnedList(QStringLiteral("ToDos"));
    FCustomObjects = AddOwnedList(QStringLiteral("CustomObjects"));
}

const TQuilAOFactoryClass* TModelExternalCopyWrapper::GetQuilAOFactoryClass() const
{
    return &TModelExternalCopyWrapperFactory::StaticClass();
}

void* TModelExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IModelExternalCopyWrapper, IModelDefProvider, IRootNameAdjustment>(this, iid))
        return p;
    return TExternalCopyWrapper::GetInterface(iid);
}

void TModelExternalCopyWrapper::RemoveOwnedObject(IQuilBase* object)
{
    if (!object) return;
    if (SupportsInterface(object, IID_OF(ICategory)))
        FCategories->Remove(object);
    else if (SupportsInterface(object, kToDoIid))
        FToDos->Remove(object);
    else
        FCustomObjects->Remove(object);
}

void TModelExternalCopyWrapper::DistributeExtraObjects()
{
    for (int i = 0; i < FObjects->GetCount(); ++i)
        if (const auto extra = com::Query<IExtraInfoWrapper>(FObjects->Get(i)))
            if (const auto inner = extra->GetInner()) AddToTypedList(inner.get());
}

void TModelExternalCopyWrapper::AddToTypedList(IQuilBase* object)
{
    if (!object) return;
    if (SupportsInterface(object, IID_OF(ICategory)))
        FCategories->Add(object);
    else if (SupportsInterface(object, kToDoIid))
        FToDos->Add(object);
    else if (SupportsInterface(object, IID_OF(IQuilCustomObject)))
        FCustomObjects->Add(object);
}

com::Ptr<IQuilList> TModelExternalCopyWrapper::GetListForInterface(const IID& iid)
{
    if (iid == IID_OF(ICategory)) return FCategories;
    if (iid == kToDoIid) return FToDos;
    return FCustomObjects;
}

void TModelExternalCopyWrapper::SetModelDefId(const GUID& id)
{
    if (id == FModelDefId) return;
    FModelDefId = id;
    FModelDef = nullptr;
    FModelDefLooked = false;
}

com::Ptr<IModelDef> TModelExternalCopyWrapper::GetModelDef()
{
    if (!FModelDefLooked) {
        FModelDefLooked = true;
        if (const auto find = ModelFileServices().FindModelDef) FModelDef = find(FModelDefId);
    }
    return FModelDef;
}
