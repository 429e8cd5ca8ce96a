/*
 * Reads a Wine prefix's two registry files into a WinePrefix and turns Windows paths into native
 * ones by walking from the drive's folder one component at a time. nativePath resolves each
 * component inside the folder reached so far with resolveChild, and falls back to matching a tilde
 * short name against that folder's long names. A process-wide active prefix, guarded by a mutex
 * and handed out as a shared pointer, is what gfstrGetRegistryValue and gfstrGetLongPath read;
 * until setActivePrefix gives it one, they return "ERROR" and empty text.
 */
#include "wine_prefix.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ascii_case.hpp"
#include "platform/winfs.hpp"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Splits on both backslash and slash and drops empty parts, so "\a//b\" gives {"a", "b"} and an
// empty path gives none.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            // The moved-from string is in an unspecified state; clearing it makes it empty again
            // before it is reused.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

// True when the name already is a valid short name: one to eight characters before the first dot,
// at most three after it, no second dot and no space. "README.TXT" fits, while "a.b.c" (second
// dot) and "My Docs" (space) do not.
bool fitsEightDotThree(const std::string& name)
{
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos &&
           name.find(' ') == std::string::npos;
}

// Windows' "PROGRA~1" for "Program Files": the first letters of the long
// name (no spaces or dots), "~", and the place among names sharing them.
std::string matchShortName(const std::string& folder, const std::string& shortName)
{
    // Parses "STEM~N.EXT". A name with no tilde, or with one at the start, is not a short name.
    const std::size_t tilde = shortName.find('~');
    if (tilde == std::string::npos || tilde == 0)
        return {};
    const std::size_t dot = shortName.find('.', tilde);
    // With no dot, npos as the length takes the rest, so "PROGRA~1" gives "1" and "DOCUME~12.TXT"
    // gives "12".
    const std::string numberText = shortName.substr(tilde + 1, dot == std::string::npos ? dot : dot - tilde - 1);
    // Only one to six plain digits pass, so stoi cannot throw or overflow here.
    if (numberText.empty() || numberText.size() > 6 || numberText.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const int number = std::stoi(numberText);
    const std::string stem = asciiUpper(shortName.substr(0, tilde));
    const std::string ext = dot == std::string::npos ? "" : asciiUpper(shortName.substr(dot + 1));
    int seen = 0;
    // Names that already fit 8.3 serve as their own short names and get no tilde form, so they are
    // neither matched nor counted.
    for (const auto& entry : listFolder(folder, "*", true)) {
        if (fitsEightDotThree(entry.name))
            continue;
        // The extension starts after the last dot, and a leading dot belongs to the base, so
        // ".config" has no extension.
        const std::size_t lastDot = entry.name.rfind('.');
        std::string base = lastDot == std::string::npos || lastDot == 0 ? entry.name : entry.name.substr(0, lastDot);
        std::string entryExt = lastDot == std::string::npos || lastDot == 0 ? "" : entry.name.substr(lastDot + 1);
        // "Program Files" squeezes to "PROGRAMFILES", which starts with the stem "PROGRA".
        std::string squeezed;
        for (char c : asciiUpper(base))
            if (c != ' ' && c != '.')
                squeezed += c;
        // A long extension is cut to three upper-case letters, so "data.json" is compared as
        // "JSO".
        entryExt = asciiUpper(entryExt).substr(0, 3);
        // The N-th matching entry in listFolder's order is taken, so an N of 0 never matches. At
        // the root, the folder is joined as "" so that the result is "/name" and not "//name".
        if (squeezed.rfind(stem, 0) == 0 && entryExt == ext && ++seen == number)
            return (folder == "/" ? "" : folder) + "/" + entry.name;
    }
    return {};
}

std::mutex& activeMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<const WinePrefix>& activeSlot()
{
    static std::shared_ptr<const WinePrefix> prefix;
    return prefix;
}

} // namespace

// m_folder is declared before both registries, so it is already set when their initializers read
// it.
WinePrefix::WinePrefix(std::string folder)
    : m_folder(std::move(folder)),
      m_machine(RegistryFile::load(m_folder + "/system.reg")),
      m_user(RegistryFile::load(m_folder + "/user.reg"))
{
}

const RegistryFile* WinePrefix::hive(std::int32_t root) const
{
    if (root == kHkeyLocalMachine)
        return &m_machine;
    if (root == kHkeyCurrentUser)
        return &m_user;
    return nullptr;
}

std::optional<std::string> WinePrefix::softwareValue(std::int32_t root, const std::string& subkey,
                                                     const std::string& name) const
{
    const RegistryFile* registry = hive(root);
    if (!registry)
        return std::nullopt;
    // The Wow6432Node path is tried first, so a value stored in both places is read from there.
    for (const char* base : {"Software\\Wow6432Node\\", "Software\\"})
        if (auto value = registry->stringValue(base + subkey, name))
            return value->text;
    return std::nullopt;
}

bool WinePrefix::hasSoftwareKey(std::int32_t root, const std::string& subkey) const
{
    const RegistryFile* registry = hive(root);
    return registry &&
           (registry->hasKey("Software\\Wow6432Node\\" + subkey) || registry->hasKey("Software\\" + subkey));
}

std::string WinePrefix::nativePath(const std::string& windowsPath) const
{
    // Only the drive-letter form "X:..." qualifies; UNC and relative paths give empty text.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return {};
    const char drive = asciiLower(windowsPath[0]);
    // The dosdevices link comes first; drive_c is tried only for c: and only when that link gives
    // nothing.
    std::string current = resolvePath(m_folder + "/dosdevices/" + drive + ":");
    if (current.empty() && drive == 'c')
        current = resolvePath(m_folder + "/drive_c");
    if (current.empty())
        return {};
    // The drive's own folder, with its link followed (z: is usually "/").
    std::error_code ec;
    current = fs::canonical(current, ec).string();
    if (ec)
        return {};
    // The folders walked so far, the drive's own first. ".." leaves the last
    // one but never the drive ("C:\.." is "C:\"), as on Windows, so a path
    // cannot climb out of the drive it names; each step looks at one entry.
    std::vector<std::string> walked{current == "/" ? std::string() : current};
    // substr(2) drops "X:", and the separators vanish in components, so "C:Windows" and
    // "C:\Windows" walk the same way.
    for (const auto& part : components(windowsPath.substr(2))) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (walked.size() > 1)
                walked.pop_back();
            continue;
        }
        const std::string& here = walked.back();
        // An exact child comes first and a short-name match second; if both fail, the whole path
        // fails.
        std::string next = resolveChild(here.empty() ? "/" : here, part);
        if (next.empty())
            next = matchShortName(here.empty() ? "/" : here, part);
        if (next.empty())
            return {};
        walked.push_back(std::move(next));
    }
    // An empty entry stands for the root, so a walk that never leaves "/" (for example "Z:\..")
    // returns "/".
    return walked.back().empty() ? "/" : walked.back();
}

void setActivePrefix(std::shared_ptr<const WinePrefix> prefix)
{
    std::lock_guard lock(activeMutex());
    activeSlot() = std::move(prefix);
}

std::shared_ptr<const WinePrefix> activePrefix()
{
    std::lock_guard lock(activeMutex());
    return activeSlot();
}

} // namespace platform

// When the value is found, length always becomes its stored size (capped at INT32_MAX), but the
// text is returned only if that size fits the buffer. For example, length 10 and a stored size of
// 12 give length 12 and "ERROR". A missing prefix, hive or value returns "ERROR" and leaves length
// as it was set on entry.
std::string gfstrGetRegistryValue(std::int32_t root, const std::string& keyPath, const std::string& valueName,
                                  std::int32_t& length)
{
    if (length == 0)
        length = 255;
    const auto prefix = platform::activePrefix();
    const platform::RegistryFile* registry = prefix ? prefix->hive(root) : nullptr;
    if (!registry)
        return "ERROR";
    const auto value = registry->stringValue(keyPath, valueName);
    if (!value)
        return "ERROR";
    // The comparison is done in 64 bits, so a stored size above INT32_MAX is not narrowed before
    // it is compared.
    const auto stored = static_cast<std::int64_t>(value->stored);
    const bool fits = stored <= length;
    length = static_cast<std::int32_t>(std::min<std::int64_t>(stored, INT32_MAX));
    return fits ? value->text : "ERROR";
}

std::string gfstrGetLongPath(const std::string& path)
{
    const auto prefix = platform::activePrefix();
    if (!prefix)
        return {};
    const std::string native = prefix->nativePath(path);
    std::error_code ec;
    // A file, a missing path or an unmappable path all give empty text.
    return !native.empty() && fs::is_directory(native, ec) ? native : std::string();
}
