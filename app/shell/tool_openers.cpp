/*
 * Keeps the openers in function-local statics: one slot per ToolButton, indexed by its value
 * (Create 0 to Test 5), plus one package opener. The getters hand back copies, which are empty
 * until set.
 */
#include "app/shell/tool_openers.hpp"

#include <array>
#include <utility>

namespace app::shell {
namespace {
std::array<ToolOpener, 6>& openers()
{
    static std::array<ToolOpener, 6> registered;
    return registered;
}

PackageOpener& registeredPackageOpener()
{
    static PackageOpener registered;
    return registered;
}
} // namespace

void setToolOpener(ToolButton button, ToolOpener opener)
{
    openers()[static_cast<std::size_t>(button)] = std::move(opener);
}

ToolOpener toolOpener(ToolButton button) { return openers()[static_cast<std::size_t>(button)]; }

void setPackageOpener(PackageOpener opener) { registeredPackageOpener() = std::move(opener); }

PackageOpener packageOpener() { return registeredPackageOpener(); }

} // namespace app::shell
