// gladewick-cli resolve: what the builder's boxes show for a skin.
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/builder/skin_resolution.hpp"
#include "builder_cli.hpp"
#include "cli_messages.hpp"
#include "command_registry.hpp"
#include "json_output.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace cli {
namespace {

/// Keeps the messages as "TITLE: TEXT" so that standard output stays JSON.
class CollectedMessages final : public platform::MessageService {
public:
    // Each message in the order it arrived, read back into the JSON "messages" array.
    std::vector<std::string> lines;
    void message(const std::string& title, const std::string& text, platform::MessageIcon) override
    {
        lines.push_back(title + ": " + text);
    }
    // No question is shown to anyone: each one is answered No, and recorded with "[No]" so the
    // output shows what was declined.
    platform::Answer askYesNo(const std::string& title, const std::string& text) override
    {
        lines.push_back(title + ": " + text + " [No]");
        return platform::Answer::No;
    }
    // Each damaged file becomes its own line, formatted by damagedLine.
    void damagedFiles(const std::vector<platform::DamagedFile>& files) override
    {
        for (const auto& file : files)
            lines.push_back(damagedLine(file));
    }
};

int runResolve(const Arguments& args)
{
    const ParsedOptions options = parseOptions(args, {"--skin"}, {"--json"});
    const std::string& skin = requiredOption(options, "--skin");
    // The skin is checked before startBuilder, so a wrong path is a usage error and not a start-up
    // failure.
    if (!platform::fileExists(skin))
        throw UsageError{"skin package not found: " + skin};
    const bool json = options.has("--json");

    ConsoleMessages console;
    CollectedMessages collected;
    // The service must be chosen before startBuilder. In JSON mode every message is collected so
    // standard output holds only the JSON; otherwise messages go to the console.
    platform::setMessageService(json ? static_cast<platform::MessageService*>(&collected) : &console);
    if (!startBuilder()) {
        // A failed start in JSON mode still prints an object, one holding only "messages".
        if (json)
            printJson(std::cout, nlohmann::json{{"messages", collected.lines}});
        return kExitProblem;
    }

    app::builder::SkinResolver resolver;
    resolver.msOpenSkinFile(skin);
    const auto& boxes = resolver.boxes();
    // The five box names paired with pointers into the resolver's boxes. Both output forms use
    // this table, so the keys and their order match; the pointers last as long as the resolver
    // does.
    const std::pair<const char*, const std::string*> fields[] = {
        {"txtMeshPackage", &boxes.txtMeshPackage}, {"txtMeshType", &boxes.txtMeshType},
        {"txtMeshName", &boxes.txtMeshName},       {"txtTextureFile", &boxes.txtTextureFile},
        {"txtBUMPfile", &boxes.txtBUMPfile},
    };
    if (json) {
        nlohmann::json out;
        for (const auto& [key, value] : fields)
            out[key] = *value;
        out["resolved"] = resolver.succeeded();
        out["messages"] = collected.lines;
        printJson(std::cout, out);
    } else {
        for (const auto& [key, value] : fields)
            std::cout << key << ": " << *value << '\n';
    }
    // Both forms print the boxes even when resolution failed; only the exit code tells success.
    return resolver.succeeded() ? kExitOk : kExitProblem;
}

const RegisterCommand reg("resolve", "resolve --skin PATH [--json]", &runResolve);

} // namespace
} // namespace cli
