#pragma once

#include "platform/sim/SimPage.h"
#include "practice/Table.h"

#include <functional>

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
    // Changes whenever the table may look different; the clock alone does
    // not change the picture.
    std::uint64_t paintRevision() const override { return revision_; }

    // The page's background around the game area.
    static constexpr Rgb kPageBackground{236, 236, 236};

  private:
    Table table_;
    Drawing drawing_;
    std::int32_t zoom_ = 100;
    std::uint64_t revision_ = 1;
    bool buttonHeld_ = false;
};

} // namespace tess::practice
