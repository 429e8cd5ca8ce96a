// gladewick-cli build: the builder window's road in one go, for scripts.
#include <iostream>

#include "app/builder/package_save.hpp"
#include "app/builder/save_name_logic.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/builder/skin_resolution.hpp"
#include "app/intake/downloads_placement.hpp"
#include "app/intake/skin_intake.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/game_folders.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

// runBuild's answerer recognises prompts by comparing their text with these strings exactly, so a
// prompt worded any other way falls through to its final No.
constexpr const char* kInstallQuestion = "Move this package file into the game now?";
constexpr const char* kOverwriteQuestion =
    "A replacement package for this NPC already exists, overwrite it with the new one?";

/// The name as the save-name dialog would take it; refused rather than
/// silently changed when it holds a character the dialog discards.
std::string checkedName(const std::string& name)
{
    // Each byte goes through the save-name dialog's key filter. A backspace is refused even when
    // the filter accepts it.
    for (const char c : name)
        if (app::builder::filterNameKey(static_cast<unsigned char>(c)) != app::builder::KeyEffect::Accept ||
            c == '\b')
            throw UsageError{"--name may hold only letters, digits, spaces and - _ . ( )"};
    // A leading dot is refused on top of the character filter.
    if (name.front() == '.')
        throw UsageError{"--name may not start with \".\""};
    // Any name that isUsableName rejects is reported as too long, and the message gives
    // kMaxFileNameBytes as the limit.
    if (!app::builder::isUsableName(name))
        throw UsageError{"--name is too long: the package's file name may have at most " +
                         std::to_string(app::builder::kMaxFileNameBytes) + " characters"};
    return name;
}

int runBuild(const Arguments& args)
{
    // --npc, --skin, --name and --folder take values, while --install and --yes are plain flags.
    const ParsedOptions options =
        parseOptions(args, {"--npc", "--skin", "--name", "--folder"}, {"--install", "--yes"});
    const std::string& npcText = requiredOption(options, "--npc");
    const std::string& chosenSkin = requiredOption(options, "--skin");
    // The name is checked before the builder starts, so a bad --name ends as a usage error with
    // nothing done.
    const std::string name = checkedName(requiredOption(options, "--name"));
    if (!platform::fileExists(chosenSkin))
        throw UsageError{"skin package not found: " + chosenSkin};
    // --folder defaults to empty. checkedRelativeFolder is called only for its refusal, which
    // becomes a usage error naming the option.
    const std::string folder = options.values.count("--folder") ? options.values.at("--folder") : "";
    try {
        app::intake::checkedRelativeFolder(folder);
    } catch (const app::intake::PlacementRefused& refused) {
        throw UsageError{std::string("--folder: ") + refused.what()};
    }

    // It is set inside the answerer while savePackage runs, and read only after the save.
    bool keptInstalled = false;  // the overwrite question was answered No
    // --install answers the install question. --yes answers both the copy question, matched by
    // title and opening text, and the overwrite question. A No to the overwrite question is
    // remembered in keptInstalled, and every other prompt gets No.
    ConsoleMessages console([&](const std::string& title, const std::string& text) {
        if (text == kInstallQuestion)
            return options.has("--install") ? platform::Answer::Yes : platform::Answer::No;
        if (title == app::intake::kCopyTitle && text.rfind(app::intake::kCopyQuestionStart, 0) == 0)
            return options.has("--yes") ? platform::Answer::Yes : platform::Answer::No;
        if (text == kOverwriteQuestion) {
            keptInstalled = !options.has("--yes");
            return keptInstalled ? platform::Answer::No : platform::Answer::Yes;
        }
        return platform::Answer::No;
    });
    // The console is registered before startBuilder, so every question and message from here on
    // goes through it.
    platform::setMessageService(&console);
    if (!startBuilder())
        return kExitProblem;
    const std::int32_t npcCode = findNpc(npcText);

    if (!app::builder::checkSkinSelection(chosenSkin))
        return kExitProblem;
    // The game loads the skin's textures from Downloads only: build from a copy there.
    const auto skin = app::intake::skinInDownloads(console, gstrDataPath, chosenSkin, folder);
    if (!skin)
        return kExitProblem;
    // The path differs only when the skin was copied into Downloads, and then the copy's path is
    // printed.
    if (*skin != chosenSkin)
        std::cout << "Skin: " << *skin << '\n';
    app::builder::SkinResolver resolver;
    resolver.msOpenSkinFile(*skin);
    if (!resolver.succeeded())
        return kExitProblem;
    // The callback turns the save folder that savePackage picks into the package file name from
    // --name.
    const auto outcome = app::builder::savePackage(
        resolver, npcCode, [&](const std::string& savePath) { return app::builder::saveFilenameFor(savePath, name); });
    if (!outcome.stored)
        return kExitProblem;
    std::cout << "Stored: " << outcome.storedPath << '\n';
    if (outcome.installed)
        std::cout << "Installed: " << outcome.installedPath << '\n';
    if (keptInstalled) {
        // --install asked for an install that did not happen: not a success.
        std::cout << "Not Installed: the replacement already installed for this NPC was kept; --yes replaces it\n";
        return kExitProblem;
    }
    return kExitOk;
}

// The usage text given here is what the command registry knows the command by.
const RegisterCommand reg("build", "build --npc CODE|NAME --skin PATH --name NAME [--folder NAME] [--install] [--yes]", &runBuild);

} // namespace
} // namespace cli
