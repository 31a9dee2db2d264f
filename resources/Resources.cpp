/*
 * Searches the generated picture table by walking it from the start, with no index or copy kept
 * here.
 */
#include "resources/Resources.h"

#include "resources/EmbeddedPictures.h"

namespace tess::resources {

std::span<const std::uint8_t> pictureFile(std::int32_t id) {
    for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
        const EmbeddedPicture& p = kEmbeddedPictures[i];
        if (p.id == id) {
            // The span views the table's own bytes; for a repeated id the first entry wins.
            return {reinterpret_cast<const std::uint8_t*>(p.bytes), p.size};
        }
    }
    return {};
}

std::vector<std::int32_t> pictureIds() {
    std::vector<std::int32_t> ids;
    ids.reserve(kEmbeddedPictureCount);
    for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
        ids.push_back(kEmbeddedPictures[i].id);
    }
    // Table order, unsorted here, so the ascending order rests on the generated table.
    return ids;
}

} // namespace tess::resources
