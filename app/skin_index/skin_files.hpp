#pragma once
// The file work behind the skin index: finding the packages below the
// player's two folders with their sizes and times, and reading what the
// index keeps of one package.
#include <cstdint>
#include <string>
#include <vector>

#include "app/skin_index/skin_index.hpp"

namespace app::skin_index {

/// A *.package file below Downloads or SavedSims.
struct FoundPackage {
    std::string path;  // relative to the data folder as the file system spells it, "/" separators
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
};

/// Every plain, non-hidden *.package (name matched ignoring case) below
/// dataPath's Downloads and SavedSims, each folder walked once however links
/// lead back to it. Folders that cannot be read are passed by. A package
/// is opened as platform::resolvePath(dataPath) + "/" + its path.
std::vector<FoundPackage> packagesBelow(const std::string& dataPath);

enum class PackageKind : std::int64_t { Other = 0, Skin = 1, Damaged = 2 };

/// What the index keeps of one package.
struct PackageFacts {
    PackageKind kind = PackageKind::Other;
    std::string name;  // "name" of a skin's property set
    app::builder::SkinTraits traits;
    std::string error;  // why a damaged package cannot be read
};

/// Reads package facts one package after another; a failure inside a
/// package marks that package damaged instead of ending the run.
class PackageReader {
public:
    PackageReader();
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;
    PackageFacts read(const std::string& native);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace app::skin_index
