#pragma once
// The unknown replacement search (frmFindRogues' work, also the console's
// "scan"): every package below Downloads is read index-only and judged. A
// package that holds mesh data (type AC4F8687) and overrides an NPC's mesh
// or material is an unknown replacement, reported under the first NPC whose
// mesh it overrides (NpcCode order), else the first whose material it
// overrides. A package that cannot be read is skipped and remembered.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/package/package.hpp"
#include "platform/message_service.hpp"

namespace app::diagnostics {

enum class OverrideKind { Mesh, Material };

struct NpcOverride {
    std::int32_t npcCode = -1;
    OverrideKind kind = OverrideKind::Mesh;
};

/// What one package's index overrides, in the order the window tries the
/// NPCs: every mesh override in NpcCode order, then every material override.
struct PackageJudgement {
    bool hasMeshData = false;
    std::vector<NpcOverride> overrides;
    /// The window lists the package: it has mesh data and overrides something.
    bool listed() const { return hasMeshData && !overrides.empty(); }
};

/// The NPCs' mesh and material keys, made once from the catalogue.
class NpcOverrideTable {
public:
    NpcOverrideTable();
    PackageJudgement judge(const std::vector<IndexEntry>& index) const;

private:
    std::string m_meshType;
    std::string m_materialType;
    // group + instance + resource (12 bytes) -> NPC codes with that key
    std::unordered_map<std::string, std::vector<std::int32_t>> m_meshes;
    std::unordered_map<std::string, std::vector<std::int32_t>> m_materials;
};

struct UnknownFinding {
    std::string path;  // full native path
    std::int32_t npcCode = -1;  // the NPC reported (the first override)
    std::string npcName;
    PackageJudgement judgement;
};

using DamagedPackage = platform::DamagedFile;

struct UnknownSearchResult {
    std::string downloads;  // the folder searched, as found on disk ("" when missing)
    /// Every package that overrides an NPC, in search order; those the
    /// window lists have judgement.listed().
    std::vector<UnknownFinding> findings;
    std::vector<DamagedPackage> damaged;
    std::size_t searched = 0;
};

/// Called about 25 times per search with done = i of total = n.
using SearchProgress = std::function<void(int done, int total)>;

/// The search below dataPath + "/Downloads". Writes programFolder()/temp/
/// UPreport.dat, one "NAME=PATH" line per listed finding. Failures go to the
/// error trap as "Form_Activate" of "frmFindRogues".
UnknownSearchResult searchUnknownReplacements(const std::string& dataPath, const SearchProgress& progress = {});

/// The window's list entry: "NAME: " and the path below the data folder as
/// the names are on disk, "/Downloads/folder/file.package".
std::string unknownListEntry(const UnknownFinding& finding, const std::string& downloads);

/// Delete's question for a list entry's path text.
std::string deleteQuestion(const std::string& shownPath);

/// Whether path is one the search found below its Downloads folder, the
/// only files Delete may remove.
bool deletableFinding(const UnknownSearchResult& result, const std::string& path);

/// Delete's work for a listed finding: asks "Confirm Action", and on Yes
/// deletes the file, calls removeEntry and tells "File deleted.". Returns
/// true when the file was deleted. A path the search did not find below
/// Downloads is never deleted. Failures go to the error trap as
/// "cmdDelete_Click" of "frmUnknown".
bool deleteUnknownPackage(const UnknownSearchResult& result, const UnknownFinding& finding,
                          const std::function<void()>& removeEntry = {});

/// The one message after a search that skipped damaged packages (empty text
/// when none was skipped).
std::string damagedPackagesText(const std::vector<DamagedPackage>& damaged);
inline constexpr const char* kDamagedTitle = "Damaged Package Files Skipped";
inline constexpr const char* kNothingFoundTitle = "Search Complete";
inline constexpr const char* kNothingFoundText = "No NPC replacement packages from other programs were found.";

} // namespace app::diagnostics
