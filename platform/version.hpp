#pragma once
// The program's name and version as the captions and the error report show them.
#include <string>

namespace platform {
inline constexpr const char* kProgramTitle = "Gladewick";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 8;

/// "Gladewick - Version 1.00.08": minor and revision with at least two digits.
std::string versionCaption();
} // namespace platform
