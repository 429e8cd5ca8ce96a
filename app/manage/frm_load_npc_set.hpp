#pragma once
// The set installer: the set files of the set folder, with Install (through
// the report window), View (in the set list view) and Delete.
#include "app/manage/manage_widgets.hpp"
#include "platform/message_service.hpp"

class QListWidget;
class QPushButton;

namespace app::manage {

class frmLoadNPCset : public ToolDialog {
    Q_OBJECT
public:
    explicit frmLoadNPCset(platform::MessageService& messages, QWidget* parent = nullptr);

protected:
    void formActivate() override;

private slots:
    void cmdLoad_Click();
    void cmdView_Click();
    void cmdDelete_Click();
    void cmdExit_Click();

private:
    void fillSetList();

    platform::MessageService& m_messages;
    QListWidget* m_lstSetFiles = nullptr;
    QPushButton* m_cmdLoad = nullptr;
    QPushButton* m_cmdView = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
};

} // namespace app::manage

using frmLoadNPCset = app::manage::frmLoadNPCset;
