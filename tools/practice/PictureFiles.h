#pragma once

#include "common/RgbImage.h"

#include <string>

namespace tess::practice {

// Writes a picture as a 24-bit BMP file.
bool writeBmp(const RgbImage& image, const std::string& path);
// Runs ImageMagick's convert on one file, without a shell in between.
bool convertToPng(const std::string& bmp, const std::string& png);
// Whether convert is on the PATH.
bool haveConvert();

} // namespace tess::practice
