#pragma once

#include <cstdint>

namespace tess {

// Dispatches every message pending for the main window (timers included).
void pumpMessages();

// Waits `milliseconds` while keeping the main window responsive: pumps, then
// sleeps 1 ms, until the time is up. Window handlers may run inside the wait.
// Elapsed time is "now minus start" on the 32-bit tick, so the wrap of the
// tick counter does no harm.
void waitPumping(std::uint32_t milliseconds);

} // namespace tess
