/*
 * Turns the software canvas's RGB pictures into wxWidgets images and bitmaps by copying their
 * bytes as they are, whole or cut to an area.
 */
#include "gui/wx/Pictures.h"

#include <algorithm>
#include <cstring>

namespace tess::gui {

wxImage toWxImage(const RgbImage& picture) {
    if (picture.empty()) {
        return {};
    }
    wxImage image(picture.width, picture.height, false);
    std::memcpy(image.GetData(), picture.data.data(), picture.data.size());
    return image;
}

wxBitmap toBitmap(const RgbImage& picture, Rect area, std::int32_t scale) {
    // On a picture 12 wide and 8 high, {-5, 0, 20, 10} becomes {0, 0, 12, 8}.
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0),
                       std::min(area.right, picture.width), std::min(area.bottom, picture.height)};
    if (clipped.width() <= 0 || clipped.height() <= 0) {
        return {};
    }
    wxImage image(clipped.width(), clipped.height(), false);
    unsigned char* out = image.GetData();
    const auto rowBytes = static_cast<std::size_t>(clipped.width()) * 3;
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y) {
        // Row by row, since the picture's rows may be longer than the cut, while the image's rows
        // follow each other without gaps.
        std::memcpy(out, picture.data.data() + picture.offset(clipped.left, y), rowBytes);
        out += rowBytes;
    }
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, static_cast<double>(scale));
}

wxBitmap toBitmap(const RgbImage& picture) {
    return toBitmap(picture, {0, 0, picture.width, picture.height});
}

} // namespace tess::gui
