/*
 * Runs the main window: startup, timers, commands, collapsing and painting. initInstance installs
 * the timer handler and onInitDialog arms the monitor timer, after which monitorPass keeps itself
 * going. A pass finds the game area, reads the screen, passes the reading to the statistics, the
 * display and the solver, and ends by setting the status text. A hint asked for by button takes
 * the same path, but waits on a polling timer while the solver is busy. Autoplay, expanded and
 * solver-running flags are shared by these paths and decide what each may do.
 */
#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "canvas/SoftwareCanvas.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "solver/SolverState.h"
#include "ticker/TickerSetup.h"

namespace tess {

namespace {
constexpr std::uint32_t kMonitorPeriodMs = 500;
constexpr std::uint32_t kClockEnableMs = 60'000;
constexpr std::uint32_t kPollMs = 20;

constexpr Size kButtonSize{92, 30};
// Places in the expanded window; with kButtonSize the autoplay button covers {121, 233, 213, 263}.
// onCollapse walks this table too, so a button left out would stay behind when the others move.
constexpr std::array<std::pair<std::int32_t, Point>, 4> kButtonPlaces{{
    {ids::kAutoPlayButton, {121, 233}},
    {ids::kShowHintButton, {15, 233}},
    {ids::kPlayHintButton, {15, 270}},
    {ids::kCollapseButton, {121, 270}},
}};
// The hint picture's place in the dialog template, and its place above
// 96 DPI.
constexpr Rect kHintPictureRect{8, 11, 8 + 212, 11 + 177};
constexpr Rect kHintPictureHighDpiRect{8, 11, 8 + 220, 11 + 180};

Rect at(Point p, Size s) {
    return {p.x, p.y, p.x + s.width, p.y + s.height};
}

bool solverBusy() {
    // The acquire load pairs with a release store on the writing side: once false is seen, results
    // written before that store can be read.
    return solverState().solverRunning.load(std::memory_order_acquire);
}

std::int32_t textWidthOf(const std::string& text) {
    // One canvas per thread, so measuring on the ticker's thread and on the window's thread shares
    // no state. It is 1 x 1 because nothing is drawn on it, and it uses the font that the strip is
    // drawn with, so measured and painted widths agree.
    static thread_local SoftwareCanvas measurer(Size{1, 1});
    return measurer.textWidth(text, TickerStripPane::font());
}
} // namespace

CBaseTemplateDlg::CBaseTemplateDlg()
    : CSkinDialog(ids::kMainDialog, ids::kSkin), tickerStrip(textWidthOf) {}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    // The ticker's thread paints into this window: it goes first.
    ticker.stop();
}

// The order matters: buttons are bound before they are placed, settings are loaded before they are
// applied, and the ticker's place is recorded before the ticker starts. The timers come last, so
// that the first pass finds everything set up.
bool CBaseTemplateDlg::onInitDialog() {
    platform::Platform& p = platform::current();
    initSkin();
    applicationIcon = loadPicture(ids::kApplicationIcon).rgb();
    display.attach(ids::kHintPicture);
    // The options dialog's two icons and the template screen state are
    // loaded and made where they are used.
    const LocalSeconds now = localSeconds(p.clock.localNow());
    // The seed has a resolution of one second, so two starts within the same second get the same
    // one.
    p.process.seedRandom(static_cast<std::uint32_t>(now));

    loadSettings();
    applyAlwaysOnTop(true);
    playStartupSound();

    // onShowHint does nothing while this is false.
    readyForStep = true;
    clockEnabled = false;
    setPaneText(2, "Games: 0", true);
    setPaneText(3, "Best: 0", true);
    setPaneText(4, "Tokens: 0", true);

    controllerFlags().mainWindowHandle = p.host.mainWindow();

    const Size client = p.host.clientSize();
    // In a client area of 300 x 400 this gives {225, 383, 296, 397}. The control is hidden next
    // and serves only as a place holder: placeOver takes its rectangle, and the strip is drawn
    // there by paint.
    p.host.placeControl(ids::kTickerControl, at({client.width - 75, client.height - 17}, {71, 14}));
    p.host.showControl(ids::kTickerControl, false);
    for (const auto& [id, place] : kButtonPlaces) {
        p.host.placeControl(id, at(place, kButtonSize));
    }
    p.host.setControlText(ids::kCollapseButton, "Collapse");
    p.host.placeControl(ids::kHintPicture, kHintPictureRect);
    scaleForDpi();

    // Must come before the ticker starts, since TickerStripPane::create refuses a window or
    // control that does not match the recorded place.
    tickerStrip.placeOver(ids::kTickerControl);
    ticker.setStrip(&tickerStrip);
    setUpAndStartTicker(ticker, p.host.mainWindow());

    p.host.armTimer(ids::TIMER_MONITOR, kMonitorPeriodMs);
    p.host.armTimer(ids::TIMER_CLOCK_ENABLE, kClockEnableMs);
    return true;
}

// Only at startup, and only with the setting on, is the window brought to the front. After the
// options dialog just the topmost state is set or cleared.
void CBaseTemplateDlg::applyAlwaysOnTop(bool atStartup) {
    platform::WindowHost& host = platform::current().host;
    const bool onTop = appSettings().AlwaysOnTop;
    if (atStartup && onTop) {
        host.bringToForeground();
    }
    host.setAlwaysOnTop(onTop);
}

void CBaseTemplateDlg::scaleForDpi() {
    platform::WindowHost& host = platform::current().host;
    const Size dpi = host.screenDpi();
    // The mean of both directions, rounded down: 96 and 97 give 96 and no scaling.
    const std::int32_t d = (dpi.width + dpi.height) / 2;
    if (d <= 96) {
        return;
    }
    host.placeControl(ids::kHintPicture, kHintPictureHighDpiRect);
    // The height grows in steps: 97 to 120 DPI uses 1.18, 121 to 144 uses 1.21, anything higher
    // 1.39. The width factor stays 1.03, and fractions are cut off, so a 240 x 410 skin at 120 DPI
    // makes a window of 247 x 483 with its top left corner unmoved.
    const double f = d <= 120 ? 1.18 : d <= 144 ? 1.21 : 1.39;
    const Rect outer = host.windowRect();
    const auto width = static_cast<std::int32_t>(skin().width * 1.03);
    const auto height = static_cast<std::int32_t>(skin().height * f);
    host.setWindowRect({outer.left, outer.top, outer.left + width, outer.top + height});
    // The panes are measured from the right and bottom edges, so they must be laid out again for
    // the new size.
    onSize(host.clientSize());
}

// Timers repeat until they are killed. The cases that are to run once therefore kill theirs first,
// while the others leave that to the method they call.
void CBaseTemplateDlg::onTimer(std::uint32_t id) {
    platform::WindowHost& host = platform::current().host;
    switch (id) {
    case ids::TIMER_TRAY_HIDE:
        host.killTimer(id);
        // Hidden only with its icon in the tray: nothing else could bring
        // the window back. Without one it stays minimised.
        if (host.addTrayIcon({.id = ids::kTrayIconId,
                              .callbackMessage = ids::kTrayCallbackMessage,
                              .iconPicture = ids::kApplicationIcon,
                              .tip = "Tessarine"})) {
            host.showWindow(platform::ShowMode::Hide);
        }
        return;
    case ids::TIMER_MONITOR:
        monitorPass();
        return;
    case ids::TIMER_AUTOPLAY:
        autoPlayPass();
        return;
    case ids::TIMER_PLAY_TIME_LIMIT:
        host.killTimer(id);
        // Reaching the limit stops nothing here; it only turns the setting off.
        appSettings().AlwaysPlayAgain = false;
        return;
    case ids::TIMER_CLOCK:
        clockTick();
        return;
    case ids::TIMER_CLOCK_ENABLE:
        host.killTimer(id);
        clockEnabled = true;
        return;
    case ids::TIMER_KEEP_FOREGROUND:
        keepInFront();
        return;
    case ids::TIMER_DEFERRED_HINT:
        deferredHint();
        return;
    case ids::TIMER_DEFERRED_STEP:
        deferredStep();
        return;
    default:
        return;
    }
}

// The timer is killed at the start and armed again at the end, so the 500 ms count from the end of
// one pass and a slow pass is not followed by a queued one. An early return in between would end
// the monitoring for good.
void CBaseTemplateDlg::monitorPass() {
    platform::Platform& p = platform::current();
    const platform::DesktopPass pass(p.desktop);
    p.host.killTimer(ids::TIMER_MONITOR);
    display.advanceBlink();
    // While the user writes a bug report, the game is left alone.
    bool reportOpen = false;
    for (WindowHandle w : p.desktop.topLevelWindows()) {
        if (p.desktop.className(w) == SupportLibrary::kBugReportClass &&
            p.desktop.title(w) == SupportLibrary::kBugReportTitle) {
            reportOpen = true;
            break;
        }
    }
    if (!reportOpen) {
        if (!p.desktop.capturesExactColours()) {
            // Locating runs only while the area is unknown, as the known case ends the test first.
            // The branches after it can thus rely on a failed search when they choose a status.
            setStatus(kColourDepthStatus);
        } else if (screen.isGameAreaKnown() || screen.locateGameArea()) {
            monitorStep();
        } else if (!screen.hasGameWindow()) {
            setStatus(p.desktop.mayHideWindows() ? kBrowserHiddenStatus : "Game Not Found");
        } else if (!screen.isGameAreaKnown()) {
            const GameAreaState& area = gameScreenState().area;
            if (area.noZoomFits) {
                // The clock itself picks the text, so no counter is kept. With a period of 4000 ms
                // and two texts, tick 9000 gives turn 2 and so text 0.
                const std::uint32_t turn = p.clock.tickCount() / kNoZoomFitsTurnMs;
                setStatus(kNoZoomFitsStatus[turn % kNoZoomFitsStatus.size()]);
            } else {
                setStatus(area.zoomResetPending ? "searching for game area"
                                                : "Searching for game area");
            }
        }
    }
    p.host.armTimer(ids::TIMER_MONITOR, kMonitorPeriodMs);
}

// During autoplay this reads no screen and leaves statistics and display alone; only the status is
// set.
void CBaseTemplateDlg::monitorStep() {
    if (!controllerFlags().autoPlayActive) {
        const ScreenState s = screen.readScreen();
        updateStatistics(s);
        display.setScreenState(s);
        if (appSettings().AlwaysHint) {
            display.showActions(solver.nextActions(s));
        }
    }
    // Asked after nextActions, because that call may leave the solver running, and the status
    // should say so in the same pass.
    if (solverBusy()) {
        setStatus("Thinking...");
    } else if (controllerFlags().autoPlayActive && GameScreen::boardOutOfReach()) {
        // Moves are being refused: the user has to bring the board into view
        // (or the stuck rule starts a new game).
        setStatus(kBoardNotVisibleStatus);
    } else if (controllerFlags().autoPlayActive) {
        setStatus("Playing...");
    } else {
        setStatus("Monitoring game...");
    }
}

// Takes the buttons' ids as well as those of the menus; onTrayNotify passes the tray menu's choice
// in here. Unknown ids are ignored.
void CBaseTemplateDlg::onCommand(std::int32_t id) {
    switch (id) {
    case ids::kAutoPlayButton:
        onAutoPlay();
        return;
    case ids::kShowHintButton:
        onShowHint();
        return;
    case ids::kPlayHintButton:
        onPlayHint();
        return;
    case ids::kCollapseButton:
        onCollapse();
        return;
    case ids::kCmdProgramOptions:
    case ids::kCmdTrayOptions:
        onProgramOptions();
        return;
    case ids::kCmdRequestFeature:
        support.RequestAFeature();
        return;
    case ids::kCmdRoomTopics:
        openRoom("topics");
        return;
    case ids::kCmdRoomTeens:
        openRoom("teens");
        return;
    case ids::kCmdRoom20s:
        openRoom("20s");
        return;
    case ids::kCmdRoom30s:
        openRoom("30s");
        return;
    case ids::kCmdRoom40s:
        openRoom("40s");
        return;
    case ids::kCmdRoom50:
        openRoom("50");
        return;
    case ids::kCmdAbout:
        onAbout();
        return;
    case ids::kCmdWebsite:
        support.Forum();
        return;
    case ids::kCmdInstructions:
        support.HelpFile();
        return;
    case ids::kCmdBugReport:
        support.BugReport("hlpmenu", screen.gameWindow);
        return;
    case ids::kCmdRestore:
        onRestore();
        return;
    case ids::kCmdExit:
        onClose();
        return;
    default:
        return;
    }
}

// Ignored unless the game area is known, autoplay is off and a step may start. The display gets
// the screen state before the actions that refer to it.
void CBaseTemplateDlg::onShowHint() {
    if (!screen.isGameAreaKnown() || controllerFlags().autoPlayActive || !readyForStep) {
        return;
    }
    const platform::DesktopPass pass(platform::current().desktop);
    const ScreenState s = screen.readScreen();
    display.setScreenState(s);
    updateStatistics(s);
    const ActionList actions = solver.nextActions(s);
    if (solverBusy()) {
        // The answer is not ready, so nothing is shown yet; deferredHint takes over and asks every
        // 20 ms.
        platform::current().host.armTimer(ids::TIMER_DEFERRED_HINT, kPollMs);
    } else {
        display.showActions(actions);
    }
}

void CBaseTemplateDlg::deferredHint() {
    if (solverBusy()) {
        return; // the timer stays armed and asks again in 20 ms
    }
    platform::current().host.killTimer(ids::TIMER_DEFERRED_HINT);
    const platform::DesktopPass pass(platform::current().desktop);
    // The screen is read again because it may have changed while the solver worked. Without a
    // valid move the display stays as it was.
    const ScreenState s = screen.readScreen();
    if (solverState().currentMove.valid()) {
        display.setScreenState(s);
        display.showActions({kDragCurrentMove});
    }
}

// Moves the buttons and the window's bottom edge by the same distance, up to collapse and down to
// expand. With an offset of 232 the autoplay button goes from top 233 to 1, and expanding brings
// it back. The expanded flag keeps its old value until the moves are done, since it selects the
// direction.
void CBaseTemplateDlg::onCollapse() {
    platform::WindowHost& host = platform::current().host;
    collapseOffset = kCollapseOffset;
    const std::int32_t shift = expanded ? -kCollapseOffset : kCollapseOffset;
    host.showControl(ids::kHintPicture, !expanded);
    for (const auto& [id, place] : kButtonPlaces) {
        // Shifts from the current rectangle rather than from the table, of which only the ids are
        // used here.
        const Rect r = host.controlRect(id);
        host.placeControl(id, {r.left, r.top + shift, r.right, r.bottom + shift});
    }
    const Rect outer = host.windowRect();
    host.setWindowRect({outer.left, outer.top, outer.right, outer.bottom + shift});
    if (expanded) {
        host.enableControl(ids::kShowHintButton, false);
        host.setControlText(ids::kCollapseButton, "Expand");
        expanded = false;
    } else {
        // Expanding during autoplay must not enable the hint button; showAutoPlayState does that
        // when autoplay ends.
        host.enableControl(ids::kShowHintButton, !controllerFlags().autoPlayActive);
        host.setControlText(ids::kCollapseButton, "Collapse");
        expanded = true;
    }
    // Both calls come after the flag and the window size have changed, because the layout uses the
    // new client area and the repaint reads the flag.
    onSize(host.clientSize());
    showExpandedState(expanded);
}

void CBaseTemplateDlg::onProgramOptions() {
    if (activeOptions_ != nullptr) {
        // One options dialog at a time: asked for again while it runs (the
        // tray's menu still works then), the open one comes to the front
        // and keeps its model.
        platform::current().host.raiseModalDialog(ids::kOptionsDialog);
        return;
    }
    CProgramOptions options;
    // Points to a local object, so it may be used only while doModal runs and is cleared right
    // after. Being non-null is also the sign that a dialog is open.
    activeOptions_ = &options;
    const bool ok = options.doModal();
    activeOptions_ = nullptr;
    // A cancelled dialog leaves the settings in force; an accepted one has them loaded again and
    // the topmost state applied.
    if (ok) {
        loadSettings();
        applyAlwaysOnTop(false);
    }
}

void CBaseTemplateDlg::onAbout() {
    CAboutDlg about;
    // Valid only while the dialog runs, as it points to a local object.
    activeAbout_ = &about;
    about.doModal();
    activeAbout_ = nullptr;
}

// Paints from back to front: skin with its texts, buttons, hint picture, ticker strip. The skin
// covers the canvas, so it has to come first.
void CBaseTemplateDlg::paint(Canvas& canvas) {
    platform::WindowHost& host = platform::current().host;
    if (host.isMinimised()) {
        const Size size = canvas.size();
        canvas.fill({0, 0, size.width, size.height}, Rgb{240, 240, 240});
        if (!applicationIcon.empty()) {
            // Centres the icon: a 32 pixel icon on a canvas 100 wide starts at 34.
            canvas.blitTransparent(applicationIcon, {(size.width - applicationIcon.width) / 2,
                                                     (size.height - applicationIcon.height) / 2});
        }
        return;
    }
    paintSkin(canvas);
    for (const CBitmapBtn* button :
         {&autoPlayButton, &showHintButton, &playHintButton, &collapseButton}) {
        button->draw(canvas, host.controlRect(button->id()));
    }
    if (expanded) {
        display.paint(canvas);
    }
    tickerStrip.draw(canvas);
}

void CBaseTemplateDlg::onClose() {
    platform::WindowHost& host = platform::current().host;
    host.removeTrayIcon(ids::kTrayIconId);
    host.closeMainWindow();
}

CBaseTemplateDlg& CBaseTemplateApp::initInstance() {
    dialog_ = std::make_unique<CBaseTemplateDlg>();
    // Installed before onInitDialog, which arms the first timers. The handler holds a plain
    // pointer, so the dialog must live as long as timers can fire.
    platform::current().host.setTimerHandler(
        [dialog = dialog_.get()](platform::TimerId id) { dialog->onTimer(id); });
    dialog_->onInitDialog();
    return *dialog_;
}

} // namespace tess
