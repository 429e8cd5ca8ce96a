/*
 * Lists the set files in the set folder and lets the player install, view or delete the selected
 * one. Install passes the file's path to frmReplace. View reads the file into a fresh NpcSetTable
 * and shows it in frmViewSetList, which returns no selection. Delete removes the file after a
 * question. The list is refilled from listSetFiles on each activation and whenever a file turns
 * out to be gone.
 */
#include "app/manage/frm_load_npc_set.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/manage/frm_replace.hpp"
#include "app/manage/frm_view_set_list.hpp"
#include "app/manage/manage_logic.hpp"
#include "app/manage/npc_set.hpp"
#include "app/manage/set_install.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "platform/error_trap.hpp"
#include "platform/listed_file.hpp"

namespace app::manage {

namespace {
constexpr const char* kModule = "frmLoadNPCset";
}

frmLoadNPCset::frmLoadNPCset(platform::MessageService& messages, QWidget* parent)
    : ToolDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("frmLoadNPCset"));
    setWindowTitle(QStringLiteral("Install A Set of NPC Replacement Packages"));
    setModal(true);
    m_lstSetFiles = makeList("lstSetFiles", this);
    m_cmdLoad = actionButton("cmdLoad", "Install", this);
    m_cmdView = actionButton("cmdView", "View", this);
    m_cmdDelete = actionButton("cmdDelete", "Delete", this);
    m_cmdExit = actionButton("cmdExit", "Exit", this);
    m_cmdFocus = focusSink(this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_cmdLoad, m_cmdView, m_cmdDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_cmdExit);
    auto* row = new QHBoxLayout;
    row->addWidget(m_lstSetFiles, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel("NPC Replacement Sets:", "Label1", this));
    layout->addLayout(row);
    resize(440, 300);

    // The three action buttons are enabled only while a set file is selected.
    enableWhileSelected(*m_lstSetFiles, {m_cmdLoad, m_cmdView, m_cmdDelete});
    connect(m_cmdLoad, &QPushButton::clicked, this, &frmLoadNPCset::cmdLoad_Click);
    connect(m_cmdView, &QPushButton::clicked, this, &frmLoadNPCset::cmdView_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmLoadNPCset::cmdDelete_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmLoadNPCset::cmdExit_Click);
}

void frmLoadNPCset::fillSetList() { fillList(*m_lstSetFiles, listSetFiles()); }

void frmLoadNPCset::formActivate()
{
    platform::guardedVoid(kModule, "Form_Activate", [&] {
        glngErrLocation = 1000;
        // Keeps the selection when the list has not changed, so activations
        // between a click and the button do not lose it.
        const std::string selected = selectedText(*m_lstSetFiles);
        fillSetList();
        // The old selection is matched against each item's name stored under Qt::UserRole, not its
        // shown text. An empty old selection selects nothing.
        for (int i = 0; i < m_lstSetFiles->count(); ++i)
            if (m_lstSetFiles->item(i)->data(Qt::UserRole).toByteArray().toStdString() == selected && !selected.empty())
                m_lstSetFiles->setCurrentRow(i);
        m_cmdFocus->setFocus();
    });
}

void frmLoadNPCset::cmdLoad_Click()
{
    platform::guardedVoid(kModule, "cmdLoad_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSetFiles);
        if (selected.empty() || m_messages.askYesNo(kConfirmTitle, kInstallSetQuestion) == platform::Answer::No)
            return;
        const std::string path = setFolder() + "/" + selected;
        // A file that has vanished since the list was filled is not installed; the list is
        // refilled instead so the name drops out.
        if (!platform::listedFileThere(path, m_messages)) {
            fillSetList();
            return;
        }
        // The report window does the installing from the full path, and this dialog waits until it
        // closes.
        frmReplace report(m_messages, this);
        report.setSelectedFileName(path);
        report.exec();
    });
}

void frmLoadNPCset::cmdView_Click()
{
    platform::guardedVoid(kModule, "cmdView_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string selected = selectedText(*m_lstSetFiles);
        if (selected.empty())
            return;
        NpcSetTable set;
        bool read = false;
        // read stays false unless useListedFile runs the reader. When it does run, readSetFile's
        // own result decides whether anything is shown.
        if (!platform::useListedFile(setFolder() + "/" + selected,
                                     [&] { read = readSetFile(setFolder() + "/" + selected, set, m_messages); },
                                     m_messages)) {
            fillSetList();
            return;
        }
        if (!read)
            return;
        frmViewSetList list(this);
        // Here the view only shows the set and sends no choice back.
        list.setReturnSelectData(false);
        list.SetData(set);
        list.exec();
    });
}

void frmLoadNPCset::cmdDelete_Click()
{
    m_cmdFocus->setFocus();
    const std::string selected = selectedText(*m_lstSetFiles);
    if (selected.empty() || m_messages.askYesNo(kConfirmTitle, destroyQuestion(selected)) == platform::Answer::No)
        return;
    const std::string path = setFolder() + "/" + selected;
    // The list is refilled afterwards whether or not the delete took place.
    platform::useListedFile(path, [&] { gsKillFile(path); }, m_messages);
    fillSetList();
}

void frmLoadNPCset::cmdExit_Click()
{
    platform::guardedVoid(kModule, "cmdExit_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // Exit closes the dialog with accept after moving focus to the sink.
        accept();
    });
}

} // namespace app::manage
