/*
 * Queues actions for the main thread, tied to the ad object whose event is being raised. A
 * SourceScope puts that object and a fresh Delivery in thread-local state, and ExecuteInUpdate
 * captures both in the closure it posts. The first closure of a Delivery to run settles the
 * outcome for the whole group.
 */
#include "platform/sdk/MobileAdsEventExecutor.h"

#include <atomic>

#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AdObject.h"

// Whether the actions of one raise run; decided on the main thread by the first.
struct MobileAdsEventExecutor::SourceScope::Delivery {
    enum class State { Undecided, Run, Dropped } state = State::Undecided;
};

namespace {
using Delivery = MobileAdsEventExecutor::SourceScope::Delivery;

thread_local std::weak_ptr<const AdObject> current;
thread_local std::shared_ptr<Delivery> delivery;
thread_local bool raising = false;
std::atomic<std::size_t> dropped{0};
StaticReset reset{[] { dropped = 0; }};
}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    // Outside a scope, or once the object has expired, source is null and the action is posted
    // with no destroyed check.
    std::shared_ptr<const AdObject> source = raising ? current.lock() : nullptr;
    if (!source) {
        MainThread::Post(std::move(action));
        return;
    }
    MainThread::Post([source = std::move(source), batch = delivery, action = std::move(action)] {
        // Only the main thread reads and writes a delivery's state.
        if (batch->state == Delivery::State::Undecided)
            batch->state = source->IsDestroyed() ? Delivery::State::Dropped : Delivery::State::Run;
        if (batch->state == Delivery::State::Dropped) {
            ++dropped;
            return;
        }
        action();
    });
}

std::size_t MobileAdsEventExecutor::DroppedCount() {
    return dropped;
}

MobileAdsEventExecutor::SourceScope::SourceScope(std::weak_ptr<const AdObject> source)
    : previous_(std::move(current)), previousDelivery_(std::move(delivery)), hadPrevious_(raising) {
    current = std::move(source);
    delivery = std::make_shared<Delivery>();
    raising = true;
}

MobileAdsEventExecutor::SourceScope::~SourceScope() {
    // Scopes must end in reverse order on the thread that opened them: when B's raise nested in
    // A's ends, later actions join A's delivery again.
    current = std::move(previous_);
    delivery = std::move(previousDelivery_);
    raising = hadPrevious_;
}
