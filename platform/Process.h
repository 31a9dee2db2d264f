#pragma once

#include <cstdint>
#include <string>

namespace tess::platform {

class Process {
  public:
    virtual ~Process() = default;

    // Full path of the running executable.
    virtual std::string executablePath() const = 0;

    // The one pseudo-random source of the process: 0..32767.
    virtual std::int32_t random() = 0;
    virtual void seedRandom(std::uint32_t seed) = 0;
};

} // namespace tess::platform
