#include "message_service.hpp"

#include <iostream>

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
        return Answer::No;
    }
};

MessageService*& installed()
{
    static MessageService* service = nullptr;
    return service;
}
} // namespace

void setMessageService(MessageService* service) { installed() = service; }

MessageService& messages()
{
    static StderrMessages fallback;
    return installed() ? *installed() : fallback;
}
} // namespace platform
