// tessarine-locate [--timeout SECONDS] [--period MS] [--display NAME]
//                  [--kind K] [--more N]
//
// Reads the screen the way the assistant does, on the X11 desktop: every
// period it runs the game-window search and the screen reading
// (GameScreen::readScreen, which locates the game area first and resets the
// browser's zoom after the window has been in front for 3 s), and prints
// what it found. Ends at the first reading that finds the game area (on a
// screen of kind K, with --kind), then reads N more times (--more) to time
// the readings of a found game, or fails after the timeout. The last line is
// one of
//   found window=0x.. class=.. kind=K anchor=X,Y screen=SX,SY state=.. readings=N
//         first_found_ms=T mean_reading_ms=M found_readings=N mean_found_reading_ms=M
//   not found after N readings
// It shows no window of its own and fetches nothing: the window host and the
// web service are the inert ones of the fake platform.

#include "common/Tick.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "input/GeometryOps.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "platform/x11/X11Platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Options {
    double timeoutSeconds = 20;
    int periodMs = 500;
    std::string display;
    int kind = 0; // 0: any
    int more = 0;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--timeout" && hasValue) {
            options.timeoutSeconds = std::atof(argv[++i]);
        } else if (arg == "--period" && hasValue) {
            options.periodMs = std::atoi(argv[++i]);
        } else if (arg == "--display" && hasValue) {
            options.display = argv[++i];
        } else if (arg == "--kind" && hasValue) {
            options.kind = std::atoi(argv[++i]);
        } else if (arg == "--more" && hasValue) {
            options.more = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return options.timeoutSeconds > 0 && options.periodMs > 0 && options.kind >= 0 &&
           options.more >= 0;
}

std::string hex(tess::WindowHandle window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: tessarine-locate [--timeout SECONDS] [--period MS] [--display NAME]"
                     " [--kind K] [--more N]\n";
        return 2;
    }
    std::string error;
    const auto x11 = tess::platform::x11::X11Platform::open(
        options.display.empty() ? nullptr : options.display.c_str(), &error);
    if (!x11) {
        std::cerr << "tessarine-locate: " << error << '\n';
        return 1;
    }
    tess::platform::fake::FakePlatform inert;
    tess::platform::Platform platform{x11->desktop(), x11->input(),   x11->clock(),
                                      inert.host,     x11->process(), inert.web};
    tess::platform::ScopedInstall installed(platform);

    tess::GameScreen screen;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double readingMs = 0;
    int readings = 0;
    while (ms(Clock::now() - start) < options.timeoutSeconds * 1000) {
        const auto before = Clock::now();
        const tess::ScreenState state = screen.readScreen();
        const double took = ms(Clock::now() - before);
        readingMs += took;
        ++readings;
        const tess::GameAreaState& area = tess::gameScreenState().area;
        const tess::platform::Desktop& desktop = tess::platform::current().desktop;
        if (screen.isGameAreaKnown() && (options.kind == 0 || area.screenKind == options.kind)) {
            const auto firstFound = static_cast<long>(ms(Clock::now() - start));
            const double meanSweepMs = readingMs / readings;
            // Readings of the found game, a period apart as the assistant's.
            double foundMs = 0;
            tess::ScreenState last = state;
            for (int i = 0; i < options.more; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(options.periodMs));
                const auto t0 = Clock::now();
                last = screen.readScreen();
                foundMs += ms(Clock::now() - t0);
            }
            tess::Point onScreen = screen.anchor;
            tess::windowToScreen(screen.gameWindow, onScreen);
            std::cout << "found window=" << hex(screen.gameWindow)
                      << " class=" << desktop.className(screen.gameWindow)
                      << " kind=" << area.screenKind << " anchor=" << screen.anchor.x << ','
                      << screen.anchor.y << " screen=" << onScreen.x << ',' << onScreen.y
                      << " state=" << last << " readings=" << readings
                      << " first_found_ms=" << firstFound << " mean_reading_ms=" << meanSweepMs
                      << " found_readings=" << options.more << " mean_found_reading_ms="
                      << (options.more > 0 ? foundMs / options.more : 0.0) << std::endl;
            return 0;
        }
        std::string seen = "no game window";
        if (screen.isGameAreaKnown()) {
            seen = "screen kind " + std::to_string(area.screenKind) + ", waiting for kind " +
                   std::to_string(options.kind);
        } else if (screen.hasGameWindow()) {
            seen = "window " + hex(screen.gameWindow) + " \"" + desktop.title(screen.gameWindow) +
                   "\", no game area yet";
        }
        std::cout << "reading " << readings << ": " << seen << " (" << took << " ms)" << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(options.periodMs));
    }
    std::cout << "not found after " << readings << " readings" << std::endl;
    return 1;
}
