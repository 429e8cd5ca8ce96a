#pragma once
// The list shown before files are added to the game's Downloads folder:
// each file with whether it is a skin and which NPCs it fits, or why it is
// skipped, and the one question, answered Yes or No.
#include <string>
#include <vector>

#include <QDialog>

#include "app/intake/add_list.hpp"
#include "platform/message_service.hpp"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace app::intake {

class frmAddSkins : public QDialog {
    Q_OBJECT
public:
    /// facts: one per plan item (readItemFacts).
    frmAddSkins(const IntakePlan& plan, const std::vector<ItemFacts>& facts, QWidget* parent = nullptr);

    /// The rows as shown: "NAME | KIND | WHERE | FITS OR WHY".
    std::vector<std::string> rowTexts() const;

private:
    QTreeWidget* m_lstItems = nullptr;
    QLabel* m_lblQuestion = nullptr;
    QPushButton* m_cmdYes = nullptr;
    QPushButton* m_cmdNo = nullptr;
};

/// What the windows' "add" step ended with.
struct AddStepResult {
    bool added = false;     // the player said Yes and at least one file is below Downloads now
    std::string firstSkin;  // the first skin added (or already there), or ""
};

/// The whole step for files the player gave (a file dialog, a drop, open
/// with): the plan's list and its one question, the copies, a message naming
/// what was refused, and the skin index brought up to date so the picker's
/// search knows the new skins at once. folder: the chosen folder relative to
/// Downloads, "" for the folders the plan names.
AddStepResult addFilesToDownloads(QWidget* owner, platform::MessageService& messages,
                                  const std::vector<std::string>& files, const std::string& folder = "");

/// The file types the add step takes, as a file dialog filter.
extern const char* const kAddFileFilter;

} // namespace app::intake
