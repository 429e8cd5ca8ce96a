// A quiet worker thread keeps its failures and messages to itself, while
// the window's thread reports through the trap and the message service as
// always, at the same time.
#include "platform/quiet_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace {

class CountingMessages final : public platform::MessageService {
public:
    std::atomic<int> shown{0};
    void message(const std::string&, const std::string&, platform::MessageIcon) override { ++shown; }
    platform::Answer askYesNo(const std::string&, const std::string&) override { return platform::Answer::Yes; }
};

TEST(QuietThreadTest, AWorkersFailuresAndMessagesStayOnItWhileTheWindowsThreadReports)
{
    std::atomic<int> trapped{0};
    const platform::TrapHandler previous = platform::errorTrapHandler();
    platform::setErrorTrapHandler([&] { ++trapped; });
    CountingMessages messages;
    platform::setMessageService(&messages);

    std::optional<std::string> workerFailure;
    platform::Answer workerAnswer = platform::Answer::Yes;
    std::thread worker([&] {
        platform::QuietThreadScope quiet;
        glngErrLocation = 7000;
        const int fallback = platform::guarded("modTest", "work", -1, []() -> int {
            platform::throwRunError(platform::kInputPastEnd, "Input past end of file");
        });
        EXPECT_EQ(fallback, -1);
        platform::messages().message("Title", "never shown", platform::MessageIcon::Critical);
        workerAnswer = platform::messages().askYesNo("Confirm Action", "Really?");
        workerFailure = quiet.takeFailure();
        EXPECT_FALSE(quiet.takeFailure());  // taken once
    });
    worker.join();
    EXPECT_EQ(workerFailure, "Input past end of file");
    EXPECT_EQ(workerAnswer, platform::Answer::No);
    EXPECT_EQ(trapped, 0);
    EXPECT_EQ(messages.shown, 0);
    EXPECT_NE(glngErrLocation, 7000);  // each thread has its own error globals

    // The same on this thread still reaches the trap and the service.
    platform::guardedVoid("modTest", "work", [] { platform::throwRunError(platform::kFileNotFound, "File not found"); });
    platform::messages().message("Title", "shown", platform::MessageIcon::Critical);
    EXPECT_EQ(trapped, 1);
    EXPECT_EQ(gstrErrDescription, "File not found");
    EXPECT_EQ(messages.shown, 1);

    platform::setMessageService(nullptr);
    platform::setErrorTrapHandler(previous);
}

} // namespace
