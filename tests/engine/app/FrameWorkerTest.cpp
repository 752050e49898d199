// The worker that steps the world beside the drawing: its job runs on its own thread while the
// caller goes on, wait() returns once the job is done, and what the job threw is thrown again on
// the caller's thread, with the worker still usable after it.
#include "engine/app/FrameWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace wattle::test {
namespace {

TEST(FrameWorker, RunsItsJobBesideTheCallerAndThrowsWhatTheJobThrewOnWait) {
    FrameWorker worker;
    std::atomic<bool> callerWentOn{false};
    bool sawCaller = false;
    std::thread::id jobThread;
    worker.start([&] {
        jobThread = std::this_thread::get_id();
        // Waits (a while at most) for the caller to go on past start().
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!callerWentOn && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        sawCaller = callerWentOn;
    });
    callerWentOn = true;
    worker.wait();
    EXPECT_TRUE(sawCaller);
    EXPECT_NE(jobThread, std::this_thread::get_id());

    worker.start([] { throw std::runtime_error("the scene would not build"); });
    try {
        worker.wait();
        ADD_FAILURE() << "wait() did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the scene would not build");
    }
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        worker.start([&] { ++runs; });
        worker.wait();  // no stale failure from before
    }
    EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace wattle::test
