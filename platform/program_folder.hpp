#pragma once
// The program's own folder: $XDG_DATA_HOME/gladewick (default
// ~/.local/share/gladewick). It holds errorlog.txt, DecompError.log, temp and
// storage. Paths are plain text joined with "/".
#include <string>

namespace platform {
/// The folder, without a trailing separator; created when missing.
std::string programFolder();
/// Points the program folder elsewhere (tests, the demo game).
void setProgramFolder(const std::string& folder);
} // namespace platform
