/*
 * A widget that picks an NPC: three edition radio buttons, a strip of picture cells between two
 * scroll buttons, a read-only name box and a blinking white frame round the selected cell. Each
 * edition has one wide picture; paintStrip copies the part from the first visible cell onward,
 * then lets an optional paint hook draw and adds a tick for each NPC with an installed
 * replacement. Presses, unmodified arrow, Home and End keys and edition clicks all end in
 * picSelectNPC_MouseDown, which sets the slot and name and calls the selection hook with
 * npcCode(). A repeating timer alternately draws the frame onto the canvas and repaints the strip
 * to erase it. Every handler runs inside platform::guarded with the owner module's name for the
 * error trap.
 */
#include "app/builder/npc_selector.hpp"

#include <algorithm>

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/builder/builder_files.hpp"
#include "app/builder/window_support.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {
// NPCs per edition, in the order of kEditionCaptions; npcCount gives 0 for an index outside them.
constexpr std::array<int, NpcSelector::kEditions> kNpcCount = {30, 12, 7};
constexpr std::array<const char*, NpcSelector::kEditions> kEditionCaptions = {"Original Game", "University EP",
                                                                               "Nightlife EP"};
constexpr int kStripWidth = NpcSelector::kCellWidth * NpcSelector::kVisibleCells;
// What an empty strip shows where no picture covers it.
const QColor kStripBackground(0x40, 0x40, 0x40);
// Width of the margin round the strip; the scroll buttons are made kCellHeight plus twice this
// tall so they match the holder.
constexpr int kFocusFrameWidth = 3;
// The tick in the bottom right corner of an NPC that has a replacement
// installed, where it hides neither the name above nor the figure.
constexpr int kTickSize = 18;
constexpr int kTickMargin = 4;

/// Whether a replacement package is installed for the NPC in SavedSims.
bool replacementInstalled(std::int32_t npcCode)
{
    return platform::fileExists(installedPath(npcCode));
}

void drawInstalledTick(QPainter& painter, int cell)
{
    const QRectF badge(cell * NpcSelector::kCellWidth + NpcSelector::kCellWidth - kTickSize - kTickMargin,
                       NpcSelector::kCellHeight - kTickSize - kTickMargin, kTickSize, kTickSize);
    // Saved and restored so the pen, brush and antialiasing do not carry into the next tick or
    // later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0x1e, 0x8c, 0x3c));
    painter.drawEllipse(badge);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF at = badge.topLeft();
    painter.drawPolyline(QPolygonF{at + QPointF(4.5, 9.5), at + QPointF(7.5, 12.5), at + QPointF(13.5, 5.5)});
    painter.restore();
}

/// picSelectNPC: the strip's picture box, which also takes the keyboard focus.
class StripBox final : public CanvasBox {
public:
    StripBox(int width, int height, QWidget* parent) : CanvasBox(width, height, kStripBackground, parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<bool(int key)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only keys without modifiers go to onKey, and only a true answer consumes them;
        // everything else, shortcuts included, gets the base handling.
        if (onKey && event->modifiers() == Qt::NoModifier && onKey(event->key()))
            return;
        CanvasBox::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        CanvasBox::focusInEvent(event);
        // The holder paints the focus frame, so it must repaint whenever the strip gains or loses
        // focus.
        parentWidget()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        CanvasBox::focusOutEvent(event);
        parentWidget()->update();
    }
};

/// Holds the strip with a margin round it, where a steady frame in the
/// highlight colour shows while the strip has the keyboard focus: visible
/// even while the selection frame is off, and never covering it.
class StripHolder final : public QWidget {
public:
    explicit StripHolder(QWidget* parent) : QWidget(parent) {}
    StripBox* strip = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!strip || !strip->hasFocus())
            return;
        QPainter painter(this);
        // The whole holder is filled, but the strip covers all of it except the kFocusFrameWidth
        // margin, which is what shows as the frame.
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
};
} // namespace

NpcSelector::NpcSelector(std::string ownerModule, QWidget* parent) : QWidget(parent), m_module(std::move(ownerModule))
{
    auto* editions = new QHBoxLayout;
    for (int i = 0; i < kEditions; ++i) {
        m_optSet[i] = new QRadioButton(QString::fromLatin1(kEditionCaptions[i]), this);
        m_optSet[i]->setObjectName(QStringLiteral("optSet%1").arg(i));
        editions->addWidget(m_optSet[i]);
        // clicked, not toggled: a click on the current edition resets the strip too.
        connect(m_optSet[i], &QRadioButton::clicked, this, [this, i] { optSet_Click(i); });
    }
    editions->addStretch();

    m_cmdScrollLeft = new QPushButton(QStringLiteral("<"), this);
    m_cmdScrollLeft->setObjectName(QStringLiteral("cmdScrollLeft"));
    m_cmdScrollRight = new QPushButton(QStringLiteral(">"), this);
    m_cmdScrollRight->setObjectName(QStringLiteral("cmdScrollRight"));
    for (QPushButton* b : {m_cmdScrollLeft, m_cmdScrollRight})
        b->setFixedSize(24, kCellHeight + 2 * kFocusFrameWidth);
    auto* holder = new StripHolder(this);
    auto* strip = new StripBox(kStripWidth, kCellHeight, holder);
    holder->strip = strip;
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth);
    holderLayout->addWidget(strip);
    m_picSelectNPC = strip;
    m_picSelectNPC->setMouseTracking(true);
    m_picSelectNPC->setObjectName(QStringLiteral("picSelectNPC"));
    m_picSelectNPC->setAccessibleName(QStringLiteral("NPC pictures"));
    m_picSelectNPC->onPress = [this](int x) { picSelectNPC_MouseDown(x); };
    m_picSelectNPC->onMove = [this](int x) { picSelectNPC_MouseMove(x); };
    strip->onKey = [this](int key) { return picSelectNPC_KeyDown(key); };

    m_cmdScrollLeft->setAccessibleName(QStringLiteral("Scroll left"));
    m_cmdScrollLeft->setToolTip(QStringLiteral("Scroll left"));
    m_cmdScrollRight->setAccessibleName(QStringLiteral("Scroll right"));
    m_cmdScrollRight->setToolTip(QStringLiteral("Scroll right"));

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(m_cmdScrollLeft);
    row->addWidget(holder);
    row->addWidget(m_cmdScrollRight);
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(editions);
    layout->addLayout(row);

    m_txtNPCname = new QLineEdit(this);
    m_txtNPCname->setObjectName(QStringLiteral("txtNPCname"));
    m_txtNPCname->setReadOnly(true);

    connect(m_cmdScrollLeft, &QPushButton::clicked, this, &NpcSelector::cmdScrollLeft_Click);
    connect(m_cmdScrollRight, &QPushButton::clicked, this, &NpcSelector::cmdScrollRight_Click);

    m_tmrSelect = new QTimer(this);
    m_tmrSelect->setObjectName(QStringLiteral("tmrSelect"));
    m_tmrSelect->setInterval(kBlinkMilliseconds);
    connect(m_tmrSelect, &QTimer::timeout, this, &NpcSelector::tmrSelect_Timer);
    // Started at once and never stopped here, so the frame blinks whether or not the strip has
    // focus.
    m_tmrSelect->start();
}

void NpcSelector::setEditionPictures(const std::array<QImage, kEditions>& pictures)
{
    // Replaces all edition pictures and shows the current edition's without resetting scroll or
    // selection.
    platform::guardedVoid(m_module.c_str(), "Form_Load", [&] {
        glngErrLocation = 1000;
        m_pictures = pictures;
        m_picNPCbitmaps = m_pictures[static_cast<std::size_t>(m_edition)];
        msShowNPCImages();
    });
}

const QImage& NpcSelector::stripImage() const { return m_picSelectNPC->canvas(); }

// The largest first visible cell at which the last NPC still fills the last visible cell; 0 when
// the edition fits in the strip.
int NpcSelector::scrollLimit(int edition) { return std::max(0, npcCount(edition) - kVisibleCells); }

const char* NpcSelector::editionCaption(int edition)
{
    // Clamped, so an index out of range gets the nearest edition's caption instead of reading past
    // the array.
    return kEditionCaptions[static_cast<std::size_t>(std::clamp(edition, 0, kEditions - 1))];
}

int NpcSelector::npcCount(int edition)
{
    return edition >= 0 && edition < kEditions ? kNpcCount[static_cast<std::size_t>(edition)] : 0;
}

int NpcSelector::cellAt(int x, int firstVisibleCell)
{
    // Presses reach the strip only inside it; clamping keeps a stray
    // coordinate within the visible cells, and so within the edition.
    const int clamped = std::clamp(x, 0, kStripWidth - 1);
    // For example, a press two and a half cells from the left with firstVisibleCell 3 gives cell 2
    // + 3 = 5.
    return clamped / kCellWidth + firstVisibleCell;
}

std::string NpcSelector::nameOf(int slot) const
{
    // Bounded by kSlotCount, not by the edition's NPC count, so a slot past the edition's last NPC
    // can still yield text from the name table.
    if (slot < 0 || slot >= kSlotCount)
        return {};
    return gstrNPCnames[static_cast<std::size_t>(m_edition)][static_cast<std::size_t>(slot)];
}

void NpcSelector::parkFocus()
{
    if (m_focusSink)
        m_focusSink->setFocus();
}

// The name box is refreshed on every activation; the rest runs only the first time.
void NpcSelector::formActivate()
{
    platform::guardedVoid(m_module.c_str(), "Form_Activate", [&] {
        glngErrLocation = 1000;
        m_txtNPCname->setText(QString::fromStdString(nameOf(m_selectedSlot)));
        if (!m_firstActivation)
            return;
        // When asked for, the hook first sees the code of whatever is selected before the edition
        // reset below changes it.
        if (m_hookBeforeFirstSelection && m_selectionHook)
            m_selectionHook(npcCode());
        m_optSet[0]->setChecked(true);
        // Selecting edition 0 through the click handler chooses slot 0 and calls the selection
        // hook.
        optSet_Click(0);
        m_firstActivation = false;
        parkFocus();
    });
}

// Any edition click scrolls back to the start and selects the leftmost cell through the mouse
// handler, so the hook fires even for the current edition.
void NpcSelector::optSet_Click(int index)
{
    platform::guardedVoid(m_module.c_str(), "optSet_Click", [&] {
        glngErrLocation = 1000;
        m_edition = std::clamp(index, 0, kEditions - 1);
        m_firstVisibleCell = 0;
        m_picNPCbitmaps = m_pictures[static_cast<std::size_t>(m_edition)];
        paintStrip();
        picSelectNPC_MouseDown(0);
    });
}

void NpcSelector::selectEdition(int edition)
{
    // Unlike a click, choosing the current edition again does nothing, so the selection is kept.
    if (edition < 0 || edition >= kEditions || edition == m_edition)
        return;
    m_optSet[static_cast<std::size_t>(edition)]->setChecked(true);
    optSet_Click(edition);
}

// Sets the slot without calling the selection hook or repainting; it scrolls back only when the
// slot lies left of the view, and clamps to kSlotCount rather than the edition's count.
void NpcSelector::selectSlot(int slot)
{
    m_selectedSlot = std::clamp(slot, 0, kSlotCount - 1);
    if (m_selectedSlot < m_firstVisibleCell)
        m_firstVisibleCell = m_selectedSlot;
    m_txtNPCname->setText(QString::fromStdString(nameOf(m_selectedSlot)));
}

void NpcSelector::cmdScrollLeft_Click()
{
    platform::guardedVoid(m_module.c_str(), "cmdScrollLeft_Click", [&] {
        glngErrLocation = 1000;
        // Focus moves off the button first; scrolling leaves the selection alone, and its frame
        // shows only while its cell is visible.
        parkFocus();
        if (m_firstVisibleCell > 0) {
            --m_firstVisibleCell;
            msShowNPCImages();
        }
    });
}

void NpcSelector::cmdScrollRight_Click()
{
    platform::guardedVoid(m_module.c_str(), "cmdScrollRight_Click", [&] {
        glngErrLocation = 1000;
        parkFocus();
        if (m_firstVisibleCell < scrollLimit(m_edition)) {
            ++m_firstVisibleCell;
            msShowNPCImages();
        }
    });
}

void NpcSelector::picSelectNPC_MouseDown(int x)
{
    platform::guardedVoid(m_module.c_str(), "picSelectNPC_MouseDown", [&] {
        glngErrLocation = 1000;
        m_selectedSlot = cellAt(x, m_firstVisibleCell);
        m_txtNPCname->setText(QString::fromStdString(nameOf(m_selectedSlot)));
        // The accessible description follows the name so screen readers announce the new choice.
        m_picSelectNPC->setAccessibleDescription(m_txtNPCname->text());
        if (m_selectionHook)
            m_selectionHook(npcCode());
    });
}

bool NpcSelector::picSelectNPC_KeyDown(int key)
{
    return platform::guarded(m_module.c_str(), "picSelectNPC_KeyDown", false, [&] {
        glngErrLocation = 1000;
        // Keys other than the four below return false so StripBox passes them on; a move that
        // clamps to the same slot, such as Left at slot 0, is still consumed.
        const int last = npcCount(m_edition) - 1;
        int slot = m_selectedSlot;
        switch (key) {
        case Qt::Key_Left: slot = m_selectedSlot - 1; break;
        case Qt::Key_Right: slot = m_selectedSlot + 1; break;
        case Qt::Key_Home: slot = 0; break;
        case Qt::Key_End: slot = last; break;
        default: return false;
        }
        slot = std::clamp(slot, 0, last);
        if (slot != m_selectedSlot)
            chooseSlot(slot);
        return true;
    });
}

void NpcSelector::chooseSlot(int slot)
{
    // When the selection passes the right edge, the view moves so it lands in the last visible
    // cell, capped by scrollLimit.
    slot = std::clamp(slot, 0, npcCount(m_edition) - 1);
    // Scroll just far enough that the new selection is visible.
    if (slot < m_firstVisibleCell)
        m_firstVisibleCell = slot;
    else if (slot >= m_firstVisibleCell + kVisibleCells)
        m_firstVisibleCell = std::min(slot - kVisibleCells + 1, scrollLimit(m_edition));
    // The old frame goes at once and the new one shows for a whole blink.
    msShowNPCImages();
    // The x of the cell's left edge, which cellAt maps back to the same slot, so the hook and name
    // update run as for a press.
    picSelectNPC_MouseDown((slot - m_firstVisibleCell) * kCellWidth);
    // With the phase set to off, the timer call draws the frame at once, and restarting the timer
    // gives it a full interval before it is erased.
    m_blinkPhase = false;
    tmrSelect_Timer();
    m_tmrSelect->start();
}

void NpcSelector::picSelectNPC_MouseMove(int x)
{
    platform::guardedVoid(m_module.c_str(), "picSelectNPC_MouseMove", [&] {
        glngErrLocation = 1000;
        // The tooltip names the cell under the pointer, not the selected one.
        m_picSelectNPC->setToolTip(QString::fromStdString(nameOf(cellAt(x, m_firstVisibleCell))));
    });
}

void NpcSelector::tmrSelect_Timer()
{
    platform::guardedVoid(m_module.c_str(), "tmrSelect_Timer", [&] {
        glngErrLocation = 1000;
        // Off phase: the frame is drawn straight onto the canvas, only when the selected cell is
        // visible. On phase: repainting the strip erases it. Either way the blink hook hears
        // whether the frame is now shown.
        if (!m_blinkPhase) {
            const int d = m_selectedSlot - m_firstVisibleCell;
            if (d >= 0 && d < kVisibleCells) {
                QPainter painter(&m_picSelectNPC->canvas());
                painter.setPen(Qt::white);
                // Two one-pixel outlines: (d*98, 0)-(d*98+99, 259) and one pixel inside it.
                const int left = d * kCellWidth;
                painter.drawRect(left, 0, kCellWidth + 1, kCellHeight - 1);
                painter.drawRect(left + 1, 1, kCellWidth - 1, kCellHeight - 3);
                m_picSelectNPC->update();
            }
            if (m_blinkHook)
                m_blinkHook(true);
            m_blinkPhase = true;
        } else {
            msShowNPCImages();
            if (m_blinkHook)
                m_blinkHook(false);
            m_blinkPhase = false;
        }
    });
}

void NpcSelector::msShowNPCImages()
{
    platform::guardedVoid(m_module.c_str(), "msShowNPCImages", [&] {
        glngErrLocation = 1000;
        paintStrip();
    });
}

void NpcSelector::paintStrip()
{
    QImage& canvas = m_picSelectNPC->canvas();
    // Filling first leaves the background wherever the edition picture is narrower than the
    // visible cells.
    canvas.fill(kStripBackground);
    QPainter painter(&canvas);
    const int sourceX = m_firstVisibleCell * kCellWidth;
    // The source rectangle runs from the first visible cell to the picture's end and is drawn at
    // the origin, so the canvas clips what lies beyond the strip.
    if (!m_picNPCbitmaps.isNull() && sourceX < m_picNPCbitmaps.width())
        painter.drawImage(QPoint(0, 0), m_picNPCbitmaps,
                          QRect(sourceX, 0, m_picNPCbitmaps.width() - sourceX, m_picNPCbitmaps.height()));
    // The hook draws over the picture and under the ticks.
    if (m_paintHook)
        m_paintHook(painter, m_edition, m_firstVisibleCell);
    for (int d = 0; d < kVisibleCells; ++d) {
        const int slot = m_firstVisibleCell + d;
        // NPC codes are edition times 100 plus slot, so edition 1, slot 4 checks code 104; cells
        // past the edition's last NPC get no tick.
        if (slot < npcCount(m_edition) && replacementInstalled(m_edition * 100 + slot))
            drawInstalledTick(painter, d);
    }
    m_picSelectNPC->update();
}

} // namespace app::builder
