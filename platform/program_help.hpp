#pragma once
// The parts of both programs' --help that describe the machine they run on:
// where the game is looked for and where the program keeps its files. The
// manual pages are made from --help, so this is their one source too.
#include <string>

namespace platform {
/// An "Environment:" section, lines indented as --help lists options.
std::string environmentHelp();
} // namespace platform
