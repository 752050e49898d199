/*
 * Hands one job at a time to a long-lived thread and carries its exception back. start() sets
 * busy_ under the mutex, run() clears it once the job ends, and wait() blocks until then. Both
 * sides share one condition variable, so each wait tests its own predicate.
 */
#include "engine/app/FrameWorker.h"

#include <utility>

namespace wattle {

FrameWorker::FrameWorker() : thread_([this] { run(); }) {}

FrameWorker::~FrameWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FrameWorker::start(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    wake_.notify_all();
}

void FrameWorker::wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
    if (std::exception_ptr failure = std::exchange(failure_, nullptr))
        std::rethrow_exception(failure);
}

void FrameWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_ || stopping_; });
        // busy_ decides, not stopping_: a job started before the destructor still runs before the
        // thread ends.
        if (!busy_)
            return;
        std::function<void()> job = std::move(job_);
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        wake_.notify_all();
    }
}

}  // namespace wattle
