/*
 * Chooses the top-level window to treat as the game and offers a title search among a window's
 * descendants. GameScreen::findGameWindow keeps the locked window while it is usable; otherwise it
 * takes the first suitable entry from listCandidateWindows. Once an anchor is known, that entry
 * must also be the window showing at the anchor's screen point, and only then is it locked. The
 * result goes into gameWindow and the lock into the shared area state, so later calls depend on
 * earlier ones.
 */
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "input/GeometryOps.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace tess {

namespace {

// How much of a title or class name is read, as the platform's text calls of
// the original desktop return them.
constexpr std::size_t kTitleLength = 250;
constexpr std::size_t kClassNameLength = 100;
constexpr std::size_t kChildTitleLength = 16768;

// A window has to be larger than this (outer rectangle, strictly) to show
// the game.
constexpr std::int32_t kMinimumWidth = 450;
constexpr std::int32_t kMinimumHeight = 400;

constexpr std::string_view kStoreTitle = "Microsoft Store";

// Text beyond the limit is cut off, so words past it cannot match in the title and class tests.
std::string readText(std::string text, std::size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                [](char a, char b) {
                                    // tolower is undefined for negative values, which a plain char
                                    // can hold for non-ASCII bytes, hence the casts.
                                    return std::tolower(static_cast<unsigned char>(a)) ==
                                           std::tolower(static_cast<unsigned char>(b));
                                });
    // An empty needle matches even an empty haystack, where the search result alone would equal
    // end(). This agrees with find in the case-sensitive branch.
    return it != haystack.end() || needle.empty();
}

bool contains(std::string_view haystack, std::string_view needle, bool caseSensitive) {
    if (caseSensitive) {
        return haystack.find(needle) != std::string_view::npos;
    }
    return containsIgnoringCase(haystack, needle);
}

bool isCandidate(const platform::Desktop& desktop, WindowHandle window,
                 const std::vector<std::string>& excludedClasses) {
    if (!desktop.isVisible(window) || desktop.isMinimised(window)) {
        return false;
    }
    const std::string title = readText(desktop.title(window), kTitleLength);
    if (title.empty()) {
        return false;
    }
    const std::string className = readText(desktop.className(window), kClassNameLength);
    // An excluded class matches anywhere in the name and with exact case, so a short entry can
    // rule out many windows.
    for (const std::string& excluded : excludedClasses) {
        if (className.find(excluded) != std::string::npos) {
            return false;
        }
    }
    if (title.find(kStoreTitle) != std::string::npos) {
        return false;
    }
    const Rect r = desktop.outerRect(window);
    // Both sides must exceed their minimum: 450 by 600 fails, 451 by 401 passes.
    return r.width() > kMinimumWidth && r.height() > kMinimumHeight;
}

} // namespace

std::vector<WindowHandle> GameScreen::listCandidateWindows() const {
    const platform::Desktop& desktop = platform::current().desktop;
    const std::vector<std::string> excluded = desktop.excludedWindowClasses();
    std::vector<WindowHandle> candidates;
    // The desktop's order is kept, and it matters because findGameWindow settles on the first
    // entry it does not skip.
    for (const WindowHandle window : desktop.topLevelWindows()) {
        if (isCandidate(desktop, window, excluded)) {
            candidates.push_back(window);
        }
    }
    return candidates;
}

WindowHandle GameScreen::findChildByTitle(WindowHandle parent,
                                          const std::vector<std::string>& required,
                                          const std::vector<std::string>& forbidden,
                                          bool caseSensitive) const {
    const platform::Desktop& desktop = platform::current().desktop;
    for (const WindowHandle child : desktop.descendants(parent)) {
        const std::string title = readText(desktop.title(child), kChildTitleLength);
        if (title.empty()) {
            continue;
        }
        // A title needs all the required texts and none of the forbidden ones. An empty required
        // list accepts any titled child, since all_of is true for an empty range.
        const bool hasAll = std::all_of(required.begin(), required.end(), [&](const auto& s) {
            return contains(title, s, caseSensitive);
        });
        const bool hasNone = std::none_of(forbidden.begin(), forbidden.end(), [&](const auto& s) {
            return contains(title, s, caseSensitive);
        });
        if (hasAll && hasNone) {
            return child;
        }
    }
    return kNoWindow;
}

bool GameScreen::findGameWindow() {
    const platform::Desktop& desktop = platform::current().desktop;
    GameAreaState& area = gameScreenState().area;
    const WindowHandle desktopWindow = desktop.desktopWindow();
    // Reset first, so a failed search cannot leave the previous window in place.
    gameWindow = kNoWindow;

    const WindowHandle locked = area.lockedGameWindow;
    // A locked window that fails these tests is not unlocked here; the candidate loop below drops
    // the lock when the anchor is known and another window comes first.
    if (locked != kNoWindow && locked != desktopWindow && desktop.exists(locked) &&
        desktop.isVisible(locked) && !desktop.isMinimised(locked)) {
        gameWindow = locked;
        return true;
    }

    // An anchor of (0, 0) stands for unknown. The first candidate is then accepted without being
    // locked.
    const bool anchorKnown = !(anchor == Point{0, 0});
    const WindowHandle ownWindow = controllerFlags().mainWindowHandle;
    for (const WindowHandle candidate : listCandidateWindows()) {
        if (candidate == ownWindow || candidate == desktopWindow) {
            continue;
        }
        gameWindow = candidate;
        if (anchorKnown && area.lockedGameWindow == kNoWindow) {
            // The game was seen in this window: it is the one to keep only if
            // the window is itself what shows at the anchor.
            Point onScreen = anchor;
            // The anchor is relative to the window, so a copy is converted to screen coordinates
            // and the member stays unchanged.
            windowToScreen(candidate, onScreen);
            if (topLevelWindow(desktop.windowAt(onScreen)) == candidate) {
                area.lockedGameWindow = candidate;
            }
        }
        // Reached with a mismatch when the anchor check failed or an older lock names another
        // window. The search then ends without trying further candidates, and the cleared lock
        // lets the next call test its first candidate afresh.
        if (anchorKnown && area.lockedGameWindow != candidate) {
            area.lockedGameWindow = kNoWindow;
            gameWindow = kNoWindow;
            return false;
        }
        // One accepted candidate ends the loop; only the assistant's own window and the desktop
        // are passed over.
        break;
    }
    return gameWindow != kNoWindow;
}

} // namespace tess
