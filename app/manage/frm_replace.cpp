#include "app/manage/frm_replace.hpp"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/window_support.hpp"
#include "app/manage/manage_widgets.hpp"
#include "app/manage/set_install.hpp"
#include "platform/error_trap.hpp"

namespace app::manage {

frmReplace::frmReplace(platform::MessageService& messages, QWidget* parent)
    : ActivatedDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("NPC Set Replacement Report"));
    m_lstReplace = makeList("lstReplace", this);
    m_cmdOK = actionButton("cmdOK", "OK", this);
    m_cmdOK->setDefault(true);  // Enter closes the report, wherever the focus is
    // Shown once the report is complete; the report itself starts once the
    // window is on screen, so it can be watched growing.
    m_cmdOK->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstReplace, 1);
    layout->addLayout(exitRow(m_cmdOK));
    resize(520, 320);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmReplace::cmdOK_Click);
}

void frmReplace::Form_Activate()
{
    platform::guardedVoid("frmReplace", "Form_Activate", [&] {
        glngErrLocation = 1000;
        repaint();
        const builder::Hourglass hourglass;
        const SetInstallSummary summary =
            installSetFile(m_selectedFileName, m_messages, [this](const SetInstallLine& line) {
                m_lstReplace->addItem(localText(line.reportLine));
                m_lstReplace->repaint();
            });
        m_lstReplace->addItem(QString::fromStdString(summaryLine(summary)));
    });
    // After a failure the error report has been shown; the window can go.
    m_finished = true;
    m_cmdOK->setVisible(true);
}

void frmReplace::reject()
{
    if (m_finished)
        QDialog::reject();
}

void frmReplace::closeEvent(QCloseEvent* event)
{
    if (m_finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void frmReplace::cmdOK_Click() { accept(); }

} // namespace app::manage
