#pragma once

#include <string_view>

namespace tess {

// The project's one version number (CMakeLists.txt), "1.0.0": what the about
// box, tessarine-practice --version and the packages show.
std::string_view version();

} // namespace tess
