#pragma once

#include "common/Lcg.h"
#include "platform/Process.h"

namespace tess::platform::x11 {

// The running program as Linux shows it, and the process's one
// pseudo-random source: the same generator as every backend, starting from
// seed 1 until someone seeds it.
class SystemProcess final : public Process {
  public:
    // The target of /proc/self/exe; empty when it cannot be read.
    std::string executablePath() const override;
    std::int32_t random() override { return rng_.next(); }
    void seedRandom(std::uint32_t seed) override { rng_.seed(seed); }

    // Keeps freed memory mapped for the next reading instead of handing it
    // back to the system after each one: a reading's pictures (a megabyte or
    // so each) would otherwise be faulted in afresh, page by page, every
    // half second, which cost more than the reading itself.
    static void keepFreedMemoryForReuse();

  private:
    Lcg rng_{1};
};

} // namespace tess::platform::x11
