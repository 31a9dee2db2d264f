#include "ticker/Marquee.h"

namespace tess {

std::string Marquee::next(const std::string& text, std::size_t fitting) {
    if (fitting >= text.size()) {
        return text;
    }
    // The text may have become shorter since the last paint.
    if (position_ >= text.size()) {
        position_ = 0;
    }
    std::string shown = text.substr(position_);
    if (shown.size() < fitting) {
        shown.append(" ... ").append(text);
    }
    ++position_;
    if (position_ == text.size()) {
        position_ = 0;
    }
    return shown;
}

} // namespace tess
