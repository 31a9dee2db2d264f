#include "textrecog/GlyphDump.h"

#include "pixels/PixelOps.h"

#include <filesystem>
#include <system_error>

namespace tess {

namespace {
GlyphDumpState gGlyphDumpState;
}

GlyphDumpState& glyphDumpState() {
    return gGlyphDumpState;
}

void resetGlyphDumpState() {
    gGlyphDumpState = GlyphDumpState{};
}

std::string learningFilePrefix(const std::string& executablePath) {
    const std::string::size_type lastR = executablePath.rfind('R');
    std::string prefix =
        lastR == std::string::npos ? std::string{} : executablePath.substr(0, lastR);
    prefix += "unknown";
    prefix += static_cast<char>(std::filesystem::path::preferred_separator);
    prefix += "new_lett_";
    return prefix;
}

bool writeGlyphPicture(const BoardImage& glyph, const std::string& path) {
    if (glyph.empty()) {
        return false;
    }
    // The dump folder is not part of an installation; make it on first use so
    // that the first dumped glyph is not lost.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return saveImageBmp(glyph, path);
}

} // namespace tess
