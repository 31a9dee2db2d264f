#include "image/DibImageBMP.h"
#include "pixels/PixelOps.h"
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
