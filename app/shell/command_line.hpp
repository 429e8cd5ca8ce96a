#pragma once
// The GUI's informational options, answered before any window (or display)
// is needed: "gladewick --help" and "gladewick --version".
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app::shell {

/// The text of "gladewick --help".
std::string guiHelpText();

/// When args (after the program name) ask for --help or --version, prints
/// the answer to out and returns the exit status; otherwise nullopt and the
/// program starts as usual.
std::optional<int> answerInfoOptions(const std::vector<std::string>& args, std::ostream& out);

} // namespace app::shell
