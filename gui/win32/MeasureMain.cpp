// tessarine-win32-measure.exe: how long the Windows backend takes for the
// assistant's two recurring costs, against the practice table's window
// (tessarine-practice.exe --window, started first): a BitBlt capture of the
// whole game window, and one reading of the screen (capture included); and
// the same reading on the last capture, with no new one.
// Google Benchmark has no MinGW build among Debian's packages, so this is
// a plain timing program: N runs each, the median and the fastest printed.

#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "gui/win32/SystemHeaders.h"
#include "gui/win32/Win32WindowHost.h"
#include "pixels/PixelState.h"
#include "platform/ForwardingDesktop.h"
#include "platform/Platform.h"
#include "platform/win32/Win32Platform.h"
#include "solver/SolverState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using tess::platform::win32::Win32Platform;

double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

template <typename F>
void measure(const char* name, int runs, F&& body) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER from;
        LARGE_INTEGER to;
        QueryPerformanceCounter(&from);
        body();
        QueryPerformanceCounter(&to);
        times.push_back(milliseconds(from, to));
    }
    std::sort(times.begin(), times.end());
    std::printf("%-40s runs %3d  median %8.3f ms  fastest %8.3f ms\n", name, runs,
                times[times.size() / 2], times.front());
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    Win32Platform system;
    tess::platform::LastCaptureDesktop desktop(system.desktop);
    tess::gui::win32::Win32WindowHost host;
    tess::platform::Platform services{desktop, system.input,   system.clock,
                                      host,    system.process, system.web};
    tess::platform::ScopedInstall installed(services);

    tess::WindowHandle table = tess::kNoWindow;
    for (const tess::WindowHandle w : system.desktop.topLevelWindows()) {
        if (system.desktop.className(w) == "TessarinePracticeTable") {
            table = w;
            break;
        }
    }
    if (table == tess::kNoWindow) {
        std::fputs("no practice table window: start tessarine-practice.exe --window first\n",
                   stderr);
        return 1;
    }
    const tess::Rect outer = system.desktop.outerRect(table);
    std::printf("practice table window %dx%d\n", outer.width(), outer.height());

    tess::RgbImage image;
    const tess::Rect inclusive{outer.left, outer.top, outer.right - 1, outer.bottom - 1};
    measure("BitBlt capture of the game window", runs,
            [&] { system.desktop.capture(inclusive, image); });

    tess::resetGameScreenState();
    tess::resetSolverState();
    tess::resetControllerFlags();
    tess::resetPixelState();
    tess::GameScreen screen;
    for (int i = 0; i < 7 && !screen.locateGameArea(); ++i) {
    }
    if (!screen.isGameAreaKnown()) {
        std::fputs("the game area was not found in the table's window\n", stderr);
        return 1;
    }
    std::printf("game area found, screen kind %d\n", tess::gameScreenState().area.screenKind);
    // What one monitor pass does: the reading locates the game in one new
    // BitBlt capture of the window and reads the screen from that capture.
    measure("one reading (one capture)", runs, [&] { screen.readScreen(); });
    // The same, on the picture the last reading captured: no BitBlt.
    desktop.replay = true;
    measure("one reading on the last capture", runs, [&] { screen.readScreen(); });
    desktop.replay = false;
    return 0;
}
