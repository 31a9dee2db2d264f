/*
 * Drives StatusBarTicker through whole runs on a fake platform. A run downloads kUrl, parses the
 * file, creates the strip, composes the current items once a second, paints every 150 ms and
 * finally destroys the strip; FakeStrip notes the calls with the virtual tick, so timings are
 * exact. Some tests call run() directly, while others use start() with join() or stop() and read
 * the strip's plain fields only after the thread has ended. HangingWeb holds a fetch open until it
 * is timed out or cancelled. The last fixture covers the set-up from a settings file.
 */
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempDir.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerSetup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tess {
namespace {

const std::string kUrl = "http://127.0.0.1/tickertext/ticker.txt";

struct Paint {
    Tick tick;
    std::string shown;
};

// A strip that records what it is asked to do, with the virtual time.
class FakeStrip final : public TickerStrip {
  public:
    explicit FakeStrip(const platform::Clock& clock) : clock_(clock) {}

    Result create(WindowHandle parent, std::int32_t controlId, Rgb background) override {
        if (throwOnCreate) {
            throw std::bad_alloc();
        }
        ++creates;
        createdParent = parent;
        createdControl = controlId;
        createdBackground = background;
        return result;
    }
    void show() override {
        shownAt.push_back(clock_.tickCount());
        shown = true;
    }
    std::size_t charactersThatFit(const std::string& text) override {
        // The default of 1000 is more than the texts here need, so nothing scrolls unless a test
        // lowers it.
        return std::min(fitting, text.size());
    }
    void paint(const std::string& text, Rgb colour) override {
        ++paintCount;
        // paintCount goes on, but only the first 1000 paints are kept, so a ticker that runs until
        // it is stopped cannot fill the memory.
        if (paints.size() < 1000) {
            paints.push_back({clock_.tickCount(), text});
        }
        paintColour = colour;
    }
    void destroy() override {
        ++destroys;
        destroyedAt = clock_.tickCount();
    }

    Result result = Result::Created;
    bool throwOnCreate = false;
    std::size_t fitting = 1000;

    int creates = 0;
    WindowHandle createdParent = kNoWindow;
    std::int32_t createdControl = 0;
    Rgb createdBackground;
    std::vector<Tick> shownAt;
    // Atomic because a test polls it while the ticker's thread writes it.
    std::atomic<bool> shown{false};
    std::vector<Paint> paints;
    long paintCount = 0;
    Rgb paintColour;
    int destroys = 0;
    Tick destroyedAt = 0;

  private:
    const platform::Clock& clock_;
};

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TESS_TEST_DATA_DIR) + "/ticker/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string item(const char* start, const char* end, const char* duration, const char* keyword,
                 const char* text) {
    return std::string(start) + "\n" + end + "\n" + duration + "\n" + keyword + "\n" + text + "\n";
}

class Ticker : public ::testing::Test {
  protected:
    Ticker() : install_(fake_.platform) {
        fake_.clock.dateTime = {2019, 7, 4, 12, 0, 0};
        // The wrap comes after 0x1000, or 4096, ms: a strip removed 6000 ms into the run is
        // removed at tick 1904.
        fake_.clock.now = 0xFFFFF000u; // the tick counter wraps during the run
        ticker_.init(42, kTickerControlId, kUrl, tickerKeywords(), kTickerTextColour,
                     kTickerBackgroundColour);
        ticker_.setStrip(&strip_);
    }

    void serve(const std::string& body) { fake_.web.responses[kUrl] = {true, body, {}}; }
    // Ticks since the start of the run, correct across the wrap: tick 1904 gives 6000.
    Tick since(Tick tick) const { return ticksSince(tick, 0xFFFFF000u); }

    // The order of these members matters: the platform is set up before it is installed, the strip
    // takes the fake clock, and the ticker, last, is destroyed first.
    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
    FakeStrip strip_{fake_.clock};
    StatusBarTicker ticker_;
};

TEST_F(Ticker, EveryFailureEndsTheRunWithItsReason) {
    struct Case {
        const char* name;
        bool serve;
        std::string body;
        bool withStrip;
        TickerStrip::Result result;
        std::string_view error;
        int creates;
    };
    const std::string good = fixture("two-audiences.txt");
    // The last column shows how far the run got: 0 means it ended before a strip was asked for. A
    // file whose first date is bad yields no item and so counts as empty.
    const std::vector<Case> cases = {
        {"no download", false, "", true, TickerStrip::Result::Created, tickerError::kDownload, 0},
        {"empty file", true, "", true, TickerStrip::Result::Created, tickerError::kEmpty, 0},
        {"no whole item", true, "7/1/2019 9:00\n7/2/2019 9:00\n5\nALL\n", true,
         TickerStrip::Result::Created, tickerError::kEmpty, 0},
        {"bad first date", true, item("7/1/2019", "7/2/2019 9:00", "5", "ALL", "x"), true,
         TickerStrip::Result::Created, tickerError::kEmpty, 0},
        {"no strip", true, good, false, TickerStrip::Result::Created, tickerError::kNoControl, 0},
        {"no control", true, good, true, TickerStrip::Result::NoControl, tickerError::kNoControl,
         1},
        {"no rectangle", true, good, true, TickerStrip::Result::NoControlRect,
         tickerError::kNoControlRect, 1},
        {"no window", true, good, true, TickerStrip::Result::NoWindow, tickerError::kNoWindow, 1},
    };
    for (const auto& c : cases) {
        fake_.web.responses.clear();
        if (c.serve) {
            serve(c.body);
        }
        FakeStrip strip(fake_.clock);
        strip.result = c.result;
        StatusBarTicker ticker;
        ticker.init(42, kTickerControlId, kUrl, tickerKeywords(), kTickerTextColour,
                    kTickerBackgroundColour);
        ticker.setStrip(c.withStrip ? &strip : nullptr);
        ticker.run();
        EXPECT_EQ(ticker.lastError(), c.error) << c.name;
        EXPECT_EQ(strip.creates, c.creates) << c.name;
        EXPECT_TRUE(strip.shownAt.empty()) << c.name;
        EXPECT_EQ(strip.paintCount, 0) << c.name;
        EXPECT_EQ(strip.destroys, 0) << c.name;

        // A new init() clears the error of the last run; the arguments do not matter here.
        ticker.init(1, 2, "u", {}, {}, {});
        EXPECT_EQ(ticker.lastError(), "") << c.name;
    }
}

TEST_F(Ticker, ShowsOurItemForItsDurationThenRemovesTheStrip) {
    serve(fixture("two-audiences.txt"));
    ticker_.run();

    EXPECT_EQ(fake_.web.requests, std::vector<std::string>{kUrl});
    EXPECT_EQ(ticker_.lastError(), "");
    EXPECT_EQ(strip_.createdParent, 42u);
    EXPECT_EQ(strip_.createdControl, 1010);
    EXPECT_EQ(strip_.createdBackground, (Rgb{255, 0, 0}));
    EXPECT_EQ(strip_.paintColour, (Rgb{255, 255, 255}));
    ASSERT_EQ(strip_.shownAt.size(), 1u);
    EXPECT_EQ(since(strip_.shownAt[0]), 0u);

    // Duration 5: composed at the start and at the first five one-second
    // ticks, gone at the sixth. Painted every 150 ms meanwhile.
    ASSERT_EQ(strip_.paints.size(), 40u);
    for (std::size_t i = 0; i < strip_.paints.size(); ++i) {
        // The last of the 40 paints is at 39 * 150 = 5850 ms; at 6000 ms the strip is removed
        // instead of painted.
        EXPECT_EQ(since(strip_.paints[i].tick), i * 150u);
        EXPECT_EQ(strip_.paints[i].shown, "Welcome to the summer tournament!");
    }
    EXPECT_EQ(strip_.destroys, 1);
    EXPECT_EQ(since(strip_.destroyedAt), 6000u);
}

TEST_F(Ticker, NothingCurrentNeverShowsAndEndsAtTheFirstTick) {
    // Four ways not to be current at noon on July 4: not begun, ended a minute ago, a duration of
    // 0, and a duration without digits, which reads as 0.
    serve(item("7/5/2019 0:00", "7/31/2019 0:00", "60", "ALL", "future") +
          item("7/1/2019 0:00", "7/4/2019 11:59", "60", "ALL", "past") +
          item("7/1/2019 0:00", "7/31/2019 0:00", "0", "ALL", "no time") +
          item("7/1/2019 0:00", "7/31/2019 0:00", "soon", "ALL", "no digits"));
    ticker_.run();
    EXPECT_EQ(ticker_.lastError(), "");
    EXPECT_TRUE(strip_.shownAt.empty());
    EXPECT_EQ(strip_.paintCount, 0);
    // The strip is created even if no item is current, so it has to be destroyed although it was
    // never shown.
    EXPECT_EQ(strip_.destroys, 1);
    EXPECT_EQ(since(strip_.destroyedAt), 1000u);
}

TEST_F(Ticker, ScrollsALongTextAndRestartsWhenItShrinks) {
    // An item of n seconds stays until the tick at n + 1 seconds: the first leaves at 3000 ms and
    // the second ends the run at 11000 ms.
    serve(item("7/1/2019 0:00", "7/31/2019 0:00", "2", "ALL", "0123456789") +
          item("7/1/2019 0:00", "7/31/2019 0:00", "10", "PUZZLE", "abcdef"));
    strip_.fitting = 4;
    ticker_.run();

    const std::string both = "0123456789 ... abcdef"; // 21 characters
    ASSERT_GE(strip_.paints.size(), 24u);
    EXPECT_EQ(strip_.paints[0].shown, both);
    EXPECT_EQ(strip_.paints[1].shown, both.substr(1));
    // Paint n starts at character n. At 18 the three characters left no longer fill the four that
    // fit, so the separator and the whole text follow.
    EXPECT_EQ(strip_.paints[18].shown, "def ... " + both);
    EXPECT_EQ(strip_.paints[19].shown, "ef ... " + both);
    // At 3000 ms the first item has had its two seconds: the scroll position
    // (20) lies beyond the new text, which starts again from its beginning.
    EXPECT_EQ(since(strip_.paints[20].tick), 3000u);
    EXPECT_EQ(strip_.paints[20].shown, "abcdef");
    EXPECT_EQ(strip_.paints[21].shown, "bcdef");
    EXPECT_EQ(strip_.paints[22].shown, "cdef");
    EXPECT_EQ(strip_.paints[23].shown, "def ... abcdef");
    EXPECT_EQ(since(strip_.destroyedAt), 11000u);
}

TEST_F(Ticker, AnItemThatEndsWhileShowingDropsOut) {
    serve(item("7/1/2019 0:00", "7/4/2019 12:00", "60", "ALL", "ends at noon") +
          item("7/1/2019 0:00", "7/31/2019 0:00", "3", "JIGSAW", "three seconds"));
    fake_.clock.dateTime = {2019, 7, 4, 11, 59, 58};
    // The wall clock moves with the virtual ticks.
    const Tick begin = fake_.clock.now;
    // The second is allowed to run past 59: 3000 ms after the start it is 61, which counts as
    // 12:00:01.
    fake_.clock.onSleep = [this, begin] {
        fake_.clock.dateTime.second =
            58 + static_cast<std::int32_t>(ticksSince(fake_.clock.now, begin) / 1000);
    };
    ticker_.run();

    std::vector<std::pair<Tick, std::string>> changes;
    for (const Paint& p : strip_.paints) {
        if (changes.empty() || changes.back().second != p.shown) {
            changes.emplace_back(since(p.tick), p.shown);
        }
    }
    // 11:59:58, :59 and 12:00:00 are inside the first item (both ends
    // count); at 12:00:01 it has ended. The second has its three seconds.
    EXPECT_EQ(changes, (std::vector<std::pair<Tick, std::string>>{
                           {0, "ends at noon ... three seconds"},
                           {3000, "three seconds"},
                       }));
    EXPECT_EQ(since(strip_.destroyedAt), 4000u);
}

TEST_F(Ticker, ComposesTheCurrentItemsOfOurAudiences) {
    // The same moment as the fixture's fake clock, so offsets of one second test the edges
    // exactly.
    const LocalSeconds now = localSeconds(2019, 7, 4, 12, 0, 0);
    auto at = [](LocalSeconds start, LocalSeconds end, std::int32_t duration, const char* keyword,
                 const char* text) {
        return TickerItem{start, end, duration, keyword, text};
    };
    struct Case {
        const char* name;
        std::vector<TickerItem> items;
        std::int32_t elapsed;
        std::string expected;
    };
    // Keywords must match exactly: other case or a trailing space shuts an item out. An item shows
    // while the elapsed seconds are below its duration, so 5 shows at 4 and not at 5; zero and
    // negative durations do not show. The order is that of the file, not of the keyword list, and
    // a skipped item leaves no separator behind.
    const std::vector<Case> cases = {
        {"ours", {at(now - 10, now + 10, 5, "VELMOOR", "v")}, 0, "v"},
        {"every keyword",
         {at(now, now, 5, "ALL", "a"), at(now, now, 5, "JIGSAW", "j"),
          at(now, now, 5, "PUZZLE", "p"), at(now, now, 5, "VELMOOR", "v")},
         0,
         "a ... j ... p ... v"},
        {"not ours",
         {at(now, now, 5, "CHESS", "c"), at(now, now, 5, "velmoor", "l"),
          at(now, now, 5, "ALL ", "s")},
         0,
         ""},
        {"start is inclusive", {at(now, now + 5, 5, "ALL", "x")}, 0, "x"},
        {"end is inclusive", {at(now - 5, now, 5, "ALL", "x")}, 0, "x"},
        {"ended a second ago", {at(now - 5, now - 1, 5, "ALL", "x")}, 0, ""},
        {"starts in a second", {at(now + 1, now + 5, 5, "ALL", "x")}, 0, ""},
        {"last second of duration", {at(now, now, 5, "ALL", "x")}, 4, "x"},
        {"duration over", {at(now, now, 5, "ALL", "x")}, 5, ""},
        {"no duration", {at(now, now, 0, "ALL", "x")}, 0, ""},
        {"negative duration", {at(now, now, -3, "ALL", "x")}, 0, ""},
        {"file order",
         {at(now, now, 9, "PUZZLE", "first"), at(now, now, 1, "CHESS", "skip"),
          at(now, now, 9, "ALL", "second")},
         0,
         "first ... second"},
        {"empty text kept in place",
         {at(now, now, 9, "ALL", ""), at(now, now, 9, "ALL", "b")},
         0,
         "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticker_.composeText(c.items, c.elapsed), c.expected) << c.name;
    }
}

// ---- on its own thread ----------------------------------------------------

TEST_F(Ticker, RunsOnItsOwnThread) {
    serve(fixture("two-audiences.txt"));
    ticker_.start();
    ticker_.start(); // a second start does nothing
    ticker_.join();
    EXPECT_EQ(ticker_.lastError(), "");
    EXPECT_EQ(strip_.paintCount, 40);
    EXPECT_EQ(strip_.destroys, 1);
    // One request proves that the second start() did not begin another run.
    EXPECT_EQ(fake_.web.requests.size(), 1u);
}

TEST_F(Ticker, StopEndsARunningTicker) {
    // Two billion seconds, still inside the int32 range, keep the item current until stop() is
    // called; the fake wall clock stands still, so its end date is not reached.
    serve(item("7/1/2019 0:00", "7/31/2019 0:00", "2000000000", "ALL", "forever"));
    ticker_.start();
    // Waits up to about five seconds for the strip to be shown, so that stop() meets a ticker in
    // the middle of its run.
    for (int i = 0; i < 5000 && !strip_.shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(strip_.shown);
    ticker_.stop();
    // Reading these plain fields needs the thread to be over, so stop() has to wait for it, as
    // join() does.
    EXPECT_EQ(strip_.destroys, 1);
    EXPECT_GT(strip_.paintCount, 0);
    EXPECT_EQ(ticker_.lastError(), "");
}

TEST_F(Ticker, AThreadThatCannotStartOnlyEndsTheTicker) {
    serve(fixture("two-audiences.txt"));
    // std::thread reports a shortage of threads with this exception; start() has to catch it and
    // answer false.
    ticker_.setThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_FALSE(ticker_.start());
    EXPECT_EQ(ticker_.lastError(), tickerError::kNoThread);
    ticker_.join(); // nothing to wait for
    EXPECT_TRUE(fake_.web.requests.empty());

    ticker_.setThreadStarter([](std::function<void()>) -> std::thread { throw std::bad_alloc(); });
    EXPECT_FALSE(ticker_.start());
    EXPECT_EQ(ticker_.lastError(), tickerError::kNoThread);
}

TEST_F(Ticker, AFailureInsideTheThreadOnlyEndsTheTicker) {
    // The strip runs out of memory while the ticker sets it up.
    strip_.throwOnCreate = true;
    serve(fixture("two-audiences.txt"));
    // start() succeeds, as the failure comes later on the thread. An exception that left the
    // thread's function would end the whole program, so the run has to turn it into an error.
    ASSERT_TRUE(ticker_.start());
    ticker_.join();
    EXPECT_EQ(ticker_.lastError(), tickerError::kInternal);
}

TEST_F(Ticker, GarbageFromTheServerIsNoAnnouncement) {
    std::string garbage;
    // A fixed seed gives the same bytes each time, so a failure can be repeated. The top byte is
    // taken because the low bits of such a generator repeat after short periods.
    std::uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage.push_back(static_cast<char>(x >> 24));
    }
    // None of these holds a usable item: 5000 breaks make no line at all, and the last two are a
    // single line each, where five are needed.
    const std::string cases[] = {garbage, std::string(5000, '\n'), "<html>502 Bad Gateway</html>",
                                 std::string(100000, '/') + "\n"};
    for (const std::string& body : cases) {
        serve(body);
        StatusBarTicker ticker;
        ticker.init(42, kTickerControlId, kUrl, tickerKeywords(), kTickerTextColour,
                    kTickerBackgroundColour);
        FakeStrip strip(fake_.clock);
        ticker.setStrip(&strip);
        ASSERT_TRUE(ticker.start());
        ticker.join();
        EXPECT_EQ(ticker.lastError(), tickerError::kEmpty);
        EXPECT_TRUE(strip.shownAt.empty());
    }
}

// A server that accepts the connection and then says nothing: the fetch
// hangs until the downloader's own time limit gives up on it.
class HangingWeb final : public platform::Web {
  public:
    using platform::Web::fetch;
    platform::Download fetch(const std::string&, platform::FetchCancel& cancel) override {
        // Registered before mutex_ is locked, because the hook locks it too. On return the lock is
        // released first and the hook removed after it, so a hook that is just running can finish.
        const platform::FetchCancel::Hook hook(cancel, [this] {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        fetching_ = true;
        changed_.notify_all();
        // The flags are checked under the lock, so a signal sent before the wait began is not
        // lost.
        changed_.wait(lock, [this] { return timedOut_ || cancelled_; });
        return {false, {}, cancelled_ ? "cancelled" : "timed out"};
    }
    void waitUntilFetching() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return fetching_; });
    }
    void timeOut() {
        const std::lock_guard lock(mutex_);
        timedOut_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool fetching_ = false;
    bool timedOut_ = false;
    bool cancelled_ = false;
};

TEST(TickerServer, AHangingServerHoldsUpOnlyTheTickersThread) {
    platform::fake::FakePlatform fake;
    HangingWeb web;
    platform::Platform hanging{fake.desktop, fake.input, fake.clock, fake.host, fake.process, web};
    const platform::ScopedInstall install(hanging);
    FakeStrip strip(fake.clock);
    StatusBarTicker ticker;
    ticker.init(42, kTickerControlId, kUrl, tickerKeywords(), kTickerTextColour,
                kTickerBackgroundColour);
    ticker.setStrip(&strip);
    ASSERT_TRUE(ticker.start()); // returns while the fetch hangs
    web.waitUntilFetching();
    EXPECT_EQ(ticker.lastError(), "");
    web.timeOut();
    ticker.join();
    EXPECT_EQ(ticker.lastError(), tickerError::kDownload);
    // A failed download ends the run before the strip is touched.
    EXPECT_EQ(strip.creates, 0);
}

TEST(TickerServer, StoppingTheTickerCancelsAHangingFetch) {
    platform::fake::FakePlatform fake;
    HangingWeb web;
    platform::Platform hanging{fake.desktop, fake.input, fake.clock, fake.host, fake.process, web};
    const platform::ScopedInstall install(hanging);
    FakeStrip strip(fake.clock);
    StatusBarTicker ticker;
    ticker.init(42, kTickerControlId, kUrl, tickerKeywords(), kTickerTextColour,
                kTickerBackgroundColour);
    ticker.setStrip(&strip);
    ASSERT_TRUE(ticker.start());
    web.waitUntilFetching();
    ticker.stop(); // returns only because the fetch was cancelled
    EXPECT_EQ(strip.creates, 0);
}

class TickerSetUp : public ::testing::Test {
  protected:
    TickerSetUp() : install_(fake_.platform) {
        // The settings file is looked for beside the executable, so this points the lookup into
        // the temporary directory. The executable itself need not exist.
        fake_.process.executable = (dir_ / "tessarine").string();
    }
    void writeSettings(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before it is read. An earlier file is overwritten.
        std::ofstream(dir_ / "Quorvanta.ini", std::ios::binary) << text;
    }

    test::TempDir dir_;
    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
};

TEST_F(TickerSetUp, TheAddressComesFromTheSettingsFile) {
    // No file has been written yet, so the default applies; an entry without a value falls back to
    // it as well.
    EXPECT_EQ(readTickerUrl(), kDefaultTickerUrl);
    EXPECT_TRUE(kDefaultTickerUrl.ends_with("/tickertext/ticker.txt"));
    writeSettings("[TICKER]\nUrl=\n");
    EXPECT_EQ(readTickerUrl(), kDefaultTickerUrl);
    // Section and key match in any case, spaces around the equals sign are dropped, and other
    // sections are passed over.
    writeSettings("[GENERAL]\nAlwaysHint:=1\n[ticker]\nurl = http://127.0.0.1:8080/t.txt\n");
    EXPECT_EQ(readTickerUrl(), "http://127.0.0.1:8080/t.txt");
}

TEST_F(TickerSetUp, StartsWithTheFixedSetUp) {
    writeSettings("[TICKER]\nUrl=http://127.0.0.1:8080/t.txt\n");
    StatusBarTicker ticker;
    setUpAndStartTicker(ticker, 77);
    ticker.join();
    EXPECT_EQ(ticker.parentWindow(), 77u);
    EXPECT_EQ(ticker.controlId(), 1010);
    EXPECT_EQ(ticker.keywords(), (std::vector<std::string>{"ALL", "JIGSAW", "PUZZLE", "VELMOOR"}));
    EXPECT_EQ(ticker.textColour().toColorRef(), 0xFFFFFFu);
    // A colour reference holds red in the lowest byte, so pure red is 0x0000FF.
    EXPECT_EQ(ticker.backgroundColour().toColorRef(), 0x0000FFu);
    EXPECT_EQ(fake_.web.requests, std::vector<std::string>{"http://127.0.0.1:8080/t.txt"});
    EXPECT_EQ(ticker.lastError(), tickerError::kDownload); // the fake serves nothing there
}

TEST_F(TickerSetUp, HoldingControlKeepsTheTickerOff) {
    fake_.input.keysHeld = {platform::Key::Control};
    StatusBarTicker ticker;
    setUpAndStartTicker(ticker, 77);
    ticker.join();
    EXPECT_TRUE(fake_.web.requests.empty());
    EXPECT_EQ(ticker.url(), "");
}

} // namespace
} // namespace tess
