#include "app/manage/set_install.hpp"

#include "app/manage/manage_logic.hpp"
#include "app/manage/npc_set.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {

SetInstallLine installLine(const std::string& text, platform::MessageService& messages)
{
    const SetLine parsed = parseSetLine(text);
    const CellAddress where = locateNpcCode(parsed.npcCode);
    const std::string& npcName =
        gstrNPCnames[static_cast<std::size_t>(where.edition)][static_cast<std::size_t>(where.slot)];

    SetInstallLine line;
    line.npcCode = parsed.npcCode;
    line.fileName = parsed.fileName;
    // A set names a package by file name alone; anything that could lead out
    // of the NPC's storage folder is treated as a package that is not there.
    const bool plain = isPlainFileName(parsed.fileName);
    if (plain && platform::fileExists(storedPath(parsed.npcCode, parsed.fileName))) {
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
    const auto bytes = platform::readFileBytes(path);
    if (!bytes)
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    core::catalogue::loadCatalogue();
    SetInstallSummary summary;
    forEachTextLine(*bytes, [&](const std::string& text) {
        const SetInstallLine line = installLine(text, messages);
        ++(line.copied ? summary.copied : summary.missing);
        if (onLine)
            onLine(line);
    });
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
