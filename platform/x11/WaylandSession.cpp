#include "platform/x11/WaylandSession.h"

#include <cstdlib>
#include <string_view>

namespace tess::platform::x11 {

bool isWaylandSession(const char* waylandDisplay, const char* sessionType) {
    if (waylandDisplay != nullptr && *waylandDisplay != '\0') {
        return true;
    }
    return sessionType != nullptr && std::string_view(sessionType) == "wayland";
}

bool inWaylandSession() {
    return isWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
}

} // namespace tess::platform::x11
