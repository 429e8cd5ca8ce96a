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
    SetInstallSummary summary;
    const auto bytes = readSetFileBytes(path, messages);
    if (!bytes) {
        summary.refused = true;
        return summary;
    }
    // A line that fails the rule stops the installation before anything is
    // installed, not half way through the set.
    forEachTextLine(*bytes, [](const std::string& text) { locateNpcCode(parseSetLine(text).npcCode); });
    core::catalogue::loadCatalogue();
    forEachTextLine(*bytes, [&](const std::string& text) {
        const SetInstallLine line = installLine(text, messages);
        ++(line.copied ? summary.copied : summary.missing);
        if (onLine)
            onLine(line);
    });
    return summary;
}

std::vector<std::string> listSetFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : platform::listFolder(setFolder(), "*.npcset", false))
        names.push_back(entry.name);
    return names;
}

} // namespace app::manage
