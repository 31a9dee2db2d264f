// The entry points the page's script calls (exported by name from the
// WebAssembly module): one table per page, made by tess_web_start.
#include "web/WebTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// The page's one table and the ground truth last handed out (the page copies
// the string before it calls again).
struct PageState {
    std::unique_ptr<tess::web::WebTable> table;
    std::string groundTruth;
};

PageState& page() {
    static PageState state;
    return state;
}

} // namespace

extern "C" {

// A new table; pieceCount 0 lets the seed choose each puzzle's size.
void tess_web_start(std::uint32_t seed, std::int32_t pieceCount) {
    tess::practice::TableOptions options;
    options.seed = seed;
    options.pieceCount = pieceCount;
    page().table = std::make_unique<tess::web::WebTable>(options);
}

void tess_web_mouse_down(std::int32_t x, std::int32_t y) {
    page().table->mouseDown({x, y});
}

void tess_web_mouse_move(std::int32_t x, std::int32_t y) {
    page().table->mouseMove({x, y});
}

void tess_web_mouse_up(std::int32_t x, std::int32_t y) {
    page().table->mouseUp({x, y});
}

void tess_web_advance(std::uint32_t now) {
    page().table->advanceTime(now);
}

// A double, since JavaScript numbers hold it exactly far beyond any count of
// revisions a page sees.
double tess_web_revision() {
    return static_cast<double>(page().table->revision());
}

// The RGBA frame for the current revision, kGameAreaSize.
const std::uint8_t* tess_web_frame() {
    return page().table->frame().data();
}

const char* tess_web_ground_truth() {
    PageState& state = page();
    state.groundTruth = state.table->groundTruthJson();
    return state.groundTruth.c_str();
}

} // extern "C"
