/*
 * Reads and writes integers byte by byte, so the result depends on neither the machine's byte
 * order nor pointer alignment.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian field access for the BMP layout; internal to image/.
namespace tess::le {

inline void putU16(std::uint8_t* out, std::uint16_t v) {
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putU32(std::uint8_t* out, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
}

inline std::uint16_t getU16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

inline std::uint32_t getU32(const std::uint8_t* in) {
    // Each byte is widened to unsigned first; otherwise it would promote to int, and 0x80 or more
    // shifted by 24 would reach the sign bit.
    return std::uint32_t{in[0]} | (std::uint32_t{in[1]} << 8) | (std::uint32_t{in[2]} << 16) |
           (std::uint32_t{in[3]} << 24);
}

inline std::int32_t getI32(const std::uint8_t* in) {
    return static_cast<std::int32_t>(getU32(in));
}

} // namespace tess::le
