#pragma once

#include <cstdint>
#include <string>

namespace tess::gui {

// Plays a WAV file through SDL 2 and returns at once. One sound at a time: a
// new one stops the last. A machine without sound (no device, no driver)
// only makes play return false; nothing waits for it.
class SdlSound {
  public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool play(const std::string& path);

  private:
    bool ready();
    void closeDevice();

    bool initialised_ = false;
    bool failed_ = false;
    std::uint32_t device_ = 0;
};

} // namespace tess::gui
