#pragma once
// One undo step: the items recorded while the step is open (copies of the state before the change)
// and, once the step is undone, the items with the state after it, which a redo restores.

#include "core/QuilInterfacedObject.h"
#include "model/HistoryItem.h"

#include <QString>

#include <cstdint>

struct IQuilBase;
struct IQuilList;
struct IQuilRootBase;
class TQuilHashList;

struct IHistorySnapShot : virtual IUnknown {
    ZMR_INTERFACE("{E0C6C092-2BAE-41CF-B2A2-4700D453E15B}")
    virtual QString GetStepName() = 0;
    virtual void SetStepName(const QString& name) = 0;
    virtual QString GetUndoCaption() = 0;
    virtual QString GetRedoCaption() = 0;
    virtual com::Ptr<IHistoryItem> FindUndoItem(const GUID& objectId) = 0;
    virtual com::Ptr<IHistoryItem> FindRedoItem(const GUID& objectId) = 0;
    // 0 nothing yet, 1 model changes only, 2 diagram changes only, 3 both.
    virtual std::uint8_t GetScope() = 0;
    virtual void SetScope(std::uint8_t scope) = 0;
    virtual GUID GetWorkspaceId() = 0;
    virtual void SetWorkspaceId(const GUID& id) = 0;
    virtual GUID GetDesignerId() = 0;
    virtual void SetDesignerId(const GUID& id) = 0;
    virtual bool IsEmpty() = 0;
    virtual bool IsRedoEmpty() = 0;
    // False when an object of the step is locked or the whole model is.
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual void RecordChange(const GUID& stepId, IQuilBase* object) = 0;
    // The redo item of the object, made from its present state when there is none yet.
    virtual com::Ptr<IHistoryItem> AddRedoItem(const GUID& stepId, IQuilBase* object, const GUID& linkId,
                                               IQuilBase* owner, IQuilRootBase* root, std::uint8_t kind) = 0;
    virtual void RecordChangeWithId(const GUID& stepId, IQuilBase* object, const GUID& linkId) = 0;
    virtual void MarkDeleted(IQuilBase* object) = 0;
    // The recorded objects are recorded again by the next step.
    virtual void Commit() = 0;
    virtual void UndoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                              const GUID& diagramTransactionId) = 0;
    virtual void RedoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                              const GUID& diagramTransactionId) = 0;
    virtual void ReleaseItems() = 0;
    virtual com::Ptr<IQuilList> GetUndoItems() = 0;
    virtual com::Ptr<IQuilList> GetRedoItems() = 0;
};

class THistorySnapShot : public TQuilInterfacedObject, public IHistorySnapShot {
public:
    // Takes the active designer and the workspace it shows of the root, when there is one.
    THistorySnapShot(const GUID& rootId, const QString& name);
    ~THistorySnapShot() override;

    QString GetStepName() override { return FStepName; }
    void SetStepName(const QString& name) override { FStepName = name; }
    QString GetUndoCaption() override;
    QString GetRedoCaption() override;
    com::Ptr<IHistoryItem> FindUndoItem(const GUID& objectId) override;
    com::Ptr<IHistoryItem> FindRedoItem(const GUID& objectId) override;
    std::uint8_t GetScope() override { return FScope; }
    void SetScope(std::uint8_t scope) override { FScope = scope; }
    GUID GetWorkspaceId() override { return FWorkspaceId; }
    void SetWorkspaceId(const GUID& id) override { FWorkspaceId = id; }
    GUID GetDesignerId() override { return FDesignerId; }
    void SetDesignerId(const GUID& id) override { FDesignerId = id; }
    bool IsEmpty() override;
    bool IsRedoEmpty() override;
    bool CanUndo() override;
    bool CanRedo() override;
    void RecordChange(const GUID& stepId, IQuilBase* object) override;
    com::Ptr<IHistoryItem> AddRedoItem(const GUID& stepId, IQuilBase* object, const GUID& linkId,
                                       IQuilBase* owner, IQuilRootBase* root, std::uint8_t kind) override;
    void RecordChangeWithId(const GUID& stepId, IQuilBase* object, const GUID& linkId) override;
    void MarkDeleted(IQuilBase* object) override;
    void Commit() override;
    void UndoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                      const GUID& diagramTransactionId) override;
    void RedoSnapshot(IMessageSender* sender, const GUID& modelTransactionId,
                      const GUID& diagramTransactionId) override;
    void ReleaseItems() override;
    com::Ptr<IQuilList> GetUndoItems() override;
    com::Ptr<IQuilList> GetRedoItems() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    void UpdateScope(std::uint8_t kind);
    QString CaptionOf(const QString& verb, IQuilList* items, bool first);
    static bool ItemsUnlocked(IQuilList* items);
    static com::Ptr<IHistoryItem> FindItem(IQuilList* items, const GUID& objectId);
    static com::Ptr<IQuilBase> CreateHistoryCopy(IQuilBase* object);
    enum class Direction { Undo, Redo };
    void RunPasses(IQuilList* items, Direction direction, const THistoryRestoreContext& context);

    com::Ptr<TQuilHashList> FUndoItems;
    com::Ptr<TQuilHashList> FRedoItems;
    std::uint8_t FScope = 0;
    GUID FDesignerId{};
    GUID FWorkspaceId{};
    QString FStepName;
};
