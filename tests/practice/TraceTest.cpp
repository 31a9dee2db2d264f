// The 40-piece game traced in practice/README.md, played against the table's
// rules with the assistant's own choices of where to press and where to let
// go (the board step's searches on the board's mask, the parking zone, the
// centre, drawer and tray drop points, the slot centres and the piece
// reading's grab points). The mask comes from the table's state: a board pixel
// is white where a visible piece covers it.
#include "practice/Table.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace tess::practice {
namespace {

constexpr Rect kZone = layout::kCentreZone;

class Trace {
  public:
    explicit Trace(std::uint32_t seed) : table({.seed = seed, .pieceCount = 40}), rng(seed) {
        table.advanceTime(0);
    }

    bool white(std::int32_t x, std::int32_t y) const {
        const std::optional<std::int32_t> k = table.pieceAt(layout::toGameArea({x, y}));
        return k.has_value();
    }
    static bool inZone(Point p) {
        return p.x >= kZone.left && p.x <= kZone.right && p.y >= kZone.top && p.y <= kZone.bottom;
    }
    bool zoneEmpty() const { return !leftmostInZone(); }

    // LeftmostFirst: column by column from the left, each from the top.
    std::optional<Point> leftmostInZone() const {
        for (std::int32_t x = kZone.left; x <= kZone.right; ++x) {
            for (std::int32_t y = kZone.top; y <= kZone.bottom; ++y) {
                if (white(x, y)) {
                    return Point{x, y};
                }
            }
        }
        return std::nullopt;
    }

    // The centre of the first all-white 5 x 5 block of the crop, top to
    // bottom, left to right; p itself when there is none.
    Point solidPoint(Point p, Rect crop) const {
        for (std::int32_t y = crop.top; y + 4 <= crop.bottom; ++y) {
            for (std::int32_t x = crop.left; x + 4 <= crop.right; ++x) {
                bool solid = true;
                for (std::int32_t dy = 0; dy < 5 && solid; ++dy) {
                    for (std::int32_t dx = 0; dx < 5 && solid; ++dx) {
                        solid = white(x + dx, y + dy);
                    }
                }
                if (solid) {
                    return {x + 2, y + 2};
                }
            }
        }
        return p;
    }

    // Step 7's search: the first of four scans that finds a white pixel
    // outside the centre zone, nudged into the piece and made solid.
    std::optional<Point> pieceToBringIn(std::int32_t bottom) const {
        // Row by row (top or bottom first) or column by column (left or
        // right first).
        const auto scan = [&](bool rows, bool forward) -> std::optional<Point> {
            const std::int32_t outerN = rows ? bottom - 12 + 1 : 500;
            const std::int32_t innerN = rows ? 500 : bottom - 12 + 1;
            for (std::int32_t o = 0; o < outerN; ++o) {
                for (std::int32_t i = 0; i < innerN; ++i) {
                    const std::int32_t oo = forward ? o : outerN - 1 - o;
                    const Point p = rows ? Point{i, 12 + oo} : Point{oo, 12 + i};
                    if (white(p.x, p.y) && !inZone(p)) {
                        return p;
                    }
                }
            }
            return std::nullopt;
        };
        std::optional<Point> p;
        if ((p = scan(true, true))) {
            p->y += 1;
        } else if ((p = scan(true, false))) {
            p->y -= 1;
        } else if ((p = scan(false, true))) {
            p->x += 1;
        } else if ((p = scan(false, false))) {
            p->x -= 1;
        } else {
            return std::nullopt;
        }
        const bool drawer = table.state().drawerOpen;
        return solidPoint(*p, {p->x - 20, drawer ? p->y - 20 : p->y, p->x + 20, p->y + 20});
    }

    void drag(Point boardFrom, Point boardTo) {
        const Point from = layout::toGameArea(boardFrom);
        const Point to = layout::toGameArea(boardTo);
        table.mouseDown(from);
        table.mouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        table.mouseMove({to.x + 1, to.y - 1});
        table.mouseMove(to);
        table.mouseUp(to);
        advance();
        read();
    }
    void click(Point board) { drag(board, board); }
    void clickElement(std::int32_t k) {
        const Rect r = table.elementArea(k).value();
        const Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        table.mouseDown(p);
        table.mouseUp(p);
        advance();
    }
    // The time one reading takes; a "Still there?" card that comes up meanwhile
    // is answered first, as the assistant answers the lowest element shown.
    void advance() {
        table.advanceTime(now += 600);
        if (table.state().card == TableCard::StillThere) {
            clickElement(8);
        }
    }

    // The piece reading: the picked piece, when its red outline shows.
    void read() {
        const std::int32_t k = table.state().picked;
        if (k >= 0 && table.visible(k)) {
            seen.insert(k);
        }
    }

    // The grab point the piece reading gives the picked piece: its box
    // centre, moved 50 / 25 pixels in from flat sides.
    Point grabPoint(std::int32_t k) const {
        const PieceShape& shape = table.state().puzzle.pieces[static_cast<std::size_t>(k)];
        const Point at = table.state().pieces[static_cast<std::size_t>(k)].position;
        const std::int32_t c = k % 5;
        const std::int32_t r = k / 5;
        Point g{at.x + shape.size.width / 2, at.y + shape.size.height / 2};
        if (c == 4)
            g.x = at.x + shape.size.width - 1 - 50;
        if (c == 0)
            g.x = at.x + 50;
        if (r == 0)
            g.y = at.y + 25;
        if (r == 7)
            g.y = at.y + shape.size.height - 1 - 25;
        return g;
    }
    static Point slotCentre(std::int32_t k) { return {49 + 100 * (k % 5), 25 + 50 * (k / 5)}; }

    // The solver sends the picked piece home (its cell, known to be right).
    void sendHome() {
        const std::int32_t k = table.state().picked;
        ASSERT_GE(k, 0);
        drag(grabPoint(k), slotCentre(k));
        ASSERT_EQ(table.state().pieces[static_cast<std::size_t>(k)].location, PieceLocation::Placed)
            << "piece " << k;
    }

    // Steps 1 and 5: with the rulers on, park what lies in the centre zone.
    void clearCentre() {
        if (zoneEmpty()) {
            return;
        }
        clickElement(12);
        for (std::int32_t i = 0; i < 200; ++i) {
            const std::optional<Point> p = leftmostInZone();
            if (!p) {
                break;
            }
            drag(*p, {189 + rng.next() % 74, 43 + rng.next() % 27});
        }
        ASSERT_TRUE(zoneEmpty());
        clickElement(12);
    }

    // Steps 2 and 6: bring pieces to the centre drop point until n pieces
    // have been read.
    void bringIn(std::size_t n) {
        for (std::int32_t i = 0; i < 400 && seen.size() < n; ++i) {
            const std::optional<Point> p = pieceToBringIn(table.state().drawerOpen ? 314 : 399);
            ASSERT_TRUE(p.has_value()) << "nothing left to bring in at n = " << seen.size();
            drag(*p, {250, 193});
        }
        ASSERT_EQ(seen.size(), n);
    }

    Table table;
    Lcg rng;
    std::set<std::int32_t> seen;
    Tick now = 0;
};

class TracedGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TracedGame, TheBoardStepFinishesAFortyPiecePuzzleOnTheTable) {
    Trace t(GetParam());
    Table& table = t.table;
    // To the table, past any card.
    t.clickElement(1);
    while (!table.elementArea(6)) {
        t.clickElement(7);
    }
    t.clickElement(6);
    t.clickElement(13);
    if (table.state().card != TableCard::None) {
        t.clickElement(table.elementArea(3) ? 3 : 2);
    }
    ASSERT_EQ(table.screen(), Screen::Table);
    ASSERT_FALSE(t.zoneEmpty()); // a few border pieces start in the middle

    // 1-2: clear the middle, then bring the 22 border pieces in; none snaps
    // on the way.
    ASSERT_NO_FATAL_FAILURE(t.clearCentre());
    ASSERT_NO_FATAL_FAILURE(t.bringIn(22));
    EXPECT_EQ(table.counts().correctDrops, 0);
    EXPECT_FALSE(table.state().drawerOpen);

    // 3: the picked piece goes home; then select the leftmost of the pile
    // and send it home, until the pile is gone.
    ASSERT_NO_FATAL_FAILURE(t.sendHome());
    for (std::int32_t i = 0; i < 60 && !table.state().drawerOpen; ++i) {
        const std::optional<Point> p = t.leftmostInZone();
        ASSERT_TRUE(p.has_value());
        t.click(t.solidPoint({p->x + 3, p->y}, {p->x - 20, p->y - 20, p->x + 20, p->y + 20}));
        ASSERT_NO_FATAL_FAILURE(t.sendHome());
    }
    // 4: the table is bare; the game pulled the drawer over it.
    EXPECT_EQ(table.counts().correctDrops, 22);
    ASSERT_TRUE(table.state().drawerOpen);

    // 5-6: the same in the drawer, up to n = 40.
    ASSERT_NO_FATAL_FAILURE(t.clearCentre());
    ASSERT_NO_FATAL_FAILURE(t.bringIn(40));

    // 7: rulers on, put the pile away on the rail, rulers off, close.
    t.clickElement(12);
    for (std::int32_t i = 0; i < 60; ++i) {
        const std::optional<Point> p = t.leftmostInZone();
        if (!p) {
            break;
        }
        t.drag(t.solidPoint({p->x + 3, p->y}, {p->x - 20, p->y - 20, p->x + 20, p->y + 20}),
               {446, 305});
    }
    // The last piece put away rests on the rail, picked, in view of the
    // piece reading; closing the drawer slides it into the tray.
    EXPECT_EQ(table.state().tray.size(), 17u);
    EXPECT_EQ(table.state().picked, table.railPiece());
    t.clickElement(12);
    t.clickElement(11);
    ASSERT_FALSE(table.state().drawerOpen);
    EXPECT_EQ(table.state().tray.size(), 18u);

    // 8: each tray piece to the tray drop point, then home.
    while (!table.state().tray.empty()) {
        const Rect tile = layout::trayTile(0);
        t.drag(layout::toBoard({tile.left + 4, tile.top + 4}), {442, 223});
        ASSERT_NO_FATAL_FAILURE(t.sendHome());
    }

    // 9: the results card with every piece scored.
    EXPECT_EQ(table.screen(), Screen::ResultsCard);
    EXPECT_EQ(table.state().score, 400);
    EXPECT_EQ(table.counts().correctDrops, 40);
    EXPECT_EQ(table.counts().wrongDrops, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TracedGame, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
} // namespace tess::practice
