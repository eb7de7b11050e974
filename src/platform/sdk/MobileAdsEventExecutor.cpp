#include "platform/sdk/MobileAdsEventExecutor.h"

#include <atomic>

#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/sdk/AdObject.h"

namespace {
thread_local std::weak_ptr<const AdObject> current;
thread_local bool raising = false;
std::atomic<std::size_t> dropped{0};
StaticReset reset{[] { dropped = 0; }};
}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    if (!raising) {
        MainThread::Post(std::move(action));
        return;
    }
    MainThread::Post([source = current, action = std::move(action)] {
        auto object = source.lock();
        if (!object || object->IsDestroyed()) {
            ++dropped;
            return;
        }
        object.reset();
        action();
    });
}

std::size_t MobileAdsEventExecutor::DroppedCount() {
    return dropped;
}

MobileAdsEventExecutor::SourceScope::SourceScope(std::weak_ptr<const AdObject> source)
    : previous_(std::move(current)), hadPrevious_(raising) {
    current = std::move(source);
    raising = true;
}

MobileAdsEventExecutor::SourceScope::~SourceScope() {
    current = std::move(previous_);
    raising = hadPrevious_;
}
