/*
 * Turns embedded picture files into images, keeps them by id for repeated searches, and writes
 * images out as BMP files.
 */
#include "image/DibImageBMP.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "resources/Resources.h"

#include <utility>

namespace tess {

BoardImage loadPicture(std::int32_t id) {
    const std::span<const std::uint8_t> file = resources::pictureFile(id);
    if (file.empty()) {
        return {};
    }
    RgbImage pixels;
    if (!DibImageBMP::DecodeToRgb(file, pixels)) {
        return {};
    }
    return BoardImage(std::move(pixels));
}

const BoardImage& referencePicture(std::int32_t id) {
    std::map<std::int32_t, BoardImage>& pictures = pixelState().pictures;
    const auto known = pictures.find(id);
    if (known != pictures.end()) {
        return known->second;
    }
    // A failed load is kept too, as an empty image, so a missing picture is not looked up again
    // until the state is reset. Map nodes do not move, so references handed out earlier survive
    // later insertions.
    return pictures.emplace(id, loadPicture(id)).first->second;
}

Size imageSize(const BoardImage& image) {
    return image.size();
}

bool saveImageBmp(const BoardImage& image, const std::string& path) {
    if (image.empty()) {
        return false;
    }
    DibImage dib;
    if (!dib.CreateFromPixels({image.rgb().data.data(), image.width(), image.height(),
                               image.rowBytes(), PixelLayout::Rgb24, true})) {
        return false;
    }
    return dib.SaveFile(path, kImageTypeBmp);
}

} // namespace tess
