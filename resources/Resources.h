#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Files carried inside the executable: the reference pictures by numeric id,
// as stored under resources/pictures (BMP files).
namespace tess::resources {

// The bytes of picture file `id`; empty when the program carries none.
std::span<const std::uint8_t> pictureFile(std::int32_t id);

// Every id carried, ascending.
std::vector<std::int32_t> pictureIds();

} // namespace tess::resources
