#pragma once
// Every JSON document the console prints goes through here, so that it is
// always valid UTF-8: names and texts from the user's files may have been
// written on Windows in its code page, which JSON cannot carry as they are.
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cli {

/// text as valid UTF-8: what already is valid UTF-8 passes unchanged, and
/// every other byte is read as Windows-1252, the code page of files written
/// by the Windows program.
std::string jsonText(std::string_view text);

/// Writes value indented by two (dump(2)) and a line end, every key and
/// string passed through jsonText first.
void printJson(std::ostream& out, const nlohmann::json& value);
void printJson(std::ostream& out, const nlohmann::ordered_json& value);

} // namespace cli
