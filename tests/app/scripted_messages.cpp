/*
 * Implements the scripted message service. Every call first appends a Record, then questions and
 * file dialogs take the front of their own FIFO queues. An empty queue gives a negative result
 * plus a non-fatal gtest failure, so the code under test keeps running. Leftover answers are
 * reported when the object is destroyed.
 */
#include "tests/app/scripted_messages.hpp"

#include <gtest/gtest.h>

namespace tests {

ScriptedMessages::~ScriptedMessages()
{
    // Both queues are checked, and the counts shown are the leftovers, not what was queued in
    // total.
    if (unusedAnswers())
        ADD_FAILURE() << "ScriptedMessages: " << m_answers.size() << " answer(s) and " << m_fileNames.size()
                      << " file name(s) were queued but never asked for";
}

void ScriptedMessages::queueAnswer(platform::Answer answer) { m_answers.push_back(answer); }

void ScriptedMessages::queueFileName(std::optional<std::string> fileName)
{
    m_fileNames.push_back(std::move(fileName));
}

// Drops queued answers, pending file names and the record history together. A watcher set through
// onMessage stays installed.
void ScriptedMessages::clear()
{
    m_answers.clear();
    m_fileNames.clear();
    m_records.clear();
}

std::vector<std::string> ScriptedMessages::textsOf(Kind kind) const
{
    std::vector<std::string> texts;
    for (const Record& r : m_records)
        if (r.kind == kind)
            texts.push_back(r.text);
    return texts;
}

std::vector<std::string> ScriptedMessages::messageTexts() const { return textsOf(Kind::Message); }
std::vector<std::string> ScriptedMessages::questionTexts() const { return textsOf(Kind::Question); }

void ScriptedMessages::message(const std::string& title, const std::string& text, platform::MessageIcon icon)
{
    m_records.push_back({Kind::Message, title, text, icon, {}, {}});
    // The watcher runs after the push, so the Record it gets is the one just stored. askYesNo and
    // the file dialogs never call it.
    if (m_watcher)
        m_watcher(m_records.back());
}

void ScriptedMessages::messageWithDetails(const std::string& title, const std::string& text,
                                          const std::string& details, platform::MessageIcon icon)
{
    m_records.push_back({Kind::Message, title, text, icon, {}, details});
    if (m_watcher)
        m_watcher(m_records.back());
}

platform::Answer ScriptedMessages::askYesNo(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::Question, title, text, platform::MessageIcon::Question, {}, {}});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << title << ": " << text;
        // With no queued answer, No is returned so that the caller takes its refusing path instead
        // of stalling.
        return platform::Answer::No;
    }
    const platform::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedMessages::nextFileName(Kind kind, const std::string& title,
                                                          const std::string& filter, const std::string& folder,
                                                          int selectedFilter)
{
    // The filter goes into the text field and the folder into its own field. The aggregate order
    // follows Record's members, with an empty details field before selectedFilter.
    m_records.push_back({kind, title, filter, platform::MessageIcon::None, folder, {}, selectedFilter});
    if (m_fileNames.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title;
        return std::nullopt;
    }
    // The front entry is copied before the pop, since pop_front destroys it. A queued nullopt
    // comes back as a cancelled dialog.
    std::optional<std::string> name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

std::optional<std::string> ScriptedMessages::openFileName(const std::string& title, const std::string& filter,
                                                          const std::string& folder, int selectedFilter)
{
    return nextFileName(Kind::OpenFile, title, filter, folder, selectedFilter);
}

std::optional<std::string> ScriptedMessages::saveFileName(const std::string& title, const std::string& filter,
                                                          const std::string& folder, int selectedFilter)
{
    return nextFileName(Kind::SaveFile, title, filter, folder, selectedFilter);
}

} // namespace tests
