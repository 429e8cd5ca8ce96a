#pragma once
// frmUnknown, "Search For Unknown NPC Replacement Packages": Search runs
// the progress window and lists what it found; Delete removes the selected
// package after a question.
#include <QDialog>

#include "app/diagnostics/unknown_search.hpp"

class QListWidget;
class QPushButton;

namespace app::diagnostics {

class frmUnknown : public QDialog {
    Q_OBJECT
public:
    explicit frmUnknown(QWidget* parent = nullptr);

    /// The entries of lstPackages.
    QStringList packageEntries() const;

private slots:
    void cmdSearch_Click();
    void cmdDelete_Click();
    void cmdExit_Click();

private:
    QListWidget* m_lstPackages = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
    /// The last search, and the finding behind each list entry.
    UnknownSearchResult m_result;
    std::vector<std::size_t> m_rows;
};

} // namespace app::diagnostics
