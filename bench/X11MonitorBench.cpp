// The assistant's monitor pass on the real X11 backend: a private Xvfb with
// openbox, the practice table's window in the lobby and a stand-in for the
// assistant's window beside it, as a user has them. Each pass counts the X
// requests it sends (NextRequest before and after) and the round trips it
// waits for (every reply Xlib waits for goes through xcb_wait_for_reply64,
// which this program wraps), beside the same pass with the capture handing
// back the last pass's picture: the reading alone.
// Then the capture of the table's window beside a memcpy of the bytes the
// server hands over, and the pixel conversion alone.
//
// Skips (with an error line per benchmark) where Xvfb, openbox or the table
// cannot start.

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/ForwardingDesktop.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "platform/x11/PixelLayout.h"
#include "platform/x11/X11Platform.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "x11/XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {
std::atomic<long> gRoundTrips{0};
std::atomic<std::uint64_t> gLastWaited{0};
} // namespace

// Every reply Xlib waits for (XSync's included) comes through here; Xlib
// may wait for one request's reply in more than one call, so a round trip
// is a request waited for, counted once.
extern "C" void* xcb_wait_for_reply64(xcb_connection_t* c, std::uint64_t request,
                                      xcb_generic_error_t** e) {
    using Real = void* (*)(xcb_connection_t*, std::uint64_t, xcb_generic_error_t**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "xcb_wait_for_reply64"));
    if (gLastWaited.exchange(request, std::memory_order_relaxed) != request) {
        gRoundTrips.fetch_add(1, std::memory_order_relaxed);
    }
    return real(c, request, e);
}

namespace {

using namespace tess;
using platform::x11::X11Platform;

constexpr Size kScreen{1600, 1000};
constexpr Rect kAssistantPlace{1010, 0, 1010 + 240, 360};

pid_t startTable(const std::string& display) {
    std::vector<std::string> args{TESS_PRACTICE_BIN, "--window", "--seed", "11",
                                  "--pieces",        "40",       "--at",   "0,0"};
    std::vector<std::string> env{"DISPLAY=" + display, "GSETTINGS_BACKEND=memory",
                                 "NO_AT_BRIDGE=1"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            env.emplace_back(*e);
        }
    }
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The desktop, the table and the assistant's controller on the real backend,
// set up once for the whole run.
class Scene {
  public:
    Scene() {
        if (!session_.running()) {
            error_ = "no Xvfb: " + session_.error();
            return;
        }
        x11_ = X11Platform::open(session_.displayName().c_str(), &error_);
        if (!x11_) {
            return;
        }
        table_ = startTable(session_.displayName());
        if (table_ < 0 || !findTable()) {
            error_ = "the table's window did not show";
            return;
        }
        makeAssistantWindow();
        host_.window = assistant_;
        platform_ = std::make_unique<platform::Platform>(platform::Platform{
            x11_->desktop(), x11_->input(), x11_->clock(), host_, x11_->process(), web_});
        resetAll();
        installed_ = std::make_unique<platform::ScopedInstall>(*platform_);
        dialog_ = &application_.initInstance();
        for (int i = 0; i < 100 && !dialog_->screen.isGameAreaKnown(); ++i) {
            pass();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!dialog_->screen.isGameAreaKnown()) {
            error_ = "the monitor pass does not find the game";
            return;
        }
        replaying_ = std::make_unique<platform::LastCaptureDesktop>(x11_->desktop());
        replayingPlatform_ = std::make_unique<platform::Platform>(platform::Platform{
            *replaying_, x11_->input(), x11_->clock(), host_, x11_->process(), web_});
    }

    ~Scene() {
        if (dialog_ != nullptr) {
            dialog_->ticker.stop();
        }
        installed_.reset();
        if (table_ > 0) {
            kill(table_, SIGTERM);
            int status = 0;
            waitpid(table_, &status, 0);
        }
        if (helper_ != nullptr) {
            XCloseDisplay(helper_);
        }
    }

    const std::string& error() const { return error_; }
    X11Platform& x11() { return *x11_; }
    WindowHandle table() const { return tableWindow_; }

    void pass() { dialog_->onTimer(ids::TIMER_MONITOR); }
    // What the pass shows: its status and the screen state it read.
    std::string shown() const {
        return dialog_->paneText(0) + " " + dialog_->display.screenState();
    }

    // The same pass on the real desktop, but the capture hands back the
    // picture the last pass took: the reading without the capture.
    void passOnLastCapture() {
        replaying_->replay = true;
        platform::ScopedInstall installed(*replayingPlatform_);
        dialog_->onTimer(ids::TIMER_MONITOR);
        replaying_->replay = false;
    }

  private:
    static void resetAll() {
        Engine::waitForWorker();
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
        resetAppState();
    }

    bool findTable() {
        platform::Desktop& desktop = x11_->desktop();
        for (int i = 0; i < 200; ++i) {
            for (const WindowHandle w : desktop.topLevelWindows()) {
                if (desktop.title(w).rfind("Velmoor Jigsaw", 0) == 0 && desktop.isVisible(w)) {
                    tableWindow_ = w;
                    // Settled at its place.
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    void makeAssistantWindow() {
        helper_ = XOpenDisplay(session_.displayName().c_str());
        const Window root = DefaultRootWindow(helper_);
        assistant_ =
            XCreateSimpleWindow(helper_, root, 0, 0, static_cast<unsigned>(kAssistantPlace.width()),
                                static_cast<unsigned>(kAssistantPlace.height()), 0, 0, 0xF0F0F0);
        XStoreName(helper_, assistant_, "Tessarine");
        XClassHint hint{const_cast<char*>("tessarine"), const_cast<char*>("Tessarine")};
        XSetClassHint(helper_, assistant_, &hint);
        XMapWindow(helper_, assistant_);
        XSync(helper_, False);
        platform::Desktop& desktop = x11_->desktop();
        for (int i = 0; i < 100 && !desktop.isVisible(assistant_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        desktop.moveWindow(assistant_, kAssistantPlace, true);
    }

    test::XvfbSession session_{
        {.width = kScreen.width, .height = kScreen.height, .windowManager = true}};
    std::string error_;
    std::unique_ptr<X11Platform> x11_;
    pid_t table_ = -1;
    WindowHandle tableWindow_ = kNoWindow;
    Display* helper_ = nullptr;
    Window assistant_ = None;
    platform::fake::FakeWindowHost host_;
    platform::fake::FakeWeb web_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<platform::ScopedInstall> installed_;
    CBaseTemplateApp application_;
    CBaseTemplateDlg* dialog_ = nullptr;
    std::unique_ptr<platform::LastCaptureDesktop> replaying_;
    std::unique_ptr<platform::Platform> replayingPlatform_;
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_MonitorPass(benchmark::State& state) {
    Scene& s = scene();
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    Display* dpy = s.x11().connection().display();
    long requests = 0;
    long roundTrips = 0;
    for (auto _ : state) {
        const unsigned long before = NextRequest(dpy);
        const long tripsBefore = gRoundTrips.load();
        s.pass();
        requests += static_cast<long>(NextRequest(dpy) - before);
        roundTrips += gRoundTrips.load() - tripsBefore;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["requests"] = static_cast<double>(requests) / n;
    state.counters["round_trips"] = static_cast<double>(roundTrips) / n;
    state.SetLabel(s.shown());
}

void BM_MonitorPassReadingAlone(benchmark::State& state) {
    Scene& s = scene();
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    for (auto _ : state) {
        s.passOnLastCapture();
    }
    state.SetLabel(s.shown());
}

void BM_CaptureTableWindow(benchmark::State& state) {
    Scene& s = scene();
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    platform::Desktop& desktop = s.x11().desktop();
    const Rect r = desktop.outerRect(s.table());
    RgbImage out;
    for (auto _ : state) {
        desktop.capture(r, out);
        benchmark::DoNotOptimize(out.data.data());
    }
    state.SetLabel(std::to_string(r.width()) + "x" + std::to_string(r.height()));
    state.SetBytesProcessed(state.iterations() * r.width() * r.height() * 4);
}

// A memcpy of `bytes`, the yardstick of the capture and the conversion.
void memcpyBench(benchmark::State& state, std::size_t bytes) {
    std::vector<std::uint8_t> from(bytes, 7);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The bytes the server hands over for the table's window (4 per pixel),
// copied once.
void BM_MemcpyTableWindowBytes(benchmark::State& state) {
    Scene& s = scene();
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    const Rect r = s.x11().desktop().outerRect(s.table());
    memcpyBench(state,
                static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()) * 4);
}

// The conversion from the server's B, G, R, unused into R, G, B, alone,
// beside a memcpy of the same source bytes: no display needed.
void BM_ConvertPixels(benchmark::State& state) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    std::vector<std::uint8_t> from(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < from.size(); ++i) {
        from[i] = static_cast<std::uint8_t>(i * 37);
    }
    RgbImage to(width, height);
    const platform::x11::PixelLayout layout{};
    for (auto _ : state) {
        platform::x11::copyPixels(layout, from.data(), width * 4, width, height, to, 0, 0);
        benchmark::DoNotOptimize(to.data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size()));
}

void BM_MemcpyPixels(benchmark::State& state) {
    memcpyBench(state, static_cast<std::size_t>(state.range(0)) *
                           static_cast<std::size_t>(state.range(1)) * 4);
}

BENCHMARK(BM_MonitorPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MonitorPassReadingAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaptureTableWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyTableWindowBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPixels)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPixels)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
