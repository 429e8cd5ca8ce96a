/*
 * Shows a copy of an NPC set, given by SetData, as a three-column grid of mark, NPC name and
 * package file name, with a choice of all rows or only assigned ones. The grid is first filled
 * when the dialog is first shown, and rebuilt from setListRows on each radio click and after a
 * View finds its package gone. A click on a row, or Space or Enter on the current row, marks
 * exactly that row, and Select and View are enabled only while the marked row has a set entry.
 * Cells keep the NPC code and the raw entry in item data roles, so the actions never read the
 * displayed text.
 */
#include "app/manage/frm_view_set_list.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/manage/focus_frame_delegate.hpp"
#include "app/manage/manage_logic.hpp"
#include "app/manage/manage_widgets.hpp"
#include "app/manage/mod_flex_support.hpp"
#include "app/manage/set_list_rows.hpp"
#include "app/shell/pictures.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {
constexpr const char* kModule = "frmViewSetList";
// Bool on column 0's item that flags the marked row; set by flxNPClist_Click, read by markedRow.
constexpr int kMarkRole = Qt::UserRole + 1;
// NPC code stored on column 0's item, read by Select and View.
constexpr int kCodeRole = Qt::UserRole;

QIcon markPicture(bool marked)
{
    if (marked)
        return QIcon(QPixmap::fromImage(shell::pictures::greenArrow()));
    // Unmarked rows get a plain white 15×15 picture, the grid's icon size, instead of no icon.
    QImage white(15, 15, QImage::Format_RGB32);
    white.fill(Qt::white);
    return QIcon(QPixmap::fromImage(white));
}

// Each cell keeps its text as raw bytes here, so entryOf returns the set entry as stored, without
// localText's conversion or the " (missing)" suffix.
constexpr int kEntryRole = Qt::UserRole + 2;

QTableWidgetItem* cellItem(const std::string& text)
{
    auto* item = new QTableWidgetItem(localText(text));
    // Enabled and selectable but not editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(kEntryRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return item;
}

/// An entry of a real NPC whose package is not (or no longer) in the store.
bool missingFromStore(const SetListRow& row)
{
    // Rows with no package assigned, or with no NPC name, are never flagged missing.
    if (row.fileName.empty() || row.npcName.empty())
        return false;
    // storedPackageExists also answers false for a name that is not plain, so such an entry is
    // shown as missing.
    return !storedPackageExists(row.npcCode, row.fileName);
}
} // namespace

frmViewSetList::frmViewSetList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewSetList"));
    setWindowTitle(QStringLiteral("NPC Replacement List For This Set"));
    setModal(true);

    m_flxNPClist = new QTableWidget(0, 3, this);
    m_flxNPClist->setObjectName(QStringLiteral("flxNPClist"));
    m_flxNPClist->verticalHeader()->setVisible(false);
    // One Tab stop: the arrows move between rows and cells inside it, and
    // the current row shows; Space or Enter marks it (eventFilter).
    m_flxNPClist->setTabKeyNavigation(false);
    m_flxNPClist->setSelectionMode(QAbstractItemView::SingleSelection);
    m_flxNPClist->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_flxNPClist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see the grid's key presses.
    m_flxNPClist->installEventFilter(this);
    m_flxNPClist->setIconSize(QSize(15, 15));
    m_flxNPClist->setItemDelegate(new FocusFrameDelegate(m_flxNPClist));
    m_optShow[0] = new QRadioButton(QStringLiteral("Show All NPCs In List"), this);
    m_optShow[1] = new QRadioButton(QStringLiteral("Show Only NPCs With Replacement Packages Assigned"), this);
    for (int i = 0; i < 2; ++i) {
        m_optShow[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("optShow%1").arg(i));
        connect(m_optShow[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { optShow_Click(i); });
    }
    m_cmdSelect = actionButton("cmdSelect", "Select", this);
    m_cmdViewCurrent = actionButton("cmdViewCurrent", "View", this);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdFocus = focusSink(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(m_cmdViewCurrent);
    buttons->addStretch();
    buttons->addWidget(m_cmdExit);
    // The grid comes first in Tab order although it is laid out below the radio buttons.
    setTabOrder(m_flxNPClist, m_optShow[0]);
    setTabOrder(m_optShow[0], m_optShow[1]);
    setTabOrder(m_optShow[1], m_cmdSelect);
    setTabOrder(m_cmdSelect, m_cmdViewCurrent);
    setTabOrder(m_cmdViewCurrent, m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_optShow[0]);
    layout->addWidget(m_optShow[1]);
    layout->addWidget(m_flxNPClist, 1);
    layout->addLayout(buttons);
    m_flxNPClist->verticalHeader()->setDefaultSectionSize(22);
    resize(620, 520);

    connect(m_flxNPClist, &QTableWidget::cellClicked, this, [this](int row, int) { flxNPClist_Click(row); });
    connect(m_cmdSelect, &QPushButton::clicked, this, &frmViewSetList::cmdSelect_Click);
    connect(m_cmdViewCurrent, &QPushButton::clicked, this, &frmViewSetList::cmdViewCurrent_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmViewSetList::cmdExit_Click);
}

void frmViewSetList::SetData(const NpcSetTable& set)
{
    platform::guardedVoid(kModule, "SetData", [&] {
        glngErrLocation = 1000;
        m_set = set;
    });
}

// Space, Return and Enter on the grid act as a click on the current row and are consumed, so the
// table's own key handling never sees them; a current row of -1 is rejected by flxNPClist_Click.
bool frmViewSetList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_flxNPClist && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            flxNPClist_Click(m_flxNPClist->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmViewSetList::showEvent(QShowEvent* event)
{
    // m_loaded makes the load run on the first show only; a later show keeps the grid and its
    // mark.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmViewSetList::Form_Load()
{
    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        // Columns are sized while the header holds these long sample texts; msFillGrid then sets
        // the real titles.
        gsSetGridHeader(*m_flxNPClist, {"Sel", "Female Grocery Delivery XX",
                                        "Replacement Package Filename XXXXXXXXXXXXXXXXX"});
        gsSizeGridColumns(*this, *m_flxNPClist);
        // setChecked does not emit clicked, so the first fill is started by calling optShow_Click
        // directly.
        m_optShow[0]->setChecked(true);
        optShow_Click(0);
    });
}

void frmViewSetList::optShow_Click(int index)
{
    platform::guardedVoid(kModule, "optShow_Click", [&] {
        glngErrLocation = 1000;
        if (index == 0)
            msFillGrid(false, "msFillGridAll");
        else
            msFillGrid(true, "msFillGridAssigned");
    });
}

void frmViewSetList::msFillGrid(bool assignedOnly, const char* procedure)
{
    platform::guardedVoid(kModule, procedure, [&] {
        glngErrLocation = 1000;
        // While m_filling is set, flxNPClist_Click ignores clicks.
        m_filling = true;
        m_flxNPClist->setUpdatesEnabled(false);
        // A fill makes new items, so any mark is lost: markedRow is -1 afterwards and the buttons
        // are disabled at the end.
        m_flxNPClist->clearContents();
        m_flxNPClist->setRowCount(0);
        gsSetGridHeader(*m_flxNPClist, {"Sel", "NPC Name", "Replacement Package Filename"});
        for (const SetListRow& row : setListRows(m_set, assignedOnly)) {
            const int at = m_flxNPClist->rowCount();
            m_flxNPClist->insertRow(at);
            // The mark cell has empty text; it carries the NPC code for Select and View.
            auto* mark = cellItem({});
            mark->setData(kCodeRole, row.npcCode);
            m_flxNPClist->setItem(at, 0, mark);
            m_flxNPClist->setItem(at, 1, cellItem(row.npcName));
            QTableWidgetItem* file = cellItem(row.fileName);
            // Only the displayed text gets the suffix; kEntryRole still holds the entry as stored.
            if (missingFromStore(row))
                file->setText(file->text() + QStringLiteral(" (missing)"));
            m_flxNPClist->setItem(at, 2, file);
        }
        m_flxNPClist->setUpdatesEnabled(true);
    });
    // These run after the guarded block returns, outside it.
    m_filling = false;
    enableMarkedRowButtons();
}

void frmViewSetList::enableMarkedRowButtons()
{
    // Select and View act only on a marked row with a package assigned.
    const int row = markedRow();
    // Example: a marked row for an NPC with no package has an empty entry, so both buttons are
    // disabled.
    const bool assigned = row >= 0 && !entryOf(row).empty();
    m_cmdSelect->setEnabled(assigned);
    m_cmdViewCurrent->setEnabled(assigned);
}

std::string frmViewSetList::entryOf(int row) const
{
    return m_flxNPClist->item(row, 2)->data(kEntryRole).toByteArray().toStdString();
}

void frmViewSetList::flxNPClist_Click(int row)
{
    platform::guardedVoid(kModule, "flxNPClist_Click", [&] {
        glngErrLocation = 1000;
        // Clicks during a fill and rows out of range, such as -1 when no row is current, do
        // nothing.
        if (m_filling || row < 0 || row >= m_flxNPClist->rowCount())
            return;
        // Every row is rewritten, so after the loop exactly one row carries the mark and the
        // arrow.
        for (int r = 0; r < m_flxNPClist->rowCount(); ++r) {
            QTableWidgetItem* mark = m_flxNPClist->item(r, 0);
            mark->setIcon(markPicture(r == row));
            mark->setData(kMarkRole, r == row);
        }
        enableMarkedRowButtons();
    });
}

int frmViewSetList::markedRow() const
{
    // Returns the first row with kMarkRole set.
    for (int r = 0; r < m_flxNPClist->rowCount(); ++r)
        if (m_flxNPClist->item(r, 0)->data(kMarkRole).toBool())
            return r;
    return -1;
}

void frmViewSetList::cmdSelect_Click()
{
    platform::guardedVoid(kModule, "cmdSelect_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const int row = markedRow();
        if (row < 0 || entryOf(row).empty())
            return;
        // The row's NPC code is turned into its edition and slot for the target.
        const CellAddress where = locateNpcCode(m_flxNPClist->item(row, 0)->data(kCodeRole).toInt());
        // The target is called only when ReturnSelectData is on and a target is set; the dialog is
        // accepted either way.
        if (m_returnSelectData && m_selectionTarget)
            m_selectionTarget(where.edition, where.slot);
        accept();
    });
}

void frmViewSetList::cmdViewCurrent_Click()
{
    platform::guardedVoid(kModule, "cmdViewCurrent_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const int row = markedRow();
        if (row < 0)
            return;
        const std::string entry = entryOf(row);
        // An entry that could lead out of the NPC's folder is not previewed.
        if (!isPlainFileName(entry))
            return;
        const std::string path = storedPath(m_flxNPClist->item(row, 0)->data(kCodeRole).toInt(), entry);
        showPreview(this, path);  // names a package that is gone, as its viewer does
        if (!platform::fileExists(path))
            optShow_Click(m_optShow[1]->isChecked() ? 1 : 0);  // marks it missing
    });
}

void frmViewSetList::cmdExit_Click()
{
    platform::guardedVoid(kModule, "cmdExit_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        reject();
    });
}

} // namespace app::manage
