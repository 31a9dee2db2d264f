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
    DibImageBMP dib;
    if (!dib.Decode(file)) {
        return {};
    }
    const auto width = static_cast<std::int32_t>(dib.Width());
    const auto height = static_cast<std::int32_t>(dib.Height());
    RgbImage pixels(width, height);
    if (!dib.CopyToPixels({pixels.data.data(), width, height, static_cast<std::size_t>(width) * 3,
                           PixelLayout::Rgb24, true})) {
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
