#pragma once
#include <coroutine>
#include <exception>
#include <utility>

// A timed sequence: a coroutine started by a component (StartCoroutine) that
// waits with co_await WaitForSeconds / WaitForSecondsRealtime / NextFrame, or
// co_awaits another Sequence to run it to its end.
class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

    // co_await child: runs the child inside this sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

  private:
    Handle handle_;
};

namespace detail {
enum class WaitKind { Frame, Scaled, Real };
// Registers the wait of the sequence that is running now; the frame loop resumes it.
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds);
}  // namespace detail

// Waits this many seconds of scaled game time (frozen at time scale 0). A wait
// of 0 lasts one frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, detail::WaitKind::Scaled, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, detail::WaitKind::Real, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, detail::WaitKind::Frame, 0.0);
    }
    void await_resume() const noexcept {}
};
