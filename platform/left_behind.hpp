#pragma once
// What pending files and private run folders have in common: each is made
// under a random name of letters and digits and locked for as long as its
// run needs it, so one that is old enough and that nobody holds was left
// behind by a run that ended. Used inside platform only.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

/// Whether text holds ASCII letters and digits only.
bool lettersOrDigits(std::string_view text);

/// Takes the lock of path when it is of kind (S_IFREG or S_IFDIR; a symbolic
/// link is never followed), a minute old or more, and held by nobody.
/// Returns the descriptor that holds the lock (closing it lets go), else -1.
int lockLeftBehind(const std::string& path, mode_t kind);

} // namespace platform
