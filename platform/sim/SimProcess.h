/*
 * Answers process queries from values set by the caller: a stored executable path that can be
 * replaced later, and random numbers drawn from one generator, seeded at construction and again
 * through seedRandom.
 */
#pragma once

#include "common/Lcg.h"
#include "platform/Process.h"

#include <string>

namespace tess::platform::sim {

class SimProcess final : public Process {
  public:
    SimProcess(std::string executablePath, std::uint32_t seed)
        : executable_(std::move(executablePath)), rng_(seed) {}

    std::string executablePath() const override { return executable_; }
    std::int32_t random() override { return rng_.next(); }
    void seedRandom(std::uint32_t seed) override { rng_.seed(seed); }

    void setExecutablePath(std::string path) { executable_ = std::move(path); }

  private:
    std::string executable_;
    Lcg rng_;
};

} // namespace tess::platform::sim
