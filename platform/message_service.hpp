#pragma once
// Every message box, Yes/No question and file dialog of the program goes
// through this service: a Qt implementation in the GUI, a printing one in the
// CLI and a scripted one in tests.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Yes, No, Cancel };

/// A file a search over the player's folders could not read and skipped.
struct DamagedFile {
    std::string path;
    std::string error;  // the read's failure, e.g. "Input past end of file"
};

class MessageService {
public:
    virtual ~MessageService() = default;
    /// A box with one OK button.
    virtual void message(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    /// A box with one OK button and further detail the user can unfold.
    /// Services without such a box show the text alone; callers that must
    /// not lose the detail print it themselves.
    virtual void messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                                    MessageIcon icon)
    {
        (void)details;
        message(title, text, icon);
    }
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
    /// Told once at the end of a search, with every file it skipped: one box
    /// (title "Damaged Packages") listing them. The console prints one
    /// "Damaged: PATH: ERROR" line each instead.
    virtual void damagedFiles(const std::vector<DamagedFile>& files);
};

/// The text of the damaged-files box: one "PATH: ERROR" line per file, the
/// list cut after maxLines files with a count of the rest.
std::string damagedFilesText(const std::vector<DamagedFile>& files, std::size_t maxLines = 20);

} // namespace platform

namespace platform {
/// The service core code uses for its few messages; installed by the front
/// end. Until then, messages go to standard error and questions answer No.
void setMessageService(MessageService* service);
MessageService& messages();

/// While it lives, messages are dropped and questions answered No: for
/// reading done on the side (thumbnails, decoding for the console) whose
/// findings the player meets where they matter, not once per file read.
class ScopedSilentMessages final : public MessageService {
public:
    ScopedSilentMessages();
    ~ScopedSilentMessages() override;
    ScopedSilentMessages(const ScopedSilentMessages&) = delete;
    ScopedSilentMessages& operator=(const ScopedSilentMessages&) = delete;
    void message(const std::string&, const std::string&, MessageIcon) override {}
    Answer askYesNo(const std::string&, const std::string&) override { return Answer::No; }
    void damagedFiles(const std::vector<DamagedFile>&) override {}

private:
    MessageService* m_previous;
};
} // namespace platform
