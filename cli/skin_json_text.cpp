/*
 * Turns bytes of unknown encoding into valid UTF-8 by scanning them from the front. sequenceLength
 * accepts one well-formed sequence at a time, and that sequence is copied whole. Each byte it
 * rejects becomes one three-byte replacement character, and the scan resumes at the next byte.
 */
#include "skin_json_text.hpp"

namespace cli {

namespace {
/// Length of the well-formed UTF-8 sequence at bytes[at], or 0.
std::size_t sequenceLength(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // These second-byte ranges reject overlong forms and surrogates. E0 needs A0..BF, ED needs
    // 80..9F, F0 needs 90..BF, and F4 needs 80..8F, which keeps code points at or below U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    // The size check runs before any continuation byte is read, so a sequence cut off at the end
    // returns 0 instead of reading past the string.
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(at + k) < 0x80 || byte(at + k) > 0xBF)
            return 0;
    return length;
}
} // namespace

std::string jsonText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::size_t length = sequenceLength(bytes, at)) {
            text.append(bytes, at, length);
            at += length;
        } else {
            // Only the lead byte is replaced. For example, C3 41 becomes U+FFFD then "A", because
            // 41 is retried as its own sequence.
            text += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return text;
}

} // namespace cli
