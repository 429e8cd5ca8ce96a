/*
 * Gives the program's folder: the path set by setProgramFolder, or else one built from the
 * environment, trimmed of trailing slashes and created on every call.
 */
#include "program_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {
namespace {
std::optional<std::string>& overrideFolder()
{
    static std::optional<std::string> folder;
    return folder;
}

std::string defaultFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        return std::string(dataHome) + "/gladewick";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/gladewick";
}
} // namespace

std::string programFolder()
{
    std::string folder = overrideFolder() ? *overrideFolder() : defaultFolder();
    // A lone "/" is kept: "/a//" becomes "/a".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code ec;
    // A failure to create is ignored; the path is returned all the same.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void setProgramFolder(const std::string& folder) { overrideFolder() = folder; }
} // namespace platform
