#pragma once

#include "common/Geometry.h"
#include "practice/Table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tess::practice {

// A point on a piece lying loose on the table, picked or not but not carried
// by a held button, that a press would pick (no other piece, no card over
// it), in game-area coordinates; nothing when no piece lies so.
std::optional<Point> loosePiecePoint(const Table& table);

// The table's ground truth as a window showing the table reports it to the
// tests that play there, one "key value" a line: the screen, the pieces and
// how many are placed, how many were placed when the last game ended, the
// table's counts, the picked piece ("picked K", or "none") and, when a piece
// lies loose, "loose_piece X Y K": where a user would click to pick up piece
// K, in screen coordinates. Tests read these keys by name; keep them.
class TableStatus {
  public:
    // Game-area point to screen point: only the window knows where it is.
    using ToScreen = std::function<Point(Point)>;

    // The status text of `table` now. Called as the table changes, it also
    // notices each game's end, to remember what the board held then (the
    // next game's start clears the board).
    std::string describe(const Table& table, const ToScreen& toScreen);

  private:
    std::int32_t finishedSeen_ = 0;
    std::int32_t placedAtLastFinish_ = 0;
};

} // namespace tess::practice
