#pragma once
// Work done on a worker thread (thumbnails, a view's mesh) reads the same
// packages the windows read, through code that reports failures to the
// error trap and shows the odd message box. Neither may happen off the
// window's thread: while a QuietThreadScope lives, this thread's messages
// are dropped (questions answered No) and a failure it hands to the trap is
// kept as text for the worker instead. Other threads are not affected.
#include <optional>
#include <string>

namespace platform {

class MessageService;

class QuietThreadScope {
public:
    QuietThreadScope();
    ~QuietThreadScope();
    QuietThreadScope(const QuietThreadScope&) = delete;
    QuietThreadScope& operator=(const QuietThreadScope&) = delete;

    /// The first failure reported on this thread since the scope (or the
    /// latest scope inside it) began, or since the last call, as its
    /// description; nothing when there was none.
    std::optional<std::string> takeFailure();
};

namespace quiet_thread {
/// The service messages() gives on a quiet thread, or null elsewhere.
MessageService* service();
/// Keeps the failure in the error globals when this thread is quiet, and
/// says whether it did (the trap's handler is then not called).
bool absorbFailure();
} // namespace quiet_thread

} // namespace platform
