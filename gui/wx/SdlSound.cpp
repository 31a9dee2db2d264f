#include "gui/wx/SdlSound.h"

#include <SDL.h>

namespace tess::gui {

SdlSound::~SdlSound() {
    closeDevice();
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSound::ready() {
    if (initialised_) {
        return true;
    }
    if (failed_) {
        return false;
    }
    // Audio brings up SDL's event subsystem, which would otherwise take over
    // SIGINT and SIGTERM (turning them into quit events nobody reads): the
    // program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        return false;
    }
    initialised_ = true;
    return true;
}

void SdlSound::closeDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

bool SdlSound::play(const std::string& path) {
    if (path.empty() || !ready()) {
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &samples, &length) == nullptr) {
        return false;
    }
    closeDevice();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    bool ok = device_ != 0 && SDL_QueueAudio(device_, samples, length) == 0;
    SDL_FreeWAV(samples);
    if (!ok) {
        closeDevice();
        return false;
    }
    // The device plays what was queued on its own thread.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

} // namespace tess::gui
