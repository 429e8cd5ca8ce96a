/*
 * Decides which skin file a replacement is built from. A path already below Downloads passes
 * through unchanged. A file DownloadsPlacement finds already placed in the folder is reused. Any
 * other skin is copied in after a Yes to copyQuestion. A PlacementRefused or RunError becomes a
 * message titled kNotCopiedTitle and an empty result.
 */
#include "skin_intake.hpp"

#include "app/intake/downloads_placement.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::intake {

std::string copyQuestion(const std::string& skinName, const std::string& relativeFolder)
{
    return std::string(kCopyQuestionStart) + " Copy " + skinName + " into Downloads/" +
           relativeFolder + "?";
}

std::optional<std::string> skinInDownloads(platform::MessageService& messages, const std::string& dataPath,
                                           const std::string& skinPath, const std::string& folder)
{
    const std::string downloads = downloadsFolderOf(dataPath);
    // A skin already below Downloads is used where it is, with no placement made and no question
    // asked.
    if (isBelowDownloads(downloads, skinPath))
        return skinPath;
    const std::string name = gfstrFileFromPath(skinPath);
    try {
        DownloadsPlacement placement(downloads, folder);
        // A name safeName rejects falls back to skin.package, so the plan and the copy both use
        // the same target name.
        const std::string safe = safeName(name).value_or("skin.package");
        // plan is consulted before any question, so a skin whose same file is already in the
        // folder is returned without asking.
        if (const Placement there = placement.plan(safe, fileSource(skinPath)); there.alreadyThere)
            return there.path;
        if (messages.askYesNo(kCopyTitle, copyQuestion(name, placement.relativeFolder())) != platform::Answer::Yes)
            return std::nullopt;
        return placement.placeFile(safe, skinPath).path;
    } catch (const PlacementRefused& refused) {
        messages.message(kNotCopiedTitle, refused.what(), platform::MessageIcon::Exclamation);
    } catch (const platform::RunError& failed) {
        messages.message(kNotCopiedTitle, name + " could not be copied into Downloads: " + failed.what(),
                         platform::MessageIcon::Exclamation);
    }
    return std::nullopt;
}

} // namespace app::intake
