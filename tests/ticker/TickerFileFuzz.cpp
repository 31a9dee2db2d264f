// Any bytes as a ticker file: parsing never fails, the items hold no line
// breaks, and the marquee stays inside its text whatever fits.
#include "ticker/Marquee.h"
#include "ticker/StatusBarTicker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::vector<tess::TickerItem> items;
    tess::StatusBarTicker::parseTickerFile(content, items);
    // An item takes five lines that are not empty, so at least five bytes; more items than that
    // allows means the parser made some up.
    if (items.size() * 5 > content.size()) {
        std::abort();
    }
    std::string joined;
    for (const tess::TickerItem& item : items) {
        for (const std::string* s : {&item.keyword, &item.text}) {
            // The length 3 keeps the NUL in the search set, which a plain literal would drop.
            if (s->empty() || s->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
                std::abort();
            }
        }
        if (!joined.empty()) {
            joined.append(" ... ");
        }
        joined.append(item.text);
    }
    tess::Marquee marquee;
    for (std::size_t fitting : {std::size_t{0}, std::size_t{3}, joined.size() / 2}) {
        for (int paint = 0; paint < 4; ++paint) {
            const std::string shown = marquee.next(joined, fitting);
            // The longest paint is the rest of the text, the five characters of the separator and
            // the whole text again: for 10 characters, at most 25.
            if (shown.size() > 2 * joined.size() + 5) {
                std::abort();
            }
        }
    }
    return 0;
}
