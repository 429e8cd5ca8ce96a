#pragma once
// Waiting and random numbers.
#include <cstdint>
#include <functional>

namespace platform {
/// What gsWait calls to let the front end process its pending events.
void setEventPumpHook(std::function<void()> hook);
/// Seeds the generator with the seconds since midnight.
void seedRandomFromClock();
} // namespace platform

/// Waits ms milliseconds, letting the front end process events meanwhile.
void gsWait(std::int32_t milliseconds);
/// A random integer from low to high inclusive.
std::int16_t gfintRandom(std::int16_t low, std::int16_t high);
