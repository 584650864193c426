#pragma once
// The external copy manager: copies objects of a root to transfer text and pastes transfer text into
// a root. One manager serves one copy or one paste:
//
//     const auto copy = sourceRoot->CreateExternalCopyManager();
//     copy->AddObject(entity);
//     copy->AddObject(shape);
//     const QString text = copy->CopyToText();
//     ...
//     const auto paste = targetRoot->CreateExternalCopyManager();
//     paste->PasteFromTextAt(workSpace, x, y, text);
//     if (paste->GetFailed()) ...   // "Objects can't be copied!" was logged, nothing was pasted
//
// The text may come from any process: it is read by the object XML formatter into a transfer wrapper
// that the target root makes, so only the target's own classes are ever made, by object type. A
// text over kMaxTransferTextBytes, one that does not parse, one with an object the target cannot
// make or a reference to an object of the wrong kind fails the paste the same way.
//
// The model-kind external copy managers derive from TExternalCopyManager and override its virtual
// operations.

#include "core/QuilInterfacedObject.h"
#include "model/Base.h"
#include "model/CopyManagerIntf.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct IModelDef;
struct _IConsolidator;

// An original and the object that represents it in the target (the original itself when none).
struct _TDelegatingPair {
    com::Ptr<IQuilBase> Original;
    com::Ptr<IQuilBase> Replacement;
};

// What the objects of a loaded wrapper are converted with: the definition they come from, the
// target model's and the data-type conversion between them (nil until a model kind supplies one).
struct TExternalCopyConversionContext {
    com::Ptr<IModelDef> SourceModelDef;
    com::Ptr<IModelDef> TargetModelDef;
    com::Ptr<IUnknown> ConversionManager;
};

class TExternalCopyManager : public TQuilInterfacedObject, public virtual IExternalCopyManager {
public:
    // Transfer texts longer than this (in UTF-16 bytes) are refused.
    static constexpr qint64 kMaxTransferTextBytes = 64LL * 1024 * 1024;

    explicit TExternalCopyManager(IQuilBase* root);
    ~TExternalCopyManager() override;

    // --- ICopyManager ---
    bool GetFailed() override { return FFailed != 0; }
    bool GetKeepNames() override { return FKeepNames; }
    void SetKeepNames(bool value) override { FKeepNames = value; }
    bool GetExternal() override { return false; }
    void SetExternal(bool) override {}
    com::Ptr<IQuilBase> GetTarget() override { return nullptr; }
    std::int32_t GetPasteX() override { return FPasteX; }
    void SetPasteX(std::int32_t value) override { FPasteX = value; }
    std::int32_t GetPasteY() override { return FPasteY; }
    void SetPasteY(std::int32_t value) override { FPasteY = value; }
    // An object added twice is copied twice.
    void AddObject(IQuilBase* object) override;
    void AddObjectId(const GUID&) override {}
    void Paste(IQuilBase*) override {}
    void PasteKeepingNames(IQuilBase*) override { FKeepNames = true; }
    void PasteAt(IQuilBase*, std::int32_t x, std::int32_t y) override
    {
        FPasteX = x;
        FPasteY = y;
    }
    void ClearSourceRoot() override {}
    void AnnounceCopies() override {}
    std::int32_t GetObjectTypeFilter() override { return FObjectTypeFilter; }
    void SetObjectTypeFilter(std::int32_t value) override { FObjectTypeFilter = value; }

    // --- IExternalCopyManager ---
    QString CopyToText() override;
    com::Ptr<IExternalCopyWrapper> LoadFromText(const QString& text) override;
    void PasteFromTextAt(IQuilBase* target, std::int32_t x, std::int32_t y, const QString& text) override;
    void PasteFromText(IQuilBase* target, const QString& text) override;
    void DropDanglingReferences(IExternalCopyWrapper* wrapper) override;

    // --- for the model kinds ---
    // Called only when the owner root is the package manager; nothing in the base.
    virtual void ConsolidatePackageWrapper(IExternalCopyWrapper* wrapper) {}
    // The object an id-only placeholder stands for, found outside the wrapper; nil in the base.
    virtual com::Ptr<IQuilBase> ResolvePlaceholder(const GUID& id, IExternalCopyWrapper* wrapper,
                                                   IQuilList* list, IQuilBase* owner)
    {
        return nullptr;
    }
    // The data-type conversion from the source definition to the target's; nil in the base.
    virtual com::Ptr<IUnknown> GetConversionTarget(IModelDef* sourceModelDef, IModelDef* targetModelDef)
    {
        return nullptr;
    }
    // For every object of a loaded wrapper when the owner root is a model; stop ends the walk.
    virtual void AfterObjectCopied(IQuilBase* object, const TExternalCopyConversionContext& context,
                                   bool& stop)
    {
    }
    // Once a transfer text was read into a wrapper.
    virtual void AfterCopyFinished(IExternalCopyWrapper* wrapper) {}
    virtual bool SkipLink(IQuilBase* object, IQuilBase* linkedObject) { return false; }
    virtual QString GetParentKey(IQuilBase* object, const QString& key) { return QString(); }
    virtual bool IsToDoListName(const QString& name) { return name == QLatin1String("ToDoItems"); }
    // The originals that represent themselves travel with the copy as extra originals.
    virtual void AddSelfDelegated(ICopyManager* copyManager);

    void AddDelegatingPair(IQuilBase* original, IQuilBase* replacement);
    // Each object of the kind that the model wrapper carries stands for the first namesake (exact
    // name) in targetList, else for itself; each item of the wrapper of that kind for itself.
    void MapKindByName(IExternalCopyWrapper* wrapper, IQuilList* targetList, const IID& iid);
    // The replacement of the first pair whose original has the id; nil when none.
    com::Ptr<IQuilBase> FindDelegate(const GUID& id);
    // The first object of the list with the object's name (exact); nil when none.
    static com::Ptr<IQuilBase> FindByName(IQuilList* list, IQuilBase* object);
    // Links the object with the delegate of the id its pending references hold under the key, then
    // does the same for the parent keys.
    void ConsolidateLinks(IQuilBase* object, _IConsolidator* pendingReferences, const QString& key);

    com::Ptr<IQuilBase> GetOwnerRoot() const { return FOwnerRoot; }
    const std::vector<std::unique_ptr<_TDelegatingPair>>& GetDelegatingPairs() const
    {
        return FDelegatingPairs;
    }

protected:
    void* GetInterface(const IID& iid) override;

    void ConsolidateLoadedWrapper(IExternalCopyWrapper* wrapper);
    void ConsolidateLoadedObject(IQuilBase* object, IExternalCopyWrapper* wrapper);
    // Logs "Objects can't be copied!" with the reason.
    void ReportFailure(const QString& details);

    bool FKeepNames = false;
    std::vector<com::Ptr<IQuilBase>> FCopyObjects;
    com::Ptr<IQuilBase> FOwnerRoot;
    std::int32_t FPasteX = 0;
    std::int32_t FPasteY = 0;
    bool FAtPastePosition = false;
    std::vector<std::unique_ptr<_TDelegatingPair>> FDelegatingPairs;
    std::int32_t FFailed = 0;
    std::int32_t FObjectTypeFilter = 0;
};
