#pragma once
// Whether a path handed over from outside (a file manager, a command line)
// names a package of The Sims 2 at all, told before the package is opened:
// a missing path, something that is no plain file (a FIFO would hold the
// open up for good), and a file that does not begin with "DBPF" (or is a
// DBPF package of a later game) each get a message in a player's words.
#include <optional>
#include <string>
#include <string_view>

namespace core::package {

/// A path that is refused, with the message box's title and text.
struct FileRefusal {
    std::string title;
    std::string text;
};

inline constexpr const char* kFileNotFoundTitle = "File Not Found";
inline constexpr const char* kNotSims2PackageTitle = "Not A Sims 2 Package";

/// What a file that does not begin as a package of The Sims 2 seems to be,
/// by its first bytes ("a ZIP archive", ...); nullopt for a DBPF 1.x header,
/// whose damage, if any, the package reader tells.
std::optional<std::string> foreignFileKind(std::string_view head);

/// Nothing when path names a plain file whose first bytes are a DBPF 1.x
/// header. The path is looked up as the package reader opens it (letter
/// case ignored where the name as given does not exist); the file is only
/// opened once it is known to be a plain file.
std::optional<FileRefusal> checkPackageFile(const std::string& path);

} // namespace core::package
