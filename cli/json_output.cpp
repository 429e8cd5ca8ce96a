/*
 * Makes text from users' files valid UTF-8 for JSON. Each well-formed UTF-8 sequence is kept as it
 * stands. Every other byte becomes one code point: bytes from 0x80 to 0x9F are looked up in the
 * table, and any other byte becomes the code point equal to its value. printJson rebuilds a
 * document tree with that conversion applied to every string and key, and only then dumps it.
 */
#include "json_output.hpp"

#include <array>
#include <cstdint>

namespace cli {
namespace {

/// Windows-1252 for 0x80 to 0x9F; the five bytes it leaves undefined keep
/// their C1 control code points, so no byte is lost.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so it covers code points below U+10000 only. Every caller here
// passes a table entry or a single byte, and all of these are below that.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The length of the well-formed UTF-8 sequence at the start of text (no
/// overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8SequenceLength(std::string_view text)
{
    // byte(0) is read unchecked, so text must not be empty; the callers pass substr(i) with i
    // below the size.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // low and high bound the second byte; later bytes must lie in 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the second byte's range
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and a continuation byte or a byte above
    // 0xF4 cannot lead at all, so these fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms. After
        // 0xED it must be at most 0x9F, which rules out surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte must be at least 0x90, which rules out overlong forms. After
        // 0xF4 it must be at most 0x8F, which keeps the result at or below U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end of text is rejected before any
    // byte past the end is read.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A template, so that nlohmann::json and ordered_json each rebuild into their own kind and keep
// their own key order.
template <class Json>
Json withUtf8Texts(const Json& value)
{
    if (value.is_string())
        return jsonText(value.template get_ref<const std::string&>());
    if (value.is_array()) {
        Json array = Json::array();
        for (const Json& item : value)
            array.push_back(withUtf8Texts(item));
        return array;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            object[jsonText(it.key())] = withUtf8Texts(it.value());
        return object;
    }
    return value;
}

} // namespace

std::string jsonText(std::string_view text)
{
    // Valid text is returned unchanged, so text that is already UTF-8 is never altered.
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    // Only a starting size: most stray bytes grow to two bytes, and table entries may grow to
    // three.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        // Example "A\xE9B": 'A' has length 1 and is copied. 0xE9 leads a three-byte form, but 'B'
        // (0x42) is below 0x80, so the length is 0. The byte is then appended as U+00E9, that is
        // C3 A9, and 'B' is copied.
        if (const std::size_t length = utf8SequenceLength(text.substr(i)); length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        // Bytes below 0x80 never reach here, since each is a sequence of length 1.
        appendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte});
    }
    return out;
}

void printJson(std::ostream& out, const nlohmann::json& value) { out << withUtf8Texts(value).dump(2) << '\n'; }

void printJson(std::ostream& out, const nlohmann::ordered_json& value)
{
    out << withUtf8Texts(value).dump(2) << '\n';
}

} // namespace cli
