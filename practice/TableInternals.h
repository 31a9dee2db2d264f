#pragma once

// What the files of the practice table share among themselves.

#include <cstddef>
#include <cstdint>

namespace tess::practice::detail {

// A piece's number as an index into the table's vectors.
inline std::size_t index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}

} // namespace tess::practice::detail
