// Any frame through the screen reading: one of the practice table's screens
// with rectangles of any colour painted over it (or, at random, a frame of
// noise). The reading must neither crash nor read outside its pictures, and
// always answers with a state string of 19 '.' or 'X' that never sets the
// positions 15, 17 and 18.
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/sim/SimWorld.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

using namespace tess;

void resetAll() {
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
}

// Records of 9 bytes: x and y (two bytes each), width, height, red, green,
// blue. With `noise`, the bytes are the frame's pixels instead.
RgbImage paintOver(RgbImage frame, std::span<const std::uint8_t> bytes, bool noise) {
    if (noise) {
        std::size_t i = 0;
        for (std::int32_t y = 0; y < frame.height && !bytes.empty(); ++y) {
            for (std::int32_t x = 0; x < frame.width; ++x, i += 3) {
                const auto at = [&](std::size_t k) { return bytes[(i + k) % bytes.size()]; };
                frame.set(x, y, {at(0), at(1), at(2)});
            }
        }
        return frame;
    }
    for (std::size_t i = 0; i + 9 <= bytes.size(); i += 9) {
        const std::int32_t left = (bytes[i] << 8 | bytes[i + 1]) % frame.width;
        const std::int32_t top = (bytes[i + 2] << 8 | bytes[i + 3]) % frame.height;
        const Rgb colour{bytes[i + 6], bytes[i + 7], bytes[i + 8]};
        for (std::int32_t y = top; y < top + bytes[i + 5] && y < frame.height; ++y) {
            for (std::int32_t x = left; x < left + bytes[i + 4] && x < frame.width; ++x) {
                frame.set(x, y, colour);
            }
        }
    }
    return frame;
}

bool wellFormed(const ScreenState& state) {
    if (state.size() != 19) {
        return false;
    }
    for (std::size_t i = 0; i < state.size(); ++i) {
        const char c = state[i];
        if ((c != '.' && c != 'X') || ((i == 15 || i == 17 || i == 18) && c != '.')) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    // First byte: puzzle size, auto-play, noise, the table's seed; second:
    // how many clicks the table is walked on (lobby towards the puzzle);
    // third: how many readings.
    const std::uint8_t mode = data[0];
    const int clicks = data[1] % 12;
    const int readings = 1 + data[2] % 4;
    const std::span<const std::uint8_t> patches(data + 3, size - 3);

    resetAll();
    {
        practice::PracticePage page(
            {.seed = 1u + (mode >> 4), .pieceCount = (mode & 1) != 0 ? 80 : 40},
            [patches, mode](const practice::TableState& state) {
                return paintOver(practice::PracticePage::drawTable(state), patches,
                                 (mode & 4) != 0);
            });
        platform::sim::SimWorld world;
        const platform::ScopedInstall install(world.platform());
        world.addStandardDesktop({.page = &page, .zoomPercent = 100});

        for (int i = 0; i < clicks; ++i) {
            const std::vector<std::int32_t> shown = page.table().shownElements();
            if (shown.empty()) {
                break;
            }
            if (const auto area = page.table().elementArea(shown.front())) {
                const Point centre{(area->left + area->right) / 2, (area->top + area->bottom) / 2};
                page.table().mouseDown(centre);
                page.table().mouseUp(centre);
            }
        }
        controllerFlags().autoPlayActive = (mode & 2) != 0;

        GameScreen screen;
        for (int r = 0; r < readings; ++r) {
            if (!wellFormed(screen.readScreen())) {
                std::abort();
            }
        }
    }
    resetAll();
    return 0;
}
