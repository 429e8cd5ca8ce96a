/*
 * Builds the modal manage dialog: an NPC selector strip on top, the chosen NPC's stored packages
 * with their four buttons on the left, and the installed package's saved file name and skin
 * package with View and Remove on the right. Every selection in the strip runs msShowNPCdata
 * through the selection hook, which reads all shown data with readNpcData and refills the list,
 * boxes and buttons. Each button handler first moves focus to the focus sink, then acts through
 * the manage_logic functions, and calls msShowNPCdata again whenever a file may have changed or
 * vanished. m_toldCorrupt lives as long as this dialog object, so a corrupt installed file is
 * reported only once across refreshes.
 */
#include "app/manage/frm_manage.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/held_messages.hpp"
#include "app/builder/npc_selector.hpp"
#include "app/manage/manage_logic.hpp"
#include "platform/error_trap.hpp"
#include "platform/listed_file.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {
// Module name handed to every guardedVoid call here and to the selector and shared window helpers.
constexpr const char* kModule = "frmManage";
} // namespace

frmManage::frmManage(platform::MessageService& messages, QWidget* parent) : ToolDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmManage"));
    setWindowTitle(QStringLiteral("Manage NPC Replacement Packages"));
    setModal(true);

    m_selector = new builder::NpcSelector(kModule, this);
    m_selector->setObjectName(QStringLiteral("npcSelector"));
    m_selector->setHookBeforeFirstSelection(true);
    m_lstSavedPackages = makeList("lstSavedPackages", this);
    m_cmdInstall = makePictureButton(QStyle::SP_ArrowRight, QStringLiteral("Install Seleted Package"), "cmdInstall", this);
    m_cmdDeleteSaved = makePictureButton(QStyle::SP_TrashIcon, QStringLiteral("Delete Selected"), "cmdDeleteSaved", this);
    m_cmdViewSaved = makePictureButton(QStyle::SP_FileDialogContentsView, QStringLiteral("View Selected"), "cmdViewSaved", this);
    m_cmdPackageDetails = makePictureButton(QStyle::SP_FileDialogInfoView, QStringLiteral("Selected Package Details"),
                                            "cmdPackageDetails", this);
    m_fraCurrent = new QGroupBox(QStringLiteral("Currently Installed NPC Replacement Package"), this);
    m_fraCurrent->setObjectName(QStringLiteral("fraCurrent"));
    m_txtSavedFilename = readOnlyBox("txtSavedFilename", m_fraCurrent);
    m_txtSkinPackage = readOnlyBox("txtSkinPackage", m_fraCurrent);
    m_cmdViewCurrent = actionButton("cmdViewCurrent", "View", m_fraCurrent);
    m_cmdDeleteCurrent = actionButton("cmdDeleteCurrent", "Remove", m_fraCurrent);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    // The handlers move keyboard focus to this sink before they act, and the selector is given the
    // same sink.
    m_cmdFocus = focusSink(this);
    m_selector->setFocusSink(m_cmdFocus);

    QHBoxLayout* selected = selectedNpcRow(*m_selector, this);
    QVBoxLayout* stored =
        storedColumn(m_lstSavedPackages, {m_cmdInstall, m_cmdDeleteSaved, m_cmdViewSaved, m_cmdPackageDetails}, this);

    auto* current = new QGridLayout(m_fraCurrent);
    current->addWidget(makeLabel("Saved NPC Replacement Package Filename", "Label3", m_fraCurrent), 0, 0, 1, 2);
    current->addWidget(m_txtSavedFilename, 1, 0, 1, 2);
    current->addWidget(makeLabel("Original Skin Package Filename", "Label4", m_fraCurrent), 2, 0, 1, 2);
    current->addWidget(m_txtSkinPackage, 3, 0, 1, 2);
    current->addWidget(m_cmdViewCurrent, 4, 0);
    current->addWidget(m_cmdDeleteCurrent, 4, 1);
    // The empty row 5 takes the spare height, so the boxes and buttons stay at the top of the
    // frame.
    current->setRowStretch(5, 1);

    auto* lower = new QHBoxLayout;
    // Equal stretch factors split the lower row evenly between the stored list and the installed
    // frame.
    lower->addLayout(stored, 1);
    lower->addWidget(m_fraCurrent, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel("Select NPC To Manage:", "Label2", this));
    layout->addWidget(m_selector);
    layout->addLayout(selected);
    layout->addLayout(lower);
    layout->addLayout(exitRow(m_cmdExit));

    connect(m_cmdInstall, &QPushButton::clicked, this, &frmManage::cmdInstall_Click);
    connect(m_cmdDeleteSaved, &QPushButton::clicked, this, &frmManage::cmdDeleteSaved_Click);
    connect(m_cmdViewSaved, &QPushButton::clicked, this, &frmManage::cmdViewSaved_Click);
    connect(m_cmdPackageDetails, &QPushButton::clicked, this, &frmManage::cmdPackageDetails_Click);
    connect(m_cmdViewCurrent, &QPushButton::clicked, this, &frmManage::cmdViewCurrent_Click);
    connect(m_cmdDeleteCurrent, &QPushButton::clicked, this, &frmManage::cmdDeleteCurrent_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmManage::cmdExit_Click);
    // The hook's NPC code is ignored: msShowNPCdata reads the code from the selector itself
    // through npcCode().
    m_selector->setSelectionHook([this](std::int32_t) { msShowNPCdata(); });
    enableWhileListed(*m_lstSavedPackages, {m_cmdInstall, m_cmdDeleteSaved, m_cmdViewSaved, m_cmdPackageDetails},
                      QStringLiteral("this NPC has no stored packages"), m_messages);

    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        m_selector->setEditionPictures(builder::npcStripPictures());
    });
}

// Read from the selector on every call, so each handler acts on the NPC selected at that moment.
std::int32_t frmManage::npcCode() const { return m_selector->npcCode(); }

void frmManage::formActivate() { activateSelectorWindow(kModule, *this, m_placed, *m_selector); }

void frmManage::msShowNPCdata()
{
    platform::guardedVoid(kModule, "msShowNPCdata", [&] {
        glngErrLocation = 1000;
        // The NPC's data shows before a box about it, never the last NPC's.
        builder::HeldMessages held(m_messages);
        // Messages go to the held service, and the installed path is added to m_toldCorrupt, so
        // selecting the same corrupt NPC again shows no second box.
        const NpcManageData data = readNpcData(npcCode(), held, &m_toldCorrupt);
        fillList(*m_lstSavedPackages, data.storedPackages);
        m_txtSavedFilename->setText(localText(data.savedFilename));
        m_txtSkinPackage->setText(localText(data.skinPackage));
        // View and Remove act only on an installed file.
        m_cmdViewCurrent->setEnabled(data.installed != InstalledKind::None);
        // Enabled for both Sound and Corrupt, so a corrupt installed file can still be viewed and
        // removed.
        m_cmdDeleteCurrent->setEnabled(data.installed != InstalledKind::None);
        // repaint() draws at once, so the new NPC's fields are on screen before release() lets a
        // held box appear.
        repaint();
        held.release();
    });
}

void frmManage::cmdInstall_Click()
{
    platform::guardedVoid(kModule, "cmdInstall_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSavedPackages);
        // With nothing chosen in the list, nothing happens, not even a refresh.
        if (selected.empty())
            return;
        platform::useListedFile(storedPath(npcCode(), selected),
                                [&] { installStored(npcCode(), selected, m_messages); }, m_messages);
        // Refreshes after every pass, whether the install was done, declined or never ran.
        msShowNPCdata();
    });
}

void frmManage::cmdDeleteSaved_Click()
{
    platform::guardedVoid(kModule, "cmdDeleteSaved_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSavedPackages);
        if (selected.empty())
            return;
        // Starts as Declined, so if useListedFile does not run the lambda the value stays
        // Declined.
        Outcome outcome = Outcome::Declined;
        // The view is refreshed when useListedFile returns false, or when the delete was Done; a
        // declined question leaves the list untouched.
        if (!platform::useListedFile(storedPath(npcCode(), selected),
                                     [&] { outcome = deleteStored(npcCode(), selected, m_messages); }, m_messages) ||
            outcome == Outcome::Done)
            msShowNPCdata();
    });
}

void frmManage::cmdViewSaved_Click()
{
    viewSelectedStored(kModule, *this, *m_cmdFocus, *m_lstSavedPackages, *m_selector, [this] { msShowNPCdata(); });
}

void frmManage::cmdPackageDetails_Click()
{
    m_cmdFocus->setFocus();
    const std::string selected = selectedText(*m_lstSavedPackages);
    if (selected.empty())
        return;
    const std::string path = storedPath(npcCode(), selected);
    showDetails(this, path);  // names a package that is gone, as its viewer does
    // If the package is gone after the details call, the list is reread so it no longer shows it.
    if (!platform::fileExists(path))
        msShowNPCdata();
}

void frmManage::cmdViewCurrent_Click()
{
    platform::guardedVoid(kModule, "cmdViewCurrent_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string installed = installedPath(npcCode());
        if (platform::fileExists(installed))
            showPreview(this, installed);
        else
            msShowNPCdata();  // removed meanwhile: the window shows so
    });
}

void frmManage::cmdDeleteCurrent_Click()
{
    platform::guardedVoid(kModule, "cmdDeleteCurrent_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // removeInstalled returns Declined both when no file is installed and when the question is
        // answered No, so only an actual removal refreshes; a read-only file throws RunError
        // inside the guarded block.
        if (removeInstalled(npcCode(), m_messages) == Outcome::Done)
            msShowNPCdata();
    });
}

void frmManage::cmdExit_Click() { acceptExit(kModule, *this, *m_cmdFocus); }

} // namespace app::manage
