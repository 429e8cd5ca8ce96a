#pragma once
// What a package handed to the program from outside (a file manager's
// double click, "gladewick FILE") holds: a skin the builder can take, a
// replacement package made by Gladewick, something else, or a file that
// cannot be read. No window; a damaged file is a verdict, never a failure
// for the error trap.
#include <cstdint>
#include <string>
#include <vector>

namespace app::diagnostics {

/// Missing: no such path. NotPackage: no plain file, or one that does not
/// begin as a package of The Sims 2 (a ZIP archive, a later game's package).
enum class PackageKind { Skin, Replacement, Other, Damaged, Missing, NotPackage };

/// How many resources of one type a package holds.
struct TypeCount {
    std::string typeId;  // stored form (4 bytes)
    std::int32_t count = 0;
};

struct PackageSummary {
    PackageKind kind = PackageKind::Damaged;
    /// Every type in the order of its first index entry.
    std::vector<TypeCount> types;
    /// Damaged: what failed ("Input past end of file", ...). Missing and
    /// NotPackage: the whole message, naming the path.
    std::string error;
};

/// Reads the package at path. A skin qualifies as the skin picker lists one;
/// a package with a replacement record is a replacement. For those two
/// every compressed resource is also expanded once, so a damaged body is
/// found here rather than in the window that would use it.
PackageSummary summarisePackage(const std::string& path);

/// The message for a package that is neither (title kNeitherTitle): its
/// name, what it is not, and its resources counted by type.
std::string neitherText(const std::string& path, const PackageSummary& summary);
/// The title of the message for a summary that is no skin or replacement.
const char* messageTitle(const PackageSummary& summary);
/// The message for a file that cannot be read (title kDamagedTitle).
std::string damagedText(const std::string& path, const PackageSummary& summary);

inline constexpr const char* kNeitherTitle = "Not A Skin Or Replacement Package";
inline constexpr const char* kDamagedTitle = "Damaged Package File";

} // namespace app::diagnostics
