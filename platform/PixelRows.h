#pragma once

#include <cstddef>
#include <cstdint>

namespace tess::platform {

// Converts `count` pixels of four bytes each, B, G, R and one unused byte in
// memory (what X servers of depth 24 and Windows' 32-bit DIB sections hand
// over), into three bytes each, R, G, B. The two ranges must not overlap.
// Picks, once per process, a version of the loop compiled for the vector
// instructions the processor has.
void bgrxToRgb(const std::uint8_t* from, std::uint8_t* to, std::size_t count);

// The same conversion as a plain loop for any processor: the reference the
// fast versions are tested against.
void bgrxToRgbPlain(const std::uint8_t* from, std::uint8_t* to, std::size_t count);

} // namespace tess::platform
