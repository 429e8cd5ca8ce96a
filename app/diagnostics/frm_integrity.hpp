#pragma once
// frmIntegrity, "Replacement Package Integrity Report": tests every
// installed replacement package when the window appears, the list growing
// line by line, and ends with the closing line.
#include "app/diagnostics/window_parts.hpp"

class QListWidget;
class QPushButton;

namespace app::diagnostics {

class frmIntegrity : public ActivatedDialog {
    Q_OBJECT
public:
    explicit frmIntegrity(QWidget* parent = nullptr);

    /// The lines of lstReport.
    QStringList reportLines() const;

protected:
    void Form_Activate() override;

private slots:
    void cmdExit_Click();

private:
    QListWidget* m_lstReport = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
};

} // namespace app::diagnostics
