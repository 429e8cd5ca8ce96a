/*
 * Produces the text of a Wine registry file. wineRegistryText writes the header and the arch line,
 * then for each key, in the order given, a bracketed path with the timestamp, a #time line from
 * fileTimeHex, and one line per value from valueLine. Every name, path and string passes through
 * escapeRegistryString, which first turns UTF-8 into UTF-16 units, so non-ASCII text escapes unit
 * by unit.
 */
#include "demo/wine_registry_file.hpp"

#include <cstdio>

namespace demo {
namespace {

// Decodes UTF-8 into UTF-16 code units; a stray byte stands for itself.
std::vector<std::uint16_t> utf16Units(const std::string& utf8)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the number of continuation bytes; ASCII bytes and
        // 0x80 to 0xBF take none.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        std::uint32_t code = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : extra == 1 ? lead & 0x1Fu : lead;
        bool valid = i + extra < utf8.size() || extra == 0;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        // A sequence that runs past the end or holds a byte that is not a continuation byte emits
        // only its lead byte, and decoding resumes at the next byte.
        if (!valid) {
            units.push_back(lead);
            ++i;
            continue;
        }
        i += 1 + extra;
        // Code points above 0xFFFF become surrogate pairs: U+1F600 minus 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code > 0xFFFF) {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

// Wine's FILETIME: 100-nanosecond ticks since 1601, in lower-case hex.
std::string fileTimeHex(std::int64_t unixSeconds)
{
    constexpr std::uint64_t kEpochDifference = 11644473600ULL;
    // For unixSeconds 0 this is 116444736000000000 ticks, written as 19db1ded53e8000.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(unixSeconds) + kEpochDifference) * 10000000ULL;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(ticks));
    return buffer;
}

std::string valueLine(const RegistryValue& value)
{
    // The default value's name "@" is written bare, and every other name goes in escaped quotes.
    std::string line = value.name == "@" ? "@" : "\"" + escapeRegistryString(value.name) + "\"";
    switch (value.kind) {
    case RegistryValue::Kind::String:
        return line + "=\"" + escapeRegistryString(value.text) + "\"\n";
    case RegistryValue::Kind::ExpandString:
        return line + "=str(2):\"" + escapeRegistryString(value.text) + "\"\n";
    case RegistryValue::Kind::Dword: {
        char buffer[16];
        // Always eight lower-case hex digits, so 255 is written as dword:000000ff.
        std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(value.dword));
        return line + "=dword:" + buffer + "\n";
    }
    }
    return line + "\n";
}

} // namespace

std::string escapeRegistryString(const std::string& utf8)
{
    std::string out;
    for (const std::uint16_t unit : utf16Units(utf8)) {
        switch (unit) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // DEL (127) and every non-ASCII unit also take this path, so é (0xE9) becomes \x00e9.
            if (unit < 32 || unit > 126) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(unit));
                out += buffer;
            } else {
                out += static_cast<char>(unit);
            }
        }
    }
    return out;
}

std::string wineRegistryText(const std::string& root, bool win64, const std::vector<RegistryKey>& keys,
                             std::int64_t timestamp)
{
    // The root is escaped like any other string, so the backslash of "\Machine" appears doubled.
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to " + escapeRegistryString(root) + "\n\n";
    text += win64 ? "#arch=win64\n" : "#arch=win32\n";
    for (const RegistryKey& key : keys) {
        // Each key section starts after a blank line and carries the timestamp twice: in decimal
        // here, and as FILETIME hex on the #time line.
        text += "\n[" + escapeRegistryString(key.path) + "] " + std::to_string(timestamp) + "\n";
        text += "#time=" + fileTimeHex(timestamp) + "\n";
        for (const RegistryValue& value : key.values)
            text += valueLine(value);
    }
    return text;
}

} // namespace demo
