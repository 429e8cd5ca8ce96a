#include "add_list.hpp"

#include "app/builder/skin_fit.hpp"
#include "app/skin_index/skin_files.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::intake {
namespace {
constexpr std::size_t kNamesListed = 3;
}

AddItem describeLooseFile(const std::string& path)
{
    AddItem item;
    item.source = path;
    item.name = gfstrFileFromPath(path);
    item.relativeName = safeName(item.name).value_or("download.package");
    std::string magic;
    try {
        magic = std::string(fileSource(path)().substr(0, 4));
    } catch (const platform::RunError&) {
        item.skipReason = "cannot be read";
        return item;
    }
    if (!hasPackageMagic(magic)) {
        item.skipReason = "no package (it does not begin with DBPF)";
        return item;
    }
    const app::skin_index::PackageFacts facts = app::skin_index::PackageReader().read(path);
    item.isSkin = facts.kind == app::skin_index::PackageKind::Skin;
    if (item.isSkin)
        for (const std::int32_t code : core::catalogue::allNpcCodes())
            if (app::builder::fitProblem(facts.traits, code).empty())
                item.fits.push_back(code);
    return item;
}

bool isDownloadContainer(const std::string& path)
{
    static const char* const kPatterns[] = {"*.sims2pack", "*.zip", "*.rar", "*.7z", "*.tar", "*.tar.*", "*.tgz", "*.tbz2", "*.txz"};
    const std::string name = gfstrFileFromPath(path);
    for (const char* pattern : kPatterns)
        if (platform::wildcardMatch(pattern, name))
            return true;
    return false;
}

std::string fitsText(const std::vector<std::int32_t>& npcCodes)
{
    if (npcCodes.empty())
        return "no NPC";
    std::string text;
    for (std::size_t i = 0; i < npcCodes.size() && i < kNamesListed; ++i)
        text += (i ? ", " : "") + core::catalogue::npcName(npcCodes[i]);
    if (npcCodes.size() > kNamesListed)
        text += " and " + std::to_string(npcCodes.size() - kNamesListed) + " more";
    return text;
}

AddOutcome addItems(DownloadsPlacement& placement, const std::vector<AddItem>& items)
{
    AddOutcome outcome;
    for (const AddItem& item : items) {
        if (!item.skipReason.empty()) {
            outcome.problems.push_back(item.name + ": " + item.skipReason);
            continue;
        }
        try {
            const Placement placed = placement.placeFile(item.relativeName, item.source);
            (placed.alreadyThere ? outcome.alreadyThere : outcome.added).push_back(placed.path);
            if (item.isSkin && outcome.firstSkin.empty())
                outcome.firstSkin = placed.path;
        } catch (const PlacementRefused& refused) {
            outcome.problems.push_back(item.name + ": " + refused.what());
        } catch (const platform::RunError& failed) {
            outcome.problems.push_back(item.name + ": " + failed.what());
        }
    }
    return outcome;
}

} // namespace app::intake
