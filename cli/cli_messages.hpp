#pragma once
// The console's message service: every box is printed on standard output
// as "TITLE: TEXT", its detail on the lines after; Yes/No questions take
// scripted answers.
#include <functional>

#include "platform/message_service.hpp"

namespace cli {

class ConsoleMessages final : public platform::MessageService {
public:
    /// decide answers each question (title, text); default No.
    using Decider = std::function<platform::Answer(const std::string&, const std::string&)>;
    explicit ConsoleMessages(Decider decide = {});
    void message(const std::string& title, const std::string& text, platform::MessageIcon icon) override;
    void messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                            platform::MessageIcon icon) override;
    platform::Answer askYesNo(const std::string& title, const std::string& text) override;
    void damagedFiles(const std::vector<platform::DamagedFile>& files) override;

private:
    Decider m_decide;
};

/// "Damaged: PATH: ERROR", the console's line for a file a search skipped.
std::string damagedLine(const platform::DamagedFile& file);

/// Installs the trap that prints the report to standard error, writes
/// errorlog.txt and exits with status 3.
void installConsoleErrorTrap();

} // namespace cli
