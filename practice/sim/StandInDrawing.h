#pragma once

#include "common/RgbImage.h"
#include "practice/TableState.h"

namespace tess::practice {

// A plain drawing of the table's state (felt, board, pieces with their
// outlines, buttons as flat boxes): enough to see and test the page's
// handling while the table's real drawing is not wired in.
RgbImage drawStandIn(const TableState& state);

} // namespace tess::practice
