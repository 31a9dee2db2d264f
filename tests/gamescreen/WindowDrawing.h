#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"
#include "pixels/BoardImage.h"
#include "pixels/PixelOps.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace tess::test {

// Drawing into a game window in window coordinates, on top of the one pixel
// writer a test scene provides (`Scene::set(Point window, Rgb)`).
template <class Scene>
class WindowDrawing {
  public:
    // Inclusive rectangle in window coordinates.
    void fill(Rect inclusive, Rgb c) {
        for (std::int32_t y = inclusive.top; y <= inclusive.bottom; ++y) {
            for (std::int32_t x = inclusive.left; x <= inclusive.right; ++x) {
                scene().set({x, y}, c);
            }
        }
    }
    void draw(const BoardImage& image, Point topLeft) {
        for (std::int32_t y = 0; y < image.height(); ++y) {
            for (std::int32_t x = 0; x < image.width(); ++x) {
                scene().set({topLeft.x + x, topLeft.y + y}, image.pixel(x, y));
            }
        }
    }
    // Picture `id` with its centre (x + w / 2, y + h / 2) at `centre`.
    void put(std::int32_t id, Point centre) {
        const BoardImage picture = loadPicture(id);
        ASSERT_FALSE(picture.empty()) << "picture " << id;
        draw(picture, {centre.x - picture.width() / 2, centre.y - picture.height() / 2});
    }

  private:
    Scene& scene() { return static_cast<Scene&>(*this); }
};

} // namespace tess::test
