/*
 * Checks message pumping and the pumping wait on a fake clock and host, so no real time passes.
 * Each sleep moves the fake clock on, which is what lets the wait end.
 */
#include "input/Waits.h"

#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::fake::FakePlatform;

TEST(Waits, PumpMessagesHandsOverToTheWindowHost) {
    FakePlatform fake;
    platform::ScopedInstall install(fake.platform);
    pumpMessages();
    pumpMessages();
    EXPECT_EQ(fake.host.pumpCount, 2);
    EXPECT_TRUE(fake.clock.sleeps.empty());
}

TEST(Waits, WaitPumpingPumpsAndSleepsUntilTheTimeIsUp) {
    struct Case {
        const char* name;
        Tick start;
        std::uint32_t milliseconds;
        std::uint32_t handlerTime; // how long each pump's handlers take
        std::int32_t pumps;
        Tick end;
    };
    // Elapsed time is counted modulo 2^32: 0xFFFFFFFD plus 10 ends at 7. With handlers taking 30
    // ms each round costs 31, so after three rounds 93 is still below 100 and the fourth ends at
    // 124.
    const Case cases[] = {
        {"zero returns at once", 500, 0, 0, 0, 500},
        {"one pump per millisecond", 500, 5, 0, 5, 505},
        {"across the wrap of the tick counter", 0xFFFFFFFDu, 10, 0, 10, 7},
        {"starting right at the wrap", 0xFFFFFFFFu, 3, 0, 3, 2},
        {"time spent in handlers counts", 0, 100, 30, 4, 124},
        {"a handler longer than the wait", 0xFFFFFFF0u, 20, 1000, 1, 0xFFFFFFF0u + 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fake;
        platform::ScopedInstall install(fake.platform);
        fake.clock.now = c.start;
        // Moves the clock on inside the pump, as slow message handlers would.
        fake.host.onPump = [&] { fake.clock.now += c.handlerTime; };

        waitPumping(c.milliseconds);

        EXPECT_EQ(fake.host.pumpCount, c.pumps);
        EXPECT_EQ(fake.clock.now, c.end);
        // A pump always comes first and every sleep is 1 ms.
        EXPECT_EQ(fake.clock.sleeps,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(c.pumps), 1));
    }
}

} // namespace
} // namespace tess
