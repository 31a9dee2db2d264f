#include "canvas/FontCache.h"

namespace tess {

FontCache& FontCache::shared() {
    // Never destroyed: a thread still drawing while the process exits (the
    // ticker's strip) must not find its fonts gone.
    static FontCache* const cache = new FontCache;
    return *cache;
}

FontCache::FontCache() : backend_(FontBackend::create()) {}

FontCache::~FontCache() = default;

bool FontCache::available(const FontSpec& font) {
    std::lock_guard lock(mutex_);
    return backend_->available(font);
}

std::string FontCache::fontFile(const FontSpec& font) {
    std::lock_guard lock(mutex_);
    return backend_->fontFile(font);
}

TextLine FontCache::render(std::string_view text, const FontSpec& font) {
    std::lock_guard lock(mutex_);
    return backend_->render(text, font);
}

std::int32_t FontCache::width(std::string_view text, const FontSpec& font) {
    std::lock_guard lock(mutex_);
    return backend_->width(text, font);
}

} // namespace tess
