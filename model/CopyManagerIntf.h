#pragma once
// The copy machinery as the roots hand it out: a copy manager serves one copy or paste inside the
// program's trees, an external copy manager one copy to or paste from text, and a transfer wrapper
// carries the copied objects between roots.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBase;
struct IQuilList;
struct IPrototypePattern;
struct IQuilAOClassDef;
struct ICopyManager;

// Offered by classes that take part in a copy; the copy manager calls it on the copies.
struct ICopyExtended : virtual IUnknown {
    ZMR_INTERFACE("{CEA31479-D690-4757-8697-ABF14A192E1B}")
    // A top-level copy is complete (properties copied, references fixed).
    virtual void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) = 0;
    // The fresh copy, before its properties are copied.
    virtual void BeforeCopy(IQuilBase* original, ICopyManager* copyManager) = 0;
    // A copy made of an owned child is complete.
    virtual void AfterCopyPlain(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) = 0;
    // False keeps the object out of the copy.
    virtual bool CanBeCopied() = 0;
};

struct ICopyManager : virtual IUnknown {
    ZMR_INTERFACE("{FC91BF4C-1014-4D42-A4E4-FB3643F9DEC3}")
    virtual bool GetFailed() = 0;
    virtual bool GetKeepNames() = 0;
    virtual void SetKeepNames(bool value) = 0;
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
    // The object pasted into; nil before a paste.
    virtual com::Ptr<IQuilBase> GetTarget() = 0;
    virtual std::int32_t GetPasteX() = 0;
    virtual void SetPasteX(std::int32_t value) = 0;
    virtual std::int32_t GetPasteY() = 0;
    virtual void SetPasteY(std::int32_t value) = 0;
    virtual void AddObject(IQuilBase* object) = 0;
    // Looked up in the source root when the paste starts.
    virtual void AddObjectId(const GUID& id) = 0;
    virtual void Paste(IQuilBase* target) = 0;
    virtual void PasteKeepingNames(IQuilBase* target) = 0;
    // Pastes with the top-level shapes and lines moved to (x, y), as one undo step "copying".
    virtual void PasteAt(IQuilBase* target, std::int32_t x, std::int32_t y) = 0;
    virtual void ClearSourceRoot() = 0;
    // Tells the source root's listeners about every copy, as one transaction.
    virtual void AnnounceCopies() = 0;
    // 0: every type; otherwise only originals of this object type are copied.
    virtual std::int32_t GetObjectTypeFilter() = 0;
    virtual void SetObjectTypeFilter(std::int32_t value) = 0;
};

// The further operations of the program's own copy manager.
struct ICopyManagerEx : virtual ICopyManager {
    ZMR_INTERFACE("{6388F54E-B5F8-4749-B335-CB59BF36311E}")
    virtual bool GetNoToDoItems() = 0;
    virtual void SetNoToDoItems(bool value) = 0;
    // The copy made of the original; nil when none.
    virtual com::Ptr<IQuilBase> FindCopy(IQuilBase* original) = 0;
    // The original a copy was made of; nil when none.
    virtual com::Ptr<IQuilBase> FindOriginal(IQuilBase* copy) = 0;
    // An object that travels with the originals (to-do items, categories, referenced objects).
    virtual void AddExtraOriginal(IQuilBase* object) = 0;
    // The application instance the originals came from.
    virtual void SetSourceKey(const GUID& key) = 0;
};

struct IExternalCopyWrapper;

struct IExternalCopyManager : virtual ICopyManager {
    ZMR_INTERFACE("{02C27A2D-70B7-4B7E-8806-AFC84F71F62E}")
    // The added objects as transfer text.
    virtual QString CopyToText() = 0;
    // A consolidated transfer wrapper read from the text; GetFailed tells whether the text was read.
    virtual com::Ptr<IExternalCopyWrapper> LoadFromText(const QString& text) = 0;
    virtual void PasteFromTextAt(IQuilBase* target, std::int32_t x, std::int32_t y, const QString& text) = 0;
    virtual void PasteFromText(IQuilBase* target, const QString& text) = 0;
    // Empties the references of the wrapper's objects to objects the wrapper does not carry.
    virtual void DropDanglingReferences(IExternalCopyWrapper* wrapper) = 0;
};

// A transfer wrapper: the root of the objects it carries.
struct IExternalCopyWrapper : virtual IUnknown {
    ZMR_INTERFACE("{03CA7ECA-AFEC-444F-97A1-4A09C2701E99}")
    // The carried items ("Objects").
    virtual com::Ptr<IQuilList> GetItems() = 0;
    virtual void AddItem(IQuilBase* object) = 0;
    // How the wrapper creates the objects it reads: the classes by type, and the class definition of
    // the root it works for.
    virtual void SetPrototypeAndOwner(IPrototypePattern* prototype, IQuilAOClassDef* rootClassDef) = 0;
    // Adds every carried item (not the extra objects) to the copy manager.
    virtual void AddItemsToCopyManager(ICopyManager* copyManager) = 0;
    // Carries the object along inside an extra-info wrapper, once per id.
    virtual void AddExtraObject(IQuilBase* object) = 0;
    virtual void DistributeExtraObjects() = 0;
    // The sender key of the application instance that wrote the wrapper.
    virtual GUID GetWrapperId() = 0;
    virtual void SetWrapperId(const GUID& id) = 0;
};

// The transfer wrapper of a model: the items come from a model of this model definition.
struct IModelExternalCopyWrapper : virtual IExternalCopyWrapper {
    ZMR_INTERFACE("{73F2025B-302C-4C88-BC66-4129957B4760}")
    virtual GUID GetModelDefId() = 0;
    virtual void SetModelDefId(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetCategories() = 0;
    virtual com::Ptr<IQuilList> GetToDos() = 0;
    virtual com::Ptr<IQuilList> GetCustomObjects() = 0;
    // "Categories" for the category interface, "ToDos" for the to-do interface, else "CustomObjects".
    virtual com::Ptr<IQuilList> GetListForInterface(const IID& iid) = 0;
};

// A copied object that is carried along without being pasted itself (it is the inner object).
struct IExtraInfoWrapper : virtual IUnknown {
    ZMR_INTERFACE("{71983940-5341-40A7-94EA-E4601FE10FBF}")
    virtual com::Ptr<IQuilBase> GetInner() = 0;
    virtual void SetInner(IQuilBase* object) = 0;
};
