/*
 * Starts the table in the lobby and works out how one game differs from the next. variantFor
 * depends only on the options and the game number, so asking twice about one game gives the same
 * answer. The constructor asks for game 0, and activate asks again with the count of started games
 * on Play and New game. Two small functions turn enum values into words.
 */
#include "practice/Table.h"

namespace tess::practice {

Table::Table(const TableOptions& options) : options_(options) {
    variant_ = variantFor(0);
    state_.screen = Screen::Lobby;
}

Table::Variant Table::variantFor(std::int32_t game) const {
    // Each choice cycles through all its values over consecutive games,
    // starting at a point drawn from the seed, so that a few games show every
    // variant.
    Lcg rng(options_.seed * 7919u + 3u);
    // Each call uses up one draw, so a call added, dropped or made conditional shifts the choices
    // after it. With a draw of 6, cycle(4) gives 2, 3, 0 for games 0, 1, 2.
    const auto cycle = [&](std::int32_t n) { return (rng.next() + game) % n; };
    Variant v;
    const std::int32_t size = cycle(4);
    v.pieceCount = options_.pieceCount != 0 ? options_.pieceCount : (size == 3 ? 80 : 40);
    // True for games 4 to 7, 12 to 15 and so on, so among seed-sized puzzles every second 80-piece
    // one has the mark.
    v.largePieceMark = v.pieceCount == 80 && (game / 4) % 2 == 1;
    switch (cycle(4)) {
    case 0:
        v.startCard = TableCard::None;
        break;
    case 1:
        v.startCard = TableCard::Shuffle;
        break;
    case 2:
        v.startCard = TableCard::Shuffle;
        v.cardKeepButton = false;
        break;
    default:
        v.startCard = TableCard::Tip;
        break;
    }
    v.stillThere = cycle(2) == 0;
    // The bonus screen shows a non-empty subset of its three buttons.
    const std::int32_t subset = 1 + cycle(7);
    // subset is 1 to 7, so at least one button leads off the screen; 5 gives Collect and the close
    // box.
    v.bonusCollect = (subset & 1) != 0;
    v.bonusNoThanks = (subset & 2) != 0;
    v.bonusClose = (subset & 4) != 0;
    v.bonusDimmed = cycle(3) == 0;
    v.chooserLayout = cycle(3);
    v.buttonLook = cycle(2);
    v.scoreFont = cycle(kScoreFonts);
    Lcg prizes(options_.seed + 31u * static_cast<std::uint32_t>(game));
    v.prize = 10 + prizes.next() % 41;
    return v;
}

const char* cardName(TableCard card) {
    switch (card) {
    case TableCard::None:
        return "none";
    case TableCard::Shuffle:
        return "shuffle";
    case TableCard::Tip:
        return "tip";
    case TableCard::StillThere:
        return "still there";
    }
    return "?";
}

const char* screenName(Screen s) {
    switch (s) {
    case Screen::Lobby:
        return "lobby";
    case Screen::Chooser:
        return "chooser";
    case Screen::StartDialog:
        return "start dialog";
    case Screen::Table:
        return "table";
    case Screen::ResultsCard:
        return "results card";
    case Screen::TimesUp:
        return "time's up";
    case Screen::Bonus:
        return "bonus";
    case Screen::Tokens:
        return "tokens";
    }
    return "?";
}

} // namespace tess::practice
