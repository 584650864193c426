// The queue of form events during a batch and the entity form's reduction of it.

#include "editing/windows/FormMessageOptimalizator.h"

#include "editing/objects/EditObjectCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Reduced(const std::vector<std::uint8_t>& codes)
{
    const auto queue = Create<TItemChangedMessageOptimalizator>();
    queue->BeginCollecting();
    for (const std::uint8_t code : codes)
        queue->Add(GUID(), 0, code, 0, 0);
    queue->EndCollecting();
    queue->Optimize();
    std::vector<std::uint8_t> left;
    for (std::int32_t i = 0; i < queue->GetCount(); ++i)
        left.push_back(queue->GetItem(i).Code);
    return left;
}

TEST(FormMessageOptimalizator, TheEntityRuleKeepsEventsUpToTheFirstItemChange)
{
    struct Case {
        std::vector<std::uint8_t> Queued;
        std::vector<std::uint8_t> Left;
    } cases[] = {
        {{1, 3, 2, 3}, {1, 3}}, {{3}, {3}}, {{3, 3, 3}, {3}},
        {{1, 2, 4}, {1, 2, 4}}, {{}, {}},   {{9, 1, 3}, {9, 1, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reduced(c.Queued), c.Left);
}

TEST(FormMessageOptimalizator, CollectingTwiceKeepsWhatWasQueued)
{
    const auto queue = Create<TItemChangedMessageOptimalizator>();
    queue->BeginCollecting();
    queue->Add(GUID(), 2002, 1, 0, 0);
    queue->BeginCollecting();
    EXPECT_TRUE(queue->IsCollecting());
    EXPECT_EQ(queue->GetCount(), 1);
    queue->EndCollecting();
    EXPECT_FALSE(queue->IsCollecting());
    EXPECT_EQ(queue->GetCount(), 1) << "the queue stays filled";
    EXPECT_EQ(queue->GetItem(0).ObjectType, 2002);
    EXPECT_ANY_THROW(queue->GetItem(1));
    queue->BeginCollecting();
    EXPECT_EQ(queue->GetCount(), 0) << "a new batch starts empty";
}

TEST(FormMessageOptimalizator, AFormHandlesTheBatchAtItsEndAndRefreshesAtOnce)
{
    const auto queue = Create<TItemChangedMessageOptimalizator>();
    std::vector<std::uint8_t> handled;
    const auto dispatch = [&](std::uint8_t code) {
        DispatchFormEvent(queue.get(), {GUID(), 0, code, 0, 0}, FormEvent::BatchBegins, FormEvent::BatchEnds,
                          [&](const TQueuedFormEvent& event) { handled.push_back(event.Code); });
    };
    dispatch(FormEvent::ItemAdded);
    EXPECT_EQ(handled, (std::vector<std::uint8_t>{FormEvent::ItemAdded})) << "outside a batch: at once";
    handled.clear();
    for (const std::uint8_t code : {FormEvent::BatchBegins, FormEvent::ItemAdded, FormEvent::ItemChanged,
                                    FormEvent::Refresh, FormEvent::ItemRemoved, FormEvent::ItemChanged})
        dispatch(code);
    EXPECT_EQ(handled, (std::vector<std::uint8_t>{FormEvent::Refresh})) << "the refresh is never queued";
    dispatch(FormEvent::BatchEnds);
    EXPECT_EQ(handled,
              (std::vector<std::uint8_t>{FormEvent::Refresh, FormEvent::ItemAdded, FormEvent::ItemChanged}));

    handled.clear();
    dispatch(FormEvent::BatchBegins);
    dispatch(FormEvent::BatchEnds);
    EXPECT_TRUE(handled.empty()) << "an empty batch handles nothing";
}

} // namespace
