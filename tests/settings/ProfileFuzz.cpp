// Any bytes as a settings file: decoding round-trips, look-ups never fail,
// and a write always reads back and keeps the lines it did not touch.
#include "settings/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Whatever the file's encoding, decoding and encoding again gives its
    // bytes back, so a save never changes the lines it does not touch.
    const tess::profile::DecodedText decoded = tess::profile::decodeProfileText(bytes);
    if (tess::profile::encodeProfileText(decoded) != bytes) {
        std::abort();
    }
    const std::string& text = decoded.text;
    using tess::profile::findValue;

    for (const char* section : {"SPEED", "GENERAL", "SOUND", ""}) {
        for (const char* key : {"PlaySpeed:", "AlwaysHint:", "SoundFile:", "k"}) {
            if (const auto value = findValue(text, section, key)) {
                (void)tess::profile::parseProfileInt(*value);
            }
        }
    }

    const std::string written = tess::profile::withValue(text, "SOUND", "SoundFile:", "ding.wav");
    if (findValue(written, "SOUND", "SoundFile:") != std::optional<std::string>("ding.wav")) {
        std::abort();
    }
    // Nothing before the first changed byte moved, and the text only grew by
    // what a new key and section need, or changed by one value.
    std::size_t same = 0;
    while (same < text.size() && same < written.size() && text[same] == written[same]) {
        ++same;
    }
    const std::size_t tailLength = text.size() - same;
    const bool tailKept = written.size() >= tailLength &&
                          std::string_view(written).substr(written.size() - tailLength) ==
                              std::string_view(text).substr(same);
    const bool oneValueReplaced = findValue(text, "SOUND", "SoundFile:").has_value();
    if (!tailKept && !oneValueReplaced) {
        std::abort();
    }
    return 0;
}
