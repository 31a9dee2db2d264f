#pragma once

#include "common/Tick.h"
#include "practice/Table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess::web {

// The practice table as the web page runs it: pointer input in game-area
// coordinates, the page's clock, and the frame as RGBA bytes that the page
// hands to a canvas with putImageData. The page knows nothing of the rules;
// everything it shows and reports comes from here.
class WebTable {
  public:
    explicit WebTable(const practice::TableOptions& options = {});

    void mouseDown(Point at);
    void mouseMove(Point at);
    void mouseUp(Point at);
    void advanceTime(Tick now);

    // Changes whenever the frame or the ground truth may have changed; the
    // clock alone changes neither.
    std::uint64_t revision() const { return revision_; }

    // The game area, kGameAreaSize, four bytes a pixel (alpha 255), drawn for
    // the current revision.
    const std::vector<std::uint8_t>& frame();

    // The ground truth as one JSON object: the screen, the score, the table's
    // counts, the elements shown with their clickable areas, and every piece
    // (where it lies, a point on its body, where it belongs). Tests read it;
    // the assistant never does.
    std::string groundTruthJson() const;

    const practice::Table& table() const { return table_; }

  private:
    practice::Table table_;
    std::uint64_t revision_ = 1;
    std::uint64_t drawnRevision_ = 0;
    bool buttonHeld_ = false;
    RgbImage rgb_;
    std::vector<std::uint8_t> rgba_;
};

} // namespace tess::web
