#pragma once
// Transfer wrappers: the object trees that carry copied objects between roots as text. A wrapper is
// the root of what it carries: the copies go into its "Objects", objects that only travel along
// (to-do items, categories, referenced objects) go in as TExtraInfoWrapper items, and every carried
// object can be found by id in the wrapper's look-up.
//
// A wrapper makes the objects it reads only through the classes its root's prototype pattern gives
// for their object types, else through the root's class template; it never makes a class named by
// the text. The model's wrapper also names the model definition its objects come from and sorts the
// travelling objects into "Categories", "ToDos" and "CustomObjects".

#include "model/Base.h"
#include "model/CopyManagerIntf.h"
#include "model/ModelBaseServices.h"

#include <QString>

#include <cstdint>

struct IQuilAOClassDef;

// The wrapper's own look-up of the objects it carries.
struct IExternalCopyWrapperLookup : virtual IUnknown {
    ZMR_INTERFACE("{8D0C2E6B-3F4A-4C7D-9E21-5B6A7C8D9E01}")
    // An extra-info wrapper registers its inner object, any other object itself.
    virtual void RegisterObject(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilList> GetLookup() = 0;
};

// Roots that adjust the names of objects pasted into them.
struct IRootNameAdjustment : virtual IUnknown {
    ZMR_INTERFACE("{B3ECCBBF-FAE6-4EE3-8832-5B7844E00CA5}")
    virtual QString AdjustName(IQuilBase* object, const QString& proposedName) = 0;
};

class TExternalCopyWrapper : public TBase,
                             public virtual IExternalCopyWrapper,
                             public virtual IExternalCopyWrapperLookup {
public:
    static constexpr std::int32_t kObjectType = 2;

    TExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("External Copy Wrapper"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TExternalCopyWrapper); }

    // The root class definition stands in for the wrapper's own while a child is made through the
    // class template.
    com::Ptr<IQuilAOClassDef> GetClassDef() override;

    // --- TBase overrides ---
    void Remove(IQuilBase* sender) override;
    com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override;
    // The carried objects and, once one is missed, every object below them.
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    void AddChildToList(IQuilBase* object) override;
    // The external copy manager consolidates instead.
    void ConsolidateReferences() override {}
    void AfterLoadOwned() override {}
    com::Ptr<IUnknown> GetPattern() override;
    void DismantleTree() override;

    // --- IExternalCopyWrapper ---
    com::Ptr<IQuilList> GetItems() override { return FObjects; }
    void AddItem(IQuilBase* object) override;
    void SetPrototypeAndOwner(IPrototypePattern* prototype, IQuilAOClassDef* rootClassDef) override;
    void AddItemsToCopyManager(ICopyManager* copyManager) override;
    void AddExtraObject(IQuilBase* object) override;
    void DistributeExtraObjects() override {}
    GUID GetWrapperId() override { return FWrapperId; }
    void SetWrapperId(const GUID& id) override { FWrapperId = id; }

    // --- own look-up ---
    void RegisterObject(IQuilBase* object) override;
    com::Ptr<IQuilList> GetLookup() override { return FLookup; }

protected:
    void* GetInterface(const IID& iid) override;
    // A new named list among the owned lists.
    com::Ptr<IQuilList> AddOwnedList(const QString& name);

    com::Ptr<IPrototypePattern> FPrototype;
    com::Ptr<IQuilAOClassDef> FRootClassDef;
    GUID FWrapperId;
    com::Ptr<IQuilList> FLookup;
    com::Ptr<IQuilList> FObjects;

private:
    // The look-up holds the objects below the carried ones too.
    bool FLookupComplete = false;
    // Set only while a child is made through the root's class template.
    com::Ptr<IQuilAOClassDef> FStandInClassDef;
};

// One object that travels inside a wrapper with the copied objects; it is slot 0 of the owned
// objects.
class TExtraInfoWrapper : public TBase, public virtual IExtraInfoWrapper {
public:
    static constexpr std::int32_t kObjectType = 5;

    TExtraInfoWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Extra Info Wrapper"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TExtraInfoWrapper); }

    void AddChildToList(IQuilBase* object) override { SetInner(object); }
    // The transfer wrapper that owns this one makes the inner object.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;

    com::Ptr<IQuilBase> GetInner() override;
    void SetInner(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TModelExternalCopyWrapper : public TExternalCopyWrapper,
                                  public virtual IModelExternalCopyWrapper,
                                  public virtual IModelDefProvider,
                                  public virtual IRootNameAdjustment {
public:
    static constexpr std::int32_t kModelObjectType = 3;

    TModelExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kModelObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Model External Copy Wrapper"); }
    std::int64_t GetInstanceSize() override { return sizeof(TModelExternalCopyWrapper); }

    void RemoveOwnedObject(IQuilBase* object) override;
    // The inner objects of the extra-info wrappers go to their typed lists.
    void DistributeExtraObjects() override;

    // Categories to "Categories", to-do items to "ToDos", custom objects to "CustomObjects", others
    // nowhere.
    virtual void AddToTypedList(IQuilBase* object);

    // --- IModelExternalCopyWrapper ---
    GUID GetModelDefId() override { return FModelDefId; }
    void SetModelDefId(const GUID& id) override;
    com::Ptr<IQuilList> GetCategories() override { return FCategories; }
    com::Ptr<IQuilList> GetToDos() override { return FToDos; }
    com::Ptr<IQuilList> GetCustomObjects() override { return FCustomObjects; }
    com::Ptr<IQuilList> GetListForInterface(const IID& iid) override;

    // The definition with the wrapper's id among the package manager's, looked up once.
    com::Ptr<IModelDef> GetModelDef() override;
    QString AdjustName(IQuilBase*, const QString& proposedName) override { return proposedName; }

protected:
    void* GetInterface(const IID& iid) override;

    GUID FModelDefId;
    com::Ptr<IModelDef> FModelDef;
    bool FModelDefLooked = false;
    com::Ptr<IQuilList> FCategories;
    com::Ptr<IQuilList> FToDos;
    com::Ptr<IQuilList> FCustomObjects;
};
