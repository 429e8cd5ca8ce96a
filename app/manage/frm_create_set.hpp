#pragma once
// The set editor: picks an NPC in the selector strip, assigns one of its
// stored packages to it in the set, marks assigned NPCs on the strip, and
// starts, loads, saves and lists the set. Opened modally from the main window.
#include <cstdint>

#include <QImage>

#include "app/manage/manage_widgets.hpp"
#include "app/manage/npc_set.hpp"
#include "platform/message_service.hpp"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;

namespace app::builder {
class NpcSelector;
}

namespace app::manage {

class frmCreateSet : public ToolDialog {
    Q_OBJECT
public:
    explicit frmCreateSet(platform::MessageService& messages, QWidget* parent = nullptr);

    builder::NpcSelector& selector() const { return *m_selector; }
    const NpcSetTable& set() const { return m_set; }
    /// SelectedSet and SelectedNPC, written by the set list view.
    void setSelectedSet(std::int32_t edition) { m_selectedSet = edition; }
    void setSelectedNPC(std::int32_t slot) { m_selectedNPC = slot; }

    /// Escape and the close box: with changes not saved, asks first.
    void reject() override;

    inline static constexpr const char* kDiscardQuestion =
        "The set has changes that are not saved.\r\n\r\nClose the set editor and discard them?";

protected:
    void formActivate() override;

private slots:
    void cmdNew_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdViewList_Click();
    void cmdInstall_Click();
    void cmdDeleteCurrent_Click();
    void cmdViewCurrent_Click();
    void cmdDeleteSaved_Click();
    void cmdViewSaved_Click();
    void cmdExit_Click();

private:
    void msShowNPCdata();
    void msShowNPCImages();
    /// The markers over the visible cells whose NPC has an assignment.
    void paintMarkers(QPainter& painter, int edition, int firstVisibleCell) const;
    std::int32_t npcCode() const;
    std::string& entry();

    platform::MessageService& m_messages;
    NpcSetTable m_set;
    NpcSetTable m_savedSet;  // the set as last saved or loaded, to tell unsaved changes
    std::int32_t m_selectedSet = -1;
    std::int32_t m_selectedNPC = 0;
    QImage m_picAsterisk;
    QImage m_picMask;
    builder::NpcSelector* m_selector = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdLoad = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdViewList = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QListWidget* m_lstSavedPackages = nullptr;
    QPushButton* m_cmdInstall = nullptr;
    QPushButton* m_cmdDeleteSaved = nullptr;
    QPushButton* m_cmdViewSaved = nullptr;
    QGroupBox* m_fraCurrent = nullptr;
    QLineEdit* m_txtPackageFilename = nullptr;
    QPushButton* m_cmdViewCurrent = nullptr;
    QPushButton* m_cmdDeleteCurrent = nullptr;
    QPushButton* m_cmdFocus = nullptr;
    bool m_placed = false;
};

} // namespace app::manage

using frmCreateSet = app::manage::frmCreateSet;
