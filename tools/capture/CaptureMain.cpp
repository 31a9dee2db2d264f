// tessarine-capture: cuts the reference pictures from the practice table's
// frames, writes pictures of its screens, and captures the glyph table with
// the text reading's learning dump.
//
//   tessarine-capture pictures <folder>             reference pictures <id>.bmp
//   tessarine-capture frames <folder>               one BMP per screen
//   tessarine-capture glyphs <GlyphTemplates.cpp> <work folder>

#include "tools/capture/Capture.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pictures" && argc == 3) {
        const auto ids = tess::capture::capturePictures(argv[2]);
        std::printf("wrote %zu reference pictures to %s\n", ids.size(), argv[2]);
        return ids.empty() ? 1 : 0;
    }
    if (command == "frames" && argc == 3) {
        const auto files = tess::capture::writeScreenTour(argv[2]);
        for (const std::string& f : files) {
            std::printf("%s\n", f.c_str());
        }
        return files.empty() ? 1 : 0;
    }
    if (command == "glyphs" && argc == 4) {
        const auto templates = tess::capture::captureGlyphTemplates(argv[3]);
        if (templates.empty()) {
            std::fprintf(stderr, "the learning dump did not yield one template per glyph\n");
            return 1;
        }
        if (!tess::capture::writeGlyphTable(argv[2], templates)) {
            std::fprintf(stderr, "cannot rewrite the glyph table in %s\n", argv[2]);
            return 1;
        }
        std::printf("wrote %zu templates to %s\n", templates.size(), argv[2]);
        return 0;
    }
    std::fprintf(stderr, "usage: tessarine-capture pictures <folder>\n"
                         "       tessarine-capture frames <folder>\n"
                         "       tessarine-capture glyphs <GlyphTemplates.cpp> <work folder>\n");
    return 2;
}
