/*
 * Waits by polling the platform clock, running pending window messages between one-millisecond
 * sleeps.
 */
#include "input/Waits.h"

#include "common/Tick.h"
#include "platform/Platform.h"

namespace tess {

void pumpMessages() {
    platform::current().host.pumpMessages();
}

void waitPumping(std::uint32_t milliseconds) {
    platform::Clock& clock = platform::current().clock;
    const Tick start = clock.tickCount();
    // A wait of zero returns at once, without pumping any message.
    while (ticksSince(clock.tickCount(), start) < milliseconds) {
        pumpMessages();
        clock.sleep(1);
    }
}

} // namespace tess
