#pragma once
// The NPC selector strip shared by the builder, the manage window and the set
// editor: three edition option buttons, a strip of seven 98 x 260 picture
// cells that scrolls one cell at a time, a blinking white frame around the
// selected NPC, a tooltip with the name under the mouse and the name box.
// The owning window reacts to a new selection through its hooks.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QTimer;

namespace app::builder {

class CanvasBox;

class NpcSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 98;
    static constexpr int kCellHeight = 260;
    static constexpr int kVisibleCells = 7;
    static constexpr int kEditions = 3;
    static constexpr int kBlinkMilliseconds = 400;

    /// ownerModule names the owning window in error reports.
    explicit NpcSelector(std::string ownerModule, QWidget* parent = nullptr);

    /// The edition pictures (picNPCs): one row of cells per edition.
    void setEditionPictures(const std::array<QImage, kEditions>& pictures);
    /// Where button handlers park the keyboard focus (the window's cmdFocus).
    void setFocusSink(QWidget* sink) { m_focusSink = sink; }

    /// Runs after every selection (picSelectNPC_MouseDown) with the NpcCode.
    void setSelectionHook(std::function<void(std::int32_t npcCode)> hook) { m_selectionHook = std::move(hook); }
    /// Runs on every blink tick; frameDrawn tells whether this tick drew the frame.
    void setBlinkHook(std::function<void(bool frameDrawn)> hook) { m_blinkHook = std::move(hook); }
    /// Paints extra marks over the strip after each repaint.
    void setPaintHook(std::function<void(QPainter&, int edition, int firstVisibleCell)> hook)
    {
        m_paintHook = std::move(hook);
    }
    /// Windows whose hook must also run before the first selection (manage
    /// window, set editor) set this.
    void setHookBeforeFirstSelection(bool on) { m_hookBeforeFirstSelection = on; }

    /// The owning window's activation: re-shows the name; on the first one
    /// selects the Original Game and its first NPC.
    void formActivate();

    /// Selects an edition as a click on its option button does (strip at its
    /// left end, first NPC selected); nothing when it is the current one.
    void selectEdition(int edition);
    /// Makes slot the selected NPC without running the selection hook. A slot
    /// left of the strip becomes its first visible cell; the strip is never
    /// scrolled to the right for it.
    void selectSlot(int slot);

    /// Selects slot of the current edition as the keyboard does: the strip
    /// scrolls just far enough to show it, and the selection hook runs.
    void chooseSlot(int slot);

    /// Repaints the strip (and the paint hook's marks), e.g. after the
    /// owner's data behind the marks changed.
    void refreshStrip() { msShowNPCImages(); }

    /// The name box, placed by the owning window in its own layout.
    QLineEdit* nameBox() const { return m_txtNPCname; }

    int edition() const { return m_edition; }
    int firstVisibleCell() const { return m_firstVisibleCell; }
    int selectedSlot() const { return m_selectedSlot; }
    std::int32_t npcCode() const { return m_edition * 100 + m_selectedSlot; }
    /// What the strip shows now (the persistent drawing).
    const QImage& stripImage() const;

    /// Largest first visible cell of an edition (23, 5, 0).
    static int scrollLimit(int edition);
    /// The slot under x pixels from the strip's left edge.
    static int cellAt(int x, int firstVisibleCell);
    /// The caption of an edition's option button ("Original Game", ...).
    static const char* editionCaption(int edition);
    /// Number of NPCs of an edition (30, 12, 7).
    static int npcCount(int edition);

private slots:
    void optSet_Click(int index);
    void cmdScrollLeft_Click();
    void cmdScrollRight_Click();
    void tmrSelect_Timer();

private:
    void picSelectNPC_MouseDown(int x);
    void picSelectNPC_MouseMove(int x);
    /// Left/Right move the selection by one cell, Home/End to the edition's
    /// first and last NPC, scrolling it into view. True when the key was used.
    bool picSelectNPC_KeyDown(int key);
    void msShowNPCImages();
    void paintStrip();
    std::string nameOf(int slot) const;
    void parkFocus();

    std::string m_module;
    std::array<QImage, kEditions> m_pictures;
    QImage m_picNPCbitmaps;  // the picture of the current edition
    std::array<QRadioButton*, kEditions> m_optSet{};
    CanvasBox* m_picSelectNPC = nullptr;
    QPushButton* m_cmdScrollLeft = nullptr;
    QPushButton* m_cmdScrollRight = nullptr;
    QTimer* m_tmrSelect = nullptr;
    QLineEdit* m_txtNPCname = nullptr;
    QWidget* m_focusSink = nullptr;

    std::function<void(std::int32_t)> m_selectionHook;
    std::function<void(bool)> m_blinkHook;
    std::function<void(QPainter&, int, int)> m_paintHook;
    bool m_hookBeforeFirstSelection = false;

    int m_edition = 0;
    int m_firstVisibleCell = 0;
    int m_selectedSlot = 0;
    bool m_firstActivation = true;
    bool m_blinkPhase = false;
};

} // namespace app::builder
