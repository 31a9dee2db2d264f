#pragma once

#include <cstddef>
#include <string>

namespace tess {

// The scrolling of the ticker strip. A text that fits is shown whole and
// stands still; a longer one moves left by one character per paint and wraps
// round with " ... " between its end and its beginning.
class Marquee {
  public:
    // What the strip shows at this paint of `text`, when its first `fitting`
    // characters fit the strip's width.
    std::string next(const std::string& text, std::size_t fitting);

    std::size_t position() const { return position_; }

  private:
    std::size_t position_ = 0;
};

} // namespace tess
