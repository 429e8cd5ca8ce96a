#pragma once
// frmErrorDialog: shows the report of an unexpected failure, keeps it in
// errorlog.txt, and offers the clipboard, mail and the support web page
// before the program ends.
#include <functional>
#include <string>

#include <QDialog>
#include <QUrl>

#include "platform/message_service.hpp"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace app::shell {

class frmErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmErrorDialog(platform::MessageService& messages, QWidget* parent = nullptr);

    /// The dialog's load: composes the report from the error globals, writes
    /// errorlog.txt and fills txtMessage. On failure the program ends (and,
    /// when a test keeps it running, this returns false).
    bool Form_Load();
    const std::string& report() const { return m_report; }

    /// How URLs are handed to the desktop (openWithDesktop by default).
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cmdEnd_Click();
    void cmdCopy_Click();
    void cmdMailTo_Click();
    void cmdWebPage_Click();

private:
    void Form_Activate();

    platform::MessageService& m_messages;
    std::function<bool(const QUrl&)> m_openUrl;
    std::string m_report;
    QLabel* m_label1;
    QPlainTextEdit* m_txtMessage;
    QPushButton* m_cmdFocus;
    QLabel* m_lblCopied;     // a brief confirmation after Copy
    QTimer* m_copiedTimer;   // clears it again
};

/// Makes gsErrorTrap open the error dialog (modal, no owner) and end the
/// program when it closes.
void installGuiErrorTrap(platform::MessageService& messages);

} // namespace app::shell
