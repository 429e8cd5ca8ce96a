#pragma once
// Every message box, Yes/No question and file dialog of the program goes
// through this service: a Qt implementation in the GUI, a printing one in the
// CLI and a scripted one in tests.
#include <optional>
#include <string>

namespace platform {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Yes, No, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    /// A box with one OK button.
    virtual void message(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    /// A Yes/No box (question icon).
    virtual Answer askYesNo(const std::string& title, const std::string& text) = 0;
    /// File dialogs; empty when the user cancels. filter is a list of
    /// "Description|patterns" pairs joined by "|"; selectedFilter is the
    /// 0-based pair shown first. A service that offers no dialogs (console,
    /// readers run quietly) answers as cancelled.
    virtual std::optional<std::string> openFileName(const std::string& title, const std::string& filter,
                                                    const std::string& folder, int selectedFilter)
    {
        (void)title, (void)filter, (void)folder, (void)selectedFilter;
        return std::nullopt;
    }
    virtual std::optional<std::string> saveFileName(const std::string& title, const std::string& filter,
                                                    const std::string& folder, int selectedFilter)
    {
        (void)title, (void)filter, (void)folder, (void)selectedFilter;
        return std::nullopt;
    }
};

} // namespace platform

namespace platform {
/// The service core code uses for its few messages; installed by the front
/// end. Until then, messages go to standard error and questions answer No.
void setMessageService(MessageService* service);
MessageService& messages();
} // namespace platform
