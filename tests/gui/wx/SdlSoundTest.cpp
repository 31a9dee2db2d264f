// Sound through SDL: playing must not take the program's signals away.
#include "gui/wx/SdlSound.h"

#include "support/TempDir.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tess::gui {
namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A tenth of a second of silence: 8 kHz, mono, 16-bit PCM.
void writeWav(const std::string& path) {
    constexpr std::uint32_t kSamples = 800;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + kSamples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1);
    put32(out, 8000);
    put32(out, 8000 * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, kSamples * 2);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        put16(out, 0);
    }
}

// SDL's audio brings up its event subsystem, which by default catches
// SIGINT and SIGTERM to turn them into quit events: after the first sound the
// program would no longer end on them.
TEST(SdlSound, PlayingLeavesTheTerminationSignalsAlone) {
    // A driver that needs no sound device; nothing is heard.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    const std::string wav = (dir / "start.wav").string();
    writeWav(wav);
    SdlSound sound;
    ASSERT_TRUE(sound.play(wav));
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

} // namespace
} // namespace tess::gui
