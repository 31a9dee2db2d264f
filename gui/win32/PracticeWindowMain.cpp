// tessarine-practice on Windows: everything the headless tool does, and
// --window, the table in a Win32 window of its own.

#include "gui/win32/PracticeWindow.h"
#include "tools/practice/PracticeRun.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// The whole text has to be a number. "12x" stops at the x and is refused, as are an empty text, a
// leading plus sign and a value outside 32 bits. A refused text may still have changed `out`:
// after "12x" it holds 12.
bool parseNumber(std::string_view text, std::int32_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int usage() {
    std::cerr << "usage: tessarine-practice --window [--seed N] [--pieces 40|80|0] "
                 "[--status FILE] [--at X,Y]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // --window counts only as the first argument; in any other place the command line goes to the
    // headless tool.
    if (argc < 2 || std::strcmp(argv[1], "--window") != 0) {
        return tess::practice::runPracticeTool(argc, argv, std::cout, std::cerr);
    }
    tess::gui::win32::PracticeWindowOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes a value, so an argument left alone at the end is an error.
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string_view value = argv[++i];
        std::int32_t n = 0;
        // Used by --at: "100,-20" splits into 100 and -20, which its conditions store directly in
        // the options, so its branch is empty.
        const std::size_t comma = value.find(',');
        if (arg == "--seed" && parseNumber(value, n) && n >= 0) {
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--pieces" && parseNumber(value, n) && (n == 0 || n == 40 || n == 80)) {
            options.pieceCount = n;
        } else if (arg == "--status") {
            options.statusFile = std::string(value);
        } else if (arg == "--at" && comma != std::string_view::npos &&
                   parseNumber(value.substr(0, comma), options.left) &&
                   parseNumber(value.substr(comma + 1), options.top)) {
        } else {
            return usage();
        }
    }
    return tess::gui::win32::runPracticeWindow(options, std::cerr);
}
