// The main window itself: collapsing, the tray, the menus, the options.
#include "AssistantScene.h"
#include "canvas/SoftwareCanvas.h"
#include "pixels/PixelOps.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tess::test {
namespace {

TEST(Window, CollapseAndExpandMoveTheButtonsAndGateShowHint) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    // Kept as the reference for both directions: collapsing must take 232 pixels off the bottom
    // edge alone, and expanding must bring back exactly this rectangle.
    const Rect outer = s.host().windowRect();
    s.press(ids::kCollapseButton);
    EXPECT_FALSE(s.dialog->expanded);
    EXPECT_EQ(s.host().windowRect(),
              (Rect{outer.left, outer.top, outer.right, outer.bottom - 232}));
    // The buttons move up by the same 232 pixels the window loses: 233 becomes 1 for this row, and
    // 270 becomes 38 for the row below.
    EXPECT_EQ(s.host().controlRect(ids::kAutoPlayButton), (Rect{121, 1, 213, 31}));
    EXPECT_EQ(s.host().controlRect(ids::kCollapseButton), (Rect{121, 38, 213, 68}));
    EXPECT_FALSE(s.host().control(ids::kHintPicture)->shown);
    EXPECT_FALSE(s.host().isControlEnabled(ids::kShowHintButton));
    EXPECT_EQ(s.host().controlText(ids::kCollapseButton), "Expand");
    EXPECT_EQ(s.dialog->collapseButton.faceIds()[0], 141);
    EXPECT_EQ(s.dialog->paneRect(0), (Rect{9, 77, 152, 94})) << "the status line follows";

    // Auto-play on and off while collapsed: Show Hint stays off.
    s.press(ids::kAutoPlayButton);
    // Stopping auto-play enables Show Hint in an expanded window, as the end of this test shows,
    // so this press would switch it on wrongly if the handler ignored the collapsed state.
    s.press(ids::kAutoPlayButton);
    EXPECT_FALSE(s.host().isControlEnabled(ids::kShowHintButton));

    s.press(ids::kCollapseButton);
    EXPECT_TRUE(s.dialog->expanded);
    EXPECT_EQ(s.host().windowRect(), outer);
    EXPECT_EQ(s.host().controlRect(ids::kAutoPlayButton), (Rect{121, 233, 213, 263}));
    EXPECT_TRUE(s.host().control(ids::kHintPicture)->shown);
    EXPECT_TRUE(s.host().isControlEnabled(ids::kShowHintButton));
    EXPECT_EQ(s.host().controlText(ids::kCollapseButton), "Collapse");
    EXPECT_EQ(s.dialog->collapseButton.faceIds()[0], 138);

    // Expanding during auto-play leaves Show Hint off until auto-play stops.
    s.press(ids::kCollapseButton);
    // Show Hint needs both conditions, an expanded window and auto-play off. Here the window
    // expands while auto-play runs, so only the last press, which stops it, may enable the button.
    s.press(ids::kAutoPlayButton);
    s.press(ids::kCollapseButton);
    EXPECT_FALSE(s.host().isControlEnabled(ids::kShowHintButton));
    s.press(ids::kAutoPlayButton);
    EXPECT_TRUE(s.host().isControlEnabled(ids::kShowHintButton));
}

TEST(Window, MinimiseToTrayAndBack) {
    AssistantScene s({.settings = "[GENERAL]\nMinimizeToTray:=1\n"});
    s.dialog->onSysCommandMinimise();
    // Minimising happens at once, but hiding the window and adding the tray icon come later, from
    // work that runs as simulated time passes. That is why the icon is still missing here and
    // present after 150 ms.
    EXPECT_TRUE(s.host().isMinimised());
    EXPECT_FALSE(s.host().trayIcon().has_value());
    s.world().runFor(150);
    EXPECT_FALSE(s.host().isShown());
    ASSERT_TRUE(s.host().trayIcon().has_value());
    // The id 1 given to the icon is the one onTrayNotify must receive for its messages to count.
    EXPECT_EQ(*s.host().trayIcon(),
              (platform::TrayIcon{
                  .id = 1, .callbackMessage = 1049, .iconPicture = 128, .tip = "Tessarine"}));

    // Another icon's message is not ours.
    s.dialog->onTrayNotify(2, ids::kMsgLeftDoubleClick);
    EXPECT_FALSE(s.host().isShown());
    // The right button opens the tray menu; "Options" opens the dialog.
    s.host().menuResponder = [](std::int32_t menu, Point) {
        // The responder stands in for the user's choice from the popup menu, and it picks Options
        // only when the tray menu is the one shown.
        return menu == ids::kTrayMenu ? ids::kCmdTrayOptions : 0;
    };
    s.dialog->onTrayNotify(1, ids::kMsgRightButtonDown);
    EXPECT_EQ(s.host().menusTracked(), std::vector<std::int32_t>{ids::kTrayMenu});
    EXPECT_EQ(s.host().dialogsRun(), std::vector<std::int32_t>{ids::kOptionsDialog});

    // The double click undoes all the steps of the minimise: the window is shown, no longer
    // minimised, without its icon, and in front.
    s.dialog->onTrayNotify(1, ids::kMsgLeftDoubleClick);
    EXPECT_TRUE(s.host().isShown());
    EXPECT_FALSE(s.host().isMinimised());
    EXPECT_FALSE(s.host().trayIcon().has_value());
    EXPECT_EQ(s.world().desktop().foregroundWindow(), s.scene.assistant);

    // "Restore" from the menu restores without taking the foreground.
    s.dialog->onSysCommandMinimise();
    s.world().runFor(150);
    // Another program is put in front first, so that Restore runs while the assistant is not the
    // foreground window.
    s.world().desktop().activateByClick(s.scene.notepad);
    s.dialog->onCommand(ids::kCmdRestore);
    EXPECT_TRUE(s.host().isShown());
    EXPECT_FALSE(s.host().trayIcon().has_value());

    // Closing removes the icon too.
    s.dialog->onSysCommandMinimise();
    // The delay has to pass again so that the icon really exists before Exit is asked to remove
    // it.
    s.world().runFor(150);
    ASSERT_TRUE(s.host().trayIcon().has_value());
    s.dialog->onCommand(ids::kCmdExit);
    EXPECT_FALSE(s.host().trayIcon().has_value());
    EXPECT_TRUE(s.host().closed());
}

// The tray's menu works while the options dialog runs: Options from it again
// brings the open dialog to the front, which keeps its model to the end.
TEST(Window, OptionsFromTheTrayWhileTheyRunRaiseTheOpenDialog) {
    AssistantScene s({.settings = "[GENERAL]\nMinimizeToTray:=1\n"});
    s.dialog->onSysCommandMinimise();
    s.world().runFor(150);
    ASSERT_TRUE(s.host().trayIcon().has_value());
    s.host().menuResponder = [](std::int32_t menu, Point) {
        return menu == ids::kTrayMenu ? ids::kCmdTrayOptions : 0;
    };
    int depth = 0;
    std::vector<bool> modelAtClose;
    // This responder runs while the options dialog is open, which lets the test use the tray menu
    // from inside it. The depth counter sends the tray message on the first entry only; without
    // it, a second dialog started by mistake would reopen itself without end.
    s.host().modalResponder = [&](std::int32_t dialog) {
        if (dialog == ids::kOptionsDialog && ++depth == 1) {
            CProgramOptions* mine = s.dialog->activeOptions();
            s.dialog->onTrayNotify(1, ids::kMsgRightButtonDown);
            // Records whether the open dialog still has the same model after the second request. A
            // nested run that replaced or cleared the active options would store false.
            modelAtClose.push_back(mine != nullptr && s.dialog->activeOptions() == mine);
        }
        return ids::kCmdCancel;
    };
    s.dialog->onTrayNotify(1, ids::kMsgRightButtonDown);
    // Options was chosen twice, yet one dialog ran; the second choice shows up in dialogsRaised
    // instead.
    EXPECT_EQ(s.host().dialogsRun(), std::vector<std::int32_t>{ids::kOptionsDialog});
    EXPECT_EQ(s.host().dialogsRaised(), std::vector<std::int32_t>{ids::kOptionsDialog});
    EXPECT_EQ(modelAtClose, std::vector<bool>{true});
    EXPECT_EQ(s.dialog->activeOptions(), nullptr);
}

// A tray icon the shell refuses could never bring the window back: the
// window then stays minimised rather than hidden.
TEST(Window, MinimiseToTrayWithoutATrayOnlyMinimises) {
    AssistantScene s({.settings = "[GENERAL]\nMinimizeToTray:=1\n"});
    s.host().trayAvailable = false;
    s.dialog->onSysCommandMinimise();
    // Well beyond the 150 ms after which the icon appears in the tests above, so a late hide would
    // have happened by now.
    s.world().runFor(500);
    EXPECT_FALSE(s.host().trayIcon().has_value());
    EXPECT_TRUE(s.host().isShown());
    EXPECT_TRUE(s.host().isMinimised());
}

TEST(Window, MinimiseWithoutTheTraySettingOnlyMinimises) {
    AssistantScene s;
    s.dialog->onSysCommandMinimise();
    s.world().runFor(500);
    EXPECT_TRUE(s.host().isMinimised());
    EXPECT_FALSE(s.host().trayIcon().has_value());
}

TEST(Window, MenuCommandsOpenTheirPages) {
    AssistantScene s;
    const std::pair<std::int32_t, const char*> rooms[] = {
        {ids::kCmdRoomTopics, "topics"}, {ids::kCmdRoomTeens, "teens"}, {ids::kCmdRoom20s, "20s"},
        {ids::kCmdRoom30s, "30s"},       {ids::kCmdRoom40s, "40s"},     {ids::kCmdRoom50, "50"}};
    for (const auto& [command, tab] : rooms) {
        s.dialog->onCommand(command);
        // The list of opened pages grows with each command, so only its last entry belongs to this
        // one.
        EXPECT_EQ(s.host().openedUrls().back(),
                  std::string("https://www.velmoor.com/games/jigsaw?tab=") + tab);
    }
    s.dialog->onCommand(ids::kCmdAbout);
    EXPECT_EQ(s.host().dialogsRun().back(), ids::kAboutDialog);
}

TEST(Window, OptionsOkWritesTheFileAndTakesEffect) {
    AssistantScene s;
    ASSERT_TRUE(s.host().alwaysOnTop());
    s.host().modalResponder = [&](std::int32_t dialog) {
        // The model can be reached through activeOptions() only while the dialog runs, so the
        // edits and onOk() have to happen inside the responder. As in the real dialog, each
        // control changes before its handler is called.
        CProgramOptions* options = s.dialog->activeOptions();
        if (dialog != ids::kOptionsDialog || options == nullptr) {
            return ids::kCmdCancel;
        }
        options->controls.alwaysOnTop = false;
        options->controls.playSpeed = 7;
        options->onSliderMoved();
        options->controls.playTime = 2;
        options->onPlayTimeChanged();
        options->onOk();
        return ids::kCmdOk;
    };
    // Cleared first, so that finding it set afterwards proves that OK asked the solver to run
    // again.
    solverState().resolveRequested = false;
    s.dialog->onCommand(ids::kCmdProgramOptions);
    EXPECT_EQ(s.dialog->activeOptions(), nullptr);
    EXPECT_FALSE(s.host().alwaysOnTop());
    EXPECT_EQ(appSettings().PlaySpeed, 7);
    EXPECT_EQ(appSettings().PlayTime, 2);
    EXPECT_TRUE(solverState().resolveRequested);
    std::stringstream content;
    {
        // Closed before the file is removed below: Windows keeps an open
        // file from going.
        std::ifstream file(s.settingsFile());
        content << file.rdbuf();
    }
    EXPECT_NE(content.str().find("PlaySpeed:=7"), std::string::npos) << content.str();
    EXPECT_NE(content.str().find("AlwaysOnTop:=0"), std::string::npos) << content.str();

    // Cancel writes nothing and changes nothing.
    std::filesystem::remove(s.settingsFile());
    // With no responder the dialog ends as cancelled. The file was removed just before, so its
    // mere existence afterwards would show that something had been written.
    s.host().modalResponder = nullptr;
    s.dialog->onCommand(ids::kCmdProgramOptions);
    EXPECT_FALSE(std::filesystem::exists(s.settingsFile()));
    EXPECT_EQ(appSettings().PlaySpeed, 7);
}

TEST(Window, PaintsTheSkinTheButtonsAndThePanes) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    SoftwareCanvas canvas(s.host().clientSize());
    s.dialog->paint(canvas);
    const RgbImage& shown = canvas.image();
    // The Autoplay face sits on its recess.
    const RgbImage face = loadPicture(150).rgb();
    ASSERT_FALSE(face.empty());
    // The button's rectangle starts at (121, 233) and measures 92 by 30, so (46, 15) is its
    // centre. The same pixel is read from the picture and, shifted by the button's corner, from
    // the painted window.
    EXPECT_EQ(shown.at(121 + 46, 233 + 15), face.at(46, 15));
    // The status line has ink in it.
    const Rect pane = s.dialog->paneRect(0);
    std::int32_t dark = 0;
    for (std::int32_t y = pane.top; y < pane.bottom; ++y) {
        for (std::int32_t x = pane.left; x < pane.right; ++x) {
            const Rgb c = shown.at(x, y);
            // A pixel counts as ink when its three channels add up to less than 200, which takes
            // in black text and its darker edges but not light background.
            dark += (c.r + c.g + c.b < 200) ? 1 : 0;
        }
    }
    // A machine without a usable font measures the letter as 0 wide and can draw no status text.
    // Skipping ends the test here, so the collapsed checks below do not run there either.
    if (SoftwareCanvas(Size{8, 8}).textWidth("M", CSkinDialog::paneFont()) == 0) {
        GTEST_SKIP() << "no font for text on this machine";
    }
    EXPECT_GT(dark, 20) << "\"Monitoring game...\" in black";

    // Collapsed, the skin is drawn from row 232 on.
    s.press(ids::kCollapseButton);
    SoftwareCanvas collapsed(s.host().clientSize());
    s.dialog->paint(collapsed);
    EXPECT_EQ(collapsed.image().height, 328 - 232);
    // Column 5 lies left of the buttons and the status pane, so bare skin shows there: row 5 of
    // the collapsed window must equal row 237 of the skin.
    EXPECT_EQ(collapsed.image().at(5, 5), s.dialog->skin().at(5, 232 + 5));
}

} // namespace
} // namespace tess::test
