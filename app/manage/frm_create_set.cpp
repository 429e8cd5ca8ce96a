/*
 * Builds the set editor and wires its buttons to handlers that edit one NpcSetTable cell per
 * edition and slot. The selector strip picks the cell. Its selection hook refreshes the panel
 * through msShowNPCdata, and its paint hook draws markers over cells that hold an entry. Handlers
 * that change the table call msShowNPCdata and then msShowNPCImages, so the panel and the strip
 * markers both follow. m_savedSet holds the table as last saved or loaded; comparing it with m_set
 * tells whether there are unsaved changes when loading and when closing.
 */
#include "app/manage/frm_create_set.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/npc_selector.hpp"
#include "app/manage/frm_view_set_list.hpp"
#include "app/manage/manage_logic.hpp"
#include "app/shell/pictures.hpp"
#include "platform/error_trap.hpp"
#include "platform/listed_file.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {
constexpr const char* kModule = "frmCreateSet";
// Where a marker sits in its cell.
constexpr int kMarkerX = 29;
// kMarkerY is measured from the strip's top. Across, the marker for visible cell d sits at d *
// kCellWidth + kMarkerX; for the third visible cell (d = 2) that is 2 * kCellWidth + 29.
constexpr int kMarkerY = 200;
} // namespace

frmCreateSet::frmCreateSet(platform::MessageService& messages, QWidget* parent)
    : ToolDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmCreateSet"));
    setWindowTitle(QStringLiteral("Create or Edit a Set of NPC Replacement Packages"));
    setModal(true);

    m_selector = new builder::NpcSelector(kModule, this);
    m_selector->setObjectName(QStringLiteral("npcSelector"));
    m_selector->setHookBeforeFirstSelection(true);
    m_lstSavedPackages = makeList("lstSavedPackages", this);
    m_cmdInstall = makePictureButton(QStyle::SP_ArrowRight, QStringLiteral("Use Seleted Package In Set"), "cmdInstall", this);
    m_cmdDeleteSaved = makePictureButton(QStyle::SP_TrashIcon, QStringLiteral("Delete Selected"), "cmdDeleteSaved", this);
    m_cmdViewSaved = makePictureButton(QStyle::SP_FileDialogContentsView, QStringLiteral("View Selected"), "cmdViewSaved", this);
    m_fraCurrent = new QGroupBox(QStringLiteral("NPC Replacement Package For This Set"), this);
    m_fraCurrent->setObjectName(QStringLiteral("fraCurrent"));
    m_txtPackageFilename = readOnlyBox("txtPackageFilename", m_fraCurrent);
    m_cmdViewCurrent = actionButton("cmdViewCurrent", "View", m_fraCurrent);
    m_cmdDeleteCurrent = actionButton("cmdDeleteCurrent", "Remove", m_fraCurrent);
    // Made after the controls above them, so that Tab follows the layout.
    m_cmdNew = actionButton("cmdNew", "New", this);
    m_cmdLoad = actionButton("cmdLoad", "Load", this);
    m_cmdSave = actionButton("cmdSave", "Save", this);
    m_cmdViewList = actionButton("cmdViewList", "View Current Set List", this);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    // Handlers move focus here first, away from the button that was clicked; the selector is given
    // the same sink.
    m_cmdFocus = focusSink(this);
    m_selector->setFocusSink(m_cmdFocus);

    QHBoxLayout* selected = selectedNpcRow(*m_selector, this);
    QVBoxLayout* stored = storedColumn(m_lstSavedPackages, {m_cmdInstall, m_cmdDeleteSaved, m_cmdViewSaved}, this);

    auto* current = new QVBoxLayout(m_fraCurrent);
    current->addWidget(makeLabel("Replacement Package Filename", "Label3", m_fraCurrent));
    current->addWidget(m_txtPackageFilename);
    auto* currentButtons = new QHBoxLayout;
    currentButtons->addWidget(m_cmdViewCurrent);
    currentButtons->addWidget(m_cmdDeleteCurrent);
    current->addLayout(currentButtons);
    current->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addLayout(stored, 1);
    lower->addWidget(m_fraCurrent, 1);

    auto* setButtons = new QHBoxLayout;
    for (QPushButton* b : {m_cmdNew, m_cmdLoad, m_cmdSave, m_cmdViewList})
        setButtons->addWidget(b);
    setButtons->addStretch();
    setButtons->addWidget(m_cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel("Select NPC To Replace:", "Label2", this));
    layout->addWidget(m_selector);
    layout->addLayout(selected);
    layout->addLayout(lower);
    layout->addLayout(setButtons);

    connect(m_cmdNew, &QPushButton::clicked, this, &frmCreateSet::cmdNew_Click);
    connect(m_cmdLoad, &QPushButton::clicked, this, &frmCreateSet::cmdLoad_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmCreateSet::cmdSave_Click);
    connect(m_cmdViewList, &QPushButton::clicked, this, &frmCreateSet::cmdViewList_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmCreateSet::cmdExit_Click);
    connect(m_cmdInstall, &QPushButton::clicked, this, &frmCreateSet::cmdInstall_Click);
    connect(m_cmdDeleteSaved, &QPushButton::clicked, this, &frmCreateSet::cmdDeleteSaved_Click);
    connect(m_cmdViewSaved, &QPushButton::clicked, this, &frmCreateSet::cmdViewSaved_Click);
    connect(m_cmdViewCurrent, &QPushButton::clicked, this, &frmCreateSet::cmdViewCurrent_Click);
    connect(m_cmdDeleteCurrent, &QPushButton::clicked, this, &frmCreateSet::cmdDeleteCurrent_Click);
    // Each new selection in the strip refills the stored-package list and the entry panel. The
    // handler reads the selector itself through npcCode and entry.
    m_selector->setSelectionHook([this](std::int32_t) { msShowNPCdata(); });
    // Install, Delete and View of stored packages are enabled only while the stored list has a
    // selection.
    enableWhileSelected(*m_lstSavedPackages, {m_cmdInstall, m_cmdDeleteSaved, m_cmdViewSaved});
    m_selector->setPaintHook([this](QPainter& painter, int edition, int firstVisibleCell) {
        paintMarkers(painter, edition, firstVisibleCell);
    });

    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        // The marker and its mask are both converted to RGB32, so the raster operations in
        // paintMarkers combine pixels of one 32-bit format.
        m_picAsterisk = shell::pictures::asterisk().convertToFormat(QImage::Format_RGB32);
        m_picMask = shell::pictures::asteriskMask().convertToFormat(QImage::Format_RGB32);
        m_selector->setEditionPictures(builder::npcStripPictures());
    });
}

std::int32_t frmCreateSet::npcCode() const { return m_selector->npcCode(); }

// Returns a reference into m_set at the selector's current edition and slot, so assigning or
// clearing through it edits the set directly.
std::string& frmCreateSet::entry() { return m_set.cell(m_selector->edition(), m_selector->selectedSlot()); }

void frmCreateSet::formActivate() { activateSelectorWindow(kModule, *this, m_placed, *m_selector); }

void frmCreateSet::msShowNPCdata()
{
    platform::guardedVoid(kModule, "msShowNPCdata", [&] {
        glngErrLocation = 1000;
        fillList(*m_lstSavedPackages, storedPackages(npcCode()));
        m_txtPackageFilename->setText(localText(entry()));
        // View and Remove act only on an entry.
        m_cmdViewCurrent->setEnabled(!entry().empty());
        m_cmdDeleteCurrent->setEnabled(!entry().empty());
    });
}

void frmCreateSet::msShowNPCImages()
{
    platform::guardedVoid(kModule, "msShowNPCImages", [&] {
        glngErrLocation = 1000;
        m_selector->refreshStrip();
    });
}

void frmCreateSet::paintMarkers(QPainter& painter, int edition, int firstVisibleCell) const
{
    // Only the kVisibleCells cells on show are checked, and slots at or past kSlotCount get no
    // marker. For example, firstVisibleCell 10 checks slots 10 to 10 + kVisibleCells - 1.
    for (int d = 0; d < builder::NpcSelector::kVisibleCells; ++d) {
        const int slot = firstVisibleCell + d;
        if (slot >= kSlotCount || m_set.cell(edition, slot).empty())
            continue;
        const QPoint at(d * builder::NpcSelector::kCellWidth + kMarkerX, kMarkerY);
        // The mask clears the marker's shape (AND), the marker fills it (OR):
        // a marker with a see-through background.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(at, m_picMask);
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(at, m_picAsterisk);
        // The mode is put back to SourceOver so that any later drawing with this painter blends
        // normally.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void frmCreateSet::cmdInstall_Click()
{
    platform::guardedVoid(kModule, "cmdInstall_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSavedPackages);
        // With nothing selected in the stored list, the cell is left unchanged.
        if (selected.empty())
            return;
        // The selected package name becomes this NPC's entry, replacing any earlier one. The panel
        // and the strip marker are then redrawn.
        entry() = selected;
        msShowNPCdata();
        msShowNPCImages();
    });
}

void frmCreateSet::cmdDeleteCurrent_Click()
{
    platform::guardedVoid(kModule, "cmdDeleteCurrent_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // Clearing the entry removes the NPC's assignment. The empty cell then loses its marker,
        // and View and Remove become disabled.
        entry().clear();
        msShowNPCdata();
        msShowNPCImages();
    });
}

void frmCreateSet::cmdViewCurrent_Click()
{
    platform::guardedVoid(kModule, "cmdViewCurrent_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // An entry from someone else's set file is looked up only as a plain name.
        if (!isPlainFileName(entry()))
            return;
        const std::string path = storedPath(npcCode(), entry());
        showPreview(this, path);  // names a package that is gone, as its viewer does
        // When the package is gone, the stored list is refilled so it no longer offers the name.
        if (!platform::fileExists(path))
            msShowNPCdata();
    });
}

void frmCreateSet::cmdViewSaved_Click()
{
    // Viewing a stored package runs through viewSelectedStored, which is handed msShowNPCdata to
    // refresh the panel afterwards.
    viewSelectedStored(kModule, *this, *m_cmdFocus, *m_lstSavedPackages, *m_selector, [this] { msShowNPCdata(); });
}

void frmCreateSet::cmdDeleteSaved_Click()
{
    platform::guardedVoid(kModule, "cmdDeleteSaved_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSavedPackages);
        // Only an answer of No stops the delete; any other answer goes ahead.
        if (selected.empty() || m_messages.askYesNo(kConfirmTitle, destroyQuestion(selected)) == platform::Answer::No)
            return;
        const std::string path = storedPath(npcCode(), selected);
        // The file is removed through useListedFile with deleteFileKeepingAttributes. Set entries
        // that name the deleted package are left as they are.
        platform::useListedFile(path, [&] { deleteFileKeepingAttributes(path); }, m_messages);
        msShowNPCdata();
    });
}

void frmCreateSet::cmdNew_Click()
{
    platform::guardedVoid(kModule, "cmdNew_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        if (m_messages.askYesNo(kConfirmTitle, "Clear all current NPC package assignments?") == platform::Answer::No)
            return;
        // m_savedSet is not touched here, so a cleared set counts as unsaved unless the saved set
        // was empty too.
        m_set.clear();
        msShowNPCdata();
        msShowNPCImages();
    });
}

void frmCreateSet::cmdLoad_Click()
{
    platform::guardedVoid(kModule, "cmdLoad_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string chosen = m_messages.openFileName("Open", kSetFileFilter, setFolder(), kSetFileFilterSelected).value_or("");
        if (chosen.empty())
            return;
        // An overlay: cells the file does not name keep their entries. A bad
        // line stops the load there, with the lines before it taken.
        const bool unsaved = m_set != m_savedSet;
        if (!readSetFile(chosen, m_set, m_messages))
            return;
        if (!unsaved)
            m_savedSet = m_set;  // nothing of the player's own is mixed in
        msShowNPCdata();
        msShowNPCImages();
        m_messages.message("Operation Successful", "NPC set " + gfstrFileFromPath(chosen) + " loaded.",
                           platform::MessageIcon::Information);
    });
}

void frmCreateSet::cmdSave_Click()
{
    platform::guardedVoid(kModule, "cmdSave_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string chosen = m_messages.saveFileName("Save As", kSetFileFilter, setFolder(), kSetFileFilterSelected).value_or("");
        if (chosen.empty())
            return;
        // The chosen name gets the set extension before writing. m_savedSet follows only after
        // writeSetFile returns.
        writeSetFile(withSetExtension(chosen), m_set);
        m_savedSet = m_set;
        m_messages.message("Operation Successful", "NPC Set Saved.", platform::MessageIcon::Information);
    });
}

void frmCreateSet::cmdViewList_Click()
{
    platform::guardedVoid(kModule, "cmdViewList_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // -1 means no choice. The list's selection target overwrites it only when the player picks
        // a cell, so closing the list without a pick leaves the selector as it was.
        m_selectedSet = -1;
        {
            frmViewSetList list(this);
            // With return of selections on, a picked cell reaches this dialog through the target
            // below as an edition and a slot.
            list.setReturnSelectData(true);
            list.SetData(m_set);
            list.setSelectionTarget([this](int edition, int slot) {
                setSelectedSet(edition);
                setSelectedNPC(slot);
            });
            list.exec();
        }
        if (m_selectedSet == -1)
            return;
        // m_selectedNPC is used only when m_selectedSet was set, and the target always writes the
        // two together.
        m_selector->selectEdition(m_selectedSet);
        m_selector->selectSlot(m_selectedNPC);
        msShowNPCdata();
        msShowNPCImages();
    });
}

void frmCreateSet::cmdExit_Click() { acceptExit(kModule, *this, *m_cmdFocus); }

void frmCreateSet::reject()
{
    // With changes, any answer but Yes keeps the editor open. After a load with no earlier edits,
    // m_set equals m_savedSet and the editor closes at once.
    if (m_set != m_savedSet && m_messages.askYesNo(kConfirmTitle, kDiscardQuestion) != platform::Answer::Yes)
        return;
    ToolDialog::reject();
}

} // namespace app::manage
