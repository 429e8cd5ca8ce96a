/*
 * Keeps per-thread quiet state, a nesting depth counted by QuietThreadScope and the first failure
 * handed to the trap; while the depth is positive, service gives a sink that drops messages and
 * answers No.
 */
#include "quiet_thread.hpp"

#include "error_trap.hpp"
#include "message_service.hpp"

namespace platform {
namespace {
class DroppedMessages final : public MessageService {
public:
    void message(const std::string&, const std::string&, MessageIcon) override {}
    Answer askYesNo(const std::string&, const std::string&) override { return Answer::No; }
    void damagedFiles(const std::vector<DamagedFile>&) override {}
};

struct QuietState {
    int depth = 0;
    std::optional<std::string> failure;
};
thread_local QuietState t_quiet;
} // namespace

QuietThreadScope::QuietThreadScope()
{
    // A scope inside another answers for its own work only.
    ++t_quiet.depth;
    // Cleared on entry, so an inner scope never reports a failure from before it.
    t_quiet.failure.reset();
}

QuietThreadScope::~QuietThreadScope()
{
    if (--t_quiet.depth == 0)
        t_quiet.failure.reset();
}

std::optional<std::string> QuietThreadScope::takeFailure()
{
    std::optional<std::string> failure = std::move(t_quiet.failure);
    t_quiet.failure.reset();
    return failure;
}

namespace quiet_thread {
MessageService* service()
{
    static DroppedMessages dropped;  // holds no state: shared by every quiet thread
    return t_quiet.depth > 0 ? &dropped : nullptr;
}

bool absorbFailure()
{
    if (t_quiet.depth == 0)
        return false;
    // Only the first failure is kept; later ones are still absorbed.
    if (!t_quiet.failure)
        t_quiet.failure = gstrErrDescription;
    return true;
}
} // namespace quiet_thread
} // namespace platform
