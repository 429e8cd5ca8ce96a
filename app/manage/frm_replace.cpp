#include "app/manage/frm_replace.hpp"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/builder/window_support.hpp"
#include "app/manage/manage_widgets.hpp"
#include "app/manage/set_install.hpp"
#include "platform/error_trap.hpp"

namespace app::manage {

frmReplace::frmReplace(platform::MessageService& messages, QWidget* parent) : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("NPC Set Replacement Report"));
    setModal(true);
    m_lstReplace = makeList("lstReplace", this);
    m_cmdOK = makeButton(QStringLiteral("OK"), "cmdOK", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstReplace, 1);
    layout->addLayout(buttons);
    resize(520, 320);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmReplace::cmdOK_Click);
}

void frmReplace::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_cmdOK->setVisible(false);
    // Once the window is on screen, so the report can be watched growing.
    QTimer::singleShot(0, this, &frmReplace::Form_Activate);
}

void frmReplace::Form_Activate()
{
    platform::guardedVoid("frmReplace", "Form_Activate", [&] {
        glngErrLocation = 1000;
        repaint();
        const builder::Hourglass hourglass;
        installSetFile(m_selectedFileName, m_messages, [this](const SetInstallLine& line) {
            m_lstReplace->addItem(QString::fromLocal8Bit(line.reportLine.data(),
                                                         static_cast<qsizetype>(line.reportLine.size())));
            m_lstReplace->repaint();
        });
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
