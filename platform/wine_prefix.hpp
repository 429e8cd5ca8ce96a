#pragma once
// One Wine prefix seen from outside: its registry (read-only) and its drives,
// so that Windows paths from the registry become native paths.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/wine_registry.hpp"

namespace platform {

class WinePrefix {
public:
    /// Reads folder/system.reg and folder/user.reg (missing ones stay empty).
    explicit WinePrefix(std::string folder);

    const std::string& folder() const { return m_folder; }
    bool hasRegistry() const { return !m_machine.empty() || !m_user.empty(); }
    /// The registry file behind a root key (HKLM or HKCU); nullptr for others.
    const RegistryFile* hive(std::int32_t root) const;

    /// A string value under root's "Software\" + subkey, looked up first below
    /// "Software\Wow6432Node\", where a 32-bit installer writes in a 64-bit prefix.
    std::optional<std::string> softwareValue(std::int32_t root, const std::string& subkey,
                                             const std::string& name) const;
    bool hasSoftwareKey(std::int32_t root, const std::string& subkey) const;

    /// The existing native path that a Windows path names ("C:\Program
    /// Files\..." through dosdevices/c: or drive_c), each component matched
    /// without regard to case, short "NAME~1" components included, ".."
    /// stopping at the drive's root; empty when some part does not exist.
    std::string nativePath(const std::string& windowsPath) const;

private:
    std::string m_folder;
    RegistryFile m_machine;
    RegistryFile m_user;
};

/// The prefix the string-value reader and the long-path conversion use.
void setActivePrefix(std::shared_ptr<const WinePrefix> prefix);
std::shared_ptr<const WinePrefix> activePrefix();

} // namespace platform

/// A string value from the active prefix, or "ERROR". length: buffer size in
/// bytes on entry (0 means 255); the stored size on return.
std::string gfstrGetRegistryValue(std::int32_t root, const std::string& keyPath, const std::string& valueName,
                                  std::int32_t& length);
/// The native path of an existing folder named by a Windows path of the
/// active prefix, or empty text.
std::string gfstrGetLongPath(const std::string& path);
