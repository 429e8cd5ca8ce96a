/*
 * Runs the unknown-package search and lets the user delete what it finds. Search opens the
 * frmFindRogues progress window modally, keeps its whole result in m_result and lists only the
 * findings judged listable. m_rows maps each list row to its index in m_result.findings, so the
 * list and m_rows must always change together. Delete reads that mapping for the current row and
 * removes the row only through the callback handed to deleteUnknownPackage.
 */
#include "app/diagnostics/frm_unknown.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/diagnostics/frm_find_rogues.hpp"
#include "app/diagnostics/window_parts.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace app::diagnostics {

frmUnknown::frmUnknown(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUnknown"));
    setWindowTitle(QStringLiteral("Search For Unknown NPC Replacement Packages"));
    setModal(true);
    auto* explanation = new QLabel(
        QStringLiteral("This window will allow you to find any default NPC replacements not created with the "
                       "Gladewick. These \"unknown\" replacement packages will most likely prevent replacement "
                       "packages created with this program from working correctly."),
        this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    m_lstPackages = new QListWidget(this);
    m_lstPackages->setObjectName(QStringLiteral("lstPackages"));
    m_cmdSearch = actionButton("cmdSearch", "Search", this);
    m_cmdDelete = actionButton("cmdDelete", "Delete", this);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdFocus = focusSink(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdSearch);
    buttons->addWidget(m_cmdDelete);
    buttons->addStretch();
    buttons->addWidget(m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(new QLabel(QStringLiteral("NPC Replacement Packages Found:"), this));
    layout->addWidget(m_lstPackages);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(m_cmdSearch, &QPushButton::clicked, this, &frmUnknown::cmdSearch_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmUnknown::cmdDelete_Click);
    // Delete can act only on a chosen package.
    m_cmdDelete->setEnabled(false);
    // Keeps Delete in step with the selection, so clearing the list or deselecting its last item
    // disables the button again.
    connect(m_lstPackages, &QListWidget::itemSelectionChanged, this,
            [this] { m_cmdDelete->setEnabled(!m_lstPackages->selectedItems().isEmpty()); });
    connect(m_cmdExit, &QPushButton::clicked, this, &frmUnknown::cmdExit_Click);
}

QStringList frmUnknown::packageEntries() const
{
    // Entries come back in list order, which is also the order of m_rows.
    QStringList entries;
    for (int i = 0; i < m_lstPackages->count(); ++i)
        entries << m_lstPackages->item(i)->text();
    return entries;
}

void frmUnknown::cmdSearch_Click()
{
    platform::guardedVoid("frmUnknown", "cmdSearch_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // Both are cleared before the new search so a row can never point into an older result.
        m_lstPackages->clear();
        m_rows.clear();
        frmFindRogues search(this);
        // exec blocks until the search window closes, so its result is complete when it is read
        // below.
        search.exec();
        // The list is filled from the search's own findings, never from the
        // report file read back.
        m_result = search.result();
        // Skipped findings leave gaps in the mapping: with findings 0, 1 and 2 where only 1 is not
        // listed, the list gets two rows and m_rows becomes {0, 2}.
        for (std::size_t k = 0; k < m_result.findings.size(); ++k) {
            const UnknownFinding& finding = m_result.findings[k];
            if (!finding.judgement.listed())
                continue;
            m_lstPackages->addItem(QString::fromStdString(unknownListEntry(finding, m_result.downloads)));
            m_rows.push_back(k);
        }
        // Damaged packages are reported in a separate message, whether or not anything was listed.
        if (!m_result.damaged.empty())
            platform::messages().message(kDamagedTitle, damagedPackagesText(m_result.damaged),
                                         platform::MessageIcon::Exclamation);
        if (m_rows.empty())
            platform::messages().message(kNothingFoundTitle, kNothingFoundText, platform::MessageIcon::Information);
    });
}

void frmUnknown::cmdDelete_Click()
{
    m_cmdFocus->setFocus();
    const int row = m_lstPackages->currentRow();
    // currentRow is -1 when there is no current item, and a current item can be deselected;
    // short-circuiting means currentItem() is only dereferenced once row is known to be in range.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size() || !m_lstPackages->currentItem()->isSelected())
        return;
    const UnknownFinding& finding = m_result.findings[m_rows[static_cast<std::size_t>(row)]];
    // The lambda drops the list row and its m_rows entry together, so later rows still reach their
    // findings: deleting row 0 of {0, 2} leaves {2} for the row that moves up.
    deleteUnknownPackage(m_result, finding, [&] {
        // takeItem only detaches the item from the list, so it has to be deleted here.
        delete m_lstPackages->takeItem(row);
        m_rows.erase(m_rows.begin() + row);
    });
}

void frmUnknown::cmdExit_Click()
{
    m_cmdFocus->setFocus();
    close();
}

} // namespace app::diagnostics
