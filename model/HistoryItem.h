#pragma once
// One recorded object of an undo step: the live object, a detached copy of its state (before the
// change for undo items, after it for redo items) and the kind of change. The item answers as
// IQuilBaseCore with the copy's id and name, so a hash list of items finds an item by object id.

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Guid.h"

#include <QString>

#include <cstdint>

struct IMessageSender;
struct IQuilBase;
struct IQuilList;
struct IQuilRootBase;

// The change kinds an item records (the same set as an object's HistoryAction).
namespace historykind {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t Added = 1;
constexpr std::uint8_t Modified = 2;
constexpr std::uint8_t Deleted = 3;
constexpr std::uint8_t Geometry = 4;
constexpr std::uint8_t Replacement = 5; // added in place of the object whose id is the link id
constexpr std::uint8_t DisplayOption = 6;
constexpr std::uint8_t Notation = 7;
} // namespace historykind

// Where the messages of one restore go: the sender of the diagram events, the two transactions and
// the workspace of the step.
struct THistoryRestoreContext {
    IMessageSender* Sender = nullptr;
    GUID ModelTransactionId{};
    GUID DiagramTransactionId{};
    GUID WorkspaceId{};
};

struct IHistoryItem : virtual IUnknown {
    ZMR_INTERFACE("{08327D3A-9A6B-49A7-A8D3-D57DC5DEFDB6}")
    virtual GUID GetLinkId() = 0;
    virtual void SetLinkId(const GUID& id) = 0;
    virtual bool GetHasRoot() = 0;
    virtual void SetHasRoot(bool hasRoot) = 0;
    virtual com::Ptr<IQuilRootBase> GetRoot() = 0;
    // Also sets HasRoot to whether a root is given.
    virtual void SetRoot(IQuilRootBase* root) = 0;
    virtual GUID GetStepId() = 0;
    virtual void SetStepId(const GUID& id) = 0;
    virtual GUID GetId() = 0;
    // The id is the copy's: this does nothing.
    virtual void SetId(const GUID& id) = 0;
    virtual com::Ptr<IQuilBase> GetCopy() = 0;
    virtual void SetCopy(IQuilBase* copy) = 0;
    virtual com::Ptr<IQuilBase> GetObject() = 0;
    virtual void SetObject(IQuilBase* object) = 0;
    virtual void SetKind(std::uint8_t kind) = 0;
    virtual std::uint8_t GetKind() = 0;
    virtual void UndoPrepare() = 0;
    virtual void UndoRestore() = 0;
    virtual void UndoNotify(const THistoryRestoreContext& context) = 0;
    virtual void RedoPrepare() = 0;
    virtual void RedoRestore() = 0;
    virtual void RedoNotify(const THistoryRestoreContext& context) = 0;
    // Ends the item: the copy is cut loose and every reference dropped.
    virtual void ReleaseItem() = 0;
    // Records the objects the change of that kind drags along.
    virtual void RecordRelated(std::uint8_t kind) = 0;
    virtual bool GetGeometryToo() = 0;
    virtual void SetGeometryToo(bool geometryToo) = 0;
};

// Empties the list from its last item to its first, each removed item ended with ReleaseItem.
void ReleaseHistoryItems(IQuilList* items);

class THistoryItem : public TQuilInterfacedObject, public IQuilBaseCore, public IHistoryItem {
public:
    explicit THistoryItem(const GUID& stepId);

    // As IQuilBaseCore: the copy's id, ordinal and name (the live object's while there is no copy);
    // the setters do nothing.
    GUID GetId() override;
    void SetId(const GUID&) override {}
    std::int32_t GetOrdinal() override;
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override;
    void SetName(const QString&) override {}

    GUID GetLinkId() override { return FLinkId; }
    void SetLinkId(const GUID& id) override { FLinkId = id; }
    bool GetHasRoot() override { return FHasRoot; }
    void SetHasRoot(bool hasRoot) override { FHasRoot = hasRoot; }
    com::Ptr<IQuilRootBase> GetRoot() override;
    void SetRoot(IQuilRootBase* root) override;
    GUID GetStepId() override { return FStepId; }
    void SetStepId(const GUID& id) override { FStepId = id; }
    com::Ptr<IQuilBase> GetCopy() override;
    void SetCopy(IQuilBase* copy) override;
    com::Ptr<IQuilBase> GetObject() override;
    // Keeps the object; its root becomes the item's root when it is a root of a tree.
    void SetObject(IQuilBase* object) override;
    void SetKind(std::uint8_t kind) override { FItemKind = kind; }
    std::uint8_t GetKind() override { return FItemKind; }
    bool GetGeometryToo() override { return FGeometryToo; }
    void SetGeometryToo(bool geometryToo) override { FGeometryToo = geometryToo; }

    void UndoPrepare() override;
    void UndoRestore() override;
    void UndoNotify(const THistoryRestoreContext& context) override;
    void RedoPrepare() override;
    void RedoRestore() override;
    void RedoNotify(const THistoryRestoreContext& context) override;
    void ReleaseItem() override;
    void RecordRelated(std::uint8_t kind) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Puts a removed object back into its owner and its root and restores its state.
    void Reinsert();
    // Kinds 2, 4, 6 and 7 take the copy's state back; the given kind is re-inserted.
    void Restore(std::uint8_t reinsertedKind);
    void CopyFromCopy();
    // The object's HistoryAction and modified flag become 0.
    void ResetObject();
    void SendRootMessage(const THistoryRestoreContext& context, std::uint8_t kind, std::int32_t parameter);
    void SendRootMessageAbout(IQuilBase* object, const THistoryRestoreContext& context, std::uint8_t kind,
                              std::int32_t parameter);
    // The notify of kinds 2, 4, 6 and 7, the same after an undo and a redo; false for other kinds.
    bool NotifyAlike(const THistoryRestoreContext& context);
    void SendDiagramEvent(const THistoryRestoreContext& context, std::int32_t kind, std::uint8_t flag,
                          std::int32_t parameter);
    void DeleteIfLive();
    void SetObjectEditState(std::uint8_t state);
    // Calls BeforeChange(kind) on each object of the lists (single objects, then the items of the
    // lists) that has a history manager and, when sameRoot, the item's root.
    void TouchObjects(IUnknown* singles, IUnknown* lists, std::uint8_t kind, bool sameRoot);
    void TouchObject(IUnknown* candidate, std::uint8_t kind, bool sameRoot);

    GUID FStepId;
    com::Ptr<IQuilBase> FHistoryCopy;
    com::Ptr<IQuilBase> FLiveObject;
    std::uint8_t FItemKind = historykind::None;
    com::Ptr<IQuilRootBase> FItemRoot;
    bool FHasRoot = true;
    GUID FLinkId{};
    bool FGeometryToo = false;
};
