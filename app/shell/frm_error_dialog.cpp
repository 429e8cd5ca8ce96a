#include "app/shell/frm_error_dialog.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/desktop_open.hpp"
#include "app/shell/program_end.hpp"
#include "app/shell/support_contact.hpp"
#include "app/shell/window_frame.hpp"
#include "platform/error_report.hpp"
#include "platform/error_trap.hpp"

namespace app::shell {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The report box shows a whole report without scrolling: 13 lines, the
// additional data heading, a path that may wrap once, and a line to spare.
constexpr int kReportLines = 18;
constexpr int kReportWidth = 560;
constexpr int kCopiedMilliseconds = 3000;

} // namespace

frmErrorDialog::frmErrorDialog(platform::MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_messages(messages),
      m_openUrl(&openWithDesktop)
{
    setObjectName(QStringLiteral("frmErrorDialog"));
    setWindowTitle(QStringLiteral("Unrecoverable Error - Program Execution Halted"));

    m_label1 = new QLabel(QStringLiteral("The program has encountered an unexpected error and has halted operation. "
                                         "The error encountered is listed in the text box below."),
                          this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);

    m_txtMessage = new QPlainTextEdit(this);
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setReadOnly(true);
    m_txtMessage->setTabChangesFocus(true);
    m_txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap
    m_txtMessage->setAccessibleName(QStringLiteral("Error report"));
    m_label1->setBuddy(m_txtMessage);
    // Whole lines: the box's height is a number of lines plus its frame and margins.
    const int margins = 2 * (m_txtMessage->frameWidth() +
                             static_cast<int>(m_txtMessage->document()->documentMargin()));
    m_txtMessage->setFixedSize(kReportWidth,
                               kReportLines * m_txtMessage->fontMetrics().lineSpacing() + margins);

    const QString mail = QStringLiteral("Send mail to %1.").arg(QString::fromLatin1(kSupportEmail));
    const QString web = QStringLiteral("Open web page %1.").arg(QString::fromLatin1(kSupportWebHost));
    auto* cmdEnd = button(this, "cmdEnd", QStringLiteral("Close the error dialog and end the program."));
    auto* cmdCopy = button(this, "cmdCopy", QStringLiteral("Copy error message to the clipboard."));
    auto* cmdMailTo = button(this, "cmdMailTo", mail);
    auto* cmdWebPage = button(this, "cmdWebPage", web);
    m_lblCopied = new QLabel(this);
    m_lblCopied->setObjectName(QStringLiteral("lblCopied"));
    m_lblCopied->setAlignment(Qt::AlignCenter);
    m_lblCopied->setFixedHeight(m_lblCopied->fontMetrics().height());
    m_copiedTimer = new QTimer(this);
    m_copiedTimer->setSingleShot(true);
    m_copiedTimer->setInterval(kCopiedMilliseconds);
    connect(m_copiedTimer, &QTimer::timeout, m_lblCopied, &QLabel::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_txtMessage);
    for (QPushButton* b : {cmdEnd, cmdCopy, cmdMailTo, cmdWebPage})
        layout->addWidget(b);
    layout->addWidget(m_lblCopied);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
    m_cmdFocus = button(this, "cmdFocus", QStringLiteral("Command1"));
    m_cmdFocus->setGeometry(-200, -200, 80, 24);  // outside the visible area

    connect(cmdEnd, &QPushButton::clicked, this, &frmErrorDialog::cmdEnd_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmErrorDialog::cmdCopy_Click);
    connect(cmdMailTo, &QPushButton::clicked, this, &frmErrorDialog::cmdMailTo_Click);
    connect(cmdWebPage, &QPushButton::clicked, this, &frmErrorDialog::cmdWebPage_Click);
}

bool frmErrorDialog::Form_Load()
{
    try {
        m_report = platform::composeErrorReport();
        if (!platform::writeErrorLog(m_report)) {
            endProgram(kExitAfterError);
            return false;
        }
    } catch (...) {
        endProgram(kExitAfterError);
        return false;
    }
    m_txtMessage->setPlainText(QString::fromLocal8Bit(m_report.data(), static_cast<qsizetype>(m_report.size())));
    return true;
}

bool frmErrorDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmErrorDialog::showEvent(QShowEvent* event)
{
    withoutCloseBox(*this);
    QDialog::showEvent(event);
}

void frmErrorDialog::closeEvent(QCloseEvent* event)
{
    // No close box: a window manager that draws one anyway cannot close the
    // dialog through it. The buttons are the way out.
    event->ignore();
}

void frmErrorDialog::keyPressEvent(QKeyEvent* event)
{
    // No close box, so Escape does not close it either: only cmdEnd ends.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void frmErrorDialog::Form_Activate()
{
    while (QApplication::overrideCursor())  // an hourglass left by the failing operation
        QApplication::restoreOverrideCursor();
    m_cmdFocus->setFocus();
}

void frmErrorDialog::cmdEnd_Click()
{
    m_cmdFocus->setFocus();
    endProgram(kExitAfterError);
    done(QDialog::Rejected);  // reached only when a test keeps the program running
}

void frmErrorDialog::cmdCopy_Click()
{
    m_cmdFocus->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The report itself, so its CR LF line ends survive.
    clipboard->setText(QString::fromLocal8Bit(m_report.data(), static_cast<qsizetype>(m_report.size())));
    m_lblCopied->setText(QStringLiteral("The error message is on the clipboard."));
    m_copiedTimer->start();
}

void frmErrorDialog::cmdMailTo_Click()
{
    m_cmdFocus->setFocus();
    // Without a mail program nothing would happen at all; say so, and where to write.
    if (!m_openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportEmail))))
        m_messages.message("Error - Mail Program Not Found",
                           std::string("Could not start a mail program! Please write to ") + kSupportEmail + ".",
                           platform::MessageIcon::Critical);
}

void frmErrorDialog::cmdWebPage_Click()
{
    m_cmdFocus->setFocus();
    if (!m_openUrl(QUrl(QString::fromLatin1(kSupportWebPage))))
        m_messages.message("Error - Browser Not Found", "Could not find the default web browser!",
                           platform::MessageIcon::Critical);
}

void installGuiErrorTrap(platform::MessageService& messages)
{
    platform::setErrorTrapHandler([&messages] {
        static bool open = false;
        if (open) {  // a failure inside the dialog's own handlers
            endProgram(kExitAfterError);
            return;
        }
        open = true;
        {
            frmErrorDialog dialog(messages);
            if (dialog.Form_Load())
                dialog.exec();
        }
        open = false;
        endProgram(kExitAfterError);
    });
}

} // namespace app::shell
