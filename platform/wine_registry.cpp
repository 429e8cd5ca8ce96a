/*
 * Reads Wine's text registry lazily. parse checks the version header, keeps the whole text and
 * records only where each [key] section's body begins and ends. It files these ranges under a
 * normalised key name: lower-case, with repeated, leading and trailing backslashes dropped. A key
 * that appears in several sections keeps every range in file order. stringValue later scans those
 * ranges line by line and joins lines that end in a backslash. It decodes quoted names and data
 * with Wine's escapes into UTF-16, then returns UTF-8 text with the count of stored characters.
 */
#include "wine_registry.hpp"

#include <algorithm>

#include "platform/ascii_case.hpp"
#include "platform/winfs.hpp"

namespace platform {
namespace {

// "Software\\EA GAMES\\" and "software\ea games" name the same key.
std::string normalKey(const std::string& path)
{
    std::string out;
    // For example, "\Software\\EA GAMES\" becomes "software\ea games".
    for (char c : asciiLower(path)) {
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 lets callers stop a hex run or skip separators.
    return -1;
}

void appendUtf8Char(const std::string& text, std::size_t& pos, std::u16string& out)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // The lead byte gives the count of continuation bytes: C0–DF one, E0–EF two, F0–F7 three.
    std::size_t extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra > 0 && pos + extra < text.size()) {
        // The mask keeps the lead's payload bits; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = lead & (0x3F >> extra);
        bool ok = true;
        for (std::size_t i = 1; i <= extra; ++i) {
            ok = ok && (byte(pos + i) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(pos + i) & 0x3F);
        }
        if (ok) {
            pos += extra + 1;
            // Above the BMP, a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, giving
            // 0xD83D then 0xDE00.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out += static_cast<char16_t>(0xD800 + (cp >> 10));
                out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            } else {
                out += static_cast<char16_t>(cp);
            }
            return;
        }
    }
    // Only one byte is consumed, so a broken sequence's next byte is tried again as a lead.
    out += static_cast<char16_t>(lead);  // plain ASCII, or a stray byte read as Latin-1
    ++pos;
}

// Reads a quoted text at pos (on the opening quote) with Wine's escapes:
// \\ \" C escapes, \x with up to four hex digits, \ooo octal.
std::optional<std::u16string> readQuoted(const std::string& line, std::size_t& pos, char close)
{
    std::u16string out;
    // The caller leaves pos on the opening character.
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == close) {
            ++pos;
            // pos ends past the closing character, so the caller can read on, for example to the
            // "=" after a value name.
            return out;
        }
        if (c != '\\') {
            appendUtf8Char(line, pos, out);
            continue;
        }
        // A backslash at the end of the line has nothing to escape, so the text is unreadable.
        if (++pos >= line.size())
            return std::nullopt;
        const char e = line[pos++];
        switch (e) {
        case 'a': out += u'\a'; break;
        case 'b': out += u'\b'; break;
        case 'e': out += char16_t{27}; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'v': out += u'\v'; break;
        case 'x': {
            unsigned value = 0;
            int digits = 0;
            // At most four digits are read: "\x41z" gives A then z, and "\x" with no digits gives
            // x.
            while (digits < 4 && pos < line.size() && hexDigit(line[pos]) >= 0) {
                value = value * 16 + static_cast<unsigned>(hexDigit(line[pos++]));
                ++digits;
            }
            out += digits ? static_cast<char16_t>(value) : u'x';
            break;
        }
        default:
            // Up to three octal digits are read: "\101" gives 65.
            if (e >= '0' && e <= '7') {
                unsigned value = static_cast<unsigned>(e - '0');
                for (int i = 0; i < 2 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++i)
                    value = value * 8 + static_cast<unsigned>(line[pos++] - '0');
                out += static_cast<char16_t>(value);
            } else {
                // Any other escaped byte stands for itself, which covers \\, \" and \]; it is not
                // decoded as UTF-8.
                out += static_cast<char16_t>(static_cast<unsigned char>(e));
            }
        }
    }
    // The line ended before the closing character.
    return std::nullopt;
}

std::string toUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Surrogates that pair up are joined, and a lone surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// "hex(1):41,00,42,00,00,00": REG_SZ data that Wine could not write as
// text (usually because it has no final NUL), as UTF-16 little-endian.
std::u16string hexAsUtf16(const std::string& bytesText)
{
    std::string bytes;
    int high = -1;
    // Commas and other non-hex characters are skipped, and each two digits form a byte; a final
    // odd digit is dropped. For example, "41,00,42,00" gives the bytes 41 00 42 00, read as "AB".
    for (char c : bytesText) {
        const int d = hexDigit(c);
        if (d < 0)
            continue;
        if (high < 0) {
            high = d;
        } else {
            bytes += static_cast<char>(high * 16 + d);
            high = -1;
        }
    }
    std::u16string out;
    // An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    return out;
}

std::string trimLeft(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

} // namespace

RegistryFile RegistryFile::load(const std::string& path)
{
    // A real registry file is a few MB; anything far larger is not one.
    constexpr std::uint64_t kMaxRegistryBytes = 64u << 20;
    const std::optional<std::string> text = readFileBytes(path, kMaxRegistryBytes);
    // A file that cannot be read yields a registry with no sections, so empty() is true.
    return text ? parse(*text) : RegistryFile{};
}

namespace {

// The next line of text from pos, without its line end; pos moves past it.
std::string nextLine(const std::string& text, std::size_t& pos)
{
    // min turns a missing newline on the last line into the end of the text.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string line = text.substr(pos, end - pos);
    // After the last line, pos stays at the text's size, so callers' loops end.
    pos = end < text.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A line with the lines that continue it (long hex values end in "\").
std::string logicalLine(const std::string& text, std::size_t& pos, std::size_t end)
{
    std::string line = nextLine(text, pos);
    // Joining stops at the section's end, and the next line's indentation is trimmed: "01,\"
    // followed by "  02" gives "01,02".
    while (!line.empty() && line.back() == '\\' && pos < end) {
        line.pop_back();
        line += trimLeft(nextLine(text, pos));
    }
    return line;
}

} // namespace

RegistryFile RegistryFile::parse(const std::string& text)
{
    RegistryFile registry;
    std::size_t pos = 0;
    // Without the header, the result has no sections and no kept text.
    if (nextLine(text, pos).rfind("WINE REGISTRY Version 2", 0) != 0)
        return registry;
    registry.m_text = text;
    // Section offsets index into the member's copy, so all refers to it rather than to the
    // argument.
    const std::string& all = registry.m_text;
    Section* open = nullptr;
    // Only header lines matter here; every other line is skipped unread.
    for (; pos < all.size(); pos = std::min(all.find('\n', pos), all.size() - 1) + 1) {
        if (all[pos] != '[')
            continue;
        const std::size_t lineStart = pos;
        const std::string line = nextLine(all, pos);
        // The open section ends where any header line starts, even one whose name cannot be read.
        if (open)
            open->end = lineStart;
        open = nullptr;
        std::size_t at = 0;
        // In a header such as [Software\\EA GAMES] 1234, the name is read up to "]" with its
        // escapes, and the text after it is ignored.
        if (const auto name = readQuoted(line, at, ']')) {
            auto& sections = registry.m_sections[normalKey(toUtf8(*name))];
            // The body starts on the line after the header and runs to the end of the text until
            // the next header closes it.
            sections.push_back({pos, all.size()});
            open = &sections.back();
        }
        if (pos >= all.size())
            break;
        // pos is just past the newline; stepping back onto it makes the loop's find land on that
        // same newline.
        --pos;  // the loop's step finds the line end just passed
    }
    return registry;
}

bool RegistryFile::hasKey(const std::string& keyPath) const { return m_sections.count(normalKey(keyPath)) != 0; }

std::optional<RegistryFile::StringValue> RegistryFile::stringValue(const std::string& keyPath,
                                                                   const std::string& name) const
{
    const auto key = m_sections.find(normalKey(keyPath));
    if (key == m_sections.end())
        return std::nullopt;
    const std::string wanted = asciiLower(name);
    std::optional<std::u16string> found;  // the last line for the name counts, as when Wine loads it
    bool foundAny = false;
    for (const Section& section : key->second) {
        std::size_t pos = section.begin;
        while (pos < section.end) {
            const std::string line = logicalLine(m_text, pos, section.end);
            // Only lines starting with a quote (a named value) or "@" (the default value) hold
            // values; lines such as blank ones are skipped.
            if (line.empty() || (line[0] != '"' && line[0] != '@'))
                continue;
            std::size_t at = 0;
            std::string valueName;
            if (line[0] == '@') {
                // The default value has an empty name, so it matches only when name is empty.
                at = 1;
            } else {
                const auto quotedName = readQuoted(line, at, '"');
                if (!quotedName)
                    continue;
                valueName = asciiLower(toUtf8(*quotedName));
            }
            if (valueName != wanted || at >= line.size() || line[at] != '=')
                continue;
            const std::string data = line.substr(at + 1);
            foundAny = true;
            // Each matching line replaces the earlier result; a later line of another kind, such
            // as dword:, leaves nothing found.
            found.reset();
            if (!data.empty() && data[0] == '"') {
                std::size_t from = 0;
                if (auto str = readQuoted(data, from, '"'))
                    found = *str + u'\0';
                else
                    foundAny = false;
            } else if (data.rfind("hex(1):", 0) == 0) {
                // hex(1) bytes are used as they are and may lack the NUL.
                found = hexAsUtf16(data.substr(7));
            }
        }
    }
    if (!foundAny || !found)
        return std::nullopt;
    // String data stored without its final NUL (hex(1) values) is read as
    // the text it holds, as Wine itself reads it; its size counts the NUL
    // a reader adds.
    const std::size_t end = found->find(u'\0');
    if (end == std::u16string::npos)
        return StringValue{toUtf8(*found), found->size() + 1};
    return StringValue{toUtf8(found->substr(0, end)), found->size()};
}

} // namespace platform
