#include "gui/wx/MenuIds.h"

#include "app/AppIds.h"

#include <array>
#include <climits>
#include <wx/defs.h>

namespace tess::gui {

namespace {
// Every command a menu of the front-end offers, main menu and tray menu.
constexpr std::array<std::int32_t, 15> kMenuCommands{
    ids::kCmdProgramOptions, ids::kCmdRequestFeature, ids::kCmdRestore,    ids::kCmdExit,
    ids::kCmdRoomTopics,     ids::kCmdRoomTeens,      ids::kCmdRoom20s,    ids::kCmdRoom30s,
    ids::kCmdRoom40s,        ids::kCmdRoom50,         ids::kCmdAbout,      ids::kCmdWebsite,
    ids::kCmdInstructions,   ids::kCmdBugReport,      ids::kCmdTrayOptions};
constexpr std::size_t kCommandCount = kMenuCommands.size();

// Above wxWidgets' own ids, which carry built-in meanings.
constexpr int kFirstId = wxID_HIGHEST + 1;
static_assert(kFirstId + static_cast<int>(kCommandCount) < SHRT_MAX);
} // namespace

int wxMenuIdFor(std::int32_t command) {
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        if (kMenuCommands[i] == command) {
            return kFirstId + static_cast<int>(i);
        }
    }
    return -1;
}

std::int32_t commandForWxMenuId(int id) {
    if (id < kFirstId || id >= kFirstId + static_cast<int>(kCommandCount)) {
        return 0;
    }
    return kMenuCommands[static_cast<std::size_t>(id - kFirstId)];
}

} // namespace tess::gui
