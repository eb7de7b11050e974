#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdEvent.h"
#include "platform/sdk/MobileAdsTypes.h"

// What every ad object of the SDK shares: its unit, a load with its answer, a
// paid event and destruction. Objects are made by their class's Create and
// held by shared pointer; the SDK keeps one while it owes the object an event.
// Events are raised on the SDK's thread, never for a destroyed object; an action
// a handler queues on the main-thread executor is dropped there when the object
// has been destroyed in between.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }

    // Asks the network for an ad; loaded or failed-to-load follows.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // No event of this object is raised or handled after this.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<const AdValue&> OnPaidEvent;

  protected:
    enum class State { Idle, Loading, Loaded, Showing, Shown };
    AdObject(AdFormat format, std::string unitId);

    // Runs step on the SDK thread after delay unless the object is destroyed by
    // then; events raised by step are this object's (see the executor).
    void OnSdkThread(double delay, std::function<void(AdObject&)> step);
    // The network's answer arrived (StateMutex not held); the loaded state is set.
    virtual void Answered(bool /*fill*/, const std::string& /*error*/) {}
    virtual void Destroyed() {}

    State state_ = State::Idle;  // AdNetwork's StateMutex
    struct Viewer {
        std::optional<double> closeAfter;
        bool watchToEnd = false;
        bool rewardAfterClose = false;
    } viewer_;  // from the answer that filled it

  private:
    AdFormat format_;
    std::string unitId_;
    std::atomic<bool> destroyed_{false};
    unsigned requests_ = 0;
};
