// Capture of a window-sized rectangle from a private Xvfb, by shared memory
// (XShmGetImage) and by plain GetImage requests, in one run.

#include "platform/x11/X11Platform.h"
#include "x11/XvfbSession.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using tess::platform::x11::X11Capture;
using tess::platform::x11::X11Platform;

// One server for the whole run, large enough for a full-HD window.
X11Platform* platform() {
    static tess::test::XvfbSession session({.width = 1920, .height = 1200, .windowManager = false});
    static std::unique_ptr<X11Platform> opened =
        session.running() ? X11Platform::open(session.displayName().c_str(), nullptr) : nullptr;
    return opened.get();
}

void captureBench(benchmark::State& state, X11Capture::Method method) {
    X11Platform* p = platform();
    if (p == nullptr) {
        state.SkipWithError("no Xvfb");
        return;
    }
    X11Capture capture(p->connection(), method);
    if (capture.method() != method) {
        state.SkipWithError("shared memory is not available");
        return;
    }
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    tess::RgbImage out;
    for (auto _ : state) {
        capture.capture({0, 0, width - 1, height - 1}, out);
        benchmark::DoNotOptimize(out.data.data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_CaptureSharedMemory(benchmark::State& state) {
    captureBench(state, X11Capture::Method::SharedMemory);
}
void BM_CaptureGetImage(benchmark::State& state) {
    captureBench(state, X11Capture::Method::GetImage);
}

BENCHMARK(BM_CaptureSharedMemory)
    ->Args({960, 600})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureGetImage)->Args({960, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
