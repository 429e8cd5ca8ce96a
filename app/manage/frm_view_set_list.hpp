#pragma once
// The set list view: an NPC set as a grid of NPC names and package file
// names, all NPCs or only the assigned ones, one marked row at a time, View
// of the marked row's package and, for the set editor, Select of its NPC.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

#include "app/manage/npc_set.hpp"

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace app::manage {

class frmViewSetList : public QDialog {
    Q_OBJECT
public:
    explicit frmViewSetList(QWidget* parent = nullptr);

    /// ReturnSelectData: whether Select hands the marked NPC back.
    void setReturnSelectData(bool on) { m_returnSelectData = on; }
    /// SetData: a copy of the set to show; takes effect when the grid is
    /// filled, so call it before showing the window.
    void SetData(const NpcSetTable& set);
    /// Where Select writes the editor's SelectedSet and SelectedNPC.
    void setSelectionTarget(std::function<void(int selectedSet, int selectedNpc)> target)
    {
        m_selectionTarget = std::move(target);
    }

    QTableWidget& grid() const { return *m_flxNPClist; }
    /// The row marked now, or -1.
    int markedRow() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void optShow_Click(int index);
    void flxNPClist_Click(int row);
    void cmdSelect_Click();
    void cmdViewCurrent_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void msFillGrid(bool assignedOnly, const char* procedure);
    void enableMarkedRowButtons();
    /// The set's entry shown in row, as stored.
    std::string entryOf(int row) const;

    QTableWidget* m_flxNPClist = nullptr;
    std::array<QRadioButton*, 2> m_optShow{};
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_cmdViewCurrent = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
    NpcSetTable m_set;
    bool m_returnSelectData = false;
    bool m_filling = false;
    bool m_loaded = false;
    std::function<void(int, int)> m_selectionTarget;
};

} // namespace app::manage

using frmViewSetList = app::manage::frmViewSetList;
