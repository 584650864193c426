#pragma once
// Class-definition structures: the tree of a scripting class's properties and, for each property
// that holds owned objects, the structures of the classes those objects can have. A nested
// structure holds its parent counted and the parent owns it through its entry, so a tree is a set of
// reference cycles: holders tear a tree down with Clear of its root (through _IClassDefStruct).

#include "core/QuilInterfaceList.h"
#include "core/QuilInterfacedList.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Object.h"
#include "scripting/QuilAOProperty.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

struct IAbstractQuilAOClassDef;
struct IQuilAOExt;
struct IQuilList;
struct IClassDefStruct;
struct IPropertyDefStructList;

// Items are reached by index and raise the list's bounds error outside the range.
struct IClassDefStructList : virtual IInterfaceList {
    ZMR_INTERFACE("{3858C231-4530-4FF1-A411-1624618B76F9}")
};

class TClassDefStructList : public TQuilInterfaceList, public IClassDefStructList {
protected:
    void* GetInterface(const IID& iid) override;
};

// One property of a structure's class. Structs is present only when the entry holds more than one
// nested structure; Struct is then also the first of them (except where the first class gave none).
struct rPropertyStruct {
    com::Ptr<IClassDefStruct> Struct;
    com::Ptr<IClassDefStructList> Structs;
    com::Ptr<IQuilAOProperty> Property;
};

// Its pointer-list operations (IPointerInterfacedList) are answered by the same object; the
// interface derives from their common base because TPointerInterfacedList holds that interface as a
// non-virtual base.
struct IPropertyDefStructList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{1591DB18-DC68-4DB2-B417-4AA1AD39D893}")
    // The list owns the record from here on; answers its index.
    virtual int Add(rPropertyStruct* entry) = 0;
    // The first entry whose property has exactly this name (case-sensitive); -1 when none.
    virtual int IndexOfName(const QString& name) = 0;
    virtual rPropertyStruct* FindByName(const QString& name) = 0;
    virtual rPropertyStruct* Get(int index) = 0;
    // Deletes the first entry of the name, if any.
    virtual void Remove(const QString& name) = 0;
    // Appends a new record with the same Struct and Property, without Structs; answers its index.
    virtual int AddCopy(rPropertyStruct* entry) = 0;
};

// Owns its records: an entry that leaves the list (deleted or cleared) is disposed of, and the
// nested structures it held are cleared.
class TPropertyDefStructList : public TPointerInterfacedList, public IPropertyDefStructList {
public:
    TPropertyDefStructList();
    ~TPropertyDefStructList() override;

    int Add(rPropertyStruct* entry) override { return TPointerInterfacedList::Add(entry); }
    int IndexOfName(const QString& name) override;
    rPropertyStruct* FindByName(const QString& name) override;
    rPropertyStruct* Get(int index) override;
    void Remove(const QString& name) override;
    int AddCopy(rPropertyStruct* entry) override;

    const std::int32_t Serial;

protected:
    void* GetInterface(const IID& iid) override;
    void ItemDeleted(void* item) override;
};

// The name-based GUID of "{9149ECC4-8VUZ-4457-AA94-0ED8D121B8D8}".
struct _IClassDefStruct : virtual IUnknown {
    ZMR_INTERFACE("{F9C58033-D175-5860-A971-2722BD69D686}")
    virtual void SetClassDef(IAbstractQuilAOClassDef* classDef) = 0;
    // Takes the list object itself (shared, not copied).
    virtual void SetPropertyList(IPropertyDefStructList* list) = 0;
    // Deletes the entries whose property Other does not have, down the tree.
    virtual void Prune(IClassDefStruct* other) = 0;
    // Drops the parent, clears the entries (and so every nested tree) and the class definition.
    virtual void Clear() = 0;
};

struct IClassDefStruct : virtual IUnknown {
    ZMR_INTERFACE("{F401E131-9B2C-4816-B18B-1586120F3A87}")
    // Makes dest a deep copy of this structure; dest keeps its own parent.
    virtual void CopyTo(IClassDefStruct* dest) = 0;
    virtual com::Ptr<IClassDefStruct> FindByName(const QString& className) = 0;
    virtual com::Ptr<IInterfaceList> FindAllByName(const QString& className) = 0;
    virtual com::Ptr<IClassDefStruct> FindByObjectType(std::int32_t objectType) = 0;
    // selection: a list of items that offer IClassDefStructSelectionClass; nil when it is empty.
    virtual com::Ptr<IClassDefStruct> BuildFromSelection(IQuilList* selection) = 0;
    virtual void Subtract(IClassDefStruct* other) = 0;
    // root: where the path to Other's class is taken from when this tree lacks it.
    virtual void Merge(IClassDefStruct* other, IClassDefStruct* root) = 0;
    virtual com::Ptr<IClassDefStruct> Intersect(IClassDefStruct* other) = 0;
    virtual com::Ptr<IAbstractQuilAOClassDef> GetClassDef() = 0;
    virtual com::Ptr<IPropertyDefStructList> GetPropertyList() = 0;
    virtual com::Ptr<IClassDefStruct> GetParent() = 0;
    virtual void SetParent(IClassDefStruct* parent) = 0;
    // The first entry whose nested structure (or one of them) is of the object type; nil when none.
    virtual rPropertyStruct* FindPropertyByObjectType(std::int32_t objectType) = 0;
    // That entry's property name; empty when there is none.
    virtual QString GetPropertyNameByObjectType(std::int32_t objectType) = 0;
};

// What structures need of the layers above scripting: the application's registered object types
// and the making of temporary model objects. Filled at start-up by InstallClassDefStructs.
struct IClassDefStructServices : virtual IUnknown {
    ZMR_INTERFACE("{4AC54C12-5BAA-4AC1-BF62-EC2DC50B80D3}")
    // The object type registered for a factory class name; false when none is.
    virtual bool FindObjectType(const QString& factoryClassName, std::int32_t& objectType) = 0;
    // A temporary object of the object type made by source (the object being described), or nil.
    virtual com::Ptr<IUnknown> CreateTemporaryObject(IQuilAOExt* source, std::int32_t objectType) = 0;
    // Tears down a temporary object made above (its object tree), before it is released.
    virtual void DisposeTemporaryObject(IUnknown* object) = 0;
};

// One class of an object-type selection: an object type and the names of its selected properties.
struct IClassDefStructSelectionClass : virtual IUnknown {
    ZMR_INTERFACE("{A3A2E961-A297-4BF9-B574-5CF2B579E9AC}")
    virtual std::int32_t GetObjectType() = 0;
    virtual int GetPropertyCount() = 0;
    virtual QByteArray GetPropertyName(int index) = 0;
};

// Keeps value in slot; a different structure held before is torn down (Clear).
void ReplaceClassDefStruct(com::Ptr<IClassDefStruct>& slot, IClassDefStruct* value);

// Fills the CreateClassDefStruct seam of the scripting objects with structures built through
// services; nil empties the seam again.
void InstallClassDefStructs(IClassDefStructServices* services);

class TClassDefStruct : public TQuilInterfacedObject, public IClassDefStruct, public _IClassDefStruct {
public:
    TClassDefStruct();
    ~TClassDefStruct() override;

    // Describes the object: its class's properties, expanded down the owned-object classes.
    void Fill(IQuilAOExt* object);

    void CopyTo(IClassDefStruct* dest) override;
    com::Ptr<IClassDefStruct> FindByName(const QString& className) override;
    com::Ptr<IInterfaceList> FindAllByName(const QString& className) override;
    com::Ptr<IClassDefStruct> FindByObjectType(std::int32_t objectType) override;
    com::Ptr<IClassDefStruct> BuildFromSelection(IQuilList* selection) override;
    void Subtract(IClassDefStruct* other) override;
    void Merge(IClassDefStruct* other, IClassDefStruct* root) override;
    com::Ptr<IClassDefStruct> Intersect(IClassDefStruct* other) override;
    com::Ptr<IAbstractQuilAOClassDef> GetClassDef() override;
    com::Ptr<IPropertyDefStructList> GetPropertyList() override { return FProperties; }
    com::Ptr<IClassDefStruct> GetParent() override { return FParent; }
    void SetParent(IClassDefStruct* parent) override { FParent = parent; }
    rPropertyStruct* FindPropertyByObjectType(std::int32_t objectType) override;
    QString GetPropertyNameByObjectType(std::int32_t objectType) override;

    void SetClassDef(IAbstractQuilAOClassDef* classDef) override;
    void SetPropertyList(IPropertyDefStructList* list) override { FProperties = list; }
    void Prune(IClassDefStruct* other) override;
    void Clear() override;

    std::int32_t GetSerial() const { return FSerial; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IInterfaceList> FindAllByObjectType(std::int32_t objectType);
    void AddOwnedLinkStructure(const QByteArray& propertyName, std::int32_t targetObjectType);
    void ExpandDispatchProperties();
    com::Ptr<IClassDefStruct> CreateNestedStruct(std::int32_t objectType);
    void EnsurePath(IClassDefStruct* other, IClassDefStruct* root);
    com::Ptr<IClassDefStruct> BuildPath(IClassDefStruct* path);

    com::Ptr<IClassDefStruct> FParent;
    com::Ptr<IQuilAOExt> FSource;
    com::Ptr<IAbstractQuilAOClassDef> FClassDef;
    com::Ptr<IPropertyDefStructList> FProperties;
    std::int32_t FSerial;
};

// Structures by object type in 100 buckets (object type modulo 100); a bucket is made with its first
// structure.
class TQuillassDefStructHashList {
public:
    com::Ptr<IClassDefStruct> Find(std::int32_t objectType);
    void Add(std::int32_t objectType, IClassDefStruct* item);
    void Clear();

private:
    std::array<com::Ptr<TClassDefStructList>, 100> FBuckets;
};

// Keeps a structure with a cache of FindByObjectType answers. Hands out the wrapped structure's own
// _IClassDefStruct.
class TClassDefStructWrapper : public com::Object<IClassDefStruct> {
public:
    explicit TClassDefStructWrapper(IClassDefStruct* wrapped);

    HRESULT QueryInterface(const IID& iid, void** object) override;

    void CopyTo(IClassDefStruct* dest) override { FStruct->CopyTo(dest); }
    com::Ptr<IClassDefStruct> FindByName(const QString& className) override
    {
        return FStruct->FindByName(className);
    }
    com::Ptr<IInterfaceList> FindAllByName(const QString& className) override
    {
        return FStruct->FindAllByName(className);
    }
    com::Ptr<IClassDefStruct> FindByObjectType(std::int32_t objectType) override;
    com::Ptr<IClassDefStruct> BuildFromSelection(IQuilList* selection) override
    {
        return FStruct->BuildFromSelection(selection);
    }
    // The cache may hold structures the subtraction removed: it is emptied.
    void Subtract(IClassDefStruct* other) override;
    void Merge(IClassDefStruct* other, IClassDefStruct* root) override { FStruct->Merge(other, root); }
    com::Ptr<IClassDefStruct> Intersect(IClassDefStruct* other) override { return FStruct->Intersect(other); }
    com::Ptr<IAbstractQuilAOClassDef> GetClassDef() override { return FStruct->GetClassDef(); }
    com::Ptr<IPropertyDefStructList> GetPropertyList() override { return FStruct->GetPropertyList(); }
    com::Ptr<IClassDefStruct> GetParent() override { return FStruct->GetParent(); }
    void SetParent(IClassDefStruct* parent) override { FStruct->SetParent(parent); }
    rPropertyStruct* FindPropertyByObjectType(std::int32_t objectType) override
    {
        return FStruct->FindPropertyByObjectType(objectType);
    }
    QString GetPropertyNameByObjectType(std::int32_t objectType) override
    {
        return FStruct->GetPropertyNameByObjectType(objectType);
    }

private:
    com::Ptr<IClassDefStruct> FStruct;
    TQuillassDefStructHashList FCache;
};
