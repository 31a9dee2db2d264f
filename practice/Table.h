#pragma once

#include "common/Geometry.h"
#include "common/Lcg.h"
#include "common/Tick.h"
#include "practice/PuzzleCutter.h"
#include "practice/TableLayout.h"
#include "practice/TableState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tess::practice {

struct TableOptions {
    std::uint32_t seed = 1;
    // 0: each puzzle's size comes from the seed (every fourth an 80-piece
    // puzzle); 40 or 80: always that size.
    std::int32_t pieceCount = 0;
    CutStyle cut = CutStyle::Wavy;
};

// What the table counts, for tests and measurements (never shown to the
// assistant).
struct TableCounts {
    std::int32_t gamesStarted = 0;   // "Start" clicked
    std::int32_t gamesFinished = 0;  // results card or time's up reached
    std::int32_t gamesAbandoned = 0; // "New game" clicked during a puzzle
    std::int32_t correctDrops = 0;
    std::int32_t wrongDrops = 0;
    std::int32_t putAway = 0; // pieces that went into the side tray
    // What the end-of-game screens (results card, time's up and the tokens
    // screen) showed: the largest number and every number summed, as the
    // assistant's Best and Tokens panes count them.
    std::int32_t bestScore = 0;
    std::int32_t shownTotal = 0;
    // Clicks that activated screen element k (press and release on it).
    std::array<std::int32_t, layout::kElementCount> clicks{};
};

// The practice table's rules (practice/README.md): it takes pointer input in
// game-area coordinates and the virtual time, and keeps a TableState that the
// drawing shows. Everything follows from the seed; there is no other source
// of chance, so the same seed and the same input give the same states.
// Its parts, one file each: TableInput (press, move, release), TableElements
// (what each screen shows and what a click on it does), TablePuzzle (a
// puzzle's start, clock and end), TablePieces (scattering, picking,
// dropping), TableDrawer and TableHitTest (which piece is where).
// A word or two for a screen, for progress lines and test traces.
const char* screenName(Screen s);
// The card over the table as the ground truth names it ("none", "shuffle", ...).
const char* cardName(TableCard card);

class Table {
  public:
    explicit Table(const TableOptions& options = {});

    const TableState& state() const { return state_; }
    const TableCounts& counts() const { return counts_; }
    Screen screen() const { return state_.screen; }

    // Primary button only; the caller filters the others.
    void mouseDown(Point at);
    void mouseMove(Point at);
    void mouseUp(Point at);
    // The virtual clock now reads `now` (milliseconds; may wrap).
    void advanceTime(Tick now);

    // The clickable area of screen element k as the current screen shows it,
    // or nothing when it is not shown (or is covered by a card).
    std::optional<Rect> elementArea(std::int32_t k) const;
    // The elements shown now, lowest number first.
    std::vector<std::int32_t> shownElements() const;

    // Whether a piece lies where a press at `at` (game area) would pick it,
    // and which: the topmost visible piece whose shape (outline included)
    // covers the point.
    std::optional<std::int32_t> pieceAt(Point at) const;
    // A game-area point on the body of visible piece k (its body pixel
    // nearest the box centre), or nothing when piece k is not visible.
    std::optional<Point> bodyPoint(std::int32_t k) const;
    // Where piece k's box lies when the piece is in place, in game-area
    // coordinates.
    Point homeInGameArea(std::int32_t k) const;
    // The piece resting on the drawer's front rail (picked, on its way into
    // the side tray), or -1.
    std::int32_t railPiece() const { return railPiece_; }
    // Whether piece k is drawn now (on the table with the drawer closed, or in
    // the open drawer).
    bool visible(std::int32_t k) const;

    // For tests and scripted set-ups: moves piece k to a place without a
    // drag (no drop is scored, nothing is picked).
    void placePiece(std::int32_t k, PieceLocation location, Point boardPosition);

    // The 15-minute limit of a game, in milliseconds.
    static constexpr Tick kTimeLimit = 15u * 60u * 1000u;
    // How far into a puzzle the table asks "Still there?" (in the puzzles that
    // ask at all).
    static constexpr Tick kStillThereAfter = 60u * 1000u;
    // How close a drop must come to a place (in x and in y) to count.
    static constexpr std::int32_t kSnap = 12;
    static constexpr std::int32_t kPointsPerPiece = 10;
    // How many digit fonts the drawing has for scores (DigitFonts.h).
    static constexpr std::int32_t kScoreFonts = 9;

  private:
    struct Variant {
        std::int32_t pieceCount = 40;
        bool largePieceMark = false;
        TableCard startCard = TableCard::None;
        bool cardKeepButton = true;
        bool stillThere = false;
        bool bonusCollect = true, bonusNoThanks = true, bonusClose = true, bonusDimmed = false;
        std::int32_t chooserLayout = 0;
        std::int32_t buttonLook = 0;
        std::int32_t scoreFont = 0;
        std::int32_t prize = 10;
    };
    struct ChooserPage {
        bool hasPuzzle = true;
        bool hasNext = false;
    };

    Variant variantFor(std::int32_t game) const;
    void activate(std::int32_t element);
    void showChooserPage(std::int32_t page);
    void startPuzzle();
    void endPuzzle(Screen to);
    void scatter(const std::vector<std::int32_t>& pieces, PieceLocation where, Lcg& rng);
    Point clampPosition(std::int32_t k, Point position, PieceLocation where) const;
    void pick(std::int32_t k);
    void drop(Point at);
    void maybeOpenDrawer();
    bool touchesCentreZone(std::int32_t k) const;
    void removeFromDrawOrder(std::int32_t k);
    void slideRailPieceIntoTray();

    TableOptions options_;
    TableState state_;
    TableCounts counts_;
    Variant variant_;
    std::vector<ChooserPage> chooserPages_;
    Lcg scatterRng_{1};

    // Input.
    bool buttonDown_ = false;
    std::int32_t pressedElement_ = -1;
    Point grabOffset_;
    bool moved_ = false;

    // The puzzle's clock and its one-off events.
    bool timeKnown_ = false;
    Tick puzzleStart_ = 0;
    bool drawerOpenedOnce_ = false;
    std::int32_t railPiece_ = -1;
    bool stillThereShown_ = false;
};

} // namespace tess::practice
