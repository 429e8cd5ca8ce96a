// gladewick-cli skins: the skin packages below Downloads and SavedSims, as
// the skin picker lists them, read through the skin index in the user's
// cache folder. With --npc, whether each fits that NPC; damaged packages
// are named at the end as "Damaged: PATH: ERROR".
#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/builder/skin_fit.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/skin_index/skin_index.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "platform/game_folders.hpp"

namespace cli {
namespace {

using app::skin_index::SkinRecord;

/// A property value for JSON: whole numbers as integers, null when absent.
nlohmann::json number(const std::optional<double>& value)
{
    if (!value)
        return nullptr;
    if (std::isfinite(*value) && *value == std::floor(*value) && std::fabs(*value) < 1e15)
        return static_cast<long long>(*value);
    return *value;
}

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
    const bool json = options.has("--json");
    nlohmann::json list = nlohmann::json::array();
    std::string lines;
    const auto show = [&](const SkinRecord& skin) {
        const std::string reason = npc ? app::builder::fitProblem(skin.traits, npcCode) : std::string();
        if (npc && !reason.empty() && !options.has("--all"))
            return;
        if (json) {
            nlohmann::json item{{"path", skin.path},
                                {"file", skin.fileName()},
                                {"name", skin.name},
                                {"outfit", number(skin.traits.outfit)},
                                {"age", number(skin.traits.age)},
                                {"gender", number(skin.traits.gender)}};
            if (npc)
                item["fits"] = reason.empty();
            item["reason"] = reason;
            list.push_back(std::move(item));
            return;
        }
        // Thousands of lines: gathered, then written at once.
        lines.append(skin.path).append(": ");
        lines.append(detail(skin.traits.outfit, app::builder::outfitText)).append(", ");
        lines.append(detail(skin.traits.age, app::builder::ageText)).append(", ");
        lines.append(detail(skin.traits.gender, app::builder::genderText));
        if (npc && reason.empty())
            lines.append(": fits");
        else if (npc)
            lines.append(": does not fit (").append(reason).append(")");
        lines += '\n';
    };
    const app::skin_index::RefreshResult refreshed = index.refreshAndList(gstrDataPath, find, show, [&] {
        list.clear();
        lines.clear();
    });
    std::cout << lines;
    // The JSON list is the whole of standard output; damaged packages are
    // then named on standard error.
    std::ostream& damagedOut = json ? std::cerr : std::cout;
    if (json)
        printJson(std::cout, list);
    for (const auto& item : refreshed.damaged)
        damagedOut << damagedLine(item) << '\n';
    return kExitOk;
}

const RegisterCommand reg("skins", "skins [--npc NAME] [--find TEXT] [--all] [--json]", &runSkins);

} // namespace
} // namespace cli
