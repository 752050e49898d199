#pragma once
// Sequenced tasks as C++20 coroutines. A task belongs to the component that started it and ends
// with its object (destroyed or hidden). Waits count scaled time, so a time scale of 0 holds them.
#include <coroutine>
#include <exception>
#include <utility>

namespace wattle {

class Task {
public:
    struct promise_type {
        double resumeAt = 0;        // scaled time at which a seconds wait ends
        long long resumeFrame = 0;  // frame from which a one-frame wait ends
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool done() const { return !handle_ || handle_.done(); }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// `co_await WaitSeconds{0.5f}`: resumes in the first task phase at which scaled time has reached
// the start time plus the wait (never in the frame that started the wait).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// `co_await NextFrame{}`: resumes in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace wattle
