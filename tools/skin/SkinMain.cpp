// tessarine-skin [folder]: writes the main window's pictures as <id>.bmp into
// the folder (default: resources/pictures under the current directory).
// tessarine-skin --icons folder: writes the application icon as PNG files
// for the desktop's icon theme, folder/<N>x<N>/apps/tessarine.png.
#include "image/DibImage.h"
#include "tools/skin/SkinArt.h"

#include <cstdio>
#include <filesystem>
#include <png.h>
#include <string>
#include <string_view>

namespace {

// Writes one picture through libpng's simplified API and returns true only when the whole file got
// out. A file that can't be opened returns before anything needs closing.
bool writePng(const std::filesystem::path& path, const tess::skinart::RgbaPicture& picture) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // The empty braces zero the struct, which libpng requires before the fields below are set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // The stride counts components, one byte each in this format, so a row of 16 pixels takes 64.
    const bool written = png_image_write_to_stdio(&image, file, 0, picture.rgba.data(),
                                                  picture.width * 4, nullptr) != 0;
    // fclose stands first so that it runs even after a failed write. It also flushes, so an error
    // that shows up only now still counts as a failure.
    return std::fclose(file) == 0 && written;
}

// A size that fails doesn't stop the remaining ones. The result is the process's exit code, 0 only
// if every icon was written.
int writeIcons(const std::filesystem::path& folder) {
    int failed = 0;
    for (const std::int32_t size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / name / "apps";
        std::error_code ec;
        // With ec a file system error doesn't throw. If the folder is missing afterwards, writePng
        // can't open its file and the size is printed as FAILED.
        std::filesystem::create_directories(apps, ec);
        const std::filesystem::path path = apps / "tessarine.png";
        const bool ok = writePng(path, tess::skinart::drawApplicationIcon(size));
        std::printf("%s: %s\n", path.string().c_str(), ok ? "written" : "FAILED");
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--icons") {
        return writeIcons(argv[2]);
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: tessarine-skin [folder]\n"
                             "       tessarine-skin --icons folder\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "resources/pictures";
    // Unlike the icon folders, this one isn't created, so it must exist beforehand.
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tessarine-skin: %s is not a folder\n", folder.string().c_str());
        return 1;
    }
    int failed = 0;
    for (const tess::skinart::WindowPicture& p : tess::skinart::drawWindowPictures()) {
        const std::string path = (folder / (std::to_string(p.id) + ".bmp")).string();
        // A new image for each picture, so the error text printed below belongs to this one.
        // SaveFile runs only if CreateFromPixels succeeded.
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
