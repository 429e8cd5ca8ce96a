/*
 * Integrity report window. On activation it runs runIntegrityReport over the data folder. Each
 * line is added to the list as it is produced, and events are processed between lines so the
 * window stays usable. Closing the window makes the callback return false, which stops the report.
 * If the report ends while the window is still open, a closing line follows:
 * kNoReplacementPackages when no lines came, otherwise closingLine with their count. reportLines
 * reads the list back.
 */
#include "app/diagnostics/frm_integrity.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/window_support.hpp"
#include "app/diagnostics/integrity_report.hpp"
#include "app/diagnostics/window_parts.hpp"
#include "platform/game_folders.hpp"

namespace app::diagnostics {

frmIntegrity::frmIntegrity(QWidget* parent) : ActivatedDialog(parent)
{
    setObjectName(QStringLiteral("frmIntegrity"));
    setWindowTitle(QStringLiteral("Replacement Package Integrity Report"));
    m_lstReport = new QListWidget(this);
    m_lstReport->setObjectName(QStringLiteral("lstReport"));
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdExit->setDefault(true);  // Enter closes the report, wherever the focus is
    m_cmdFocus = focusSink(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstReport);
    layout->addLayout(exitRow(m_cmdExit));
    resize(760, 420);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmIntegrity::cmdExit_Click);
}

QStringList frmIntegrity::reportLines() const
{
    QStringList lines;
    for (int i = 0; i < m_lstReport->count(); ++i)
        lines << m_lstReport->item(i)->text();
    return lines;
}

void frmIntegrity::Form_Activate()
{
    app::builder::Hourglass hourglass;
    m_cmdFocus->setFocus();
    // Cleared on each activation, so a second activation does not append to the old report.
    m_lstReport->clear();
    repaint();
    const auto lines = runIntegrityReport(gstrDataPath, [this](const IntegrityLine& line) {
        m_lstReport->addItem(QString::fromStdString(reportLineText(line)));
        // The list grows while the user watches, and the window stays responsive.
        m_lstReport->scrollToBottom();
        QCoreApplication::processEvents();
        return isVisible();  // closed by the user: the report stops
    });
    // Closed during the report: no closing line is added.
    if (!isVisible())
        return;
    // lines.size() counts the report's lines, not the list's rows.
    m_lstReport->addItem(QString::fromStdString(lines.empty() ? std::string(kNoReplacementPackages)
                                                              : closingLine(lines.size())));
}

void frmIntegrity::cmdExit_Click() { close(); }

} // namespace app::diagnostics
