#include "tools/practice/PictureFiles.h"

// Where ImageMagick is not at hand as a program to start (the Windows
// build), pictures stay BMP files.
namespace tess::practice {

bool convertToPng(const std::string&, const std::string&) {
    return false;
}

bool haveConvert() {
    return false;
}

} // namespace tess::practice
