#pragma once
// One thread that runs a job beside the caller: the next frame's world step and CPU drawing work
// while the caller's thread draws the frame before with the GL. The job's exception, if any, is
// thrown again from wait(), on the caller's thread.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace wattle {

class FrameWorker {
public:
    FrameWorker();
    ~FrameWorker();
    FrameWorker(const FrameWorker&) = delete;
    FrameWorker& operator=(const FrameWorker&) = delete;

    // Starts `job` on the worker; the last job must have been waited for.
    void start(std::function<void()> job);
    // Returns when the job is done, throwing what it threw.
    void wait();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool busy_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once the rest is set up
};

}  // namespace wattle
