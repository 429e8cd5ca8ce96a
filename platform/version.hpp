#pragma once
// The program's name and version as the captions and the error report show them.
#include <string>

namespace platform {
inline constexpr const char* kProgramTitle = "Gladewick";
// The numbers come from the project's version in CMakeLists.txt.
inline constexpr int kVersionMajor = GLADEWICK_VERSION_MAJOR;
inline constexpr int kVersionMinor = GLADEWICK_VERSION_MINOR;
inline constexpr int kVersionRevision = GLADEWICK_VERSION_PATCH;

/// "Gladewick 1.0.8", what both programs print for --version.
std::string versionLine();

/// "Gladewick - Version 1.00.08": minor and revision with at least two digits.
std::string versionCaption();
} // namespace platform
