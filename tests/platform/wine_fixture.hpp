#pragma once
// Wine prefixes laid out in a temporary home folder, the way Wine, Proton,
// Lutris and Bottles leave them, for the folder discovery tests.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace wine_fixture {

namespace fs = std::filesystem;

/// Points HOME at a fresh folder and clears WINEPREFIX; puts both back after.
class FakeHome {
public:
    FakeHome() : m_home(save("HOME")), m_prefix(save("WINEPREFIX"))
    {
        ::setenv("HOME", m_dir.path().c_str(), 1);
        ::unsetenv("WINEPREFIX");
    }
    ~FakeHome()
    {
        restore("HOME", m_home);
        restore("WINEPREFIX", m_prefix);
    }
    FakeHome(const FakeHome&) = delete;
    FakeHome& operator=(const FakeHome&) = delete;

    const std::string& path() const { return m_dir.path(); }
    std::string operator/(const std::string& relative) const { return m_dir.file(relative); }

private:
    static std::optional<std::string> save(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    test_support::TempDir m_dir;
    std::optional<std::string> m_home;
    std::optional<std::string> m_prefix;
};

inline void writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    test_support::writeFile(path, text);
}

/// A registry file as Wine writes it; body holds the sections.
inline std::string registry(const std::string& body)
{
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" + body;
}

/// A prefix with drive_c, dosdevices/c: and z:, and the two registry files.
inline void makePrefix(const std::string& prefix, const std::string& systemBody, const std::string& userBody)
{
    fs::create_directories(prefix + "/drive_c/windows");
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    fs::create_directory_symlink("/", prefix + "/dosdevices/z:");
    writeText(prefix + "/system.reg", registry(systemBody));
    writeText(prefix + "/user.reg", registry(userBody));
}

/// The three mesh packages below folder + meshFolder (folder as on disk).
inline void addMeshes(const std::string& folder, const std::string& meshFolder)
{
    for (const char* name : {"Sims05.package", "Sims04.package", "Sims03.package"})
        writeText(folder + "/" + meshFolder + "/" + name, "DBPF");
}

inline std::string shellFolders(const std::string& personal)
{
    return "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1733000000\n"
           "\"Personal\"=\"" + personal + "\"\n\n";
}

} // namespace wine_fixture
