#include "canvas/FontCache.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(FontCache, ArialResolvesToAMetricCompatibleFace) {
    const std::string file = FontCache::shared().fontFile(FontSpec{});
    if (file.empty()) {
        GTEST_SKIP() << "no font installed";
    }
    // Either Arial itself or its metric-compatible stand-in.
    const bool expected =
        file.find("Liberation") != std::string::npos || file.find("rial") != std::string::npos;
    EXPECT_TRUE(expected) << file;
}

TEST(FontCache, SizesThatCannotBeRenderedAreRefused) {
    for (const std::int32_t height : {0, -13, 100000}) {
        FontSpec font;
        font.pixelHeight = height;
        EXPECT_FALSE(FontCache::shared().available(font)) << height;
        EXPECT_EQ(FontCache::shared().width("abc", font), 0) << height;
        EXPECT_TRUE(FontCache::shared().render("abc", font).empty()) << height;
    }
}

TEST(FontCache, LineCellFollowsTheFaceMetrics) {
    if (!FontCache::shared().available(FontSpec{})) {
        GTEST_SKIP() << "no font installed";
    }
    // Arial at an em of 13 pixels: ascent 12, descent 3 on the desktop.
    const TextLine line = FontCache::shared().render("Hg", FontSpec{});
    EXPECT_EQ(line.ascent, 12);
    EXPECT_EQ(line.height, 15);
    EXPECT_EQ(line.advance, FontCache::shared().width("Hg", FontSpec{}));
    EXPECT_EQ(line.coverage.size(),
              static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height));
}

TEST(FontCache, WidthAndBoldAndUtf8) {
    if (!FontCache::shared().available(FontSpec{})) {
        GTEST_SKIP() << "no font installed";
    }
    FontCache& fonts = FontCache::shared();
    const FontSpec regular;
    FontSpec bold;
    bold.weight = 700;
    FontSpec narrow;
    narrow.pixelHeight = 11;
    narrow.width = 3;
    FontSpec wide = narrow;
    wide.width = 8;

    EXPECT_GT(fonts.width("Games: 12", bold), fonts.width("Games: 12", regular));
    EXPECT_LT(fonts.width("Notice", narrow), fonts.width("Notice", wide));
    EXPECT_EQ(fonts.width("", regular), 0);
    // U+00E9 in two bytes is one glyph as wide as "e"; a stray continuation
    // byte still measures as something (the replacement glyph).
    EXPECT_EQ(fonts.width("\xC3\xA9", regular), fonts.width("e", regular));
    EXPECT_GT(fonts.width("\x80", regular), 0);
}

} // namespace
} // namespace tess
