#pragma once
// Walks a window as a careless player would: every choice it offers (the NPC
// strip, option buttons, list and grid rows) in every combination, and at
// each, every enabled push button with questions answered No, then those
// that asked again with Yes. A modal window a button opens is walked the same way, then closed.
// Windows are closed last, by their Exit, Cancel or OK button.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "platform/message_service.hpp"

namespace tests {

/// Answers every question alike and records what was said.
class WalkMessages final : public platform::MessageService {
public:
    platform::Answer answer = platform::Answer::No;
    int questions = 0;
    std::vector<std::string> shown;  // "TITLE: TEXT"
    std::optional<std::string> openResult;
    std::optional<std::string> addResult;  // what the "Add Skins" dialog gives
    std::optional<std::string> saveResult;

    void message(const std::string& title, const std::string& text, platform::MessageIcon) override
    {
        shown.push_back(title + ": " + text);
    }
    platform::Answer askYesNo(const std::string&, const std::string&) override
    {
        ++questions;
        return answer;
    }
    /// As the real dialog, never the name of a file that is not there.
    std::optional<std::string> openFileName(const std::string& title, const std::string&, const std::string&,
                                            int) override
    {
        if (title == "Add Skins" && addResult)
            return addResult;
        if (openResult && !std::filesystem::exists(*openResult))
            return std::nullopt;
        return openResult;
    }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&, int) override
    {
        return saveResult;
    }
};

class WindowWalker {
public:
    /// npcCodes: the NPCs chosen in every NPC strip.
    WindowWalker(WalkMessages& messages, std::vector<int> npcCodes);

    /// Walks a shown window; it is closed at the end.
    void walk(QWidget& window);
    /// Runs before each choice and each button press: between a window's
    /// listing and its use of what it listed.
    void meddleBeforeEachAction(std::function<void()> meddle) { m_meddle = std::move(meddle); }

    /// Object names of the windows walked, in order of first visit.
    const std::vector<std::string>& windows() const { return m_windows; }
    /// The smallest size each window can be made (its minimum size hint, or
    /// its fixed size), by object name, as first walked.
    const std::map<std::string, QSize>& smallestSizes() const { return m_smallest; }
    int presses() const { return m_presses; }

private:
    struct Chooser {
        std::function<int()> count;
        std::function<void(int)> choose;  // -1: nothing chosen
        bool allowNone = false;
        int chosen = -1;
    };
    std::vector<Chooser> choosersOf(QWidget& window);
    void walkChoices(QWidget& window, std::vector<Chooser>& choosers, std::size_t next);
    void pressButtons(QWidget& window, const std::function<void()>& chooseAgain);
    void close(QWidget& window);
    /// Runs action; each modal window it opens is walked and closed.
    void act(const std::function<void()>& action);

    WalkMessages& m_messages;
    std::vector<int> m_npcCodes;
    std::vector<std::string> m_windows;
    std::map<std::string, QSize> m_smallest;
    std::vector<QPointer<QWidget>> m_open;
    /// "window/button" pairs that closed their window: pressed only last.
    std::set<std::string> m_closers;
    int m_presses = 0;
    std::function<void()> m_meddle;
};

} // namespace tests
