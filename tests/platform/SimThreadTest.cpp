#include "platform/sim/SimWorld.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tess::platform::sim {
namespace {

// The news ticker downloads on a thread of its own and a worker may read the
// tick count, while the user-interface thread runs virtual time on.
TEST(SimThreads, DownloadsAndTickReadsFromAnotherThreadWhileTimeRuns) {
    SimWorld world;
    const std::string url = "http://example.test/tickertext/ticker.txt";
    std::atomic<bool> stop{false};
    std::atomic<int> fetched{0};
    std::atomic<Tick> lastSeen{0};
    std::thread other([&] {
        while (!stop.load()) {
            if (world.web().fetch(url).ok) {
                ++fetched;
            }
            const Tick now = world.clock().tickCount();
            EXPECT_GE(now, lastSeen.load()); // never runs backwards
            lastSeen.store(now);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        world.clock().sleep(1);
        if (i == 1000) {
            world.web().setResponse(url, {true, "news", {}});
        }
    }
    // Let the other thread see the response at least once before stopping.
    for (long spin = 0; fetched.load() == 0 && spin < 100'000'000; ++spin) {
        std::this_thread::yield();
    }
    stop.store(true);
    other.join();
    EXPECT_GT(fetched.load(), 0);
    EXPECT_EQ(world.clock().tickCount(), Tick{2000});
    EXPECT_GE(world.web().requests().size(), 1u);
}

} // namespace
} // namespace tess::platform::sim
