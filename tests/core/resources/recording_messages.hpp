/*
 * Swaps itself in as the message service when built and puts back the one it found when destroyed,
 * so instances must end in reverse order of creation; every message goes into shown.
 */
#pragma once
// Installs a message service that records every box while it lives.
#include <string>
#include <vector>

#include "platform/message_service.hpp"

namespace resources_test {

class RecordingMessages final : public platform::MessageService {
public:
    RecordingMessages() : m_previous(&platform::messages()) { platform::setMessageService(this); }
    ~RecordingMessages() override { platform::setMessageService(m_previous); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;

    std::vector<std::string> shown;  // "TITLE: TEXT"

    void message(const std::string& title, const std::string& text, platform::MessageIcon) override
    {
        shown.push_back(title + ": " + text);
    }
    // Every yes/no question is answered No and not recorded.
    platform::Answer askYesNo(const std::string&, const std::string&) override { return platform::Answer::No; }

private:
    platform::MessageService* m_previous;
};

} // namespace resources_test
