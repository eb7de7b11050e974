/*
 * Decides what each ad request gets and runs delayed steps on a background thread. Schedule puts a
 * task in a heap and starts the thread if none is there; Run takes the earliest task once it is
 * due and calls it with no lock held. On the frame clock, FrameStep moves time forward, opens a
 * window for Run and blocks until nothing due is left. state_ covers the config, random stream and
 * request counts; queue_ covers tasks, clock and thread flags. Schedule may take queue_ under
 * state_, so code holding queue_ must not take state_.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>

#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/AdFullScreen.h"

namespace {
constexpr double kEpsilon = 1e-9;  // sums of frame steps are not exact

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest task there. Equal due times fall back to the scheduling order.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

StaticReset reset{[] { AdNetwork::Get().Shutdown(); }};
}  // namespace

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

AdNetwork::~AdNetwork() {
    Shutdown();
}

void AdNetwork::Configure(AdNetworkConfig config) {
    std::lock_guard lock(state_);
    config_ = std::move(config);
    // Sequences start again from their first entry under the new config.
    requests_.clear();
}

void AdNetwork::SetSeed(uint64_t seed) {
    std::lock_guard lock(state_);
    random_.seed(seed);
}

void AdNetwork::SetClock(Clock clock) {
    std::lock_guard lock(queue_);
    clock_ = clock;
    wake_.notify_all();
}

double AdNetwork::Now() {
    std::lock_guard lock(queue_);
    if (clock_ == Clock::Wall)
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    return frameNow_;
}

AdNetwork::Answer AdNetwork::NextAnswer(AdFormat format, const std::string& unitId) {
    const AdBehaviour& b = config_.For(format, unitId);
    Answer answer;
    answer.latency = b.latency;
    answer.closeAfter = b.closeAfter;
    answer.watchToEnd = b.watchToEnd;
    answer.rewardAfterClose = b.rewardAfterClose;
    // Counts each request, with or without a sequence. For a sequence of two entries, requests 0,
    // 1, 2 and 3 read entries 0, 1, 1 and 1.
    size_t n = requests_[unitId]++;
    if (!b.sequence.empty()) {
        const std::string& entry = b.sequence[std::min(n, b.sequence.size() - 1)];
        answer.fill = entry == "fill";
        if (!answer.fill) answer.error = entry;
        return answer;
    }
    if (b.fillRate >= 1.0) return answer;  // no draw: a sure fill leaves the stream alone
    // The top 53 bits scaled by 2^-53 give a double from 0 up to but not including 1, so a rate of
    // 0 never fills.
    double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    answer.fill = draw < b.fillRate;
    if (!answer.fill)
        answer.error = b.errors.size() == 1 ? b.errors[0] : b.errors[random_() % b.errors.size()];
    return answer;
}

void AdNetwork::Schedule(double delay, std::function<void()> task) {
    std::unique_lock lock(queue_);
    if (!stepSet_) {
        // The first request registers the frame's Ads point (always from the main thread).
        stepSet_ = true;
        // SetStep runs without queue_; the flag is already set, so a call arriving meanwhile does
        // not register again.
        lock.unlock();
        World::Get().SetStep(World::FramePoint::Ads, [](double) { AdNetwork::Get().FrameStep(); });
        lock.lock();
    }
    // Reads the clock here because Now() would lock queue_ a second time, and std::mutex is not
    // recursive.
    double now =
        clock_ == Clock::Wall
            ? std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count()
            : frameNow_;
    tasks_.push_back({now + std::max(0.0, delay), nextOrder_++, std::move(task)});
    std::push_heap(tasks_.begin(), tasks_.end(), Later<Task, Task>);
    if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

bool AdNetwork::DueLocked(double now) const {
    // A request at 1.0 with latency 0.25 is due at 1.25 and still counts as due if the frame's sum
    // lands a hair below that.
    return !tasks_.empty() && tasks_.front().due <= now + kEpsilon;
}

void AdNetwork::Run() {
    std::unique_lock lock(queue_);
    while (!stop_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (clock_ == Clock::Frames) {
            if (!window_ || !DueLocked(frameNow_)) {
                wake_.wait(lock);
                continue;
            }
        } else {
            auto due = wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(tasks_.front().due));
            if (std::chrono::steady_clock::now() < due) {
                // A new task or a clock change also ends this wait, and the loop then looks at the
                // front task afresh.
                wake_.wait_until(lock, due);
                continue;
            }
        }
        std::pop_heap(tasks_.begin(), tasks_.end(), Later<Task, Task>);
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        running_ = true;
        lock.unlock();
        // Unlocked, so that the task can itself call Schedule.
        task.run();
        task.run = nullptr;  // what it holds goes on this thread, before the main one resumes
        lock.lock();
        running_ = false;
        done_.notify_all();
    }
}

void AdNetwork::FrameStep() {
    std::unique_lock lock(queue_);
    if (clock_ != Clock::Frames) return;
    frameNow_ = Time::realtimeSinceStartup();
    if (!thread_.joinable() || !DueLocked(frameNow_)) return;  // most frames: nothing to wake for
    window_ = true;
    wake_.notify_all();
    // Waiting releases queue_ so that Run can work. A task that schedules another with no delay
    // keeps the window open, and both run in this frame.
    done_.wait(lock, [this] { return stop_ || (!running_ && !DueLocked(frameNow_)); });
    window_ = false;
}

size_t AdNetwork::PendingTasks() {
    std::lock_guard lock(queue_);
    return tasks_.size() + (running_ ? 1 : 0);
}

void AdNetwork::Shutdown() {
    {
        std::lock_guard lock(queue_);
        stop_ = true;
        wake_.notify_all();
    }
    // Joined without queue_, which Run needs to leave its loop. A task already running finishes
    // first; the queued ones are not run.
    if (thread_.joinable()) thread_.join();
    std::vector<Task> dropped;
    {
        std::lock_guard lock(queue_);
        dropped.swap(tasks_);
        stop_ = false;
        running_ = window_ = false;
        frameNow_ = 0;
        nextOrder_ = 0;
        clock_ = Clock::Frames;
        wallStart_ = std::chrono::steady_clock::now();
    }
    dropped.clear();  // outside the lock: tasks hold ad objects
    std::shared_ptr<AdFullScreen> shown;
    {
        std::lock_guard lock(state_);
        config_ = AdNetworkConfig{};
        random_.seed(0);
        requests_.clear();
        // Moved into a local declared outside the block, so this reference is let go only after
        // state_ is unlocked.
        shown = std::move(onShow);
    }
}
