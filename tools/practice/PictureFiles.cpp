/*
 * Describes the picture's own pixels to the BMP class as packed top-down rows, three bytes a pixel
 * (10 pixels take 30 bytes), then saves them.
 */
#include "tools/practice/PictureFiles.h"

#include "image/DibImageBMP.h"

namespace tess::practice {

bool writeBmp(const RgbImage& image, const std::string& path) {
    DibImageBMP bmp;
    ConstPixelBuffer source;
    source.data = image.data.data();
    source.width = image.width;
    source.height = image.height;
    source.stride = static_cast<std::size_t>(image.width) * 3;
    source.layout = PixelLayout::Rgb24;
    source.topDown = true;
    return bmp.CreateFromPixels(source) && bmp.SaveFile(path, kImageTypeBmp);
}

} // namespace tess::practice
