// gladewick-cli skins: the skin packages below Downloads and SavedSims, as
// the skin picker lists them, read through the skin index in the user's
// cache folder. With --npc, whether each fits that NPC; damaged packages
// are named at the end as "Damaged: PATH: ERROR".
#include <iostream>

#include "app/skin_index/skin_fit.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/skin_index/skin_index.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "json_writer.hpp"
#include "platform/game_folders.hpp"

namespace cli {
namespace {

using app::skin_index::SkinRecord;

std::string detail(const std::optional<double>& value, std::string (*text)(double))
{
    return value ? text(*value) : std::string("-");
}

int runSkins(const Arguments& args)
{
    const ParsedOptions options = parseOptions(args, {"--npc", "--find"}, {"--all", "--json"});
    const auto npcOption = options.values.find("--npc");
    const bool npc = npcOption != options.values.end();
    const std::int32_t npcCode = npc ? findNpc(npcOption->second) : -1;
    const auto findOption = options.values.find("--find");
    const std::string find = findOption == options.values.end() ? std::string() : findOption->second;
    if (!startBuilder(false))
        return kExitProblem;

    app::skin_index::SkinIndex index;
    if (!index.memoryReason().empty())
        std::cerr << "Skin Index: " << index.memoryReason() << '\n';
    const bool json = options.has("--json");
    // Thousands of skins: their text is written as they are listed, into one
    // buffer printed at the end (a listing that starts over drops it).
    std::string out;
    JsonArrayWriter list(out);
    const auto show = [&](const SkinRecord& skin) {
        const std::string reason = npc ? app::skin_index::fitProblem(skin.traits, npcCode) : std::string();
        if (npc && !reason.empty() && !options.has("--all"))
            return;
        if (json) {
            // Keys in order, as the console's other JSON lists them.
            list.beginObject();
            list.field("age", skin.traits.age);
            list.field("file", skin.fileName());
            if (npc)
                list.field("fits", reason.empty());
            list.field("gender", skin.traits.gender);
            list.field("name", skin.name);
            list.field("outfit", skin.traits.outfit);
            list.field("path", skin.path);
            list.field("reason", reason);
            list.endObject();
            return;
        }
        out.append(skin.path).append(": ");
        out.append(detail(skin.traits.outfit, app::builder::outfitText)).append(", ");
        out.append(detail(skin.traits.age, app::builder::ageText)).append(", ");
        out.append(detail(skin.traits.gender, app::builder::genderText));
        if (npc && reason.empty())
            out.append(": fits");
        else if (npc)
            out.append(": does not fit (").append(reason).append(")");
        out += '\n';
    };
    const app::skin_index::RefreshResult refreshed =
        index.refreshAndList(gstrDataPath, find, show, [&] {
        out.clear();
        list.restart();
    });
    if (json)
        list.finish();
    std::cout << out;
    // The JSON list is the whole of standard output; damaged packages are
    // then named on standard error.
    std::ostream& damagedOut = json ? std::cerr : std::cout;
    for (const auto& item : refreshed.damaged)
        damagedOut << damagedLine(item) << '\n';
    return kExitOk;
}

const RegisterCommand reg("skins", "skins [--npc NAME] [--find TEXT] [--all] [--json]", &runSkins);

} // namespace
} // namespace cli
