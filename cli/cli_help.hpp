#pragma once
// "gladewick-cli --help": every registered command's usage line, the common
// options, the exit status and the environment. The manual page and the
// bash completion are made from this text, so a new command shows up there
// as soon as it registers.
#include <ostream>

namespace cli {
void printHelp(std::ostream& out);
} // namespace cli
