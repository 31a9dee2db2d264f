// tessarine-skin [folder]: writes the main window's pictures as <id>.bmp into
// the folder (default: resources/pictures under the current directory).
#include "image/DibImage.h"
#include "tools/skin/SkinArt.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: tessarine-skin [folder]\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "resources/pictures";
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tessarine-skin: %s is not a folder\n", folder.string().c_str());
        return 1;
    }
    int failed = 0;
    for (const tess::skinart::WindowPicture& p : tess::skinart::drawWindowPictures()) {
        const std::string path = (folder / (std::to_string(p.id) + ".bmp")).string();
        tess::DibImage dib;
        const bool ok =
            dib.CreateFromPixels({p.picture.data.data(), p.picture.width, p.picture.height,
                                  static_cast<std::size_t>(p.picture.width) * 3,
                                  tess::PixelLayout::Rgb24, true}) &&
            dib.SaveFile(path, tess::kImageTypeBmp);
        std::printf("%s %s (%dx%d): %s\n", path.c_str(), p.what.c_str(), p.picture.width,
                    p.picture.height, ok ? "written" : dib.LastErrorText().c_str());
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
