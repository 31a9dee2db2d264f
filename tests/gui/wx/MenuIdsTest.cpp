// The menus' stand-in ids: what wxWidgets accepts, and back to the commands.
#include "gui/wx/MenuIds.h"

#include "app/AppIds.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>

namespace tess::gui {
namespace {

// Checks the mapping between program command numbers and the small ids given to wxWidgets menus.
// Each listed command goes through wxMenuIdFor, and commandForWxMenuId must bring the same number
// back. The set keeps the ids seen so far, so a shared id fails at its second insert. Numbers
// outside the mapping give -1 one way and 0 the other.
TEST(MenuIds, EveryMenuCommandGetsAnIdWxTakesAndComesBack) {
    const std::int32_t commands[] = {
        ids::kCmdProgramOptions, ids::kCmdRequestFeature, ids::kCmdRestore,    ids::kCmdExit,
        ids::kCmdRoomTopics,     ids::kCmdRoomTeens,      ids::kCmdRoom20s,    ids::kCmdRoom30s,
        ids::kCmdRoom40s,        ids::kCmdRoom50,         ids::kCmdAbout,      ids::kCmdWebsite,
        ids::kCmdInstructions,   ids::kCmdBugReport,      ids::kCmdTrayOptions};
    std::set<int> seen;
    for (const std::int32_t command : commands) {
        const int id = wxMenuIdFor(command);
        // wxMenuItem's own check: 0 <= id < SHRT_MAX.
        EXPECT_GE(id, 0) << command;
        EXPECT_LT(id, SHRT_MAX) << command;
        EXPECT_TRUE(seen.insert(id).second) << command << " shares an id";
        EXPECT_EQ(commandForWxMenuId(id), command);
    }
}

TEST(MenuIds, OtherNumbersAreNoMenuCommand) {
    EXPECT_EQ(wxMenuIdFor(ids::kCmdOk), -1);
    EXPECT_EQ(wxMenuIdFor(ids::kAutoPlayButton), -1);
    // -1 is in the list because wxMenuIdFor returns it when it finds no id.
    for (const int id : {-1, 0, 1, 5100 /* a stock id */, 32771, 57665}) {
        EXPECT_EQ(commandForWxMenuId(id), 0) << id;
    }
}

} // namespace
} // namespace tess::gui
