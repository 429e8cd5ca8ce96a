/*
 * Finds packages below Downloads that override an NPC's mesh or material. NpcOverrideTable builds
 * two maps from the catalogue's stored IDs, keyed by joined group, instance and resource text.
 * judge looks up each mesh-data or material entry of one index and returns the sorted,
 * deduplicated overrides. searchUnknownReplacements loads each package index-only, sets damaged
 * ones aside, reports listed findings to a file and keeps every finding. deleteUnknownPackage
 * removes only a file that deletableFinding accepts against that result.
 */
#include "app/diagnostics/unknown_search.hpp"

#include <algorithm>
#include <fstream>

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "core/package/identifiers.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {
// judge joins index entries in this same order (group, instance, resource); a different order here
// would make every lookup miss.
std::string keyOf(const std::string& group, const std::string& instance, const std::string& resource)
{
    return group + instance + resource;
}

/// The stored key of an NPC's record, or empty text when the NPC has none.
std::string storedKey(const std::vector<NpcResourceIDs>& table, std::int32_t npcCode)
{
    // Entries sit one past the NPC code: code 0 reads table[1]. A position at or past the end
    // gives no key.
    const auto position = static_cast<std::size_t>(npcCode) + 1;
    if (position >= table.size())
        return {};
    const NpcResourceIDs& ids = table[position];
    // An NPC missing any of the three IDs gets no key, so it can never be matched.
    if (ids.GroupID.empty() || ids.InstanceID.empty() || ids.ResourceID.empty())
        return {};
    return keyOf(gfstr4HexToSimsID(ids.GroupID), gfstr4HexToSimsID(ids.InstanceID),
                 gfstr4HexToSimsID(ids.ResourceID));
}

void addOverrides(const std::vector<std::int32_t>* codes, OverrideKind kind, std::vector<NpcOverride>& found)
{
    if (codes)
        for (const std::int32_t code : *codes)
            found.push_back({code, kind});
}

// True only when path starts with folder, then '/', then at least one more character; an empty
// folder rejects every path. Example: "/d/Downloads" accepts "/d/Downloads/a" but not
// "/d/Downloads" or "/d/DownloadsX/a". Letter case must match.
bool belowFolder(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}
} // namespace

NpcOverrideTable::NpcOverrideTable()
    : m_meshType(app::builder::types().meshData), m_materialType(app::builder::types().material)
{
    core::catalogue::loadCatalogue();
    for (const std::int32_t code : core::catalogue::allNpcCodes()) {
        // Several NPCs may share one key, so a single matching index entry can yield several
        // overrides.
        if (std::string key = storedKey(gudtMeshIDs, code); !key.empty())
            m_meshes[std::move(key)].push_back(code);
        if (std::string key = storedKey(gudtTXMTIDs, code); !key.empty())
            m_materials[std::move(key)].push_back(code);
    }
}

PackageJudgement NpcOverrideTable::judge(const std::vector<IndexEntry>& index) const
{
    PackageJudgement judgement;
    std::string key;
    for (const IndexEntry& entry : index) {
        // Only mesh-data and material entries are looked at; every other type is skipped.
        const bool mesh = entry.TypeID == m_meshType;
        if (!mesh && entry.TypeID != m_materialType)
            continue;
        // Any mesh-data entry sets this, matched or not, so a package with material overrides but
        // no mesh data is judged yet not listed.
        judgement.hasMeshData = judgement.hasMeshData || mesh;
        // The key string is reused across entries rather than built anew for each one.
        key.assign(entry.GroupID).append(entry.InstanceID).append(entry.ResourceID);
        const auto& table = mesh ? m_meshes : m_materials;
        const auto found = table.find(key);
        addOverrides(found == table.end() ? nullptr : &found->second,
                     mesh ? OverrideKind::Mesh : OverrideKind::Material, judgement.overrides);
    }
    // The window's order: all meshes by NpcCode, then all materials; each once.
    auto& overrides = judgement.overrides;
    const auto order = [](const NpcOverride& a, const NpcOverride& b) {
        // Mesh sorts before Material, and within a kind by ascending code. Example: {Material 3,
        // Mesh 7, Mesh 2} becomes Mesh 2, Mesh 7, Material 3.
        return a.kind != b.kind ? a.kind == OverrideKind::Mesh : a.npcCode < b.npcCode;
    };
    std::sort(overrides.begin(), overrides.end(), order);
    // unique drops only adjacent equal pairs, which is why it follows the sort. Two entries
    // overriding NPC 4's mesh leave one; NPC 4 under both Mesh and Material keeps both.
    overrides.erase(std::unique(overrides.begin(), overrides.end(),
                                [](const NpcOverride& a, const NpcOverride& b) {
                                    return a.kind == b.kind && a.npcCode == b.npcCode;
                                }),
                    overrides.end());
    return judgement;
}

UnknownSearchResult searchUnknownReplacements(const std::string& dataPath, const SearchProgress& progress)
{
    UnknownSearchResult result;
    platform::guardedVoid("frmFindRogues", "Form_Activate", [&] {
        glngErrLocation = 1000;
        const std::string meshPath = downloadsFolder(dataPath);
        // The empty text for a missing folder later makes deletableFinding refuse every path.
        result.downloads = platform::resolvePath(meshPath);
        std::vector<std::string> files;
        const int total = static_cast<int>(gflngFindFiles(meshPath, "*.package", files));
        // About 25 redraws of the bar per search, not one per file.
        const int step = total / 25 + 1;
        const std::string reportPath = app::builder::tempFile("UPreport.dat");
        std::ofstream report(reportPath, std::ios::binary | std::ios::trunc);
        // The report is opened and truncated before any package is read, so each search replaces
        // the last report and a failed open stops the search at once.
        if (!report)
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + reportPath);

        // Built once per search; its constructor loads the catalogue.
        const NpcOverrideTable table;
        FailureCapture capture;
        std::vector<IndexEntry> index;
        for (int i = 1; i <= total; ++i) {
            const std::string& path = files[static_cast<std::size_t>(i - 1)];
            // A package whose index cannot be loaded is kept with its error text and not judged.
            if (auto error = capture.capture([&] { gsLoadPackageIndexOnly(path, index); })) {
                result.damaged.push_back({path, std::move(*error)});
            } else if (PackageJudgement judgement = table.judge(index); !judgement.overrides.empty()) {
                // After judge's sort this is the lowest-coded mesh override, or the lowest-coded
                // material override when there is no mesh override.
                const std::int32_t npc = judgement.overrides.front().npcCode;
                const std::string name = core::catalogue::npcName(npc);
                // Only listed findings reach the report; unlisted ones still go into findings.
                if (judgement.listed())
                    report << name << '=' << path << "\r\n";
                result.findings.push_back({path, npc, name, std::move(judgement)});
            }
            // Damaged packages count as searched too.
            ++result.searched;
            if (progress && i % step == 0)
                progress(i, total);
        }
        report.close();
        // Checking again after close also catches a failed write or flush, not only a failed open.
        if (!report)
            platform::throwRunError(platform::kPathFileAccess, "Path/File access error: " + reportPath);
    });
    return result;
}

std::string unknownListEntry(const UnknownFinding& finding, const std::string& downloads)
{
    // Names as they are on disk, below the data folder, as the skin picker
    // shows its folders.
    const std::string below = finding.path.substr(std::min(downloads.size(), finding.path.size()));
    return finding.npcName + ": /" + gfstrFileFromPath(downloads) + below;
}

std::string deleteQuestion(const std::string& shownPath)
{
    return "Permanently destroy file:\n" + shownPath + "\n\nAre you sure?";
}

bool deletableFinding(const UnknownSearchResult& result, const std::string& path)
{
    if (!belowFolder(path, result.downloads))
        return false;
    // The path must equal a listed finding's path exactly; an unlisted finding is never deletable.
    return std::any_of(result.findings.begin(), result.findings.end(), [&](const UnknownFinding& finding) {
        return finding.judgement.listed() && finding.path == path;
    });
}

bool deleteUnknownPackage(const UnknownSearchResult& result, const UnknownFinding& finding,
                          const std::function<void()>& removeEntry)
{
    return platform::guarded("frmUnknown", "cmdDelete_Click", false, [&] {
        glngErrLocation = 1000;
        // The finding is checked again here, so a path not listed or not below Downloads returns
        // false before any question is asked.
        if (!deletableFinding(result, finding.path))
            return false;
        const std::string entry = unknownListEntry(finding, result.downloads);
        // The shown text is the part of the entry after the first ": ", the "/Downloads/…" path.
        const std::string shown = entry.substr(entry.find(": ") + 2);
        if (platform::messages().askYesNo("Confirm Action", deleteQuestion(shown)) != platform::Answer::Yes)
            return false;
        // A file gone since the search is raised as a run error, which guarded sends to the error
        // trap instead of returning false.
        if (!platform::fileExists(finding.path))
            platform::throwRunError(platform::kFileNotFound, "File not found");
        gsKillFile(finding.path);
        if (platform::fileExists(finding.path))
            return false;  // the deletion failed and was reported
        if (removeEntry)
            removeEntry();
        platform::messages().message("Operation Successful", "File deleted.", platform::MessageIcon::Information);
        return true;
    });
}

std::string damagedPackagesText(const std::vector<DamagedPackage>& damaged)
{
    // Empty text tells the caller to show no message.
    if (damaged.empty())
        return {};
    // Every file: the box shows the first few and the whole list in its
    // scrollable detail area.
    std::string text = "These package files could not be read and were skipped:\n";
    for (const DamagedPackage& package : damaged)
        text += "\n" + package.path + ": " + package.error;
    return text;
}

} // namespace app::diagnostics
