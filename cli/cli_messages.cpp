/*
 * Implements the console message service and the console's crash trap. Every message, detail and
 * question goes to standard output. Each question is answered by the decider given at
 * construction, or No when there is none, and the chosen answer is printed after the question so
 * the output shows what was decided.
 */
#include "cli_messages.hpp"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "command_registry.hpp"
#include "platform/error_report.hpp"
#include "platform/error_trap.hpp"

namespace cli {

ConsoleMessages::ConsoleMessages(Decider decide) : m_decide(std::move(decide)) {}

void ConsoleMessages::message(const std::string& title, const std::string& text, platform::MessageIcon)
{
    std::cout << title << ": " << text << std::endl;
}

void ConsoleMessages::messageWithDetails(const std::string& title, const std::string& text,
                                         const std::string& details, platform::MessageIcon icon)
{
    message(title, text, icon);
    if (!details.empty())
        std::cout << details << std::endl;
}

platform::Answer ConsoleMessages::askYesNo(const std::string& title, const std::string& text)
{
    const platform::Answer answer = m_decide ? m_decide(title, text) : platform::Answer::No;
    std::cout << title << ": " << text << (answer == platform::Answer::Yes ? " [Yes]" : " [No]") << std::endl;
    return answer;
}

void ConsoleMessages::damagedFiles(const std::vector<platform::DamagedFile>& files)
{
    for (const auto& file : files)
        std::cout << damagedLine(file) << '\n';
    // Flushes once, after all the lines are written.
    std::cout.flush();
}

std::string damagedLine(const platform::DamagedFile& file) { return "Damaged: " + file.path + ": " + file.error; }

void installConsoleErrorTrap()
{
    // The handler writes the report to the error log and to standard error, then ends the process
    // with the failure status. Standard output is flushed first so that anything printed before
    // the failure appears ahead of the report when both streams share a terminal.
    platform::setErrorTrapHandler([] {
        const std::string report = platform::composeErrorReport();
        platform::writeErrorLog(report);
        std::cout.flush();
        std::cerr << report << std::endl;
        std::exit(kExitFailure);
    });
}

} // namespace cli
