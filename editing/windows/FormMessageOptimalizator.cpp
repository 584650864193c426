#include "editing/windows/FormMessageOptimalizator.h"

#include "core/QuilException.h"
#include "editing/objects/EditObjectCodes.h"

#include <algorithm>

void* TFormMessageOptimalizator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IFormMessageOptimalizator>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TQueuedFormEvent TFormMessageOptimalizator::GetItem(std::int32_t index)
{
    if (index < 0 || index >= GetCount())
        throw EQuilException(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FQueue[static_cast<size_t>(index)];
}

void TFormMessageOptimalizator::BeginCollecting()
{
    if (FCollecting) return;
    FQueue.clear();
    FCollecting = true;
}

void TFormMessageOptimalizator::Add(const GUID& objectId, std::int32_t objectType, std::uint8_t code,
                                    std::uint8_t editState, std::int32_t parameter)
{
    FQueue.push_back({objectId, objectType, code, editState, parameter});
}

void TItemChangedMessageOptimalizator::Optimize()
{
    const auto first = std::find_if(FQueue.begin(), FQueue.end(), [](const TQueuedFormEvent& event) {
        return event.Code == FormEvent::ItemChanged;
    });
    if (first != FQueue.end()) FQueue.erase(first + 1, FQueue.end());
}

void DispatchFormEvent(IFormMessageOptimalizator* queue, const TQueuedFormEvent& event,
                       std::uint8_t opensBatch, std::uint8_t closesBatch,
                       const std::function<void(const TQueuedFormEvent&)>& handle)
{
    if (event.Code == opensBatch) {
        queue->BeginCollecting();
        return;
    }
    if (event.Code == closesBatch) {
        queue->EndCollecting();
        queue->Optimize();
        for (std::int32_t i = 0; i < queue->GetCount(); ++i)
            handle(queue->GetItem(i));
        return;
    }
    if (queue->IsCollecting() && event.Code != FormEvent::Refresh) {
        queue->Add(event.ObjectId, event.ObjectType, event.Code, event.EditState, event.Parameter);
        return;
    }
    handle(event);
}
