#include "tools/capture/Capture.h"

#include "input/DebugLog.h"
#include "pixels/BoardImage.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorld.h"
#include "practice/DigitFonts.h"
#include "practice/Render.h"
#include "textrecog/GlyphDump.h"
#include "textrecog/GlyphTemplates.h"
#include "textrecog/TextRecog.h"
#include "tools/capture/CaptureStates.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tess::capture {

namespace {

BoardImage frameOf(const practice::TableState& state) {
    RgbImage frame;
    practice::renderFrame(state, frame);
    return BoardImage(std::move(frame));
}

// The game window as the text reading sees it: any handle that is not the
// desktop's reads the window snapshot, which holds the frame.
constexpr WindowHandle kGameWindow = 4242;

std::string characterName(char c) {
    return std::string("\"") + c + "\"";
}

} // namespace

std::vector<std::int32_t> capturePictures(const std::string& folder) {
    std::vector<std::int32_t> written;
    std::filesystem::create_directories(folder);
    for (const practice::PictureSpot& spot : practice::pictureSpots()) {
        const BoardImage frame = frameOf(stateShowing(spot.id));
        const Point tl = spot.topLeft();
        const BoardImage picture =
            cropImage(frame, {tl.x, tl.y, tl.x + spot.size.width - 1, tl.y + spot.size.height - 1});
        if (saveImageBmp(picture, folder + "/" + std::to_string(spot.id) + ".bmp")) {
            written.push_back(spot.id);
        }
    }
    return written;
}

std::vector<std::string> writeScreenTour(const std::string& folder) {
    std::vector<std::string> names;
    std::filesystem::create_directories(folder);
    for (const NamedState& named : screenTour()) {
        const std::string path = folder + "/" + named.name + ".bmp";
        if (saveImageBmp(frameOf(named.state), path)) {
            names.push_back(path);
        }
    }
    return names;
}

std::vector<CapturedTemplate> captureGlyphTemplates(const std::string& workFolder) {
    std::filesystem::create_directories(workFolder);
    platform::sim::SimConfig config;
    // The dump's pictures go beside the executable's path cut before its
    // last capital R, the log beside the executable itself.
    config.executablePath = (std::filesystem::path(workFolder) / "Reader").string();
    platform::sim::SimWorld world(config);
    platform::ScopedInstall installed(world.platform());
    resetGlyphDumpState();
    resetDebugLogState();
    std::filesystem::remove(debugLogPath());

    // An empty font section, so that every glyph is unknown and dumped.
    static constexpr std::int32_t kEmptyTable[] = {kScoreDigitsFont, 0, 0, kGlyphSectionEnd};
    TextRecog reader(kEmptyTable);

    const auto glyphs = practice::digitGlyphs();
    std::vector<char> characters;
    for (std::size_t position = 0; position < glyphs.size(); ++position) {
        // A font that draws this glyph, and one of the three score screens in
        // turn, so that every screen's field is read.
        std::int32_t font = -1;
        const char digit = glyphs[position].digit;
        for (std::int32_t f = 0; f < practice::kDigitFontCount && font < 0; ++f) {
            if (practice::glyphIndex(f, digit) == static_cast<std::int32_t>(position)) {
                font = f;
            }
        }
        if (font < 0) {
            return {};
        }
        const std::int32_t screenChoice = static_cast<std::int32_t>(position % 3);
        const practice::TableState state = scoreState(digit - '0', font, screenChoice);
        pixelState().windowSnapshot = frameOf(state);
        const Rect field = screenChoice == 0   ? practice::kResultsScoreField
                           : screenChoice == 1 ? practice::kTimesUpScoreField
                                               : practice::kTokensField;
        reader.init(kGameWindow, 0, 0, kScoreDigitsFont);
        reader.readText(field, {0, 0, 0}, {255, 255, 255}, true, 25, 1, true);
        characters.push_back(digit);
    }
    pixelState().windowSnapshot = BoardImage{};

    // Each log line ends with the signature: ",r,r,...,0,-1".
    std::ifstream log(debugLogPath());
    std::vector<CapturedTemplate> templates;
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t start = line.find(" ; ,");
        if (start == std::string::npos) {
            continue;
        }
        CapturedTemplate t;
        std::stringstream values(line.substr(start + 4));
        std::string item;
        std::int32_t rowWidth = 0;
        while (std::getline(values, item, ',')) {
            const std::int32_t v = std::stoi(item);
            if (v == kSignatureEnd) {
                break;
            }
            t.values.push_back(v);
            if (v == kGlyphRowEnd) {
                t.width = rowWidth;
                ++t.height;
                rowWidth = 0;
            } else {
                rowWidth += v;
            }
        }
        templates.push_back(std::move(t));
    }
    if (templates.size() != characters.size()) {
        return {};
    }
    for (std::size_t i = 0; i < templates.size(); ++i) {
        templates[i].character = characters[i];
        const char c = characters[i];
        templates[i].values.push_back(c == '0' ? kGlyphCodeZero : -(c - '0'));
    }
    return templates;
}

bool writeGlyphTable(const std::string& sourcePath,
                     const std::vector<CapturedTemplate>& templates) {
    // Bytes in and out: the source keeps the line ends it has, on every
    // platform (a text-mode stream on Windows would turn every "\n" into
    // "\r\n" and change each line of the file).
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    in.close();
    std::size_t header = lines.size();
    std::size_t end = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (header == lines.size() && lines[i].find("kScoreDigitsFont,") != std::string::npos) {
            header = i;
        } else if (header != lines.size() &&
                   lines[i].find("kGlyphSectionEnd,") != std::string::npos) {
            end = i;
            break;
        }
    }
    if (header == lines.size() || end == lines.size()) {
        return false;
    }
    // New lines end as the file's lines do ("\r" is what getline left).
    const std::string cr =
        !lines.empty() && !lines[0].empty() && lines[0].back() == '\r' ? "\r" : "";
    std::vector<std::string> body;
    body.emplace_back(cr);
    for (std::size_t k = 0; k < templates.size(); ++k) {
        const CapturedTemplate& t = templates[k];
        body.push_back("    // " + std::to_string(k + 1) + ": " + characterName(t.character) +
                       ", " + std::to_string(t.height) + " rows, " + std::to_string(t.width) +
                       " columns." + cr);
        // One group per glyph row ("1,7,1,0,"), as the table was written by
        // hand, then the character code.
        std::string row = "   ";
        std::string group;
        for (std::size_t i = 0; i < t.values.size(); ++i) {
            group += std::to_string(t.values[i]) + ",";
            if (t.values[i] != kGlyphRowEnd && i + 1 != t.values.size()) {
                continue;
            }
            if (row.size() + 1 + group.size() > 100) {
                body.push_back(row + cr);
                row = "   ";
            }
            row += " " + group;
            group.clear();
        }
        body.push_back(row + cr);
        body.emplace_back(cr);
    }
    std::vector<std::string> out(lines.begin(),
                                 lines.begin() + static_cast<std::ptrdiff_t>(header) + 1);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
    std::ofstream file(sourcePath, std::ios::binary | std::ios::trunc);
    for (const std::string& l : out) {
        file << l << '\n';
    }
    return static_cast<bool>(file);
}

} // namespace tess::capture
