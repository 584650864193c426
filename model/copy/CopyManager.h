#pragma once
// The copy manager: copies model objects within the program's object trees (copy and paste and drag
// and drop inside a model, package items) and, in external mode, into a transfer wrapper. One
// manager serves one copy:
//
//     const auto manager = root->CreateCopyManager();
//     manager->AddObject(entity);
//     manager->AddObject(shape);
//     manager->PasteAt(workSpace, x, y);
//     manager->ClearSourceRoot();
//
// For each original a new object of the same type is made through a creator object, the stored
// property values are copied (owned children deep-copied), the copy is filed under its owner; then
// references between the copies are re-pointed, diagram shapes and lines are attached to the copies
// of what they show, each copied class finishes its copy (ICopyExtended), the pasted diagram objects
// may move to the paste position, and the new objects are announced to the root.
//
// The model-kind copy managers derive from TCopyManager and override its virtual operations.

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "model/Base.h"
#include "model/CopyManagerIntf.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

struct IQuilAOProperty;
struct IWorkSpaceShape;
struct IWorkSpaceLine;

// One original of a copy.
struct _TOriginalRecord {
    com::Ptr<IQuilBase> Object;
    // The object under which the copy is filed.
    com::Ptr<IQuilBase> CopyOwner;
    // The object whose object factory creates the copy.
    com::Ptr<IQuilBase> Creator;
    bool IsLink = false;
};

// One copy made, with the object it was made of.
struct _TPairRecord {
    com::Ptr<IQuilBase> Copy;
    com::Ptr<IQuilBase> Original;
    // True when the copy was made of an original, false for a copy of an owned child.
    bool TopLevel = false;
};

using TOriginalRecords = std::vector<std::unique_ptr<_TOriginalRecord>>;

// The entry that stands for a pair record in a pair index.
struct IPairWrapper : virtual IUnknown {
    ZMR_INTERFACE("{5D65E51F-1530-4E1A-B931-110DB05C23DB}")
    virtual _TPairRecord* GetPair() = 0;
};

// Its id is its key; its ordinal is 0 and its name empty, and the setters change nothing.
class TPairWrapper : public TQuilInterfacedObject, public IQuilBaseCore, public IPairWrapper {
public:
    explicit TPairWrapper(_TPairRecord* pair) : FPair(pair) {}

    GUID GetId() override { return GetKey(); }
    void SetId(const GUID&) override {}
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return QString(); }
    void SetName(const QString&) override {}
    _TPairRecord* GetPair() override { return FPair; }

    virtual GUID GetKey() = 0;

protected:
    void* GetInterface(const IID& iid) override;

    // Owned by the copy manager, which drops its indexes before it frees the records.
    _TPairRecord* FPair;
};

// Keyed by the original's id.
class TPairByOldObj : public TPairWrapper {
public:
    using TPairWrapper::TPairWrapper;
    GUID GetKey() override;
};

// Keyed by the copy's id, or by the original's id when the copies keep their originals' ids
// (external mode).
class TPairByNewObj : public TPairWrapper {
public:
    TPairByNewObj(_TPairRecord* pair, bool byOriginal) : TPairWrapper(pair), FByOriginal(byOriginal) {}
    GUID GetKey() override;

private:
    bool FByOriginal;
};

class TCopyManager : public TQuilInterfacedObject, public virtual ICopyManagerEx {
public:
    // root: the root the originals come from (SourceRoot).
    explicit TCopyManager(IQuilBase* root);
    ~TCopyManager() override;

    // --- ICopyManager ---
    bool GetFailed() override { return false; }
    bool GetKeepNames() override { return FKeepNames; }
    void SetKeepNames(bool value) override { FKeepNames = value; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }
    com::Ptr<IQuilBase> GetTarget() override { return FTarget; }
    std::int32_t GetPasteX() override { return FPasteX; }
    void SetPasteX(std::int32_t value) override { FPasteX = value; }
    std::int32_t GetPasteY() override { return FPasteY; }
    void SetPasteY(std::int32_t value) override { FPasteY = value; }
    // A shape or line object already among the originals (by id) is not added again; other objects
    // are added every time.
    void AddObject(IQuilBase* object) override;
    void AddObjectId(const GUID& id) override;
    void Paste(IQuilBase* target) override;
    void PasteKeepingNames(IQuilBase* target) override;
    void PasteAt(IQuilBase* target, std::int32_t x, std::int32_t y) override;
    void ClearSourceRoot() override;
    void AnnounceCopies() override;
    std::int32_t GetObjectTypeFilter() override { return FObjectTypeFilter; }
    void SetObjectTypeFilter(std::int32_t value) override { FObjectTypeFilter = value; }

    // --- ICopyManagerEx ---
    bool GetNoToDoItems() override { return FNoToDoItems; }
    void SetNoToDoItems(bool value) override { FNoToDoItems = value; }
    com::Ptr<IQuilBase> FindCopy(IQuilBase* original) override;
    com::Ptr<IQuilBase> FindOriginal(IQuilBase* copy) override;
    void AddExtraOriginal(IQuilBase* object) override;
    void SetSourceKey(const GUID& key) override { FSourceKey = key; }

    // --- the operations the model-kind managers override ---
    // Clears the pending ids and both pair indexes.
    virtual void ResetLookups();
    // Drops originals of other types (with a type filter), links without both ends and lines
    // without both end shapes among the originals.
    virtual void FilterOriginals();
    virtual void ProcessOriginals();
    virtual void FinishCopy();
    virtual void CopyAll(IQuilBase* target);
    // After the referenced objects of one object were collected in external mode.
    virtual void AfterReferencesCollected(IQuilBase* object) {}
    virtual bool CanCopyObject(IQuilBase* object) { return true; }
    // The owner (and creator) of the copy of an extra original: the source root for custom objects,
    // categories and to-do items, nil for others.
    virtual com::Ptr<IQuilBase> GetCopyOwner(IQuilBase* object);
    // Model objects that a diagram shows as a shape of their own (notes, images), or as a line.
    virtual bool IsShapeObjectType(std::int32_t objectType);
    virtual bool IsLineObjectType(std::int32_t objectType);
    // The shape type that shows objects of the type; 0 when none.
    virtual std::int32_t ShapeTypeForObjectType(std::int32_t objectType);

    // --- for the model-kind managers ---
    // Appends an extra original owned by the target (created by the object's owner) and processes
    // it, unless it is already an extra original.
    void AddOriginal(IQuilBase* object);
    void ProcessOriginal(IQuilBase* object);
    static _TOriginalRecord* FindOriginalRecord(const TOriginalRecords& list, const GUID& id);
    static int IndexOfOriginalRecord(const TOriginalRecords& list, const GUID& id);
    // The first record whose object has the type and shows the object with that id; -1 when none.
    static int FindShapeRecord(const TOriginalRecords& list, std::int32_t objectType, const GUID& id);
    _TPairRecord* FindPairByOriginal(IQuilBase* original);
    _TPairRecord* FindPairByCopy(IQuilBase* copy);
    // Creates, fills and files the copy of original; answers it.
    com::Ptr<IQuilBase> CopyObject(IQuilBase* original, IQuilBase* owner, IQuilBase* creator, bool topLevel,
                                   bool extra);
    void CopyProperties(IQuilBase* original, IQuilBase* copy);
    void FixReferences(IQuilBase* original, IQuilBase* copy);
    // The property of object's class with that name and type; nil when none.
    static com::Ptr<IQuilAOProperty> FindMatchingProperty(IQuilBase* object, IQuilAOProperty* property);
    // Sets the reference (or adds it to the list property) and makes the back reference: the
    // referenced object's opposite property takes object, else the referenced object links it.
    static void AddPropertyReference(IQuilBase* object, IQuilAOProperty* property, IQuilBase* referenced);
    // The property of referenced's class that holds the back reference of object's property; nil
    // when the classes name none.
    static com::Ptr<IQuilAOProperty> FindOppositeProperty(IQuilBase* object, IQuilAOProperty* property,
                                                          IQuilBase* referenced);

    com::Ptr<IQuilBase> GetSourceRoot() { return FSourceRoot; }
    const TOriginalRecords& Originals() const { return FOriginals; }
    const TOriginalRecords& ExtraOriginals() const { return FExtraOriginals; }
    const std::vector<std::unique_ptr<_TPairRecord>>& Pairs() const { return FPairs; }
    bool AtPastePosition() const { return FAtPastePosition; }

protected:
    void* GetInterface(const IID& iid) override;

    void ResolvePendingIds();
    void PrepareOriginals();
    void MoveToPastePosition(const std::vector<com::Ptr<IWorkSpaceShape>>& shapes,
                             const std::vector<com::Ptr<IWorkSpaceLine>>& lines);
    void EnsureShapeForCopy(_TOriginalRecord* record);
    void RecordPair(IQuilBase* copy, IQuilBase* original, bool topLevel);

    std::int32_t FPasteX = 0;
    std::int32_t FPasteY = 0;
    bool FAtPastePosition = false;
    std::vector<std::unique_ptr<_TPairRecord>> FPairs;
    // Indexes of TPairByOldObj and TPairByNewObj entries.
    com::Ptr<IQuilList> FPairsByOriginal;
    com::Ptr<IQuilList> FPairsByCopy;
    std::vector<GUID> FPendingIds;
    bool FKeepNames = false;
    bool FExternal = false;
    bool FNoToDoItems = false;
    GUID FSourceKey;
    com::Ptr<IQuilBase> FSourceRoot;
    com::Ptr<IQuilBase> FTarget;
    TOriginalRecords FOriginals;
    TOriginalRecords FExtraOriginals;
    std::int32_t FObjectTypeFilter = 0;
};
