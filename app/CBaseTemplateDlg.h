#pragma once

#include "app/CAboutDlg.h"
#include "app/CProgramOptions.h"
#include "app/CSkinDialog.h"
#include "app/SupportLibrary.h"
#include "app/TickerStripPane.h"
#include "app/ZorvaDisplay.h"
#include "canvas/Canvas.h"
#include "common/ActionList.h"
#include "common/ScreenState.h"
#include "gamescreen/GameScreen.h"
#include "solver/Engine.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerTime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tess {

// The main window: it drives the assistant from its timers and its four
// buttons. Every event is a call: the front-end (or a test) turns a firing
// timer into onTimer, a button into onCommand, a paint request into paint.
class CBaseTemplateDlg : public CSkinDialog {
  public:
    static constexpr std::int32_t kCollapseOffset = 232;
    // The status pane while auto-play cannot reach the whole board (part of
    // it lies outside the game window or off the screen).
    static constexpr const char* kBoardNotVisibleStatus = "Game board not fully visible";
    // The desktop rounds the game's colours (16-bit colour): no reading can
    // be trusted, so none is made.
    static constexpr const char* kColourDepthStatus = "Needs 24-bit colour";
    // The status pane when no game is found in a session whose native
    // windows the desktop cannot see (a Wayland session seen from X11): a
    // browser started as an X11 program can be seen (the README says how).
    static constexpr const char* kBrowserHiddenStatus = "Start the browser on X11";
    // The status pane while no browser zoom shows the game at its real size
    // (the display scale is one no zoom step makes up for): what the player
    // can do, in turns, since the pane holds about twenty characters.
    static constexpr std::array<const char*, 3> kNoZoomFitsStatus{
        "Game shown scaled:", "set display scale to", "100, 125 or 200 %"};
    static constexpr std::uint32_t kNoZoomFitsTurnMs = 2000;

    CBaseTemplateDlg();
    ~CBaseTemplateDlg() override;

    // --- the events the front-end delivers ---
    // Start-up. True: the default focus is to be set.
    bool onInitDialog();
    void onTimer(std::uint32_t id);
    // A button or menu command.
    void onCommand(std::int32_t id);
    // The system menu's minimise request; the window then minimises as usual.
    void onSysCommandMinimise();
    // The tray icon's callback: `iconId` and the mouse message.
    std::int32_t onTrayNotify(std::uint32_t iconId, std::uint32_t message);
    // The close box, or "Exit" from the tray menu.
    void onClose();
    // Paints the whole client area.
    void paint(Canvas& canvas);

    // --- the commands ---
    void onAutoPlay();
    void onShowHint();
    void onPlayHint();
    void onCollapse();
    void onProgramOptions();
    void onRestore();
    void onAbout();

    // --- the passes ---
    void monitorPass();
    void monitorStep();
    void autoPlayPass();
    void autoPlayStep();
    void deferredStep();
    void deferredHint();
    void keepInFront();
    void clockTick();
    void armPlayTimeLimit();
    void updateStatistics(const ScreenState& state);

    // While a modal dialog runs, the model the front-end shows; else null.
    CProgramOptions* activeOptions() const { return activeOptions_; }
    CAboutDlg* activeAbout() const { return activeAbout_; }

    Engine solver;
    GameScreen screen;
    ZorvaDisplay display;
    RgbImage applicationIcon;
    bool readyForStep = false;
    bool clockEnabled = false;
    // Local time, whole seconds, at which auto-play was last switched on.
    LocalSeconds autoPlayStartTime = 0;

    StatusBarTicker ticker;
    TickerStripPane tickerStrip;
    SupportLibrary support;

  private:
    void setStatus(const std::string& text) { setPaneText(0, text, true); }
    void applyAlwaysOnTop(bool atStartup);
    void scaleForDpi();
    void openRoom(const char* tab);

    CProgramOptions* activeOptions_ = nullptr;
    CAboutDlg* activeAbout_ = nullptr;
};

// The application object: makes the main window, runs it, and ends the
// program when it closes.
class CBaseTemplateApp {
  public:
    CBaseTemplateApp() = default;
    virtual ~CBaseTemplateApp() = default;

    // Makes the main window and starts it. The front-end then runs its loop
    // until the window asks to close.
    CBaseTemplateDlg& initInstance();
    CBaseTemplateDlg* mainWindow() const { return dialog_.get(); }

  private:
    std::unique_ptr<CBaseTemplateDlg> dialog_;
};

} // namespace tess
