#include "ticker/StatusBarTicker.h"

#include <utility>

namespace tess {

namespace {

// The non-empty lines of the content: any run of line feeds and carriage
// returns is one break.
std::vector<std::string_view> tickerLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t start = content.find_first_not_of("\r\n", pos);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        lines.push_back(content.substr(start, end - start));
        pos = end;
    }
    return lines;
}

} // namespace

bool StatusBarTicker::parseTickerFile(std::string_view content, std::vector<TickerItem>& items) {
    content = content.substr(0, content.find('\0'));
    const std::vector<std::string_view> lines = tickerLines(content);
    constexpr std::size_t kLinesPerItem = 5;
    for (std::size_t first = 0; first + kLinesPerItem <= lines.size(); first += kLinesPerItem) {
        TickerItem item;
        // A date line that cannot be read ends the file; what came before stays.
        if (!parseTickerDateTime(lines[first], item.startTime) ||
            !parseTickerDateTime(lines[first + 1], item.endTime)) {
            return false;
        }
        item.duration = leadingInteger(lines[first + 2]);
        item.keyword = lines[first + 3];
        item.text = lines[first + 4];
        items.push_back(std::move(item));
    }
    return true;
}

} // namespace tess
