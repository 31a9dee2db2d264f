/*
 * Holds one process-wide, unowned pointer to the backends, which current() dereferences and
 * ScopedInstall replaces and restores.
 */
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace tess::platform {

namespace {
Platform* gInstalled = nullptr;
}

void install(Platform* platform) {
    gInstalled = platform;
}

bool installed() {
    return gInstalled != nullptr;
}

Platform& current() {
    if (gInstalled == nullptr) {
        std::fputs("tessarine: no platform installed\n", stderr);
        std::abort();
    }
    return *gInstalled;
}

ScopedInstall::ScopedInstall(Platform& platform) : previous_(gInstalled) {
    gInstalled = &platform;
}

ScopedInstall::~ScopedInstall() {
    // Nested scopes must end in reverse order, since each puts back the pointer it saw, even null.
    gInstalled = previous_;
}

} // namespace tess::platform
