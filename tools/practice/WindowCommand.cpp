#include "tools/practice/PracticeRun.h"

#include <charconv>
#include <string_view>

namespace tess::practice {

namespace {

// A minute late is as late as a test of late frames needs.
constexpr std::int32_t kMaxLagMs = 60'000;

bool parseNumber(std::string_view text, std::int32_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Point> parsePoint(std::string_view text) {
    const std::size_t comma = text.find(',');
    Point p;
    if (comma == std::string_view::npos || !parseNumber(text.substr(0, comma), p.x) ||
        !parseNumber(text.substr(comma + 1), p.y)) {
        return std::nullopt;
    }
    return p;
}

} // namespace

std::optional<WindowRequest> parseWindowRequest(int argc, const char* const* argv,
                                                std::ostream& err) {
    WindowRequest request;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        bool good = i + 1 < argc;
        if (good) {
            const std::string_view value = argv[++i];
            std::int32_t n = 0;
            if (option == "--seed" && parseNumber(value, n) && n >= 0) {
                request.seed = static_cast<std::uint32_t>(n);
            } else if (option == "--pieces" && parseNumber(value, n) &&
                       (n == 0 || n == 40 || n == 80)) {
                request.pieceCount = n;
            } else if (option == "--lag" && parseNumber(value, n) && n >= 0 && n <= kMaxLagMs) {
                request.lagMs = static_cast<std::uint32_t>(n);
            } else if (option == "--status") {
                request.statusFile = std::string(value);
            } else if (const std::optional<Point> at = parsePoint(value); option == "--at" && at) {
                request.at = at;
            } else {
                good = false;
            }
        }
        if (!good) {
            err << "usage: tessarine-practice --window [--seed N] [--pieces 40|80|0] "
                   "[--status FILE] [--at X,Y] [--lag MS]\n";
            return std::nullopt;
        }
    }
    return request;
}

int runPracticeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       const std::function<int(const WindowRequest&)>& showWindow) {
    if (argc < 2 || std::string_view(argv[1]) != "--window") {
        return runPracticeTool(argc, argv, out, err);
    }
    const std::optional<WindowRequest> request = parseWindowRequest(argc, argv, err);
    return request ? showWindow(*request) : 2;
}

} // namespace tess::practice
