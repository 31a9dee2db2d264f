/*
 * Checks how a GameScreen picks the game's window among those of a fake desktop. The fixture's
 * desktop already holds a browser window, and a test changes the desktop around it, runs a search
 * on screen_ and compares handles. The candidate filter comes first, then findGameWindow, which
 * takes the frontmost candidate and, with an anchor, also wants that window under the anchor's
 * screen point. A successful anchored search leaves a lock in gameScreenState() that later
 * searches start from, so the order of searches within a test matters. The last test covers the
 * separate title search among a window's descendants.
 */
#include "AreaTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tess {
namespace {

using testing::FakeGameDesktop;

class WindowSearchTest : public FakeGameDesktop {
  protected:
    // GoogleTest builds a new fixture for each test, so gameWindow and anchor carry over between
    // searches inside one test but not into the next.
    GameScreen screen_;
};

struct CandidateCase {
    const char* name;
    const char* className;
    const char* title;
    Rect rect;
    // The rows are filled by position, and swapping these two neighbouring bools would still
    // compile.
    bool minimised;
    bool visible;
    bool candidate;
};

TEST_F(WindowSearchTest, TheFilterKeepsLargeTitledVisibleWindowsOfOtherClasses) {
    // The first three rows pin the size limits: 451 x 401 passes, and one pixel less on either
    // side fails, so the width must exceed 450 and the height 400. Class names are matched in part
    // and by case: "MyToolbarButtonHost" is out, "BUTTON_like" stays in.
    const std::vector<CandidateCase> cases = {
        {"451 x 401", "Chrome_WidgetWin_1", "Game", {0, 0, 451, 401}, false, true, true},
        {"450 x 401", "Chrome_WidgetWin_1", "Game", {0, 0, 450, 401}, false, true, false},
        {"451 x 400", "Chrome_WidgetWin_1", "Game", {0, 0, 451, 400}, false, true, false},
        {"minimised", "MozillaWindowClass", "Game", {0, 0, 900, 700}, true, true, false},
        {"hidden", "MozillaWindowClass", "Game", {0, 0, 900, 700}, false, false, false},
        {"untitled", "MozillaWindowClass", "", {0, 0, 900, 700}, false, true, false},
        {"class containing Button",
         "MyToolbarButtonHost",
         "Tool",
         {0, 0, 900, 700},
         false,
         true,
         false},
        {"dialog box", "#32770", "Tessarine", {0, 0, 900, 700}, false, true, false},
        {"toolkit window",
         "WindowsForms10.Window.8.app",
         "Tool",
         {0, 0, 900, 700},
         false,
         true,
         false},
        {"bug-report dialog", "libBRDlg", "Send Bug Report", {0, 0, 900, 700}, false, true, false},
        {"case counts", "BUTTON_like", "Tool", {0, 0, 900, 700}, false, true, true},
        {"store",
         "ApplicationFrameWindow",
         "Microsoft Store",
         {0, 0, 900, 700},
         false,
         true,
         false},
        {"last excluded name", "Qt5QWindowIcon", "Player", {0, 0, 900, 700}, false, true, false},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::fake::FakeWindow w;
        w.className = c.className;
        w.title = c.title;
        w.rect = c.rect;
        w.minimised = c.minimised;
        w.visible = c.visible;
        const WindowHandle handle = fake_.desktop.add(w).handle;
        const std::vector<WindowHandle> candidates = screen_.listCandidateWindows();
        // Front to back: the window just added comes before the browser.
        const std::vector<WindowHandle> expected = c.candidate
                                                       ? std::vector<WindowHandle>{handle, browser_}
                                                       : std::vector<WindowHandle>{browser_};
        EXPECT_EQ(candidates, expected);
        // The cases share one desktop, so an accepted window left here would head the next case's
        // list. EXPECT_EQ above does not end the test, so this runs after a mismatch too.
        fake_.desktop.remove(handle);
    }
}

TEST_F(WindowSearchTest, TheExcludedNamesAreTheBackendsData) {
    // Another platform's desktop reports other names; the filter follows.
    fake_.desktop.excludedClasses = {"Chrome"};
    EXPECT_TRUE(screen_.listCandidateWindows().empty());
    fake_.desktop.excludedClasses = {};
    const WindowHandle dialog = addWindow("#32770", "Dialog", {0, 0, 900, 700});
    // The same screen_ now accepts "#32770", which the default list rejects, so the names are read
    // at each search and not kept from an earlier one.
    EXPECT_EQ(screen_.listCandidateWindows(), (std::vector<WindowHandle>{dialog, browser_}));
}

TEST_F(WindowSearchTest, TheFrontmostCandidateIsTakenButNeverTheAssistantsOwnWindow) {
    const WindowHandle other = addWindow("Notepad", "notes.txt - Notepad", {0, 0, 800, 600});
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, other);

    // The assistant's main window, large and in front, under a class name no
    // list excludes.
    const WindowHandle own = addWindow("TessarineMain", "Tessarine", {0, 0, 800, 600});
    // The own window is known by this handle alone. Without it, the new 800 x 600 window would be
    // the frontmost candidate and be taken.
    controllerFlags().mainWindowHandle = own;
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, other);

    // The own window still stands before the browser, so the next search has to pass over it
    // again.
    fake_.desktop.remove(other);
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, browser_);
}

TEST_F(WindowSearchTest, NoCandidateMeansNoGameWindow) {
    fake_.desktop.find(browser_)->minimised = true;
    EXPECT_FALSE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, kNoWindow);
}

TEST_F(WindowSearchTest, TheWindowUnderTheAnchorIsLockedAndKept) {
    screen_.anchor = {600, 400};
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, browser_);
    EXPECT_EQ(gameScreenState().area.lockedGameWindow, browser_);

    // Another large window in front, even covering the anchor, does not take
    // the game's place.
    addWindow("MozillaWindowClass", "News - Firefox", {0, 0, 1400, 1000});
    // The lock is tried before the front-to-back order, which would put the Firefox window first.
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, browser_);

    // Once the locked window is minimised the lock no longer holds, and the
    // window in front is not under the anchor: the search fails and lets go.
    fake_.desktop.find(browser_)->minimised = true;
    EXPECT_FALSE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, kNoWindow);
    EXPECT_EQ(gameScreenState().area.lockedGameWindow, kNoWindow);
}

TEST_F(WindowSearchTest, AnUnlockedFrontWindowNotUnderTheAnchorFailsTheSearch) {
    screen_.anchor = {600, 400};
    // In front of the browser but beside the anchor's screen point (700, 450).
    addWindow("MozillaWindowClass", "News - Firefox", {800, 0, 1400, 600});
    // A lock on a window that has since gone is dropped as well.
    gameScreenState().area.lockedGameWindow = 999;
    // The browser does cover (700, 450), yet the search fails: only the frontmost candidate is
    // held against the anchor, and here it starts at x = 800.
    EXPECT_FALSE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, kNoWindow);
    EXPECT_EQ(gameScreenState().area.lockedGameWindow, kNoWindow);
}

TEST_F(WindowSearchTest, AChildWindowUnderTheAnchorCountsAsItsTopLevelWindow) {
    // The child's rectangle contains (700, 450), so the window met at that point is the child, and
    // it matches the browser only through its top-level window.
    addWindow("Chrome_RenderWidgetHostHWND", "Chrome Legacy Window", {104, 130, 1296, 946},
              browser_);
    screen_.anchor = {600, 400};
    ASSERT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(gameScreenState().area.lockedGameWindow, browser_);
}

TEST_F(WindowSearchTest, ChildTitlesAreSearchedWithRequiredAndForbiddenWords) {
    const WindowHandle frame =
        addWindow("ApplicationFrameWindow", "Velmoor Jigsaw", {0, 0, 900, 700});
    // At 10 x 10 these children are far below the candidate size, which the title search does not
    // ask for.
    const WindowHandle untitled = addWindow("Pane", "", {0, 0, 10, 10}, frame);
    const WindowHandle edge = addWindow("Windows.UI.Core.CoreWindow",
                                        "velmoor jigsaw - microsoft edge", {0, 0, 10, 10}, frame);
    (void)untitled;
    EXPECT_EQ(screen_.findChildByTitle(frame, {"Microsoft Edge"}, {}, false), edge);
    EXPECT_EQ(screen_.findChildByTitle(frame, {"Microsoft Edge"}, {}, true), kNoWindow);
    // The last argument makes case count, for both word lists: with false, "Jigsaw" forbids the
    // title's "jigsaw"; with true it does not, and the window is found.
    EXPECT_EQ(screen_.findChildByTitle(frame, {"microsoft", "edge"}, {"Jigsaw"}, false), kNoWindow);
    EXPECT_EQ(screen_.findChildByTitle(frame, {"microsoft", "edge"}, {"Jigsaw"}, true), edge);
    // A grandchild is a descendant too.
    const WindowHandle inner = addWindow("Inner", "Settings", {0, 0, 5, 5}, edge);
    EXPECT_EQ(screen_.findChildByTitle(frame, {"settings"}, {}, false), inner);
}

} // namespace
} // namespace tess
