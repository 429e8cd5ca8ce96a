#pragma once
// The set installation report: installs the set file when first shown,
// adding one report line per set line as it goes; OK appears at the end and
// the window cannot be closed before.
#include <string>

#include "app/diagnostics/window_parts.hpp"
#include "platform/message_service.hpp"

class QListWidget;
class QPushButton;

namespace app::manage {

class frmReplace : public diagnostics::ActivatedDialog {
    Q_OBJECT
public:
    explicit frmReplace(platform::MessageService& messages, QWidget* parent = nullptr);

    /// SelectedFileName: the full path of the set file to install.
    void setSelectedFileName(const std::string& path) { m_selectedFileName = path; }

    QListWidget& report() const { return *m_lstReplace; }
    bool finished() const { return m_finished; }

public slots:
    void reject() override;

protected:
    void Form_Activate() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void cmdOK_Click();

private:
    platform::MessageService& m_messages;
    std::string m_selectedFileName;
    QListWidget* m_lstReplace = nullptr;
    QPushButton* m_cmdOK = nullptr;
    bool m_finished = false;
};

} // namespace app::manage

using frmReplace = app::manage::frmReplace;
