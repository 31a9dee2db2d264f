/*
 * Turns end-of-game screens into the games, best and tokens panes, and moves the window into the
 * tray and back. Minimising arms a timer whose handler in onTimer adds the tray icon and hides the
 * window; a double click on the icon or the restore command shows the window again and removes the
 * icon. Choices from the tray menu go through onCommand like any other command.
 */
#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "app/WebAddresses.h"
#include "gamescreen/GameScreenState.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"

#include <limits>
#include <string>

namespace tess {

namespace {
constexpr std::uint32_t kTrayHideDelayMs = 100;
} // namespace

// The end screen stays up over many passes, so gameEndArmed lets only the first one count: five
// passes over one end screen add one game. It is armed again once that element is gone and the
// game is in the foreground.
void CBaseTemplateDlg::updateStatistics(const ScreenState& state) {
    Statistics& st = appState().statistics;
    if (elementShows(state, kEndOfGameElement)) {
        if (!st.gameEndArmed) {
            return;
        }
        st.gameEndArmed = false;
        // The tokens screen ends no game of the player's.
        if (!gameScreenState().area.anchorInLeftThird) {
            ++st.gamesCounted;
        }
        std::int32_t n = screen.readScore();
        // An unreadable score counts as 0, so it cannot lower the total. The sum below stops at
        // the limit: with a total of 2147483600 and a score of 100 only 47 fit, and the total
        // becomes 2147483647.
        if (n < 0) {
            n = 0;
        }
        if (n > st.bestGameScore) {
            st.bestGameScore = n;
        }
        // A long unattended run must not wrap the sum round to a negative.
        st.tokenTotal = n > std::numeric_limits<std::int32_t>::max() - st.tokenTotal
                            ? std::numeric_limits<std::int32_t>::max()
                            : st.tokenTotal + n;
        setPaneText(2, "Games: " + std::to_string(st.gamesCounted), true);
        setPaneText(3, "Best: " + std::to_string(st.bestGameScore), true);
        setPaneText(4, "Tokens: " + std::to_string(st.tokenTotal), true);
    } else if (screen.isGameForeground()) {
        st.gameEndArmed = true;
    }
}

void CBaseTemplateDlg::onSysCommandMinimise() {
    platform::WindowHost& host = platform::current().host;
    if (appSettings().MinimizeToTray) {
        host.armTimer(ids::TIMER_TRAY_HIDE, kTrayHideDelayMs);
    }
    host.showWindow(platform::ShowMode::Minimise);
}

std::int32_t CBaseTemplateDlg::onTrayNotify(std::uint32_t iconId, std::uint32_t message) {
    if (iconId != ids::kTrayIconId) {
        return 0;
    }
    platform::Platform& p = platform::current();
    if (message == ids::kMsgRightButtonDown || message == ids::kMsgContextMenu) {
        const Point cursor = p.input.cursorPosition();
        // On Windows a tray menu closes on a click elsewhere only if its owner window is in the
        // foreground, so this precedes the menu.
        p.host.bringToForeground();
        const std::int32_t command = p.host.trackPopupMenu(ids::kTrayMenu, cursor);
        // Zero means that the menu was closed without a choice.
        if (command != 0) {
            onCommand(command);
        }
    } else if (message == ids::kMsgLeftDoubleClick) {
        p.host.showWindow(platform::ShowMode::Restore);
        p.host.removeTrayIcon(ids::kTrayIconId);
        p.host.bringToForeground();
    }
    return 0;
}

void CBaseTemplateDlg::onRestore() {
    platform::WindowHost& host = platform::current().host;
    host.showWindow(platform::ShowMode::Restore);
    host.removeTrayIcon(ids::kTrayIconId);
}

void CBaseTemplateDlg::openRoom(const char* tab) {
    platform::current().host.openUrl(web::roomPage(tab));
}

} // namespace tess
