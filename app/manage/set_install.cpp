#include "app/manage/set_install.hpp"

#include <map>
#include <utility>
#include <vector>

#include "app/manage/manage_logic.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {

/// found: whether the line's package is there. copy is false for a line
/// whose package a later line of the same NPC replaces anyway: the installed
/// file ends the same, without a copy for every line of a long set.
SetInstallLine installLine(const SetLine& parsed, bool found, bool copy, platform::MessageService& messages)
{
    const CellAddress where = locateNpcCode(parsed.npcCode);
    const std::string& npcName =
        gstrNPCnames[static_cast<std::size_t>(where.edition)][static_cast<std::size_t>(where.slot)];

    SetInstallLine line;
    line.npcCode = parsed.npcCode;
    line.fileName = parsed.fileName;
    if (found) {
        if (copy)
            platform::copyFileAtomic(storedPath(parsed.npcCode, parsed.fileName), installedPath(parsed.npcCode));
        line.copied = true;
        line.reportLine = npcName + " - replaced with -> " + parsed.fileName;
    } else {
        messages.message(kPackageNotFoundTitle,
                         "The replacement package: \r\n" + parsed.fileName +
                             "\r\nis used in this set, but was not found.",
                         platform::MessageIcon::Exclamation);
        line.reportLine = npcName + " - *File not found!* -> " + parsed.fileName;
    }
    return line;
}

} // namespace

SetInstallSummary installSetFile(const std::string& path, platform::MessageService& messages,
                                 const std::function<void(const SetInstallLine&)>& onLine)
{
    SetInstallSummary summary;
    const auto bytes = readSetFileBytes(path, messages);
    if (!bytes) {
        summary.refused = true;
        return summary;
    }
    // A line that fails the rule stops the installation before anything is
    // installed, not half way through the set.
    std::vector<SetLine> lines;
    forEachTextLine(*bytes, [&lines](const std::string& text) {
        lines.push_back(parseSetLine(text));
        locateNpcCode(lines.back().npcCode);
    });
    // Each package is looked up once, and the last line of each NPC whose
    // package is there is the one copied.
    std::map<std::pair<std::int32_t, std::string>, bool> lookedUp;
    std::vector<bool> found(lines.size());
    std::map<std::int32_t, std::size_t> lastFound;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto key = std::make_pair(lines[k].npcCode, lines[k].fileName);
        auto known = lookedUp.find(key);
        if (known == lookedUp.end())
            known = lookedUp.emplace(key, storedPackageExists(lines[k].npcCode, lines[k].fileName)).first;
        found[k] = known->second;
        if (found[k])
            lastFound[lines[k].npcCode] = k;
    }
    core::catalogue::loadCatalogue();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto last = lastFound.find(lines[k].npcCode);
        const bool copy = last == lastFound.end() || last->second == k;
        const SetInstallLine line = installLine(lines[k], found[k], copy, messages);
        ++(line.copied ? summary.copied : summary.missing);
        if (onLine)
            onLine(line);
    }
    return summary;
}

std::string summaryLine(const SetInstallSummary& summary)
{
    return std::to_string(summary.copied) + " of " + std::to_string(summary.copied + summary.missing) +
           " replacement packages installed.";
}

std::vector<std::string> listSetFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : platform::listFolder(setFolder(), "*.npcset", false))
        names.push_back(entry.name);
    return names;
}

} // namespace app::manage
