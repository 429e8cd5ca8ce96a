#pragma once
// The error report built from the error globals, and errorlog.txt.
#include <string>

namespace platform {
/// The report text: 13 CR LF-ended lines, then the additional data if any.
std::string composeErrorReport();
/// Writes the report plus one CR LF to programFolder()/errorlog.txt,
/// replacing the file. Returns false when the file cannot be written.
bool writeErrorLog(const std::string& report);
} // namespace platform
