#include "tools/skin/SkinArt.h"

#include "canvas/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

namespace tess::skinart {

namespace {

// ---- Noise -----------------------------------------------------------------

double hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777216.0;
}

// Value noise: the lattice values blended with a smooth step, 0..1.
double smoothNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double a = hash01(ix, iy, seed) + (hash01(ix + 1, iy, seed) - hash01(ix, iy, seed)) * tx;
    const double b =
        hash01(ix, iy + 1, seed) + (hash01(ix + 1, iy + 1, seed) - hash01(ix, iy + 1, seed)) * tx;
    return a + (b - a) * ty;
}

double fractalNoise(double x, double y, std::uint32_t seed) {
    return 0.55 * smoothNoise(x, y, seed) + 0.3 * smoothNoise(2 * x, 2 * y, seed + 1) +
           0.15 * smoothNoise(4 * x, 4 * y, seed + 2);
}

// ---- Colours ---------------------------------------------------------------

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Rgb scaled(Rgb c, double factor) {
    return {channel(c.r * factor), channel(c.g * factor), channel(c.b * factor)};
}

// ---- Surfaces --------------------------------------------------------------

// Planks with the grain running along x: growth rings bent by noise, fine
// streaks, and a little per-pixel speckle.
RgbImage wood(std::int32_t w, std::int32_t h, Rgb base, std::uint32_t seed, double contrast) {
    RgbImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const double warp = fractalNoise(x / 55.0, y / 12.0, seed) * 7.0;
            const double ring =
                0.5 + 0.5 * std::sin((y + warp) * 0.9 +
                                     fractalNoise(x / 120.0, y / 40.0, seed + 9) * 6.0);
            const double streak = smoothNoise(x / 9.0, y * 0.9, seed + 5);
            const double speckle = hash01(x, y, seed + 11) - 0.5;
            const double shade =
                1.0 - contrast * (0.65 * ring * ring * ring + 0.35 * streak) + 0.03 * speckle;
            image.set(x, y, scaled(base, shade + contrast * 0.45));
        }
    }
    return image;
}

// Baize: an even colour with fine fibres.
RgbImage felt(std::int32_t w, std::int32_t h, Rgb base, std::uint32_t seed) {
    RgbImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const double fibre = hash01(x, y, seed) - 0.5;
            const double cloud = smoothNoise(x / 14.0, y / 14.0, seed + 3) - 0.5;
            image.set(x, y, scaled(base, 1.0 + 0.09 * fibre + 0.07 * cloud));
        }
    }
    return image;
}

void paste(RgbImage& target, const RgbImage& picture, Point at) {
    SoftwareCanvas canvas = SoftwareCanvas::over(std::move(target));
    canvas.blit(picture, {0, 0}, {picture.width, picture.height}, at);
    target = canvas.takeImage();
}

void shadeRect(RgbImage& image, Rect r, double factor) {
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y) {
        for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x) {
            image.set(x, y, scaled(image.at(x, y), factor));
        }
    }
}

// Lightens the top and left edge rows of `r` and darkens the bottom and right
// ones (`light` and `dark` swapped gives a sunken edge), `width` rows deep.
void bevel(RgbImage& image, Rect r, double light, double dark, std::int32_t width) {
    for (std::int32_t i = 0; i < width; ++i) {
        const double fade = 1.0 - 0.45 * i;
        const double l = 1.0 + (light - 1.0) * fade;
        const double d = 1.0 + (dark - 1.0) * fade;
        shadeRect(image, {r.left + i, r.top + i, r.right - i, r.top + i + 1}, l);
        shadeRect(image, {r.left + i, r.top + i + 1, r.left + i + 1, r.bottom - i}, l);
        shadeRect(image, {r.left + i + 1, r.bottom - i - 1, r.right - i, r.bottom - i}, d);
        shadeRect(image, {r.right - i - 1, r.top + i + 1, r.right - i, r.bottom - i - 1}, d);
    }
}

void outline(RgbImage& image, Rect r, Rgb colour) {
    SoftwareCanvas canvas = SoftwareCanvas::over(std::move(image));
    canvas.fill({r.left, r.top, r.right, r.top + 1}, colour);
    canvas.fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    canvas.fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    canvas.fill({r.right - 1, r.top, r.right, r.bottom}, colour);
    image = canvas.takeImage();
}

// Darkens the inside of `r` towards its edges: a soft inner shadow.
void innerShadow(RgbImage& image, Rect r, std::int32_t depth, double strength) {
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        for (std::int32_t x = r.left; x < r.right; ++x) {
            const std::int32_t d =
                std::min({x - r.left, r.right - 1 - x, (y - r.top) * 3 / 2, r.bottom - 1 - y});
            if (d < depth) {
                const double t = 1.0 - static_cast<double>(d) / depth;
                image.set(x, y, scaled(image.at(x, y), 1.0 - strength * t * t));
            }
        }
    }
}

void write(RgbImage& image, Rect box, std::string_view text, const FontSpec& font, Rgb colour,
           TextAlign align = TextAlign::Centre) {
    SoftwareCanvas canvas = SoftwareCanvas::over(std::move(image));
    canvas.text(box, text, font, colour, align);
    image = canvas.takeImage();
}

FontSpec font(std::int32_t pixelHeight, std::int32_t weight) {
    FontSpec f;
    f.pixelHeight = pixelHeight;
    f.weight = weight;
    return f;
}

// A small brass name plate with two rivets and engraved lettering.
void namePlate(RgbImage& image, Rect r, std::string_view word) {
    paste(image, wood(r.width(), r.height(), {206, 172, 98}, 41, 0.10), {r.left, r.top});
    bevel(image, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 1.22, 0.72, 1);
    outline(image, r, {92, 62, 30});
    const std::int32_t cy = (r.top + r.bottom) / 2;
    for (const std::int32_t cx : {r.left + 3, r.right - 4}) {
        image.set(cx, cy, {110, 80, 38});
        image.set(cx - 1, cy - 1, {240, 218, 160});
    }
    const FontSpec f = font(r.height() - 3, 700);
    write(image, {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, word, f, {240, 222, 170});
    write(image, r, word, f, {70, 44, 18});
}

// ---- The skin --------------------------------------------------------------

// Where the window's parts lie (client pixels, right and bottom outside).
constexpr Rect kFeltArea{6, 9, 221, 188};
constexpr Rect kStatsStrip{5, 189, 222, 221};
constexpr Rect kStatsField{8, 190, 219, 219};
constexpr Rect kButtonPanel{5, 223, 222, 305};
constexpr Rect kStatusStrip{3, 306, 224, 327};
constexpr Point kButtonPlaces[] = {{15, 233}, {121, 233}, {15, 270}, {121, 270}};
constexpr Size kButtonSize{92, 30};
constexpr Rgb kRecess{38, 18, 12};

RgbImage drawSkin() {
    RgbImage skin = wood(227, 328, {218, 182, 128}, 1, 0.26);
    outline(skin, {0, 0, 227, 328}, {98, 66, 40});
    bevel(skin, {1, 1, 226, 327}, 1.1, 0.82, 2);

    // The hint picture's felt, sunk into the frame.
    paste(skin, felt(kFeltArea.width(), kFeltArea.height(), {44, 118, 66}, 7),
          {kFeltArea.left, kFeltArea.top});
    innerShadow(skin, kFeltArea, 7, 0.35);
    bevel(skin, {kFeltArea.left - 1, kFeltArea.top - 1, kFeltArea.right + 1, kFeltArea.bottom + 1},
          0.55, 1.25, 1);
    namePlate(skin, {86, 1, 141, 15}, "display");

    // The statistics: a dark green strip around a pale field for the panes'
    // black lettering.
    paste(skin, felt(kStatsStrip.width(), kStatsStrip.height(), {28, 70, 42}, 13),
          {kStatsStrip.left, kStatsStrip.top});
    paste(skin, felt(kStatsField.width(), kStatsField.height(), {174, 200, 154}, 17),
          {kStatsField.left, kStatsField.top});
    bevel(skin, kStatsField, 0.8, 1.08, 1);
    bevel(skin, kStatsStrip, 0.6, 1.2, 1);
    namePlate(skin, {178, 205, 217, 217}, "stats");

    // The reddish board with the four button recesses.
    paste(skin, wood(kButtonPanel.width(), kButtonPanel.height(), {156, 70, 48}, 2, 0.22),
          {kButtonPanel.left, kButtonPanel.top});
    bevel(skin, kButtonPanel, 1.25, 0.62, 2);
    outline(skin,
            {kButtonPanel.left - 1, kButtonPanel.top - 1, kButtonPanel.right + 1,
             kButtonPanel.bottom + 1},
            {110, 74, 46});
    for (const Point p : kButtonPlaces) {
        const Rect hole{p.x - 2, p.y - 2, p.x + kButtonSize.width + 2,
                        p.y + kButtonSize.height + 2};
        SoftwareCanvas canvas = SoftwareCanvas::over(std::move(skin));
        canvas.fill(hole, kRecess);
        canvas.fill({hole.left, hole.top, hole.right, hole.top + 1}, {20, 8, 4});
        canvas.fill({hole.left, hole.top, hole.left + 1, hole.bottom}, {20, 8, 4});
        canvas.fill({hole.left, hole.bottom, hole.right + 1, hole.bottom + 1}, {196, 112, 86});
        canvas.fill({hole.right, hole.top, hole.right + 1, hole.bottom + 1}, {196, 112, 86});
        skin = canvas.takeImage();
    }

    // The status line's light strip, with a groove before the clock.
    paste(skin, felt(kStatusStrip.width(), kStatusStrip.height(), {238, 228, 204}, 23),
          {kStatusStrip.left, kStatusStrip.top});
    bevel(skin, kStatusStrip, 0.7, 1.1, 1);
    shadeRect(skin, {160, 309, 161, 325}, 0.78);
    shadeRect(skin, {161, 309, 162, 325}, 1.04);
    return skin;
}

// ---- Button faces ------------------------------------------------------------

enum class FaceState { Normal, Hover, Pressed, Disabled };

RgbImage drawFace(std::string_view label, FaceState state, std::uint32_t seed) {
    const std::int32_t w = kButtonSize.width;
    const std::int32_t h = kButtonSize.height;
    Rgb plate{98, 58, 32};
    Rgb letters{248, 232, 196};
    Rgb engraving{34, 18, 8};
    double contrast = 0.24;
    switch (state) {
    case FaceState::Normal:
        break;
    case FaceState::Hover:
        plate = {140, 88, 50};
        letters = {255, 244, 214};
        break;
    case FaceState::Pressed:
        plate = {68, 38, 20};
        letters = {226, 204, 166};
        break;
    case FaceState::Disabled:
        plate = {138, 136, 132};
        letters = {184, 182, 178};
        engraving = {116, 114, 110};
        contrast = 0.06;
        break;
    }
    RgbImage face = wood(w, h, plate, seed, contrast);
    if (state == FaceState::Pressed) {
        bevel(face, {1, 1, w - 1, h - 1}, 0.55, 1.2, 2);
    } else {
        bevel(face, {1, 1, w - 1, h - 1}, 1.45, 0.6, 2);
    }
    outline(face, {0, 0, w, h}, state == FaceState::Disabled ? Rgb{84, 82, 80} : Rgb{30, 16, 8});
    for (const Point corner :
         {Point{0, 0}, Point{w - 1, 0}, Point{0, h - 1}, Point{w - 1, h - 1}}) {
        face.set(corner.x, corner.y, kRecess);
    }
    const std::int32_t shift = state == FaceState::Pressed ? 1 : 0;
    const Rect box{shift, shift, w + shift, h + shift};
    const FontSpec f = font(14, 700);
    write(face, {box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, label, f, engraving);
    write(face, box, label, f, letters);
    return face;
}

// ---- Marker and icons --------------------------------------------------------

struct Vec {
    double x, y;
};

double cross(Vec a, Vec b, Vec p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool inTriangle(Vec a, Vec b, Vec c, Vec p) {
    const double d1 = cross(a, b, p);
    const double d2 = cross(b, c, p);
    const double d3 = cross(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Paints, on a pure white ground, every pixel whose centre `inside` accepts
// in the colour `colourAt` gives, and the shape's rim in `rim`. Hard edges:
// a blended edge pixel would be neither transparent nor the shape's colour.
RgbImage shapeOnWhite(std::int32_t w, std::int32_t h, const std::function<bool(Vec)>& inside,
                      const std::function<Rgb(Vec)>& colourAt, Rgb rim) {
    RgbImage image(w, h, {255, 255, 255});
    auto in = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && inside({x + 0.5, y + 0.5});
    };
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            if (!in(x, y)) {
                continue;
            }
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            image.set(x, y, edge ? rim : colourAt({x + 0.5, y + 0.5}));
        }
    }
    return image;
}

// A downward triangle cut like a gem: three facets meeting at its centre,
// lit from the top left.
RgbImage drawMarker() {
    const Vec left{0.5, 2.0};
    const Vec right{22.5, 2.0};
    const Vec tip{11.5, 21.5};
    const Vec centre{11.5, 8.5};
    return shapeOnWhite(
        23, 23, [&](Vec p) { return inTriangle(left, right, tip, p); },
        [&](Vec p) {
            if (inTriangle(left, right, centre, p)) {
                return Rgb{244, 62, 50};
            }
            if (inTriangle(left, centre, tip, p)) {
                return Rgb{206, 24, 24};
            }
            return Rgb{150, 8, 10};
        },
        {104, 0, 0});
}

RgbImage drawPlayIcon() {
    return shapeOnWhite(
        16, 16,
        [](Vec p) {
            return inTriangle({4.0, 1.5}, {4.0, 14.5}, {13.5, 8.0}, p);
        },
        [](Vec p) {
            return p.y < 8.0 ? Rgb{232, 52, 44} : Rgb{196, 24, 20};
        },
        {122, 0, 0});
}

RgbImage drawFolderIcon() {
    // The folder's back with its tab, then the open front leaning forward.
    auto back = [](Vec p) {
        return (p.x > 1 && p.x < 13 && p.y > 4 && p.y < 14) ||
               (p.x > 1 && p.x < 6.5 && p.y > 2.5 && p.y <= 4.5);
    };
    auto front = [](Vec p) {
        // A parallelogram from (4, 7)..(15, 7) down to (1, 14)..(12, 14).
        const double shift = (p.y - 7.0) * 3.0 / 7.0;
        return p.y > 7 && p.y < 14 && p.x > 4 - shift && p.x < 15 - shift;
    };
    RgbImage image = shapeOnWhite(16, 16, back,
                                  [](Vec) {
                                      return Rgb{196, 150, 52};
                                  },
                                  {112, 80, 20});
    const RgbImage flap = shapeOnWhite(16, 16, front,
                                       [](Vec p) {
                                           return p.y < 9 ? Rgb{255, 222, 120} : Rgb{244, 198, 82};
                                       },
                                       {132, 96, 24});
    SoftwareCanvas canvas = SoftwareCanvas::over(std::move(image));
    canvas.blitTransparent(flap, {0, 0});
    return canvas.takeImage();
}

// A jigsaw piece of green baize with a knob on top and one on the right, and
// a small red hint triangle on it, in the 32-unit square of icon 128.
bool inDisc(Vec p, Vec c, double r) {
    return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r;
}

bool inAppPiece(Vec p) {
    const bool body = p.x > 3 && p.x < 24 && p.y > 8 && p.y < 29;
    const bool knobs = inDisc(p, {13.5, 6.0}, 4.2) || inDisc(p, {26.0, 18.5}, 4.2);
    const bool socket = inDisc(p, {3.5, 18.5}, 3.6);
    return (body || knobs) && !socket;
}

Rgb appPieceColour(Vec p) {
    const double light = 1.18 - 0.014 * (p.x + p.y);
    return scaled(Rgb{52, 146, 82}, light);
}

constexpr Rgb kAppPieceRim{18, 62, 32};

bool inAppMark(Vec p) {
    return inTriangle({8.5, 13.5}, {19.5, 13.5}, {14.0, 23.5}, p);
}

Rgb appMarkColour(Vec p) {
    return p.y < 17 ? Rgb{246, 66, 52} : Rgb{204, 26, 24};
}

constexpr Rgb kAppMarkRim{110, 0, 0};

RgbImage drawAppIcon() {
    RgbImage image = shapeOnWhite(32, 32, inAppPiece, appPieceColour, kAppPieceRim);
    const RgbImage mark = shapeOnWhite(32, 32, inAppMark, appMarkColour, kAppMarkRim);
    SoftwareCanvas canvas = SoftwareCanvas::over(std::move(image));
    canvas.blitTransparent(mark, {0, 0});
    return canvas.takeImage();
}

// The colour of icon 128's drawing at `p` (32-unit square), or nothing
// outside the piece. The rims are a unit wide, as on the 32-pixel icon.
std::optional<Rgb> appIconAt(Vec p) {
    const auto rim = [p](bool (*inside)(Vec)) {
        return !inside({p.x - 1, p.y}) || !inside({p.x + 1, p.y}) || !inside({p.x, p.y - 1}) ||
               !inside({p.x, p.y + 1});
    };
    if (inAppMark(p)) {
        return rim(inAppMark) ? kAppMarkRim : appMarkColour(p);
    }
    if (inAppPiece(p)) {
        return rim(inAppPiece) ? kAppPieceRim : appPieceColour(p);
    }
    return std::nullopt;
}

} // namespace

RgbaPicture drawApplicationIcon(std::int32_t size) {
    // Sixteen samples a pixel: the edges are blended into the transparency
    // around the piece, which a menu or a desktop shows through.
    constexpr int kSamples = 4;
    const auto side = static_cast<std::size_t>(size);
    RgbaPicture out{size, size, std::vector<std::uint8_t>(side * side * 4)};
    const double unit = 32.0 / size;
    for (std::int32_t y = 0; y < size; ++y) {
        for (std::int32_t x = 0; x < size; ++x) {
            double r = 0;
            double g = 0;
            double b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec p{(x + (sx + 0.5) / kSamples) * unit,
                                (y + (sy + 0.5) / kSamples) * unit};
                    if (const std::optional<Rgb> c = appIconAt(p)) {
                        r += c->r;
                        g += c->g;
                        b += c->b;
                        ++covered;
                    }
                }
            }
            std::uint8_t* px =
                &out.rgba[(static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)) * 4];
            if (covered > 0) {
                px[0] = channel(r / covered);
                px[1] = channel(g / covered);
                px[2] = channel(b / covered);
                px[3] = channel(255.0 * covered / (kSamples * kSamples));
            }
        }
    }
    return out;
}

std::vector<WindowPicture> drawWindowPictures() {
    std::vector<WindowPicture> out;
    out.push_back({156, "skin", drawSkin()});

    struct Button {
        const char* label;
        std::int32_t ids[4]; // normal, hover, pressed, disabled
    };
    const Button buttons[] = {
        {"Collapse", {138, 139, 140, 160}},  {"Expand", {141, 142, 143, 161}},
        {"Play Hint", {144, 145, 146, 162}}, {"Show Hint", {147, 148, 149, 163}},
        {"Autoplay", {150, 151, 152, 164}},  {"Stop", {153, 154, 155, 159}},
    };
    const FaceState states[] = {FaceState::Normal, FaceState::Hover, FaceState::Pressed,
                                FaceState::Disabled};
    const char* stateNames[] = {"normal", "hover", "pressed", "disabled"};
    for (const Button& b : buttons) {
        for (std::size_t s = 0; s < 4; ++s) {
            // One plank per button: its four faces share the grain.
            out.push_back({b.ids[s], std::string(b.label) + " button, " + stateNames[s],
                           drawFace(b.label, states[s], static_cast<std::uint32_t>(b.ids[0]))});
        }
    }
    out.push_back({158, "hint marker", drawMarker()});
    out.push_back({128, "application icon", drawAppIcon()});
    out.push_back({133, "play icon", drawPlayIcon()});
    out.push_back({134, "open-folder icon", drawFolderIcon()});
    return out;
}

} // namespace tess::skinart
