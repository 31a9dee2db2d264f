// Any bytes: the snapshot reader either accepts them or names what is wrong,
// and what it accepts writes out and reads back to the same snapshot.
#include "tools/Snapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tess::SnapshotParse parse = tess::parseSnapshot(text);
    if (!parse.ok) {
        // A message names the problem without echoing a long line back.
        if (parse.error.empty() || parse.error.size() > 200) {
            std::abort();
        }
        return 0;
    }
    const tess::SnapshotParse again = tess::parseSnapshot(tess::formatSnapshot(parse.snapshot));
    if (!again.ok || !(again.snapshot.pieces == parse.snapshot.pieces) ||
        again.snapshot.slots() != parse.snapshot.slots()) {
        std::abort();
    }
    return 0;
}
