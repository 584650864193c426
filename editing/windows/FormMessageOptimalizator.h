#pragma once
// A queue a form puts between its edit object's events and its handler: between the events that
// open and close a batch the form stores the events instead of handling them, a subclass reduces
// the queue (Optimize), and the form handles what is left, in order. Which events open and close a
// batch is the form's choice (the entity form uses 15 and 16); the refresh event (19) is handled at
// once, never queued.

#include "core/QuilInterfacedObject.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TQueuedFormEvent {
    GUID ObjectId;
    std::int32_t ObjectType = 0;
    std::uint8_t Code = 0;
    std::uint8_t EditState = 0;
    std::int32_t Parameter = 0;
};

struct IFormMessageOptimalizator : virtual IUnknown {
    ZMR_INTERFACE("{E8686AA8-51C3-4299-A7B1-A4B31B5F3E4F}")
    virtual TQueuedFormEvent GetItem(std::int32_t index) = 0;
    // Empties the queue and starts collecting; while collecting already, nothing happens.
    virtual void BeginCollecting() = 0;
    // The queue stays filled.
    virtual void EndCollecting() = 0;
    virtual void Optimize() = 0;
    virtual bool IsCollecting() = 0;
    virtual std::int32_t GetCount() = 0;
    virtual void Add(const GUID& objectId, std::int32_t objectType, std::uint8_t code, std::uint8_t editState,
                     std::int32_t parameter) = 0;
};

class TFormMessageOptimalizator : public TQuilInterfacedObject, public IFormMessageOptimalizator {
public:
    // Raises "List index out of bounds (%d)" outside the queue.
    TQueuedFormEvent GetItem(std::int32_t index) override;
    void BeginCollecting() override;
    void EndCollecting() override { FCollecting = false; }
    void Optimize() override = 0;
    bool IsCollecting() override { return FCollecting; }
    std::int32_t GetCount() override { return static_cast<std::int32_t>(FQueue.size()); }
    void Add(const GUID& objectId, std::int32_t objectType, std::uint8_t code, std::uint8_t editState,
             std::int32_t parameter) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::vector<TQueuedFormEvent> FQueue;
    bool FCollecting = false;
};

// The entity form's reduction: an item-changed event (3) reloads the whole form, so nothing after
// the first one is needed.
class TItemChangedMessageOptimalizator : public TFormMessageOptimalizator {
public:
    void Optimize() override;
};

// How a form uses the queue: the event that opens a batch starts collecting; while collecting, every
// other event but the refresh is queued; the event that closes the batch ends collecting, reduces the
// queue and hands each queued event to handle, in order. Other events are handled at once.
void DispatchFormEvent(IFormMessageOptimalizator* queue, const TQueuedFormEvent& event,
                       std::uint8_t opensBatch, std::uint8_t closesBatch,
                       const std::function<void(const TQueuedFormEvent&)>& handle);
