#pragma once
// The GUI's informational options, answered before any window (or display)
// is needed: "gladewick --help" and "gladewick --version"; and the package
// a file manager hands over ("gladewick FILE.package...").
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

/// The packages to open, in order, once the main window shows: every
/// argument that is not an option (args after the program name, with the
/// toolkit's own options already taken out), as the bytes given.
std::vector<std::string> packageArguments(const std::vector<std::string>& args);

/// The value of the toolkit's "-display" option in argv, read before the
/// toolkit takes it out; empty without one.
std::string displayOption(int argc, char** argv);

} // namespace app::shell
