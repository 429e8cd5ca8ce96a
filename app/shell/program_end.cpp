/*
 * endProgram calls the replacement set through setProgramEnd if there is one; otherwise it flushes
 * every C output stream and exits without destructors or atexit handlers.
 */
#include "app/shell/program_end.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app::shell {
namespace {
std::function<void(int)>& replacement()
{
    static std::function<void(int)> end;
    return end;
}
} // namespace

void endProgram(int code)
{
    if (replacement()) {
        replacement()(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void setProgramEnd(std::function<void(int code)> end) { replacement() = std::move(end); }

} // namespace app::shell
