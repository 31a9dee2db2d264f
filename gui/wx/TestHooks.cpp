/*
 * Lets a test outside the process watch and drive the assistant through two files, polled by one
 * timer on the GUI thread. Each tick first takes in the command file and queues its lines for the
 * event loop, then writes a snapshot of the window, the game and the solver as lines that begin
 * with a key. Commands enter through the same handlers that the window and the tray use, and their
 * effect shows in a later snapshot. Without a controller dialog there is no snapshot, and commands
 * are dropped.
 */
#include "gui/wx/TestHooks.h"

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "gui/wx/MainFrame.h"
#include "gui/wx/NativeWindow.h"
#include "gui/wx/WxWindowHost.h"
#include "platform/Platform.h"
#include "solver/SolverState.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace tess::gui {

namespace {
constexpr int kPeriodMs = 250;

// An unset variable and an empty one give the same result: that half of the hook stays off.
std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Takes the first modal dialog in the toolkit's list of top-level windows. When dialogs are
// nested, the count from modalDialogCount tells a test that there is more than one.
wxDialog* runningModalDialog() {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(w);
        if (dialog != nullptr && dialog->IsModal()) {
            return dialog;
        }
    }
    return nullptr;
}

int modalDialogCount() {
    int count = 0;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(w);
        count += dialog != nullptr && dialog->IsModal() ? 1 : 0;
    }
    return count;
}
} // namespace

TestHook::TestHook(MainFrame& frame) : frame_(frame) {}

void TestHook::startIfWanted() {
    stateFile_ = fromEnvironment("TESSARINE_TEST_STATE");
    commandFile_ = fromEnvironment("TESSARINE_TEST_COMMANDS");
    // Either file alone is enough to start the timer; Notify then skips the half that has no file.
    if (!stateFile_.empty() || !commandFile_.empty()) {
        Start(kPeriodMs, wxTIMER_CONTINUOUS);
    }
}

// The snapshot written in this tick does not show the commands read in it yet: runCommands only
// queues them.
void TestHook::Notify() {
    if (!commandFile_.empty()) {
        runCommands();
    }
    if (!stateFile_.empty()) {
        writeState();
    }
}

void TestHook::writeState() {
    CBaseTemplateDlg* dialog = frame_.dialog();
    if (dialog == nullptr) {
        return;
    }
    WxWindowHost& host = frame_.host();
    std::ostringstream out;
    out << "window " << host.mainWindow() << '\n';
    out << "shown " << host.isShown() << '\n';
    out << "minimised " << host.isMinimised() << '\n';
    out << "ontop " << host.alwaysOnTop() << '\n';
    out << "tray " << host.trayIcon().has_value() << '\n';
    out << "expanded " << dialog->expanded << '\n';
    out << "autoplay " << controllerFlags().autoPlayActive << '\n';
    out << "gamefound " << dialog->screen.isGameAreaKnown() << '\n';
    for (std::int32_t i = 0; i < CSkinDialog::kPaneCount; ++i) {
        out << "pane" << i << ' ' << dialog->paneText(i) << '\n';
    }
    const Statistics& st = appState().statistics;
    out << "games " << st.gamesCounted << '\n';
    out << "best " << st.bestGameScore << '\n';
    out << "tokens " << st.tokenTotal << '\n';
    std::int32_t markers = 0;
    for (const Point& m : dialog->display.markers()) {
        // Markers not in use are (-1, -1).
        markers += (m.x != -1 || m.y != -1) ? 1 : 0;
    }
    out << "markers " << markers << '\n';
    out << "markerpaints " << frame_.markerPaints() << '\n';
    const TickerStripPane::View strip = dialog->tickerStrip.view();
    // The text goes last because it may contain spaces; a reader splits off the two numbers and
    // takes the rest of the line.
    out << "ticker " << strip.visible << ' ' << strip.paints << ' ' << strip.text << '\n';
    // Control rectangles are relative to the client panel, while a test clicks in screen
    // coordinates. With the panel's corner at x = 300, a button whose left is 10 is written as
    // 310.
    const wxPoint origin = frame_.clientPanel()->ClientToScreen(wxPoint(0, 0));
    for (const std::int32_t id :
         {ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton, ids::kCollapseButton}) {
        const Rect r = host.controlRect(id);
        out << "button " << id << ' ' << origin.x + r.left << ' ' << origin.y + r.top << ' '
            << origin.x + r.right << ' ' << origin.y + r.bottom << ' ' << host.isControlEnabled(id)
            << ' ' << host.controlWindow(id) << '\n';
    }
    // For traces of a run: how long since auto-play last made progress (the
    // stuck rule starts a new game after 7 s), whether the solver works,
    // whether the game is in front, and what each timer cost.
    const ControllerFlags& flags = controllerFlags();
    // The start tick counts only while auto-play runs, so 0 is written otherwise.
    out << "sinceprogress "
        << (flags.autoPlayActive ? platform::current().clock.tickCount() - flags.autoPlayStartTick
                                 : 0)
        << '\n';
    out << "solverbusy " << solverState().solverRunning.load(std::memory_order_acquire) << '\n';
    out << "gameforeground " << dialog->screen.isGameForeground() << '\n';
    out << "readyforstep " << dialog->readyForStep << '\n';
    out << "singlehint " << flags.singleHintMode << '\n';
    out << "screenstate " << dialog->display.screenState() << '\n';
    out << "screenkind " << gameScreenState().area.screenKind << '\n';
    const MovePlayingState& moves = gameScreenState().moves;
    out << "inputwaits " << moves.inputsWaitedFor << ' ' << moves.readingsBehind << ' '
        << moves.inputsNeverShown << '\n';
    // Totals since the host was made, not per snapshot: 4 firings and 2000 microseconds mean 500
    // on average. For the cost of one period, subtract two snapshots.
    for (const auto& [id, use] : host.timerUse()) {
        out << "timer " << id << ' ' << use.firings << ' ' << use.microseconds << '\n';
    }
    const wxDialog* modal = runningModalDialog();
    out << "dialog " << (modal == nullptr ? std::string("none") : modal->GetTitle().utf8_string())
        << '\n';
    out << "dialogs " << modalDialogCount() << '\n';
    // Written beside the real file and then renamed over it, so that a test reading at any moment
    // gets a whole snapshot, old or new. The inner scope closes the stream, and so flushes it,
    // before the rename.
    const std::string temporary = stateFile_ + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
        if (!file) {
            return;
        }
    }
    // The error code keeps a failed rename from throwing inside the timer; the next tick tries
    // again.
    std::error_code ec;
    std::filesystem::rename(temporary, stateFile_, ec);
}

void TestHook::runCommands() {
    std::error_code ec;
    if (!std::filesystem::exists(commandFile_, ec)) {
        return;
    }
    std::vector<std::string> lines;
    {
        std::ifstream file(commandFile_);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
    }
    // Removed before any line has run: to a test, a vanished file means the commands were taken,
    // not that they are done.
    std::filesystem::remove(commandFile_, ec);
    for (const std::string& line : lines) {
        // Out of the timer: a command may run a modal dialog, and this timer
        // has to keep running meanwhile to end it.
        wxTheApp->CallAfter([this, line] { runCommand(line); });
    }
}

void TestHook::runCommand(const std::string& line) {
    CBaseTemplateDlg* dialog = frame_.dialog();
    if (dialog == nullptr) {
        return;
    }
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // A missing number leaves the 0 set beforehand, and that is passed on. An unknown verb does
    // nothing.
    if (verb == "command") {
        std::int32_t id = 0;
        in >> id;
        dialog->onCommand(id);
    } else if (verb == "minimise") {
        frame_.Iconize(true);
    } else if (verb == "tray") {
        std::uint32_t message = 0;
        in >> message;
        dialog->onTrayNotify(ids::kTrayIconId, message);
    } else if (verb == "menu-answer") {
        std::int32_t id = 0;
        in >> id;
        // Used once: the next trackPopupMenu returns it without showing a menu, so this line has
        // to come before the command that opens the menu.
        frame_.host().nextMenuAnswer = id;
    } else if (verb == "end-dialog") {
        std::string button;
        in >> button;
        if (wxDialog* modal = runningModalDialog()) {
            // OK goes through the dialog's own OK handler, as a click would.
            if (button == "OK") {
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                // An event built by hand has no sender, so the dialog is named as its source.
                ok.SetEventObject(modal);
                modal->GetEventHandler()->ProcessEvent(ok);
            } else {
                // Any word other than OK, or none, cancels; the dialog's own handlers are not
                // asked.
                modal->EndModal(wxID_CANCEL);
            }
        }
    }
}

} // namespace tess::gui
