#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AdNetworkConfig.h"

class AdFullScreen;

// The ad network behind the SDK stand-in: what each request gets, and the SDK's
// own thread, which delivers every answer and ad event from a timed queue.
//
// Its clock is the frame's real time (Time::realtimeSinceStartup) unless told to
// use the wall clock. On the frame clock the SDK thread runs only while the main
// thread waits at the frame's Ads point, for the tasks that are due by then: a
// headless run, a replayed recording and a test see the same events in the same
// frames every time, and what the SDK thread does never overlaps game code. On
// the wall clock it runs freely, as a device's SDK does.
class AdNetwork {
  public:
    enum class Clock { Frames, Wall };

    static AdNetwork& Get();

    void Configure(AdNetworkConfig config);
    void SetSeed(uint64_t seed);
    void SetClock(Clock clock);  // before the first request
    Clock clock() const { return clock_; }

    // The SDK's seconds since it started.
    double Now();

    // Runs task on the SDK thread delay seconds from now; tasks due at the same
    // time run in the order they were scheduled. Any thread.
    void Schedule(double delay, std::function<void()> task);

    // Guards every ad object's state and the network's own (answers, the ad on
    // show). Schedule may be called while holding it.
    std::mutex& StateMutex() { return state_; }

    // The next answer for a request of this unit. StateMutex held.
    struct Answer {
        bool fill = true;
        std::string error;
        double latency = 0;
        std::optional<double> closeAfter;
        bool watchToEnd = false;
        bool rewardAfterClose = false;
    };
    Answer NextAnswer(AdFormat format, const std::string& unitId);
    const AdNetworkConfig& config() const { return config_; }

    // The full-screen ad the user sees, if any. StateMutex held.
    std::shared_ptr<AdFullScreen> onShow;

    // The frame's Ads point (frame clock): delivers what is due, then returns.
    void FrameStep();
    // Ends the thread, drops every pending task, back to the start state.
    void Shutdown();
    size_t PendingTasks();

    ~AdNetwork();

  private:
    AdNetwork() = default;
    void Run();
    bool DueLocked(double now) const;

    struct Task {
        double due;
        uint64_t order;
        std::function<void()> run;
    };

    std::mutex state_;
    AdNetworkConfig config_;
    std::mt19937_64 random_{0};
    std::map<std::string, size_t> requests_;  // per unit, for sequences

    std::mutex queue_;
    std::condition_variable wake_, done_;
    std::vector<Task> tasks_;  // a heap, earliest first
    uint64_t nextOrder_ = 0;
    std::thread thread_;
    bool stop_ = false, running_ = false, window_ = false;
    double frameNow_ = 0;
    Clock clock_ = Clock::Frames;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    bool stepSet_ = false;
};
