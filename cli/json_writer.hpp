#pragma once
// JSON written straight into a text as it is produced, for lists of
// thousands of records that need no document tree: the same text
// printJson would give for the same values (keys in the order given, which
// callers keep sorted as printJson's objects are).
#include <optional>
#include <string>
#include <string_view>

namespace cli {

class JsonArrayWriter {
public:
    explicit JsonArrayWriter(std::string& out) : m_out(out) {}

    void beginObject();
    void endObject();
    /// "key": value, texts made valid UTF-8 first as jsonText does.
    void field(std::string_view key, std::string_view text);
    void field(std::string_view key, bool value);
    /// A whole number as an integer, another as JSON writes it, nullopt as null.
    void field(std::string_view key, const std::optional<double>& number);
    /// Closes the array and ends the line.
    void finish();
    /// Starts over on an emptied text.
    void restart() { m_anyObject = m_anyField = false; }

private:
    void key(std::string_view name);

    std::string& m_out;
    bool m_anyObject = false;
    bool m_anyField = false;
};

/// text as a JSON string literal, quotes included.
void appendJsonString(std::string& out, std::string_view text);

} // namespace cli
