#pragma once
// Wine's registry files (system.reg, user.reg) in the text form Wine itself
// writes: a "WINE REGISTRY Version 2" header, the root the keys are relative
// to, the architecture, then one section per key with its modification time
// and its values, strings escaped as Wine escapes them.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct RegistryValue {
    enum class Kind { String, ExpandString, Dword };
    Kind kind = Kind::String;
    std::string name;        // "@" for the key's default value
    std::string text;        // String, ExpandString (UTF-8)
    std::uint32_t dword = 0; // Dword
};

struct RegistryKey {
    std::string path;  // relative to the file's root, "\" separated, unescaped
    std::vector<RegistryValue> values;
};

/// The root line's key: "\Machine" for system.reg, "\User\<sid>" for user.reg.
inline constexpr const char* kMachineRoot = "\\Machine";
inline constexpr const char* kUserRoot = "\\User\\S-1-5-21-0-0-0-1000";

/// Text of a registry file holding keys in the given order. timestamp is the
/// seconds since 1970 written after each key (fixed, so output is repeatable).
std::string wineRegistryText(const std::string& root, bool win64, const std::vector<RegistryKey>& keys,
                             std::int64_t timestamp);

/// A string as Wine writes it between quotes: backslash and quote escaped,
/// control and non-ASCII characters as \xNNNN (UTF-16 code units).
std::string escapeRegistryString(const std::string& utf8);

} // namespace demo
