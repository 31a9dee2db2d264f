#pragma once

#include "platform/sim/SimPage.h"
#include "practice/Table.h"

#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace tess::practice {

// The practice table as a page of the simulated browser: the game area at
// kGameAreaInPage, drawn at 100 % and scaled to the browser's zoom (nearest
// pixel); pointer positions are mapped back to game-area coordinates, the
// primary button plays, the virtual clock runs the table's time.
class PracticePage final : public platform::sim::SimPage {
  public:
    // Draws one 100 % frame of the game area from the table's state.
    using Drawing = std::function<RgbImage(const TableState&)>;

    // Without a drawing, the table's own (renderFrame).
    explicit PracticePage(const TableOptions& options = {}, Drawing drawing = {});

    // renderFrame into a new game-area picture.
    static RgbImage drawTable(const TableState& state);

    Table& table() { return table_; }
    const Table& table() const { return table_; }
    std::int32_t zoomPercent() const { return zoom_; }

    // The page pixel shown at content-area pixel `at` (undoing the zoom),
    // then made relative to the game area.
    Point toGameArea(Point at) const;

    void paint(RgbImage& canvas) override;
    void mouseMove(Point at) override;
    void mouseDown(Point at, platform::MouseButton button, bool primary) override;
    void mouseUp(Point at, platform::MouseButton button, bool primary) override;
    void setZoom(std::int32_t percent) override;
    void advanceTime(Tick now) override;

    // Shows every frame `ms` late, as a game does whose page repaints late on
    // a busy machine: what paint draws is the table as it was `ms` ago (at
    // the page's clock), while the rules go on at once. 0: at once.
    void setLag(Tick ms);
    Tick lag() const { return lag_; }
    // Stops repainting for `length` ms out of every `every` ms, as a page
    // does whose machine is starved now and then: the screen goes on showing
    // what it showed when the stall began, in the middle of a drag as well,
    // and then jumps to the present. 0: never.
    void setStalls(Tick every, Tick length);
    // Changes whenever the table may look different; the clock alone does
    // not change the picture.
    std::uint64_t paintRevision() const override { return revision_; }

    // The page's background around the game area.
    static constexpr Rgb kPageBackground{236, 236, 236};

  private:
    // The table changed (input or time): a new revision, and with a lag a
    // new frame to show once it is due.
    void changed();
    // Drops the frames older than the newest one due now, which becomes the
    // one shown; true when that changed.
    bool dropFramesPastDue();
    // What shows when nothing stalls: the late frame, or the table now.
    const TableState& shownState() const;
    bool inStall() const;

    Table table_;
    Drawing drawing_;
    std::int32_t zoom_ = 100;
    std::uint64_t revision_ = 1;
    bool buttonHeld_ = false;
    Tick now_ = 0;
    Tick lag_ = 0;
    // With a lag: the table as each change left it, oldest first, with the
    // time of the change; the first one is what shows now, drawn into
    // shownFrame_ once it is painted.
    std::deque<std::pair<Tick, TableState>> frames_;
    RgbImage shownFrame_;
    Tick stallEvery_ = 0;
    Tick stallLength_ = 0;
    // During a stall: what showed when it began, drawn once it is painted.
    std::optional<TableState> stallState_;
    RgbImage stallFrame_;
};

} // namespace tess::practice
