#pragma once
// Ending the program "at once": no window is closed first and nothing is
// saved. Tests replace the ending with a recorder.
#include <functional>

namespace app::shell {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitAfterError = 3;

/// Ends the program with the given code (by default immediately, without
/// running destructors). Returns only when a test has replaced the ending.
void endProgram(int code);
/// Replaces the ending; an empty function restores the immediate exit.
void setProgramEnd(std::function<void(int code)> end);

} // namespace app::shell
