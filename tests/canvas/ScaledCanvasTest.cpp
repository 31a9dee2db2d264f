#include "canvas/ScaledCanvas.h"

#include "canvas/SoftwareCanvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tess {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPaper{240, 240, 240};

// Every pixel repeated factor x factor times.
RgbImage enlarge(const RgbImage& image, std::int32_t factor) {
    RgbImage out(image.width * factor, image.height * factor);
    for (std::int32_t y = 0; y < out.height; ++y) {
        for (std::int32_t x = 0; x < out.width; ++x) {
            out.set(x, y, image.at(x / factor, y / factor));
        }
    }
    return out;
}

// Distinct pixels, with a pure white (transparent) column at x = 2.
RgbImage pattern(std::int32_t w, std::int32_t h) {
    RgbImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            image.set(x, y,
                      x == 2 ? kWhite
                             : Rgb{static_cast<std::uint8_t>(x * 20),
                                   static_cast<std::uint8_t>(y * 20), 7});
        }
    }
    return image;
}

struct PaintCase {
    std::string what;
    std::function<void(Canvas&)> paint;
};

// Pictures, fills and clips come out as the program's picture with every
// pixel repeated: the device shows the same thing, only larger.
TEST(ScaledCanvas, PicturesFillsAndClipsAreThoseOfThePlainCanvasEnlarged) {
    const RgbImage source = pattern(6, 5);
    const std::vector<PaintCase> cases = {
        {"fill",
         [](Canvas& c) {
             c.fill({3, 4, 17, 9}, {10, 200, 30});
         }},
        {"blit",
         [&](Canvas& c) {
             c.blit(source, {1, 1}, {4, 3}, {5, 6});
         }},
        {"blit from outside the source",
         [&](Canvas& c) {
             c.blit(source, {-2, -1}, {5, 4}, {0, 0});
         }},
        {"blit transparent",
         [&](Canvas& c) {
             c.blitTransparent(source, {9, 2});
         }},
        {"clip",
         [&](Canvas& c) {
             c.setClip({4, 3, 10, 8});
             c.fill({0, 0, 20, 12}, {1, 2, 3});
             c.resetClip();
             c.fill({0, 0, 2, 2}, {9, 9, 9});
         }},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::int32_t factor : {2, 3}) {
            SoftwareCanvas plain(Size{20, 12}, kPaper);
            c.paint(plain);
            SoftwareCanvas device(Size{20 * factor, 12 * factor}, kPaper);
            ScaledCanvas scaled(device, factor);
            EXPECT_EQ(scaled.size(), (Size{20, 12}));
            c.paint(scaled);
            EXPECT_EQ(device.image(), enlarge(plain.image(), factor)) << "factor " << factor;
        }
    }
}

// Text is rendered at the device's size, not enlarged from the program's:
// its edges are as fine as the device's pixels.
TEST(ScaledCanvas, TextIsRenderedAtTheDevicesSize) {
    const FontSpec font{.face = "Arial", .pixelHeight = 13};
    SoftwareCanvas probe(Size{1, 1});
    if (probe.textWidth("Games: 0", font) == 0) {
        GTEST_SKIP() << "no font for Arial";
    }
    SoftwareCanvas device(Size{200, 40}, kPaper);
    ScaledCanvas scaled(device, 2);
    scaled.text({5, 3, 95, 18}, "Games: 0", font, {0, 0, 0}, TextAlign::LeftTop);

    SoftwareCanvas direct(Size{200, 40}, kPaper);
    direct.text({10, 6, 190, 36}, "Games: 0", FontSpec{.face = "Arial", .pixelHeight = 26},
                {0, 0, 0}, TextAlign::LeftTop);
    EXPECT_EQ(device.image(), direct.image());

    SoftwareCanvas plain(Size{100, 20}, kPaper);
    plain.text({5, 3, 95, 18}, "Games: 0", font, {0, 0, 0}, TextAlign::LeftTop);
    EXPECT_NE(device.image(), enlarge(plain.image(), 2));
    // Measured in the program's pixels, never less than the device's width.
    EXPECT_EQ(scaled.textWidth("Games: 0", font),
              (direct.textWidth("Games: 0", {.pixelHeight = 26}) + 1) / 2);
}

} // namespace
} // namespace tess
