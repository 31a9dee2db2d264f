/*
 * Decides what can be clicked on each screen and what a click does. elementArea reads only state_,
 * and mouseDown and mouseUp use it to find the element and to confirm it on release before they
 * call activate. activate then moves the game along: lobby, chooser, start dialog, table, an end
 * screen, bonus, and back to the lobby, by way of the tokens screen if the prize is collected.
 * Choices held in variant_ must be copied into state_ before their screen can show them.
 */
#include "practice/Table.h"
#include "practice/TableInternals.h"

#include <algorithm>

namespace tess::practice {

using detail::index;

// The answer changes with the screen, the card and the drawer, so ask again after any state change
// instead of keeping a result. A number that the current screen does not use gives nothing.
std::optional<Rect> Table::elementArea(std::int32_t k) const {
    const TableState& s = state_;
    switch (s.screen) {
    case Screen::Lobby:
        if (k == 1)
            return layout::kPlayButton;
        break;
    case Screen::Chooser:
        if (k == 6 && s.chooserPageHasPuzzle)
            return layout::kChooseButton;
        if (k == 7 && s.chooserHasNextPage)
            return layout::kNextPageArrow;
        break;
    case Screen::StartDialog:
        if (k == 13)
            return layout::kStartButton;
        break;
    case Screen::Table:
        if (k == 4)
            return layout::kNewGameButton;
        if (k == 12)
            return layout::kRulersToggle;
        if (k == 5 && s.bonusIcon)
            return layout::kBonusIcon;
        // A card adds its own buttons but leaves New game, the rulers and the bonus icon above
        // clickable. Without the keep button, a shuffle card can be answered only by shuffling.
        if (s.card == TableCard::Shuffle) {
            if (k == 2)
                return layout::kCardShuffleButton;
            if (k == 3 && s.cardKeepButton)
                return layout::kCardKeepButton;
        }
        if (s.card == TableCard::Tip && k == 3)
            return layout::kCardKeepButton;
        if (s.card == TableCard::StillThere && k == 8)
            return layout::kCardContinueButton;
        // The handle is out of reach under a card or while a piece is carried, so the drawer
        // cannot be closed by a click in the middle of a drag.
        if (s.card == TableCard::None && k == 11 && s.drawerOpen && !s.carrying)
            return layout::kDrawerHandle;
        break;
    case Screen::ResultsCard:
        if (k == 14)
            return layout::kPlayAgainButton;
        break;
    case Screen::TimesUp:
        if (k == 14)
            return layout::kTimesUpContinue;
        break;
    case Screen::Bonus:
        if (k == 0 && s.bonusCollect)
            return layout::kBonusCollect;
        if (k == 9 && s.bonusClose)
            return layout::kBonusCloseBox;
        if (k == 10 && s.bonusNoThanks)
            return layout::kBonusNoThanks;
        break;
    case Screen::Tokens:
        if (k == 14)
            return layout::kTokensOk;
        break;
    }
    return std::nullopt;
}

std::vector<std::int32_t> Table::shownElements() const {
    std::vector<std::int32_t> shown;
    for (std::int32_t k = 0; k < layout::kElementCount; ++k) {
        if (elementArea(k)) {
            shown.push_back(k);
        }
    }
    if (state_.screen == Screen::Table && state_.drawerOpen) {
        // elementArea has no area for 16, so the screw is listed as shown but a press on it
        // activates nothing.
        shown.push_back(16); // the drawer's brass screw
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Does not check that the element is shown; the caller must have done so, as mouseUp does through
// elementArea.
void Table::activate(std::int32_t element) {
    switch (element) {
    case 0: // Collect
        // The prize joins the balance first, because the counts take the balance and not the gain:
        // 20 tokens and a prize of 15 add 35 to shownTotal.
        state_.tokens += variant_.prize;
        state_.screen = Screen::Tokens;
        counts_.bestScore = std::max(counts_.bestScore, state_.tokens);
        counts_.shownTotal += state_.tokens;
        break;
    case 1: // Play
        // The variant must be renewed before the lines below read its chooser layout, button look
        // and score font.
        variant_ = variantFor(counts_.gamesStarted);
        chooserPages_.clear();
        // Each page is {has a puzzle, has a next page}. There is no way back, so every layout ends
        // on a page with a puzzle; layout 1 opens on a page that offers only the arrow.
        switch (variant_.chooserLayout) {
        case 0:
            chooserPages_ = {{true, false}};
            break;
        case 1:
            chooserPages_ = {{false, true}, {true, false}};
            break;
        default:
            chooserPages_ = {{true, true}, {true, false}};
            break;
        }
        state_.screen = Screen::Chooser;
        state_.buttonLook = variant_.buttonLook;
        state_.scoreFont = variant_.scoreFont;
        showChooserPage(0);
        break;
    case 2: // Shuffle
    {
        // Only pieces lying on the table are scattered again; those in the drawer or the side tray
        // stay where they are.
        std::vector<std::int32_t> loose;
        for (const std::int32_t k : state_.drawOrder) {
            if (state_.pieces[index(k)].location == PieceLocation::Table) {
                loose.push_back(k);
            }
        }
        scatter(loose, PieceLocation::Table, scatterRng_);
    }
        state_.card = TableCard::None;
        break;
    case 3: // Keep, Got it
    case 8: // Continue
        state_.card = TableCard::None;
        break;
    case 4: // New game
        ++counts_.gamesAbandoned;
        // New game goes straight to the start dialog, past the Play case, so the variant has to be
        // renewed here as well.
        variant_ = variantFor(counts_.gamesStarted);
        state_.screen = Screen::StartDialog;
        break;
    case 5:
        // Hiding the icon also removes its clickable area, so one showing pays its 5 tokens once.
        state_.bonusIcon = false;
        state_.tokens += 5;
        break;
    case 6: // Choose
        state_.screen = Screen::StartDialog;
        break;
    case 7: // next page
        showChooserPage(state_.chooserPage + 1);
        break;
    case 9:
    case 10:
        state_.screen = Screen::Lobby;
        break;
    case 11: // the drawer's handle: it closes, for good
        // The rail piece goes to the tray first and loses its pick there. Any other picked piece
        // in the drawer is unpicked below, since it is no longer visible once the drawer is shut.
        slideRailPieceIntoTray();
        state_.drawerOpen = false;
        if (state_.picked >= 0 &&
            state_.pieces[index(state_.picked)].location == PieceLocation::Drawer) {
            state_.picked = -1;
        }
        break;
    case 12:
        state_.rulersOn = !state_.rulersOn;
        break;
    case 13: // Start
        startPuzzle();
        break;
    case 14:
        // Three screens share element 14: the tokens screen leads to the lobby, while the results
        // card and time's up lead to the bonus screen.
        if (state_.screen == Screen::Tokens) {
            state_.screen = Screen::Lobby;
        } else {
            state_.bonusCollect = variant_.bonusCollect;
            state_.bonusNoThanks = variant_.bonusNoThanks;
            state_.bonusClose = variant_.bonusClose;
            state_.bonusDimmed = variant_.bonusDimmed;
            state_.screen = Screen::Bonus;
        }
        break;
    default:
        break;
    }
}

void Table::showChooserPage(std::int32_t page) {
    // A page outside the list is ignored and the current one stays.
    if (page < 0 || page >= static_cast<std::int32_t>(chooserPages_.size())) {
        return;
    }
    state_.chooserPage = page;
    state_.chooserPageHasPuzzle = chooserPages_[index(page)].hasPuzzle;
    state_.chooserHasNextPage = chooserPages_[index(page)].hasNext;
}

} // namespace tess::practice
