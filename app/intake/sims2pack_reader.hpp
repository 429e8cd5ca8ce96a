#pragma once
// The game's download container, ".sims2pack":
//   +0   18 bytes  "Sims2 Packager 1.0"
//   +18  u32 LE    length of the XML list that follows
//   +22  XML       <Sims2Package> with one <PackagedFile> per file, each
//                  naming it (<Name>) and giving <Offset> and <Length>
//   then the files' bytes; each <Offset> counts from the end of the XML.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "random_access.hpp"

namespace app::intake {

inline constexpr std::string_view kSims2PackMagic = "Sims2 Packager";
inline constexpr std::size_t kSims2PackHeaderBytes = 22;
/// The XML is parsed in memory; a list of 100,000 files takes under 16 MB,
/// and the parsed tree of this much stays well inside the memory we allow.
inline constexpr std::uint64_t kMaxSims2PackListBytes = 16u << 20;

struct Sims2PackEntry {
    std::string name;          // as the list gives it
    std::uint64_t offset = 0;  // from the start of the file
    std::uint64_t length = 0;
    std::string problem;       // why its bytes cannot be taken; empty when they can
};

/// Whether a file's first bytes are those of a .sims2pack.
bool looksLikeSims2Pack(std::string_view leadingBytes);

/// The packaged files in list order. A file whose place is past the end of
/// the container, or that overlaps another, carries a problem instead of
/// being dropped, so the player hears of it. Throws IntakeError when the
/// header or the list cannot be read at all.
std::vector<Sims2PackEntry> readSims2PackList(const RandomAccess& source);

/// A .sims2pack holding files (name, bytes) one after another.
std::string writeSims2Pack(const std::vector<std::pair<std::string, std::string>>& files);

} // namespace app::intake
