#pragma once

#include <cstddef>
#include <cstdint>

// The table the build generates from resources/pictures; read it through
// Resources.h.
namespace tess::resources {

struct EmbeddedPicture {
    std::int32_t id;
    const unsigned char* bytes;
    std::size_t size;
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const std::size_t kEmbeddedPictureCount;

} // namespace tess::resources
