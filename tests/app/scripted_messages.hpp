#pragma once
// A MessageService for tests: questions and file dialogs take their answers
// from queues filled by the test, and every call is recorded. A prompt with
// no queued answer fails the running test, and so do answers left unused.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_service.hpp"

namespace tests {

class ScriptedMessages final : public platform::MessageService {
public:
    enum class Kind { Message, Question, OpenFile, SaveFile };
    struct Record {
        Kind kind;
        std::string title;
        std::string text;  // message text, or the file dialog's filter
        platform::MessageIcon icon = platform::MessageIcon::None;
        std::string folder;  // file dialogs only
        std::string details;  // messages with details only
        int selectedFilter = 0;  // file dialogs only
    };

    ScriptedMessages() = default;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;
    ~ScriptedMessages() override;

    /// Answers for the next Yes/No questions, in order.
    void queueAnswer(platform::Answer answer);
    /// Results for the next open or save dialogs, in order (nullopt = cancel).
    void queueFileName(std::optional<std::string> fileName);

    const std::vector<Record>& records() const { return m_records; }
    /// The texts of the plain messages (not questions), in order.
    std::vector<std::string> messageTexts() const;
    /// The texts of the questions asked, in order.
    std::vector<std::string> questionTexts() const;
    /// Called with each message (not question) while it would be on screen:
    /// a test looks at its windows at that moment.
    void onMessage(std::function<void(const Record&)> watcher) { m_watcher = std::move(watcher); }
    bool unusedAnswers() const { return !m_answers.empty() || !m_fileNames.empty(); }
    void clear();

    void message(const std::string& title, const std::string& text, platform::MessageIcon icon) override;
    void messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                            platform::MessageIcon icon) override;
    platform::Answer askYesNo(const std::string& title, const std::string& text) override;
    std::optional<std::string> openFileName(const std::string& title, const std::string& filter,
                                            const std::string& folder, int selectedFilter) override;
    std::optional<std::string> saveFileName(const std::string& title, const std::string& filter,
                                            const std::string& folder, int selectedFilter) override;

private:
    std::optional<std::string> nextFileName(Kind kind, const std::string& title, const std::string& filter,
                                            const std::string& folder, int selectedFilter);
    std::vector<std::string> textsOf(Kind kind) const;

    std::deque<platform::Answer> m_answers;
    std::deque<std::optional<std::string>> m_fileNames;
    std::vector<Record> m_records;
    std::function<void(const Record&)> m_watcher;
};

/// Installs a service as platform::messages() for the lifetime of the scope.
class ScopedMessageService {
public:
    explicit ScopedMessageService(platform::MessageService& service) { platform::setMessageService(&service); }
    ~ScopedMessageService() { platform::setMessageService(nullptr); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;
};

} // namespace tests
