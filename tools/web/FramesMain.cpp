// tessarine-web-frames --seed N OUT_DIR
//
// The frames the web page must show, drawn by the native build of the same
// table: OUT_DIR/lobby.rgba at the start, then, after clicking the middle of
// the lowest clickable element until a puzzle lies on the table with no card
// over it (the walk the browser check makes), OUT_DIR/table.rgba. Raw RGBA,
// 960 x 580, as the page hands them to its canvas. The browser check compares
// the page's WebAssembly frames with these byte for byte.

#include "web/WebTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string_view(argv[1]) != "--seed") {
        std::cerr << "usage: tessarine-web-frames --seed N OUT_DIR\n";
        return 2;
    }
    tess::practice::TableOptions options;
    options.seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const std::filesystem::path dir = argv[3];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    tess::web::WebTable table(options);
    if (!write(dir / "lobby.rgba", table.frame())) {
        std::cerr << "tessarine-web-frames: cannot write " << (dir / "lobby.rgba") << '\n';
        return 1;
    }
    using tess::practice::Screen;
    using tess::practice::TableCard;
    for (int i = 0; i < 12; ++i) {
        const tess::practice::Table& t = table.table();
        if (t.screen() == Screen::Table && t.state().card == TableCard::None) {
            if (!write(dir / "table.rgba", table.frame())) {
                std::cerr << "tessarine-web-frames: cannot write " << (dir / "table.rgba") << '\n';
                return 1;
            }
            return 0;
        }
        const std::vector<std::int32_t> shown = t.shownElements();
        if (shown.empty()) {
            break;
        }
        const tess::Rect area = *t.elementArea(shown.front());
        const tess::Point middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        table.mouseDown(middle);
        table.mouseUp(middle);
    }
    std::cerr << "tessarine-web-frames: no puzzle reached\n";
    return 1;
}
