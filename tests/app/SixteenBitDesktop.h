#pragma once

#include "platform/ForwardingDesktop.h"

namespace tess::test {

// Another desktop seen at 16-bit colour: every capture comes back rounded to
// 5 bits of red, 6 of green and 5 of blue, widened again as an X server
// hands such pixels over ((128, 128, 128) reads (132, 130, 132)), and the
// desktop says so. Everything else is the wrapped desktop's.
class SixteenBitDesktop final : public platform::ForwardingDesktop {
  public:
    using ForwardingDesktop::ForwardingDesktop;

    bool capture(Rect r, RgbImage& out) override {
        if (!real().capture(r, out)) {
            return false;
        }
        for (std::size_t i = 0; i + 2 < out.data.size(); i += 3) {
            out.data[i] = widen(out.data[i], 5);
            out.data[i + 1] = widen(out.data[i + 1], 6);
            out.data[i + 2] = widen(out.data[i + 2], 5);
        }
        return true;
    }
    bool capturesExactColours() const override { return false; }

  private:
    static std::uint8_t widen(std::uint8_t value, int bits) {
        const unsigned kept = static_cast<unsigned>(value) >> (8 - bits);
        return static_cast<std::uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
    }
};

} // namespace tess::test
