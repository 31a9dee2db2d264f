/*
 * Paints a landscape from a seed, pixel by pixel. The random numbers are all drawn before the
 * first pixel, so their order alone fixes the picture: adding, removing or moving a draw changes
 * it for every seed. Each pixel then starts as sky and may be replaced by the sun and by the hills
 * in turn, before a texture is added and the channels are clamped.
 */
#include "practice/PuzzlePicture.h"

#include "common/Lcg.h"
#include "practice/TableState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tess::practice {

namespace {

// Divides by the generator's largest value, so both 0 and 1 can come out.
double unit(Lcg& rng) {
    return static_cast<double>(rng.next()) / 32767.0;
}

// Rounds first and clamps before narrowing, so that a value such as 266 becomes 255 instead of
// wrapping to 10.
std::uint8_t channel(double v, double low) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), std::lround(low), 255L));
}

} // namespace

RgbImage makePuzzlePicture(std::uint32_t seed) {
    Lcg rng(seed ^ 0x5A17u);
    const std::int32_t w = kBoardSize.width;
    const std::int32_t h = kBoardSize.height;

    // A landscape: a sky gradient, a sun, a few rolling hills and a fine
    // texture, so that every piece shows something to tell it apart.
    const double skyHue = unit(rng);
    // The centre lies 60 to 440 across, so even the largest radius of 45 keeps the sun clear of
    // the left and right sides.
    const double sunX = 60.0 + 380.0 * unit(rng);
    const double sunY = 40.0 + 80.0 * unit(rng);
    const double sunR = 25.0 + 20.0 * unit(rng);
    struct Hill {
        double base, amplitude, period, phase;
        double r, g, b;
    };
    Hill hills[3];
    for (std::int32_t i = 0; i < 3; ++i) {
        // Braced values are evaluated left to right, which keeps the draws in a fixed order. The
        // base lines start at 170, 240 and 310, each up to 20 lower on the screen by chance.
        hills[i] = {170.0 + 70.0 * i + 20.0 * unit(rng),
                    15.0 + 25.0 * unit(rng),
                    120.0 + 200.0 * unit(rng),
                    6.28 * unit(rng),
                    40.0 + 120.0 * unit(rng),
                    90.0 + 110.0 * unit(rng),
                    100.0 + 60.0 * unit(rng)};
    }
    const double texA = 5.0 + 6.0 * unit(rng);
    const double texB = 7.0 + 9.0 * unit(rng);

    RgbImage picture(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const double fy = static_cast<double>(y) / h;
            double r = 90.0 + 80.0 * skyHue + 60.0 * fy;
            double g = 140.0 + 60.0 * fy;
            double b = 255.0 - 60.0 * fy;
            const double dx = x - sunX;
            const double dy = y - sunY;
            if (dx * dx + dy * dy < sunR * sunR) {
                r = 250.0;
                g = 235.0;
                b = 170.0;
            }
            // A later hill covers an earlier one, so the array runs from far to near.
            for (const Hill& hill : hills) {
                const double top =
                    hill.base + hill.amplitude *
                                    std::sin(2.0 * std::numbers::pi * x / hill.period + hill.phase);
                if (y >= top) {
                    // Darkens with depth below the crest: 1.0 at the top, 0.85 at 60 pixels and
                    // 0.7 from 120 pixels on.
                    const double shade = 1.0 - 0.3 * std::min(1.0, (y - top) / 120.0);
                    r = hill.r * shade;
                    g = hill.g * shade;
                    b = hill.b * shade;
                }
            }
            const double texture = 10.0 * std::sin(x / texA + 0.7 * std::sin(y / texB)) +
                                   6.0 * std::sin((x + 2.0 * y) / (texA + texB));
            // Only blue has a raised floor. A hill's blue of 100 shaded to 70 and textured by -16
            // would be 54, and is lifted to 90.
            picture.set(x, y,
                        {channel(r + texture, 0.0), channel(g + texture, 0.0),
                         channel(b + texture, kPictureMinBlue)});
        }
    }
    return picture;
}

} // namespace tess::practice
