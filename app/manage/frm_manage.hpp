#pragma once
// The manage window: for the NPC chosen in the selector strip, the stored
// replacement packages and the installed one, with Install, Delete, View,
// Details, and Remove of the installed package. Opened modally from the main
// window.
#include <cstdint>

#include "app/manage/manage_logic.hpp"
#include "app/manage/manage_widgets.hpp"
#include "platform/message_service.hpp"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app::builder {
class NpcSelector;
}

namespace app::manage {

class frmManage : public ToolDialog {
    Q_OBJECT
public:
    explicit frmManage(platform::MessageService& messages, QWidget* parent = nullptr);

    builder::NpcSelector& selector() const { return *m_selector; }

protected:
    void formActivate() override;

private slots:
    void cmdInstall_Click();
    void cmdDeleteSaved_Click();
    void cmdViewSaved_Click();
    void cmdPackageDetails_Click();
    void cmdViewCurrent_Click();
    void cmdDeleteCurrent_Click();
    void cmdExit_Click();

private:
    void msShowNPCdata();
    std::int32_t npcCode() const;

    platform::MessageService& m_messages;
    builder::NpcSelector* m_selector = nullptr;
    QListWidget* m_lstSavedPackages = nullptr;
    QPushButton* m_cmdInstall = nullptr;
    QPushButton* m_cmdDeleteSaved = nullptr;
    QPushButton* m_cmdViewSaved = nullptr;
    QPushButton* m_cmdPackageDetails = nullptr;
    QGroupBox* m_fraCurrent = nullptr;
    QLineEdit* m_txtSavedFilename = nullptr;
    QLineEdit* m_txtSkinPackage = nullptr;
    QPushButton* m_cmdViewCurrent = nullptr;
    QPushButton* m_cmdDeleteCurrent = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
    bool m_placed = false;
    ToldFiles m_toldCorrupt;  // told once per opening of the window
};

} // namespace app::manage

/// The window under its own name, as the main window's opener uses it.
using frmManage = app::manage::frmManage;
