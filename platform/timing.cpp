#include "timing.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
#include <utility>


namespace platform {
namespace {
std::function<void()>& eventPump()
{
    static std::function<void()> hook;
    return hook;
}

std::mt19937& generator()
{
    static std::mt19937 engine;
    return engine;
}
} // namespace

void setEventPumpHook(std::function<void()> hook) { eventPump() = std::move(hook); }

void seedRandomFromClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    generator().seed(static_cast<std::mt19937::result_type>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
}
} // namespace platform

void gsWait(std::int32_t milliseconds)
{
    // A monotonic clock cannot wrap or jump, so the end is simply start + wait.
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        if (const auto& pump = platform::eventPump())
            pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::int16_t gfintRandom(std::int16_t low, std::int16_t high)
{
    // 32 random bits over 2^32: uniform in [0, 1), never 1.
    const double r = static_cast<double>(platform::generator()()) / 4294967296.0;
    // With 16-bit bounds the result always lies between them, so it fits.
    return static_cast<std::int16_t>(std::floor((static_cast<double>(high) - low + 1.0) * r + low));
}
