/*
 * Implements the process-wide message service lookup and the shared damaged-files text. messages()
 * picks, in order, the quiet thread's service, the one installed by setMessageService or a
 * ScopedSilentMessages, and a stderr fallback. ScopedSilentMessages installs itself on
 * construction and restores the previous pointer on destruction, so nested scopes must end in
 * reverse order.
 */
#include "message_service.hpp"

#include <iostream>

#include "quiet_thread.hpp"

namespace platform {
namespace {
class StderrMessages final : public MessageService {
public:
    void message(const std::string& title, const std::string& text, MessageIcon) override
    {
        std::cerr << title << ": " << text << '\n';
    }
    Answer askYesNo(const std::string& title, const std::string& text) override
    {
        std::cerr << title << ": " << text << " -> No\n";
        // Without a GUI, a question never proceeds as Yes.
        return Answer::No;
    }
};

// A non-owning pointer: the service must outlive its installation.
MessageService*& installed()
{
    static MessageService* service = nullptr;
    return service;
}
} // namespace

void MessageService::damagedFiles(const std::vector<DamagedFile>& files)
{
    if (!files.empty())
        message("Damaged Packages", damagedFilesText(files), MessageIcon::Exclamation);
}

std::string damagedFilesText(const std::vector<DamagedFile>& files, std::size_t maxLines)
{
    std::string text = "These packages could not be read and were skipped:\n";
    // With 25 files and the default maxLines of 20, this lists 20, then "... and 5 more".
    for (std::size_t k = 0; k < files.size() && k < maxLines; ++k)
        text += "\n" + files[k].path + ": " + files[k].error;
    if (files.size() > maxLines)
        text += "\n... and " + std::to_string(files.size() - maxLines) + " more";
    return text;
}

void setMessageService(MessageService* service) { installed() = service; }

ScopedSilentMessages::ScopedSilentMessages() : m_previous(installed()) { installed() = this; }

ScopedSilentMessages::~ScopedSilentMessages() { installed() = m_previous; }

MessageService& messages()
{
    static StderrMessages fallback;
    if (MessageService* quiet = quiet_thread::service())
        return *quiet;
    return installed() ? *installed() : fallback;
}
} // namespace platform
