/*
 * Checks the pictures carried with the program and the operations that take a picture by its id.
 * The tables pin each listed id to a size, and further tests look at the pixels: lookalikes must
 * differ, the marker must be symmetric and the skin must have its recesses in the right places.
 * Search and difference are then run on images built from the pictures themselves, so the expected
 * results follow from where pixels were put. The last test writes a BMP and reads it back through
 * two independent readers.
 */
#include "image/DibImageBMP.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "resources/Resources.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

namespace fs = std::filesystem;

TEST(Pictures, EveryReferencePictureIsCarriedWithItsSize) {
    struct Case {
        std::int32_t id, width, height;
    };
    const Case cases[] = {
        {176, 500, 400}, {181, 500, 400}, {184, 21, 97}, {179, 5, 5},   {994, 23, 23},
        {192, 19, 19},   {157, 19, 19},   {171, 17, 17}, {186, 17, 17}, {173, 12, 27},
        {174, 12, 27},   {996, 7, 25},    {997, 6, 25},  {998, 7, 23},  {995, 33, 28},
        {166, 46, 5},    {172, 72, 5},    {175, 72, 5},  {189, 38, 6},  {190, 28, 6},
        {191, 28, 6},    {195, 73, 4},    {196, 73, 4},  {200, 36, 5},  {193, 6, 24},
        {194, 6, 24},    {201, 6, 20},    {197, 44, 8},  {198, 21, 12}, {177, 14, 5},
        {178, 14, 5},    {180, 11, 11},   {182, 14, 6},  {183, 14, 6},  {185, 20, 19},
        {187, 17, 17},   {188, 17, 17},   {199, 14, 13},
    };
    for (const Case& c : cases) {
        // Puts the id into the failure message, since the sizes alone would not say which entry
        // failed.
        SCOPED_TRACE(c.id);
        const BoardImage picture = loadPicture(c.id);
        // An id that did not load would give an empty picture and fail here too.
        EXPECT_EQ(imageSize(picture), (Size{c.width, c.height}));
    }
    // The mask picture is solid white.
    EXPECT_EQ(countColour(loadPicture(179), Rgb{255, 255, 255}, 0), 25);
}

TEST(Pictures, PicturesOfOneSizeDiffer) {
    // A search tells them apart only if their pixels differ.
    for (const auto& [a, b] : {std::pair{171, 186},
                               {173, 174},
                               {172, 175},
                               {190, 191},
                               {195, 196},
                               {193, 194},
                               {177, 178},
                               {182, 183},
                               {187, 188},
                               {176, 181},
                               {192, 157}}) {
        EXPECT_NE(loadPicture(a), loadPicture(b)) << a << " and " << b;
    }
}

TEST(Pictures, TheMainWindowsPicturesAreCarriedWithTheirSizes) {
    struct Case {
        std::int32_t id, width, height;
    };
    // Starts with the single pictures; the loop below adds the 24 button faces, so one size check
    // at the end serves them together.
    std::vector<Case> cases = {
        {156, 227, 328}, {158, 23, 23}, {128, 32, 32}, {133, 16, 16}, {134, 16, 16}};
    // Collapse, Expand, Play Hint, Show Hint, Autoplay, Stop: normal, hover,
    // pressed and disabled faces.
    const std::int32_t faces[6][4] = {{138, 139, 140, 160}, {141, 142, 143, 161},
                                      {144, 145, 146, 162}, {147, 148, 149, 163},
                                      {150, 151, 152, 164}, {153, 154, 155, 159}};
    for (const auto& button : faces) {
        for (const std::int32_t id : button) {
            cases.push_back({id, 92, 30});
        }
        // A state that looked like another would not show.
        for (int a = 0; a < 4; ++a) {
            // Starting b after a compares each pair of the four faces once, six pairs a button.
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_NE(loadPicture(button[a]), loadPicture(button[b]))
                    << button[a] << " and " << button[b];
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(imageSize(loadPicture(c.id)), (Size{c.width, c.height}));
    }
}

TEST(Pictures, TheMarkerIsDrawnOnATransparentGround) {
    const BoardImage marker = loadPicture(158);
    ASSERT_FALSE(marker.empty());
    const Rgb white{255, 255, 255};
    // These are the four corners of the 23 x 23 picture, in the colour that counts as transparent
    // ground.
    for (const Point corner : {Point{0, 22}, Point{22, 22}, Point{0, 0}, Point{22, 0}}) {
        EXPECT_EQ(marker.pixel(corner.x, corner.y), white);
    }
    // Its centre is red, and it is drawn from the same number of pixels left
    // and right of the middle column, so it is centred on the hint point.
    const Rgb centre = marker.pixel(11, 11);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 80);
    for (std::int32_t y = 0; y < 23; ++y) {
        // Columns 0 to 10 are compared with 22 down to 12; column 11 is the middle and has no
        // partner. Just white against not white is compared, so the shading may differ between the
        // sides.
        for (std::int32_t x = 0; x < 11; ++x) {
            EXPECT_EQ(marker.pixel(x, y) == white, marker.pixel(22 - x, y) == white)
                << x << "," << y;
        }
    }
}

TEST(Pictures, TheSkinHasARecessWhereEachButtonSits) {
    const BoardImage skin = loadPicture(156);
    ASSERT_FALSE(skin.empty());
    // The channels are promoted to int before they are added, so a bright pixel such as 255 + 255
    // + 255 gives 765 and does not wrap.
    auto dark = [](Rgb c) { return c.r + c.g + c.b < 150; };
    for (const Point p : {Point{15, 233}, Point{121, 233}, Point{15, 270}, Point{121, 270}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // The face covers (x, y)..(x + 91, y + 29) exactly: a dark recess
        // lies under it and shows in the rim just above and to its left; the
        // board beyond the rim is wood again.
        EXPECT_TRUE(dark(skin.pixel(p.x, p.y)));
        // A face is 92 x 30, so its last pixel is 91 right of and 29 below its first.
        EXPECT_TRUE(dark(skin.pixel(p.x + 91, p.y + 29)));
        EXPECT_TRUE(dark(skin.pixel(p.x - 1, p.y - 1)));
        EXPECT_FALSE(dark(skin.pixel(p.x - 4, p.y - 4)));
        // Four pixels past the face's last pixel in both directions, the counterpart of the check
        // at the upper left.
        EXPECT_FALSE(dark(skin.pixel(p.x + 95, p.y + 33)));
    }
}

TEST(Pictures, AnUnknownIdGivesAnEmptyPicture) {
    EXPECT_TRUE(loadPicture(4242).empty());
    EXPECT_TRUE(resources::pictureFile(4242).empty());
    // An unknown id must come out as "not found" and not as a match of an empty picture.
    EXPECT_FALSE(findPictureInImage(BoardImage(50, 50), 4242).found);
    EXPECT_TRUE(differenceFromPicture(4242, BoardImage(5, 5)).empty());
}

TEST(Pictures, FindPictureInImageFindsACarriedPicture) {
    // The search reads the shared colour tolerance, so a value left by an earlier test could
    // change the result.
    resetPixelState();
    const BoardImage anchor = loadPicture(157);
    BoardImage screen(200, 120, Rgb{255, 220, 0});
    for (std::int32_t y = 0; y < anchor.height(); ++y) {
        for (std::int32_t x = 0; x < anchor.width(); ++x) {
            screen.setPixel(140 + x, 60 + y, anchor.pixel(x, y));
        }
    }
    // The picture is 19 x 19 and half of that, rounded down, is 9: (140 + 9, 60 + 9).
    EXPECT_EQ(findPictureInImage(screen, 157), (FoundPoint{true, {149, 69}}));
}

TEST(Pictures, DifferenceFromPictureIsBlackExactlyWhereTheImageEqualsIt) {
    const BoardImage table = loadPicture(176);
    BoardImage board = table;
    EXPECT_EQ(countColour(differenceFromPicture(176, board), Rgb{0, 0, 0}, 0), 500 * 400);

    const Rgb was = board.pixel(120, 33);
    // Flipping the low four bits of red changes the pixel whatever the picture holds there. Green
    // is kept to show that an equal channel gives 0.
    const Rgb now{static_cast<std::uint8_t>(was.r ^ 0x0F), was.g, 200};
    board.setPixel(120, 33, now);
    const BoardImage difference = differenceFromPicture(176, board);
    ASSERT_EQ(difference.size(), (Size{500, 400}));
    EXPECT_EQ(countColour(difference, Rgb{0, 0, 0}, 0), 500 * 400 - 1);
    // The difference is the exclusive or of each channel: red gives back 0x0F, green 0, and blue
    // its old value against 200.
    EXPECT_EQ(difference.pixel(120, 33), (Rgb{0x0F, 0, static_cast<std::uint8_t>(was.b ^ 200)}));

    // A larger image is compared from its top-left corner; the result keeps
    // the picture's size.
    BoardImage larger(520, 410, Rgb{1, 2, 3});
    for (std::int32_t y = 0; y < 400; ++y) {
        for (std::int32_t x = 0; x < 500; ++x) {
            larger.setPixel(x, y, table.pixel(x, y));
        }
    }
    const BoardImage fromLarger = differenceFromPicture(176, larger);
    EXPECT_EQ(fromLarger.size(), (Size{500, 400}));
    EXPECT_EQ(countColour(fromLarger, Rgb{0, 0, 0}, 0), 500 * 400);
}

// Owns a path in the system's temporary folder and removes the file there when it goes out of
// scope, also when an ASSERT leaves the test early.
class TempFile {
  public:
    // The random number keeps test runs that overlap from writing to the same file. The file
    // itself is not created here.
    explicit TempFile(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()))) {
    }
    ~TempFile() {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which matters in a
        // destructor.
        fs::remove(path_, ignored);
    }
    // A copy would remove the same file a second time, possibly while the other object still uses
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

TEST(Pictures, SavedBmpRoundTripsAndImageMagickReadsIt) {
    BoardImage image(31, 7);
    for (std::int32_t y = 0; y < 7; ++y) {
        for (std::int32_t x = 0; x < 31; ++x) {
            // The largest values are 30 * 8 = 240 and 6 * 30 = 180, so nothing wraps and each
            // pixel has its own colour.
            image.setPixel(x, y,
                           Rgb{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 30),
                               static_cast<std::uint8_t>(x + y)});
        }
    }
    TempFile file("tess-pixels-save.bmp");
    ASSERT_TRUE(saveImageBmp(image, file.str()));
    DibImageBMP dib;
    ASSERT_TRUE(dib.LoadFile(file.str())) << dib.LastErrorText();
    ASSERT_EQ(dib.Width(), 31u);
    ASSERT_EQ(dib.Height(), 7u);
    for (std::int32_t y = 0; y < 7; ++y) {
        for (std::int32_t x = 0; x < 31; ++x) {
            const Rgb c = image.pixel(x, y);
            // This reader counts rows from the bottom: image row 0 is its row 6. The colour is
            // built blue first with the fourth byte 0.
            ASSERT_EQ(dib.PixelColour(x, 6 - y), (RgbQuad{c.b, c.g, c.r, 0})) << x << "," << y;
        }
    }
    // An empty image is refused, and so is a folder that does not exist. The file saved above must
    // survive the first refusal, because identify reads it below.
    EXPECT_FALSE(saveImageBmp(BoardImage(), file.str()));
    EXPECT_FALSE(saveImageBmp(image, "/nonexistent-folder/x.bmp"));

    if (std::system("command -v identify >/dev/null 2>&1") != 0) {
        // The skip returns from the test, so what stands above is checked on machines without the
        // tool as well.
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    const std::string command = "identify -format '%w %h' '" + file.str() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 64> out{};
    // One byte fewer than the buffer is read; n is the length of the text, as fread adds no
    // terminator.
    const std::size_t n = std::fread(out.data(), 1, out.size() - 1, pipe);
    // pclose waits for the command and gives its exit status, so a file that identify rejects
    // fails here.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(out.data(), n), "31 7");
}

} // namespace
} // namespace tess
