#pragma once

#include <string>
#include <string_view>

// The web addresses the main window opens. The game site's and the maker's
// hosts are ours to choose; every address is built here from fixed parts, so
// nothing a page or a file says can change where the shell goes.
namespace tess::web {

inline constexpr std::string_view kGameSite = "https://www.velmoor.com";
inline constexpr std::string_view kMakerSite = "https://www.quorvanta.com";
inline constexpr std::string_view kMakerHostName = "www.quorvanta.com";
inline constexpr std::string_view kSupportAddress = "support@quorvanta.com";

// The game's jigsaw lobby on one of its tabs ("topics", "teens", "20s",
// "30s", "40s", "50").
inline std::string roomPage(std::string_view tab) {
    return std::string(kGameSite) + "/games/jigsaw?tab=" + std::string(tab);
}

inline std::string makerPage(std::string_view path) {
    return std::string(kMakerSite) + std::string(path);
}

} // namespace tess::web
