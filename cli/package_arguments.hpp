#pragma once
// Argument and resource helpers shared by the package commands.
#include <cstdint>
#include <string>

namespace cli {
/// An identifier given as 8 hexadecimal digits, in stored form; wrong usage otherwise.
std::string parseIdentifier(const std::string& text);
/// The uncompressed size a compressed resource declares (3-byte big-endian
/// at 6); 0 when it is not compressed or too short to declare one.
std::uint32_t declaredSize(const std::string& data);
/// When path is no package of The Sims 2 at all (missing, no plain file,
/// no DBPF 1.x header), prints "TITLE: TEXT" on standard error and returns
/// true; the command then ends with kExitProblem.
bool refuseNonPackage(const std::string& path);
/// Whether path names an existing plain file.
bool isPlainFile(const std::string& path);
/// An -o path as given; wrong usage when nothing can be written there (a
/// folder, a socket), after following symbolic links.
const std::string& outputPath(const std::string& path);
} // namespace cli
