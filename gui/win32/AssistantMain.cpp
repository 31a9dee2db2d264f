// tessarine.exe: the assistant on Windows. It has no command line: the
// settings file holds everything a user can change.

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "gui/win32/SystemHeaders.h"
#include "gui/win32/Win32WindowHost.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "platform/win32/Win32Platform.h"
#include "settings/SettingsLocation.h"
#include "solver/Engine.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
// The headers below need the types of <windows.h>.
#include <commctrl.h>

namespace tess::gui::win32 {

namespace {

// The main window's client area is the skin's size.
Size skinSize() {
    const RgbImage skin = loadPicture(ids::kSkin).rgb();
    return skin.empty() ? Size{227, 328} : Size{skin.width, skin.height};
}

// What a desktop test needs from the running assistant, switched on by the
// environment only:
// - TESSARINE_TEST_STATE=FILE: four times a second the panes, auto-play and
//   the running dialog are written to FILE, replaced whole;
// - TESSARINE_TEST_COMMANDS=FILE: lines written there are carried out and
//   the file removed: "command ID" (a button or menu command),
//   "end-dialog OK|CANCEL" (the running modal dialog's button, pressed),
//   "pointer-over ID" (the window comes to the front and the mouse pointer
//   moves to the middle of control ID), "pointer-at X Y" (to a point of the
//   screen) and "click-over ID" (a left click there, as the user's mouse
//   would give it).
class TestHook {
  public:
    explicit TestHook(Win32WindowHost& host) : host_(host) {
        const char* state = std::getenv("TESSARINE_TEST_STATE");
        const char* commands = std::getenv("TESSARINE_TEST_COMMANDS");
        state_ = state != nullptr ? state : "";
        commands_ = commands != nullptr ? commands : "";
        if (!state_.empty() || !commands_.empty()) {
            host_.setOwnTimer(kTimer, 250, [this] { tick(); });
        }
    }

  private:
    static constexpr UINT_PTR kTimer = 0x7E57;

    void tick() {
        runCommands();
        writeState();
    }

    void runCommands() {
        if (commands_.empty()) {
            return;
        }
        std::ifstream in(commands_);
        if (!in) {
            return;
        }
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        in.close();
        std::error_code ec;
        std::filesystem::remove(commands_, ec);
        for (const std::string& l : lines) {
            std::istringstream words(l);
            std::string verb;
            std::string argument;
            words >> verb >> argument;
            if (verb == "command" && host_.dialog() != nullptr) {
                host_.dialog()->onCommand(std::atoi(argument.c_str()));
            } else if (verb == "end-dialog" && host_.activeDialog() != nullptr) {
                // As the dialog's own button: OK in the options dialog saves.
                const WORD button = argument == "OK" ? IDOK : IDCANCEL;
                PostMessageA(host_.activeDialog(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            } else if (verb == "pointer-over" || verb == "click-over") {
                pointTo(std::atoi(argument.c_str()), verb == "click-over");
            } else if (verb == "pointer-at") {
                std::string y;
                words >> y;
                SetCursorPos(std::atoi(argument.c_str()), std::atoi(y.c_str()));
            }
        }
    }

    void pointTo(int control, bool click) {
        HWND window = GetDlgItem(host_.hwnd(), control);
        RECT r{};
        if (window == nullptr || !GetWindowRect(window, &r)) {
            return;
        }
        SetForegroundWindow(host_.hwnd());
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (click) {
            INPUT press[2] = {};
            press[0].type = INPUT_MOUSE;
            press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            press[1].type = INPUT_MOUSE;
            press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, press, sizeof(INPUT));
        }
    }

    void writeState() {
        CBaseTemplateDlg* dialog = host_.dialog();
        if (state_.empty() || dialog == nullptr) {
            return;
        }
        std::ostringstream out;
        for (std::int32_t i = 0; i < CSkinDialog::kPaneCount; ++i) {
            out << "pane" << i << ' ' << dialog->paneText(i) << '\n';
        }
        const Statistics& st = appState().statistics;
        out << "autoplay " << (controllerFlags().autoPlayActive ? 1 : 0) << '\n'
            << "game_found " << (dialog->screen.isGameAreaKnown() ? 1 : 0) << '\n'
            << "games " << st.gamesCounted << '\n'
            << "best " << st.bestGameScore << '\n'
            << "tokens " << st.tokenTotal << '\n'
            << "dialog " << (host_.activeDialog() != nullptr ? 1 : 0) << '\n';
        const TickerStripPane::View strip = dialog->tickerStrip.view();
        out << "ticker " << (strip.visible ? 1 : 0) << ' ' << strip.text << '\n';
        // For traces of a run, as the Linux front-end writes them.
        const ControllerFlags& flags = controllerFlags();
        out << "sinceprogress "
            << (flags.autoPlayActive
                    ? platform::current().clock.tickCount() - flags.autoPlayStartTick
                    : 0)
            << '\n';
        const MovePlayingState& moves = gameScreenState().moves;
        out << "inputwaits " << moves.inputsWaitedFor << ' ' << moves.readingsBehind << ' '
            << moves.inputsNeverShown << '\n';
        // The picture buttons' faces: lit, pressed.
        for (const CBitmapBtn* b : {&dialog->autoPlayButton, &dialog->showHintButton,
                                    &dialog->playHintButton, &dialog->collapseButton}) {
            out << "button" << b->id() << ' ' << (b->hover ? 1 : 0) << ' ' << (b->pressed ? 1 : 0)
                << '\n';
        }
        const std::string temporary = state_ + ".new";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << out.str();
        }
        MoveFileExA(temporary.c_str(), state_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    Win32WindowHost& host_;
    std::string state_;
    std::string commands_;
};

// ---------------------------------------------------------------------------
// Process-wide state: what the console's handler thread needs to ask the
// user-interface thread to end the program: the main window, and an event set
// once the program's loop is over.
// ---------------------------------------------------------------------------
struct ConsoleEnd {
    std::atomic<HWND> window{nullptr};
    HANDLE ended = nullptr;
};

ConsoleEnd& consoleEnd() {
    static ConsoleEnd state;
    return state;
}

// The system gives a console's handler about five seconds before it ends
// the process itself.
constexpr DWORD kConsoleEndWaitMs = 4000;

// Ctrl+C, Ctrl+Break, the console closed, log-off or shut-down (when the
// program has a console): ended as Exit ends it, on the user-interface thread.
BOOL WINAPI onConsoleEvent(DWORD) {
    ConsoleEnd& end = consoleEnd();
    HWND window = end.window.load();
    if (window == nullptr || !PostMessageA(window, Win32WindowHost::kEndRequestMessage, 0, 0)) {
        return FALSE; // the system's way: the process ends now
    }
    WaitForSingleObject(end.ended, kConsoleEndWaitMs);
    return TRUE;
}

int runAssistant() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    platform::win32::Win32Platform system;
    Win32WindowHost host;
    if (!host.createMainWindow(skinSize())) {
        MessageBoxA(nullptr, "Tessarine cannot make its window.", "Tessarine",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    platform::Platform services{system.desktop, system.input,   system.clock,
                                host,           system.process, system.web};
    platform::install(&services);
    // Under Program Files a player cannot write beside the program: the
    // settings then live in the user's application data folder.
    chooseSettingsFileAtStartup();
    consoleEnd().ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    consoleEnd().window = host.hwnd();
    SetConsoleCtrlHandler(&onConsoleEvent, TRUE);
    int status = 0;
    {
        CBaseTemplateApp application;
        host.attachDialog(&application.initInstance());
        ShowWindow(host.hwnd(), SW_SHOW);
        host.requestRepaint();
        TestHook hook(host);
        status = host.run();
        host.attachDialog(nullptr);
        // A solver worker still running finishes before anything it uses
        // is gone.
        Engine::waitForWorker();
    }
    consoleEnd().window = nullptr;
    SetEvent(consoleEnd().ended);
    platform::install(nullptr);
    return status;
}

} // namespace

} // namespace tess::gui::win32

int main() {
    return tess::gui::win32::runAssistant();
}
