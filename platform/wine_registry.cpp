#include "wine_registry.hpp"

#include <fstream>
#include <sstream>

#include "platform/error_trap.hpp"

namespace platform {
namespace {

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "Software\\EA GAMES\\" and "software\ea games" name the same key.
std::string normalKey(const std::string& path)
{
    std::string out;
    for (char c : lowerAscii(path)) {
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
    return -1;
}

void appendUtf8Char(const std::string& text, std::size_t& pos, std::u16string& out)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra > 0 && pos + extra < text.size()) {
        char32_t cp = lead & (0x3F >> extra);
        bool ok = true;
        for (std::size_t i = 1; i <= extra; ++i) {
            ok = ok && (byte(pos + i) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(pos + i) & 0x3F);
        }
        if (ok) {
            pos += extra + 1;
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
    out += static_cast<char16_t>(lead);  // plain ASCII, or a stray byte read as Latin-1
    ++pos;
}

// Reads a quoted text at pos (on the opening quote) with Wine's escapes:
// \\ \" C escapes, \x with up to four hex digits, \ooo octal.
std::optional<std::u16string> readQuoted(const std::string& line, std::size_t& pos, char close)
{
    std::u16string out;
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == close) {
            ++pos;
            return out;
        }
        if (c != '\\') {
            appendUtf8Char(line, pos, out);
            continue;
        }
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
            while (digits < 4 && pos < line.size() && hexDigit(line[pos]) >= 0) {
                value = value * 16 + static_cast<unsigned>(hexDigit(line[pos++]));
                ++digits;
            }
            out += digits ? static_cast<char16_t>(value) : u'x';
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                unsigned value = static_cast<unsigned>(e - '0');
                for (int i = 0; i < 2 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++i)
                    value = value * 8 + static_cast<unsigned>(line[pos++] - '0');
                out += static_cast<char16_t>(value);
            } else {
                out += static_cast<char16_t>(static_cast<unsigned char>(e));
            }
        }
    }
    return std::nullopt;
}

std::string toUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

RegistryFile RegistryFile::parse(const std::string& text)
{
    RegistryFile registry;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line.rfind("WINE REGISTRY Version 2", 0) != 0)
        return registry;

    Values* current = nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Long hex values go on over several lines, each but the last ending in "\".
        while (!line.empty() && line.back() == '\\' && line.front() != '[') {
            std::string next;
            if (!std::getline(lines, next))
                break;
            if (!next.empty() && next.back() == '\r')
                next.pop_back();
            line.pop_back();
            line += trimLeft(next);
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        std::size_t pos = 0;
        if (line[0] == '[') {
            const auto name = readQuoted(line, pos, ']');
            current = name ? &registry.m_keys[normalKey(toUtf8(*name))] : nullptr;
            continue;
        }
        if (!current || (line[0] != '"' && line[0] != '@'))
            continue;
        std::string valueName;
        if (line[0] == '@') {
            pos = 1;
        } else {
            const auto name = readQuoted(line, pos, '"');
            if (!name)
                continue;
            valueName = lowerAscii(toUtf8(*name));
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        const std::string data = line.substr(pos + 1);
        Value value;
        if (!data.empty() && data[0] == '"') {
            std::size_t at = 0;
            const auto str = readQuoted(data, at, '"');
            if (!str)
                continue;
            value.isString = true;
            value.data = *str + u'\0';
        } else if (data.rfind("hex(1):", 0) == 0) {
            value.isString = true;
            value.data = hexAsUtf16(data.substr(7));
        }
        (*current)[valueName] = std::move(value);
    }
    return registry;
}

bool RegistryFile::hasKey(const std::string& keyPath) const { return m_keys.count(normalKey(keyPath)) != 0; }

std::optional<RegistryFile::StringValue> RegistryFile::stringValue(const std::string& keyPath,
                                                                   const std::string& name) const
{
    const auto key = m_keys.find(normalKey(keyPath));
    if (key == m_keys.end())
        return std::nullopt;
    const auto value = key->second.find(lowerAscii(name));
    if (value == key->second.end() || !value->second.isString)
        return std::nullopt;
    const std::u16string& data = value->second.data;
    const std::size_t end = data.find(u'\0');
    if (end == std::u16string::npos)
        throwRunError(kInvalidCall, "Invalid procedure call or argument");
    return StringValue{toUtf8(data.substr(0, end)), data.size()};
}

} // namespace platform
