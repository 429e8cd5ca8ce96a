#pragma once
// Text for JSON output from bytes that need not be UTF-8 (file names and
// property values written by other tools).
#include <string>

namespace cli {

/// bytes as valid UTF-8: well-formed sequences kept, every other byte
/// replaced by U+FFFD, so the JSON writer never meets invalid text.
std::string jsonText(const std::string& bytes);

} // namespace cli
