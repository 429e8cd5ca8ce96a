/*
 * Writes a JSON array of flat objects straight into the caller's string, laid out as dump(2) lays
 * them out. Each object is indented by two spaces and each key by four. Commas come from two flags
 * that record whether an object, or a field within the current object, came before. Texts go
 * through jsonText, and any that are not plain ASCII go through nlohmann's own escaping.
 */
#include "json_writer.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "json_output.hpp"

namespace cli {

namespace {

bool plainAscii(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, quotes, backslashes and bytes above 0x7F need escaping or conversion, so
        // any of them sends the text down the slow path.
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}

} // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    if (plainAscii(text)) {
        out.append(text);
    } else {
        // The rare text with escapes or other than ASCII: as the document
        // tree would write it.
        const std::string literal = nlohmann::json(jsonText(text)).dump();
        // The dumped literal carries its own quotes; they are cut off here because this function
        // writes its own.
        out.append(literal, 1, literal.size() - 2);
    }
    out += '"';
}

void JsonArrayWriter::beginObject()
{
    m_out += m_anyObject ? ",\n  {" : "[\n  {";
    m_anyObject = true;
    m_anyField = false;
}

// An object with no fields comes out as "{}", the way dump writes an empty object.
void JsonArrayWriter::endObject() { m_out += m_anyField ? "\n  }" : "}"; }

void JsonArrayWriter::key(std::string_view name)
{
    m_out += m_anyField ? ",\n    " : "\n    ";
    m_anyField = true;
    appendJsonString(m_out, name);
    m_out += ": ";
}

void JsonArrayWriter::field(std::string_view name, std::string_view text)
{
    key(name);
    appendJsonString(m_out, text);
}

void JsonArrayWriter::field(std::string_view name, bool value)
{
    key(name);
    m_out += value ? "true" : "false";
}

void JsonArrayWriter::field(std::string_view name, const std::optional<double>& number)
{
    key(name);
    if (!number) {
        m_out += "null";
    } else if (std::isfinite(*number) && *number == std::floor(*number) && std::fabs(*number) < 1e15) {
        char digits[32];
        const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(*number));
        m_out.append(digits, static_cast<std::size_t>(length));
    } else {
        m_out += nlohmann::json(*number).dump();
    }
}

// An empty list is written as "[]".
void JsonArrayWriter::finish() { m_out += m_anyObject ? "\n]\n" : "[]\n"; }

} // namespace cli
