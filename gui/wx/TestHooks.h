#pragma once

#include <string>
#include <wx/timer.h>

namespace tess::gui {

class MainFrame;

// What a desktop test needs from the running assistant, switched on by the
// environment only (the program has no command line):
// - TESSARINE_TEST_STATE=FILE: four times a second the window's state (the
//   panes, auto-play, tray, the buttons' places on the screen, the hint
//   markers, the dialog that runs) is written to FILE, replaced whole;
// - TESSARINE_TEST_COMMANDS=FILE: a test writes lines there, which are
//   carried out and the file removed: "command ID" (a menu or button
//   command), "minimise" (the window manager's minimise), "tray MESSAGE"
//   (the tray icon's callback), "menu-answer ID" (what the next popup menu
//   returns), "end-dialog OK|CANCEL" (the running modal dialog's button).
class TestHook final : public wxTimer {
  public:
    explicit TestHook(MainFrame& frame);
    // Starts it when the environment asks for it.
    void startIfWanted();
    void Notify() override;

  private:
    void writeState();
    void runCommands();
    void runCommand(const std::string& line);

    MainFrame& frame_;
    std::string stateFile_;
    std::string commandFile_;
};

} // namespace tess::gui
