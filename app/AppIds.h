/*
 * Each number only has meaning within its own group: kTrayIconId and kCmdOk are both 1, and that
 * is no clash because one names an icon and the other a command. Within a group the numbers must
 * differ, or two timers or commands could not be told apart. The auto-play code arms and kills its
 * timers by these ids.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The numbers the main window and its dialogs are built from: controls,
// commands, timers, pictures, menus and dialog templates. The front-ends build
// their windows and menus from the same numbers.
namespace tess::ids {

// --- dialog templates and menus ---
inline constexpr std::int32_t kAboutDialog = 100;
inline constexpr std::int32_t kMainDialog = 102;
inline constexpr std::int32_t kOptionsDialog = 130;
inline constexpr std::int32_t kMainMenu = 129;
inline constexpr std::int32_t kTrayMenu = 137;

// --- controls of the main window ---
inline constexpr std::int32_t kAutoPlayButton = 1003;
inline constexpr std::int32_t kShowHintButton = 1004;
inline constexpr std::int32_t kPlayHintButton = 1005;
inline constexpr std::int32_t kCollapseButton = 1006;
inline constexpr std::int32_t kHintPicture = 1009;
inline constexpr std::int32_t kTickerControl = 1010;

// --- commands ---
inline constexpr std::int32_t kCmdOk = 1;
inline constexpr std::int32_t kCmdCancel = 2;
inline constexpr std::int32_t kCmdProgramOptions = 32771;
inline constexpr std::int32_t kCmdRequestFeature = 32772;
inline constexpr std::int32_t kCmdAbout = 32774;
inline constexpr std::int32_t kCmdWebsite = 32775;
inline constexpr std::int32_t kCmdBugReport = 32777;
inline constexpr std::int32_t kCmdRoomTopics = 32778;
inline constexpr std::int32_t kCmdRoomTeens = 32779;
inline constexpr std::int32_t kCmdInstructions = 32781;
inline constexpr std::int32_t kCmdRoom20s = 32782;
inline constexpr std::int32_t kCmdRoom30s = 32783;
inline constexpr std::int32_t kCmdRoom40s = 32784;
inline constexpr std::int32_t kCmdRoom50 = 32785;
inline constexpr std::int32_t kCmdRestore = 32789;
inline constexpr std::int32_t kCmdTrayOptions = 32791;
inline constexpr std::int32_t kCmdExit = 57665;

// --- timers of the main window ---
inline constexpr std::uint32_t TIMER_TRAY_HIDE = 103;
inline constexpr std::uint32_t TIMER_MONITOR = 104;
// Killed at the start of a pass and armed again at its end while auto-play is on, with a period
// taken from the play speed.
inline constexpr std::uint32_t TIMER_AUTOPLAY = 105;
inline constexpr std::uint32_t TIMER_PLAY_TIME_LIMIT = 106;
// Armed once when auto-play starts and left to repeat each second until it stops.
inline constexpr std::uint32_t TIMER_CLOCK = 107;
inline constexpr std::uint32_t TIMER_CLOCK_ENABLE = 108;
// Its period changes between 500 and 3000 ms, so keepInFront arms it anew each time.
inline constexpr std::uint32_t TIMER_KEEP_FOREGROUND = 109;
inline constexpr std::uint32_t TIMER_DEFERRED_HINT = 110;
// Repeats every 20 ms while a step waits for the solver; deferredStep kills it once the solver is
// done.
inline constexpr std::uint32_t TIMER_DEFERRED_STEP = 112;

// --- pictures ---
inline constexpr std::int32_t kApplicationIcon = 128;
inline constexpr std::int32_t kPlayIcon = 133;
inline constexpr std::int32_t kBrowseIcon = 134;
inline constexpr std::int32_t kSkin = 156;
inline constexpr std::int32_t kMarker = 158;

// --- the tray icon ---
inline constexpr std::uint32_t kTrayIconId = 1;
inline constexpr std::uint32_t kTrayCallbackMessage = 1024 + 25;
inline constexpr std::uint32_t kMsgRightButtonDown = 516;
inline constexpr std::uint32_t kMsgLeftDoubleClick = 515;
inline constexpr std::uint32_t kMsgContextMenu = 123;

// The about box spells the same text out again as its product line, so a change here has to be
// made there too.
inline constexpr std::string_view kWindowTitle = "Tessarine 1.0 - Velmoor version";

} // namespace tess::ids
