#include "app/builder/frm_skin_picker.hpp"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "app/builder/held_messages.hpp"
#include "app/builder/picker_body_view.hpp"
#include "app/builder/preview_drawing.hpp"
#include "app/builder/skin_finder.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/builder/window_support.hpp"
#include "app/intake/frm_add_skins.hpp"
#include "app/shell/dropped_files.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/listed_file.hpp"
#include "platform/message_service.hpp"
#include "platform/multiple_file_dialogs.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {
constexpr const char* kModule = "frmSkinPicker";
constexpr int kPreviewSize = 512;

QLineEdit* detailBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

void applyDetail(QLineEdit* box, const std::optional<std::string>& text)
{
    if (text)
        box->setText(QString::fromStdString(*text));
}
} // namespace

frmSkinPicker::frmSkinPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSkinPicker"));
    setWindowTitle(QStringLiteral("Select Replacement Skin"));
    setModal(true);

    m_lstFolders = new QListWidget(this);
    m_lstFolders->setObjectName(QStringLiteral("lstFolders"));
    m_lstFiles = new QListWidget(this);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_picPreview = new CanvasBox(kPreviewSize, kPreviewSize, Qt::black, this);
    m_picPreview->setObjectName(QStringLiteral("picPreview"));
    m_picPreview->setAccessibleName(QStringLiteral("Preview"));
    m_bodyView = new PickerBodyView(this);
    m_bodyView->setAccessibleName(QStringLiteral("3D view of the skin"));

    auto* details = new QGroupBox(QStringLiteral("Selected File Details"), this);
    details->setObjectName(QStringLiteral("fraDetails"));
    m_txtBodyStyle = detailBox("txtBodyStyle", details);
    m_txtAge = detailBox("txtAge", details);
    m_txtGender = detailBox("txtGender", details);
    auto* detailGrid = new QGridLayout(details);
    int row = 0;
    for (const auto& [caption, box] : {std::pair{"Mesh Type:", m_txtBodyStyle}, std::pair{"Age:", m_txtAge},
                                       std::pair{"Gender:", m_txtGender}}) {
        detailGrid->addWidget(labelFor(caption, box, details), row, 0);
        detailGrid->addWidget(box, row++, 1);
    }

    m_cmdSelect = new QPushButton(QStringLiteral("Select"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The focus sink sits outside the visible area, as in every window with buttons.
    m_cmdFocus = new QPushButton(QStringLiteral("Command1"), this);
    m_cmdFocus->setObjectName(QStringLiteral("cmdFocus"));
    m_cmdFocus->setGeometry(-200, -200, 10, 10);
    m_cmdAddSkins = new QPushButton(QStringLiteral("Add Skins..."), this);
    m_cmdAddSkins->setObjectName(QStringLiteral("cmdAddSkins"));
    setAcceptDrops(true);
    for (QPushButton* b : {m_cmdSelect, m_cmdCancel, m_cmdFocus, m_cmdAddSkins})
        b->setAutoDefault(false);

    // The window may grow: the lists take the room, the preview keeps its size.
    // At its smallest the longest detail text and a usual file name still fit.
    const QFontMetrics metrics = fontMetrics();
    for (QLineEdit* box : {m_txtBodyStyle, m_txtAge, m_txtGender})
        box->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Adult and Young Adult")) + 16);
    for (QListWidget* list : {m_lstFolders, m_lstFiles})
        list->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("PoliceOfficerMaleUniform.package")) + 24);

    m_finder = new SkinFinder(this);
    m_lblFiles = labelFor("Files In The Selected Folder:", m_lstFiles, this);
    auto* left = new QVBoxLayout;
    left->addWidget(labelFor("Selected Folder:", m_lstFolders, this));
    left->addWidget(m_lstFolders, 1);
    left->addWidget(m_finder);
    left->addWidget(m_lblFiles);
    left->addWidget(m_lstFiles, 2);
    left->addWidget(m_finder->countLabel());
    left->addWidget(m_finder->foundList(), 2);
    left->addWidget(details);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdAddSkins);
    buttons->addStretch();
    buttons->addWidget(m_cmdSelect);
    buttons->addWidget(m_cmdCancel);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_picPreview, 0, Qt::AlignTop);
    layout->addWidget(m_bodyView, 0, Qt::AlignTop);
    resize(1240, 700);  // fits a 1280 x 800 screen with its frame

    connect(m_lstFolders, &QListWidget::itemSelectionChanged, this, &frmSkinPicker::lstFolders_Click);
    connect(m_lstFiles, &QListWidget::itemSelectionChanged, this, &frmSkinPicker::lstFiles_Click);
    // Enter or a double click on a file row does what Select does.
    connect(m_lstFiles, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_lstFiles->setCurrentItem(item);  // Enter on the focused row also chooses it
        cmdSelect_Click();
    });
    // The search panel's list stands in for the file list while it shows
    // found skins or the grid; choosing and Enter work there as here.
    connect(m_finder, &SkinFinder::viewChanged, this, [this] {
        m_lstFiles->setVisible(!m_finder->showingFound());
        m_lblFiles->setText(m_finder->showingFound() && !m_finder->searchText().isEmpty()
                                ? QStringLiteral("Skins Found In All Folders:")
                                : QStringLiteral("Files In The Selected Folder:"));
        m_lblFiles->setBuddy(m_finder->showingFound() ? m_finder->foundList() : m_lstFiles);
        showChosenSkin();
    });
    connect(m_finder, &SkinFinder::skinChosen, this, &frmSkinPicker::lstFiles_Click);
    connect(m_finder, &SkinFinder::skinActivated, this, &frmSkinPicker::cmdSelect_Click);
    // Tab keeps going from the folders to the files, as before the search
    // panel came; the panel's box, check boxes and list follow.
    QWidget* tabOrder[] = {m_lstFolders,
                           m_lstFiles,
                           m_finder->findChild<QWidget*>(QStringLiteral("txtFind")),
                           m_finder->findChild<QWidget*>(QStringLiteral("chkFitsNpc")),
                           m_finder->findChild<QWidget*>(QStringLiteral("chkThumbnails")),
                           m_finder->foundList(),
                           m_cmdAddSkins,
                           m_cmdSelect,
                           m_cmdCancel};
    for (std::size_t k = 1; k < std::size(tabOrder); ++k)
        setTabOrder(tabOrder[k - 1], tabOrder[k]);
    connect(m_cmdSelect, &QPushButton::clicked, this, &frmSkinPicker::cmdSelect_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSkinPicker::cmdCancel_Click);
    connect(m_cmdAddSkins, &QPushButton::clicked, this, &frmSkinPicker::cmdAddSkins_Click);
}

const QImage& frmSkinPicker::previewImage() const { return m_picPreview->canvas(); }

void frmSkinPicker::setFitNpc(std::int32_t npcCode) { m_finder->setNpc(npcCode); }

void frmSkinPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The lists are built when the window appears, not on every activation:
    // a refusal message box must not wipe the user's folder and file choice.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        Form_Activate();
    }
}

void frmSkinPicker::Form_Load()
{
    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        moveTopOnSmallScreen(*this);
    });
}

void frmSkinPicker::Form_Activate()
{
    platform::guardedVoid(kModule, "Form_Activate", [&] {
        glngErrLocation = 1000;
        m_basePath = gstrDataPath;
        m_folderList = msGetDataFolders(m_basePath);
        m_finder->start(m_basePath);
        m_bodyView->setMeshes(m_finder->meshes());
        msFillFolderList();
        // "\Downloads" is chosen and listed at once, so that the row the
        // list shows as current is the folder whose files are listed.
        m_lstFolders->setCurrentRow(0);
    });
}

void frmSkinPicker::msFillFolderList()
{
    m_lstFolders->clear();
    for (const std::string& folder : m_folderList)
        m_lstFolders->addItem(QString::fromStdString(folder));
}

void frmSkinPicker::msShowFileList()
{
    // Emptying the list deselects its old row; that is not a click on it.
    const QSignalBlocker quiet(m_lstFiles);
    m_lstFiles->clear();
    if (m_fileList.empty())
        m_lstFiles->addItem(QString());  // a folder without skins shows one empty row
    for (const std::string& name : m_fileList)
        m_lstFiles->addItem(QString::fromStdString(name));
    m_finder->folderListed(m_listedFolder, m_lstFiles);
}

void frmSkinPicker::lstFolders_Click()
{
    platform::guardedVoid(kModule, "lstFolders_Click", [&] {
        glngErrLocation = 1000;
        const QListWidgetItem* item = m_lstFolders->currentItem();
        const int row = m_lstFolders->currentRow();
        if (!item || !item->isSelected() || row >= static_cast<int>(m_folderList.size()))
            return;
        m_picPreview->canvas().fill(Qt::black);
        m_picPreview->update();
        m_shownPath.clear();
        Hourglass hourglass;
        repaint();
        m_listedFolder = m_folderList[static_cast<std::size_t>(row)];
        ScopedHeldMessages held;  // the folder's files show before the box about its damaged ones
        m_fileList = msGetPackageFiles(m_basePath + m_listedFolder);
        msShowFileList();
        repaint();
        held.release();
    });
}

std::string frmSkinPicker::selectedPackagePath() const
{
    if (m_finder->showingFound())
        return m_finder->selectedPath();
    // The file rows belong to the folder they were listed from, whatever row
    // of the folder list is current meanwhile.
    const QListWidgetItem* file = m_lstFiles->currentItem();
    if (m_listedFolder.empty() || !file || !file->isSelected() || file->text().isEmpty())
        return {};
    return m_basePath + m_listedFolder + "/" + file->text().toStdString();
}

void frmSkinPicker::lstFiles_Click()
{
    platform::guardedVoid(kModule, "lstFiles_Click", [&] {
        glngErrLocation = 1000;
        const std::string path = selectedPackagePath();
        m_bodyView->showSkin(path);
        if (path.empty())
            return;
        Hourglass hourglass;
        SkinPreview preview;
        if (!platform::useListedFile(path, [&] { preview = previewSkinPackage(path); })) {
            msListAgain();
            return;
        }
        m_shownPath = path;
        glngErrLocation = 6000;
        drawSkinPreview(*m_picPreview, m_picLoad, preview.bitmapPath);
        glngErrLocation = 7000;
        applyDetail(m_txtBodyStyle, preview.details.txtBodyStyle);
        applyDetail(m_txtAge, preview.details.txtAge);
        applyDetail(m_txtGender, preview.details.txtGender);
    });
}

void frmSkinPicker::msListAgain()
{
    // The folders, the chosen folder's files and the index as they are now;
    // the folder chosen before stays chosen while it is there.
    const std::string folder = m_listedFolder;
    m_folderList = msGetDataFolders(m_basePath);
    m_finder->start(m_basePath);
    {
        const QSignalBlocker quiet(m_lstFolders);
        msFillFolderList();
        const auto kept = std::find(m_folderList.begin(), m_folderList.end(), folder);
        m_lstFolders->setCurrentRow(kept == m_folderList.end() ? 0
                                                               : static_cast<int>(kept - m_folderList.begin()));
    }
    lstFolders_Click();
    clearChosenSkin();
}

void frmSkinPicker::showChosenSkin()
{
    // A search that changed the list: the preview follows the skin now
    // chosen (read again only when it is another one), or shows none.
    const std::string path = selectedPackagePath();
    if (path.empty()) {
        if (!m_shownPath.empty())
            clearChosenSkin();
    } else if (path != m_shownPath) {
        lstFiles_Click();
    }
}

void frmSkinPicker::clearChosenSkin()
{
    m_shownPath.clear();
    m_picPreview->canvas().fill(Qt::black);
    m_picPreview->update();
    for (QLineEdit* box : {m_txtBodyStyle, m_txtAge, m_txtGender})
        box->clear();
}

void frmSkinPicker::cmdSelect_Click()
{
    platform::guardedVoid(kModule, "cmdSelect_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string path = selectedPackagePath();
        if (path.empty())
            return;
        bool accepted = false;
        if (!platform::useListedFile(path, [&] { accepted = checkSkinSelection(path); })) {
            msListAgain();
            return;
        }
        if (!accepted)
            return;
        m_selectedFileName = path;
        accept();
    });
}

void frmSkinPicker::cmdCancel_Click()
{
    platform::guardedVoid(kModule, "cmdCancel_Click", [&] {
        glngErrLocation = 1000;
        reject();
    });
}

void frmSkinPicker::cmdAddSkins_Click()
{
    platform::guardedVoid(kModule, "cmdAddSkins_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        const std::string downloadFolder =
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
        const std::vector<std::string> files =
            platform::chooseFiles(platform::messages(), "Add Skins", app::intake::kAddFileFilter, downloadFolder, 0);
        if (!files.empty())
            addFiles(files);
    });
}

void frmSkinPicker::addFiles(const std::vector<std::string>& files)
{
    platform::guardedVoid(kModule, "addFiles", [&] {
        glngErrLocation = 1000;
        // The folder chosen in the list, when it lies below Downloads, is
        // where the files go; Downloads itself leaves the choice to the step.
        const std::string downloadsEntry = "/Downloads/";
        const std::string folder =
            m_listedFolder.rfind(downloadsEntry, 0) == 0 ? m_listedFolder.substr(downloadsEntry.size()) : "";
        const app::intake::AddStepResult result =
            app::intake::addFilesToDownloads(this, platform::messages(), files, folder);
        if (result.added) {
            m_finder->start(m_basePath);
            m_bodyView->setMeshes(m_finder->meshes());  // a mesh may have come with the skins
            showPackage(result.firstSkin);
        }
    });
}

void frmSkinPicker::showPackage(const std::string& path)
{
    m_folderList = msGetDataFolders(m_basePath);
    msFillFolderList();
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    int row = 0;
    for (std::size_t i = 0; i < m_folderList.size(); ++i)
        if (platform::resolvePath(m_basePath + m_folderList[i]) == folder)
            row = static_cast<int>(i);
    m_lstFolders->setCurrentRow(row);
    const QString name = QString::fromStdString(path.substr(slash + 1));
    if (const auto rows = m_lstFiles->findItems(name, Qt::MatchExactly); !path.empty() && !rows.isEmpty())
        m_lstFiles->setCurrentItem(rows.front());
}

void frmSkinPicker::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmSkinPicker::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = app::shell::droppedFiles(*event->mimeData());
    event->acceptProposedAction();
    if (!files.empty())
        // After the drop has ended, so the list and its question are no part of it.
        QTimer::singleShot(0, this, [this, files] { addFiles(files); });
}

} // namespace app::builder
