/*
 * Checks the simulated clock, timers and services, where time moves only when a test sleeps or
 * runs the world. Timers are armed on the window host and handed to one handler, either by
 * pumpMessages() or while runFor() and runUntil() carry the clock forward. Handlers may arm, kill,
 * sleep or pump themselves, and several tests depend on that nesting. Elapsed time counts up from
 * zero without wrapping, while the tick count starts at a chosen value and wraps at 32 bits. The
 * last test checks that the process, web and host services give prepared answers and record what
 * was asked of them.
 */
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <gtest/gtest.h>

namespace tess::platform::sim {
namespace {

using Firing = SimWindowHost::Firing;

// The start lies 256 ticks before the wrap, so after 1000 ms the count is 1000 - 256 = 744. The
// timers due at 500 fire past the wrap, where their tick is a smaller number than the start;
// ordering by raw tick values would put them before the timer that fires at 20.
TEST(SimTime, TimersFireInVirtualTimeOrderAcrossTheTickWrap) {
    constexpr Tick kStart = 0xFFFFFF00u;
    SimWorld world({.startTick = kStart});
    SimWindowHost& host = world.host();
    int fastRounds = 0;
    host.setTimerHandler([&](TimerId id) {
        host.killTimer(id); // one shot by use
        // The count goes up for timer 2 only, as the && stops early for other ids. It is armed
        // again after its first and second firing, giving 20, 40 and 60.
        if (id == 2 && ++fastRounds < 3) {
            host.armTimer(2, 20);
        }
    });
    host.armTimer(1, 500);
    host.armTimer(2, 20);
    host.armTimer(3, 500); // due with 1; armed after it, so fired after it
    host.armTimer(4, 2000);

    world.runFor(1000);

    const std::vector<Firing> expected = {
        {2, kStart + 20}, {2, kStart + 40}, {2, kStart + 60}, {1, kStart + 500}, {3, kStart + 500}};
    EXPECT_EQ(host.firings(), expected);
    EXPECT_EQ(world.clock().elapsed(), 1000u);
    EXPECT_EQ(world.clock().tickCount(), Tick{744}); // wrapped
    EXPECT_EQ(ticksSince(world.clock().tickCount(), kStart), 1000u);
    EXPECT_TRUE(host.isArmed(4));
    // Due times are in elapsed milliseconds, not ticks, so this one is 2000 whatever the start
    // tick.
    EXPECT_EQ(host.dueAt(4), 2000u);
}

TEST(SimTime, PumpDeliversOnlyDueTimersOncePerArming) {
    SimWorld world;
    SimWindowHost& host = world.host();
    std::vector<TimerId> fired;
    host.setTimerHandler([&](TimerId id) { fired.push_back(id); });

    // Due at 100: the pumps at 0 and 99 deliver nothing, the first pump at 100 delivers it, and
    // the second at the same time finds nothing more to do.
    host.armTimer(7, 100);
    host.pumpMessages();
    world.clock().sleep(99);
    host.pumpMessages();
    EXPECT_TRUE(fired.empty());
    world.clock().sleep(1);
    host.pumpMessages();
    host.pumpMessages();
    EXPECT_EQ(fired, (std::vector<TimerId>{7}));

    // Arming again restarts the delay; a killed timer never fires.
    host.armTimer(7, 100);
    // At 160 the second arming moves timer 7 from 200 to 260. The pump at 220 must therefore stay
    // silent, though the first due time has passed, and the one at 260 delivers it.
    world.clock().sleep(60);
    host.armTimer(7, 100);
    host.armTimer(8, 30);
    host.killTimer(8);
    world.clock().sleep(60);
    host.pumpMessages();
    EXPECT_EQ(fired.size(), 1u);
    world.clock().sleep(40);
    host.pumpMessages();
    EXPECT_EQ(fired, (std::vector<TimerId>{7, 7}));

    // A zero delay is raised to the platform's minimum.
    host.armTimer(9, 0);
    EXPECT_EQ(host.dueAt(9), world.clock().elapsed() + SimWindowHost::kMinimumDelay);
}

// Timers 1 and 2 are both due at 100. The handler of 1 pumps, so 2 is delivered from inside it,
// and the outer run must not deliver 2 again when it gets control back. Timer 3 also fires within
// that wait, at its proper 120 rather than at 150 when the wait ends.
TEST(SimTime, WaitInsideAHandlerDoesNotDeliverATimerTwice) {
    SimWorld world;
    SimWindowHost& host = world.host();
    std::vector<TimerId> fired;
    host.setTimerHandler([&](TimerId id) {
        // Killed before the wait, since a timer that is left armed comes round again.
        host.killTimer(id);
        fired.push_back(id);
        if (id == 1) {
            // A pumping wait, as the move player does between actions.
            for (int i = 0; i < 50; ++i) {
                world.clock().sleep(1);
                host.pumpMessages();
            }
        }
    });
    host.armTimer(1, 100);
    host.armTimer(2, 100);
    host.armTimer(3, 120);
    world.runFor(200);
    EXPECT_EQ(fired, (std::vector<TimerId>{1, 2, 3}));
    EXPECT_EQ(host.firings()[2].tick, Tick{120});
}

TEST(SimTime, ATimerComesRoundUntilKilledAndALateOneFiresOnce) {
    SimWorld world;
    SimWindowHost& host = world.host();
    std::vector<Tick> ticks;
    host.setTimerHandler([&](TimerId) {
        ticks.push_back(world.clock().tickCount());
        if (ticks.size() == 3) {
            // Held up for 350 ms: the rounds it missed come as one, at once.
            world.clock().sleep(350);
        }
    });
    host.armTimer(5, 100);
    world.runFor(1000);
    // The third call sleeps from 300 to 650, past the rounds at 400, 500 and 600. One firing
    // follows at 650, and the next rounds count from there and not from the old grid.
    EXPECT_EQ(ticks, (std::vector<Tick>{100, 200, 300, 650, 750, 850, 950}));
    host.killTimer(5);
    world.runFor(1000);
    EXPECT_EQ(ticks.size(), 7u);
}

TEST(SimTime, RunUntilStopsWhenTheConditionHoldsOrAtTheLimit) {
    SimWorld world;
    SimWindowHost& host = world.host();
    int rounds = 0;
    host.setTimerHandler([&](TimerId id) {
        ++rounds;
        host.armTimer(id, 500);
    });
    host.armTimer(1, 500);
    // The limit is counted from the call, not from the start of the world. The first call stops at
    // 1500, the third round; the second runs its full 1200 ms to 2700, with rounds at 2000 and
    // 2500 making five.
    EXPECT_TRUE(world.runUntil([&] { return rounds == 3; }, 10000));
    EXPECT_EQ(world.clock().elapsed(), 1500u);
    EXPECT_FALSE(world.runUntil([&] { return rounds == 100; }, 1200));
    EXPECT_EQ(world.clock().elapsed(), 2700u);
    EXPECT_EQ(rounds, 5);
}

TEST(SimTime, LocalTimeFollowsVirtualTimeAndPagesHearOfIt) {
    SimPicturePage page;
    SimWorld world({.startTick = 0xFFFFFFF0u, .startTime = {2026, 12, 31, 23, 59, 30}});
    world.addStandardDesktop({.page = &page});
    std::vector<std::uint64_t> seenBefore;
    world.clock().setBeforeAdvance([&] { seenBefore.push_back(world.clock().elapsed()); });

    // Crosses two borders at once: 45.5 s after 23:59:30 is 15 s into the new year, with the half
    // second dropped, and the tick count wraps after its first 16 ms.
    world.clock().sleep(45'500);
    const LocalDateTime now = world.clock().localNow();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 15);
    EXPECT_EQ(world.clock().tickCount(), Tick{45'500 - 16});
    EXPECT_EQ(page.lastTick, world.clock().tickCount());
    // One entry of 0 means the callback ran once for the whole sleep and before the clock moved.
    EXPECT_EQ(seenBefore, (std::vector<std::uint64_t>{0}));

    world.clock().sleep(0); // no time passes, nothing is told
    EXPECT_EQ(seenBefore.size(), 1u);
}

TEST(SimServices, ProcessWebAndShellAreCannedAndRecorded) {
    SimWorld world({.executablePath = "/tmp/t/tessarine", .randomSeed = 42});
    Platform& p = world.platform();
    EXPECT_EQ(p.process.executablePath(), "/tmp/t/tessarine");
    // A second generator with the same seed must give the same numbers, so nothing may draw from
    // the platform's generator before this loop.
    Lcg reference(42);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.process.random(), reference.next());
    }

    world.web().setResponse("http://example.test/tickertext/ticker.txt", {true, "news", {}});
    EXPECT_EQ(p.web.fetch("http://example.test/tickertext/ticker.txt").body, "news");
    const Download missing = p.web.fetch("http://example.test/other");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    // The failed fetch is recorded as well. The same holds for sounds below: "end.wav" is listed
    // although playing it returned false.
    EXPECT_EQ(world.web().requests().size(), 2u);

    EXPECT_TRUE(p.host.openUrl("https://example.test/room"));
    EXPECT_TRUE(p.host.playSound("start.wav"));
    world.host().soundAvailable = false;
    EXPECT_FALSE(p.host.playSound("end.wav"));
    p.host.requestRepaint();
    EXPECT_EQ(world.host().openedUrls(), (std::vector<std::string>{"https://example.test/room"}));
    EXPECT_EQ(world.host().playedSounds(), (std::vector<std::string>{"start.wav", "end.wav"}));
    EXPECT_EQ(world.host().repaintRequests(), 1);
}

} // namespace
} // namespace tess::platform::sim
