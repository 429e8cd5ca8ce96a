/*
 * A modal dialog that builds an NPC replacement package. The player picks an NPC in an NpcSelector
 * strip and a skin through the picker, a drop or chooseSkin. The skin's path goes through takeSkin
 * to msOpenSkinFile, where the resolver works out the mesh and textures and the skin's traits are
 * read. showResolution then fills the boxes, enables Save and 3D Preview only when resolution
 * succeeded, and redraws the fit line and the strip's green fit bars. The resolver calls back into
 * runMeshSearch when it needs the mesh search window.
 */
#include "app/builder/frm_create_npc_package.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/builder/builder_fit.hpp"
#include "app/builder/builder_pictures.hpp"
#include "app/builder/builder_files.hpp"
#include "app/builder/frm_find_mesh.hpp"
#include "app/builder/frm_save_filename.hpp"
#include "app/builder/frm_skin_picker.hpp"
#include "app/preview3d/mesh_preview_source.hpp"
#include "app/preview3d/mesh_preview_window.hpp"
#include "app/builder/npc_selector.hpp"
#include "app/builder/package_save.hpp"
#include "app/builder/window_support.hpp"
#include "app/skin_index/skin_files.hpp"
#include "app/intake/frm_add_skins.hpp"
#include "app/intake/skin_intake.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/shell/dropped_files.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {
// The module name every guarded handler reports its errors under; it is also handed to the
// selector.
constexpr const char* kModule = "frmCreateNPCpackage";

// A read-only box: the boxes only show the results of resolution and never take input.
QLineEdit* infoBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // autoDefault is off so no button becomes the dialog's default on focus and fires on Enter.
    b->setAutoDefault(false);
    return b;
}

// Maps the age codes 4, 8 and 16 to captions; any other code gives null, and showNpcDetails then
// leaves the age box as it was.
const char* ageText(std::int32_t ageCode)
{
    switch (ageCode) {
    case 4:
        return "Teen";
    case 8:
        return "Adult";
    case 16:
        return "Elder";
    default:
        return nullptr;
    }
}
} // namespace

// The resolver gets runMeshSearch as its search callback; the lambda captures this, so the
// resolver opens the search window over this dialog.
frmCreateNPCpackage::frmCreateNPCpackage(platform::MessageService& messages, QWidget* parent)
    : QDialog(parent),
      m_messages(messages),
      m_resolver([this](const MeshSearchRequest& request) { return runMeshSearch(request); })
{
    setObjectName(QStringLiteral("frmCreateNPCpackage"));
    setWindowTitle(QStringLiteral("Create An NPC Replacement Package"));
    setModal(true);
    // Drops are accepted anywhere on the dialog; dragEnterEvent and dropEvent handle them.
    setAcceptDrops(true);

    m_selector = new NpcSelector(kModule, this);
    m_selector->setObjectName(QStringLiteral("npcSelector"));
    m_txtAge = infoBox("txtAge", this);
    m_cmdInfo = button({}, "cmdInfo", this);
    m_cmdInfo->setToolTip(QStringLiteral("NPC Specific Information"));
    m_cmdInfo->setAccessibleName(QStringLiteral("NPC Specific Information"));
    // The button keeps its place while hidden, so the window never changes size.
    QSizePolicy infoPolicy = m_cmdInfo->sizePolicy();
    infoPolicy.setRetainSizeWhenHidden(true);
    m_cmdInfo->setSizePolicy(infoPolicy);
    // The info button starts with the no-info face, and its icon size is taken from that picture;
    // the blink hook later swaps the faces.
    m_cmdInfo->setIcon(QIcon(QPixmap::fromImage(noInfoPicture())));
    m_cmdInfo->setIconSize(noInfoPicture().size());
    m_cmdInfo->setFlat(true);
    m_txtTexturePackage = infoBox("txtTexturePackage", this);
    m_cmdOpenSkinFile = button(QStringLiteral("..."), "cmdOpenSkinFile", this);
    m_cmdReload = button(QStringLiteral("Reload Skin"), "cmdReload", this);
    m_cmd3DPreview = button(QStringLiteral("3D Preview"), "cmd3DPreview", this);
    m_cmd3DPreview->setEnabled(false);  // until a mesh and a material are resolved
    m_txtMeshPackage = infoBox("txtMeshPackage", this);
    m_cmdOpenMeshFile = button(QStringLiteral("..."), "cmdOpenMeshFile", this);
    m_txtMeshName = infoBox("txtMeshName", this);
    m_txtMeshType = infoBox("txtMeshType", this);
    m_txtTextureFile = infoBox("txtTextureFile", this);
    m_cmdOpenTexture = button(QStringLiteral("..."), "cmdOpenTexture", this);
    m_txtBUMPfile = infoBox("txtBUMPfile", this);
    m_cmdSave = button(QStringLiteral("Save"), "cmdSave", this);
    m_cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    m_cmdFocus = button(QStringLiteral("cmdFocus"), "cmdFocus", this);
    // After each click, focus moves to this sink so no visible control keeps a focus frame; the
    // selector is given the same sink.
    m_cmdFocus->setGeometry(-200, -200, 10, 10);  // the focus sink lives outside the visible area
    m_selector->setFocusSink(m_cmdFocus);
    for (QPushButton* small : {m_cmdOpenSkinFile, m_cmdOpenMeshFile, m_cmdOpenTexture})
        small->setFixedWidth(32);
    // Choosing a texture or a mesh file directly was never offered: shown, but disabled.
    m_cmdOpenMeshFile->setEnabled(false);
    m_cmdOpenTexture->setEnabled(false);
    // The two inert ones keep their place but promise nothing: they say
    // where their box's content comes from instead.
    const std::pair<QPushButton*, const char*> ellipsisNames[] = {
        {m_cmdOpenSkinFile, "Choose the skin package"},
        {m_cmdOpenMeshFile, "Mesh package: found from the chosen skin"},
        {m_cmdOpenTexture, "Texture: found from the chosen skin"}};
    for (const auto& [ellipsis, name] : ellipsisNames) {
        ellipsis->setAccessibleName(QLatin1String(name));
        ellipsis->setToolTip(QLatin1String(name));
    }

    auto* grid = new QGridLayout;
    auto label = [this](const char* text, QWidget* box) { return labelFor(text, box, this); };
    grid->addWidget(label("Selected NPC", m_selector->nameBox()), 0, 0);
    grid->addWidget(m_selector->nameBox(), 0, 1);
    auto* age = new QHBoxLayout;
    age->addWidget(label("NPC's Age", m_txtAge));
    age->addWidget(m_txtAge);
    age->addWidget(m_cmdInfo);
    grid->addLayout(age, 0, 2, 1, 2);
    grid->addWidget(label("Selected Skin Package File", m_txtTexturePackage), 1, 0);
    grid->addWidget(m_txtTexturePackage, 1, 1, 1, 2);
    auto* skinButtons = new QHBoxLayout;
    skinButtons->addWidget(m_cmdOpenSkinFile);
    skinButtons->addWidget(m_cmdReload);
    skinButtons->addWidget(m_cmd3DPreview);
    grid->addLayout(skinButtons, 1, 3);
    grid->addWidget(label("Mesh Package File", m_txtMeshPackage), 2, 0);
    grid->addWidget(m_txtMeshPackage, 2, 1, 1, 2);
    grid->addWidget(m_cmdOpenMeshFile, 2, 3, Qt::AlignLeft);
    grid->addWidget(label("Mesh Name", m_txtMeshName), 3, 0);
    grid->addWidget(m_txtMeshName, 3, 1);
    grid->addWidget(label("Mesh Type", m_txtMeshType), 4, 0);
    grid->addWidget(m_txtMeshType, 4, 1);
    grid->addWidget(label("Texture Name", m_txtTextureFile), 5, 0);
    grid->addWidget(m_txtTextureFile, 5, 1);
    grid->addWidget(m_cmdOpenTexture, 5, 2, Qt::AlignLeft);
    grid->addWidget(label("Bump Map Name", m_txtBUMPfile), 6, 0);
    grid->addWidget(m_txtBUMPfile, 6, 1);
    grid->setColumnStretch(1, 1);

    m_lblFit = new QLabel(this);
    m_lblFit->setObjectName(QStringLiteral("lblFit"));
    m_lblFit->setAccessibleName(QStringLiteral("Skin fit"));
    m_lblFit->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_lblFit, 1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label("Select NPC To Replace:", nullptr));
    layout->addWidget(m_selector);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed dialog, as designed: the window keeps the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOpenSkinFile, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdOpenSkinFile_Click);
    connect(m_cmdReload, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdReload_Click);
    connect(m_cmd3DPreview, &QPushButton::clicked, this, &frmCreateNPCpackage::cmd3DPreview_Click);
    connect(m_cmdInfo, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdInfo_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdSave_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdCancel_Click);
    connect(m_cmdOpenTexture, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdOpenTexture_Click);
    connect(m_cmdOpenMeshFile, &QPushButton::clicked, this, &frmCreateNPCpackage::cmdOpenMeshFile_Click);

    // Choosing an NPC updates the age, the info button and the fit line through showNpcDetails.
    m_selector->setSelectionHook([this](std::int32_t npcCode) { showNpcDetails(npcCode); });
    // The selector calls paintFitMarks while drawing the strip, passing the edition and its first
    // visible cell.
    m_selector->setPaintHook([this](QPainter& painter, int edition, int firstVisibleCell) {
        paintFitMarks(painter, edition, firstVisibleCell);
    });
    // The info button's face follows the selection frame: the info picture while the frame is
    // drawn, the no-info picture while it is hidden.
    m_selector->setBlinkHook([this](bool frameDrawn) {
        m_cmdInfo->setIcon(QIcon(QPixmap::fromImage(frameDrawn ? infoPicture() : noInfoPicture())));
    });
    // Form_Load runs last, once every widget and hook exists.
    Form_Load();
}

void frmCreateNPCpackage::Form_Load()
{
    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        // The three edition strips are taken from the picture storage when the form loads.
        m_selector->setEditionPictures(npcStripPictures());
        // Info and Reload start hidden; showNpcDetails and showResolution show them when they
        // apply.
        m_cmdInfo->setVisible(false);
        m_cmdReload->setVisible(false);
        // Sets the boxes and the Save and 3D Preview buttons from the resolver's current state.
        showResolution();
    });
}

void frmCreateNPCpackage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmCreateNPCpackage::event(QEvent* event)
{
    // Every activation, such as the return from the picker or the search window, runs
    // Form_Activate again, as does showEvent.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmCreateNPCpackage::Form_Activate()
{
    platform::guardedVoid(kModule, "Form_Activate", [&] {
        glngErrLocation = 1000;
        // m_loaded limits the move to the first activation, so the player can move the window
        // afterwards without it jumping back.
        if (!m_loaded) {
            m_loaded = true;
            moveTopOnSmallScreen(*this);
        }
        // The selector's own activation work runs on every activation.
        m_selector->formActivate();
    });
}

void frmCreateNPCpackage::showNpcDetails(std::int32_t npcCode)
{
    // An unknown age code leaves the previous text in the box.
    if (const char* age = ageText(gflngGetNPCage(npcCode)))
        m_txtAge->setText(QLatin1String(age));
    m_cmdInfo->setVisible(gfblnHasInfo(npcCode));
    showFit();
}

void frmCreateNPCpackage::cmdOpenSkinFile_Click()
{
    platform::guardedVoid(kModule, "cmdOpenSkinFile_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // Cleared before the picker runs, so a cancelled picker leaves it empty and the handler
        // ends.
        m_selectedFileName.clear();
        {
            // The picker lives in its own block, so it is destroyed before the skin is processed.
            frmSkinPicker picker(this);
            // The picker is told the current NPC so it can judge fit against it.
            picker.setFitNpc(m_selector->npcCode());
            picker.exec();
            m_selectedFileName = picker.selectedFileName();
        }
        // Chosen in the picker: the NPC stays as the player chose it.
        if (m_selectedFileName.empty())
            return;
        // The picked file goes through skinInDownloads with an empty downloads folder argument;
        // with no path back, nothing changes.
        if (const auto path = app::intake::skinInDownloads(m_messages, gstrDataPath, m_selectedFileName, ""))
            takeSkin(*path);
    });
}

void frmCreateNPCpackage::chooseSkin(const std::string& chosen, const std::string& downloadsFolder)
{
    // The replacement names its skin, which the game loads from Downloads
    // only: a skin from anywhere else is built from its copy there.
    const auto path = app::intake::skinInDownloads(m_messages, gstrDataPath, chosen, downloadsFolder);
    if (!path)
        return;
    takeSkin(*path);
    // The NPC stays as it is when no traits were read or the skin already fits the current NPC.
    if (!m_skinTraits || fitProblemNow().empty())
        return;
    const int edition = m_selector->edition();
    // Otherwise the first fitting NPC of the current edition is chosen; if none fits, the
    // selection stays and the fit line says so.
    if (const auto slot = firstFittingSlot(*m_skinTraits, edition, NpcSelector::npcCount(edition)))
        m_selector->chooseSlot(*slot);
}

void frmCreateNPCpackage::takeSkin(const std::string& path)
{
    m_txtTexturePackage->setText(QString::fromStdString(path));
    // repaint, not update, so the path shows before the resolution below blocks the event loop.
    repaint();
    // Reload is hidden both in the resolver and on the button until the resolution decides again.
    m_resolver.setReloadVisible(false);
    m_cmdReload->setVisible(false);
    msOpenSkinFile(path);
}

void frmCreateNPCpackage::takeFiles(const std::vector<std::string>& files)
{
    platform::guardedVoid(kModule, "Form_OLEDragDrop", [&] {
        glngErrLocation = 1000;
        // Exactly one file whose name ends in .package, ignoring case and longer than the suffix
        // alone, counts as a skin: "a.PACKAGE", of size 9, passes.
        const bool onePackage = files.size() == 1 && files.front().size() > 8 &&
                                platform::equalsIgnoreCase(files.front().substr(files.front().size() - 8), ".package");
        if (onePackage) {
            // The picker's "Select" check: a full-body skin for teens or older.
            if (checkSkinSelection(files.front()))
                chooseSkin(files.front());
            return;
        }
        // Several files, or other kinds, are added to Downloads; the first skin among them, if
        // any, is then checked and chosen.
        const app::intake::AddStepResult added = app::intake::addFilesToDownloads(this, m_messages, files);
        if (!added.firstSkin.empty() && checkSkinSelection(added.firstSkin))
            chooseSkin(added.firstSkin);
    });
}

void frmCreateNPCpackage::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmCreateNPCpackage::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = app::shell::droppedFiles(*event->mimeData());
    event->acceptProposedAction();
    // Handled on a later turn of the event loop, after the drop has ended, so the dialogs
    // takeFiles may show do not run inside the drag; the list is copied into the lambda.
    if (!files.empty())
        QTimer::singleShot(0, this, [this, files] { takeFiles(files); });
}

void frmCreateNPCpackage::readSkinTraits()
{
    // Read as the skin index reads a package: a damaged one has no traits.
    m_skinTraits.reset();
    if (m_resolver.skinPath().empty())
        return;
    // Only a package classed as Skin keeps its traits; otherwise m_skinTraits stays empty, and the
    // fit line and the bars are not shown.
    const auto facts = app::skin_index::PackageReader().read(m_resolver.skinPath());
    if (facts.kind == app::skin_index::PackageKind::Skin)
        m_skinTraits = facts.traits;
}

std::string frmCreateNPCpackage::fitProblemNow() const
{
    // Empty text both when the skin fits and when nothing can be judged, so callers cannot tell
    // those apart.
    return m_skinTraits && !m_resolver.skinPath().empty() ? app::skin_index::fitProblem(*m_skinTraits, m_selector->npcCode())
                                                          : std::string();
}

QString frmCreateNPCpackage::fitText() const { return m_lblFit->text(); }

void frmCreateNPCpackage::showFit()
{
    // With no traits or no skin path, the line is cleared.
    if (!m_skinTraits || m_resolver.skinPath().empty()) {
        m_lblFit->clear();
    } else {
        const int edition = m_selector->edition();
        const bool fits = fitProblemNow().empty();
        m_lblFit->setText(QString::fromStdString(fitLine(*m_skinTraits, m_selector->npcCode(),
                                                         m_selector->nameBox()->text().toStdString(),
                                                         NpcSelector::npcCount(edition),
                                                         NpcSelector::editionCaption(edition))));
        // Green text for a fit and red otherwise, including the case of fitting none.
        m_lblFit->setStyleSheet(fits ? QStringLiteral("color: #1a6b1a;") : QStringLiteral("color: #a01010;"));
    }
    // The strip is redrawn in every case, so its fit bars follow the new skin or the new NPC.
    m_selector->refreshStrip();
}

// A green bar along the foot of each cell whose NPC the chosen skin fits.
void frmCreateNPCpackage::paintFitMarks(QPainter& painter, int edition, int firstVisibleCell) const
{
    if (!m_skinTraits || m_resolver.skinPath().empty())
        return;
    constexpr int kBarHeight = 8;
    const int count = NpcSelector::npcCount(edition);
    // Only visible cells are checked, stopping at the edition's NPC count.
    for (int cell = 0; cell < NpcSelector::kVisibleCells && firstVisibleCell + cell < count; ++cell)
        if (app::skin_index::fitProblem(*m_skinTraits, edition * 100 + firstVisibleCell + cell).empty())
            painter.fillRect(cell * NpcSelector::kCellWidth + 4, NpcSelector::kCellHeight - kBarHeight - 2,
                             NpcSelector::kCellWidth - 8, kBarHeight, QColor(0x20, 0xA0, 0x20));
}

void frmCreateNPCpackage::cmdReload_Click()
{
    platform::guardedVoid(kModule, "cmdReload_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // The path as given, not the box's text: a name that is no UTF-8
        // would not survive the trip through the box.
        if (!m_resolver.skinPath().empty())
            msOpenSkinFile(m_resolver.skinPath());
    });
}

void frmCreateNPCpackage::msOpenSkinFile(const std::string& path)
{
    {
        // The hourglass covers only the slow resolution and the trait read; it is gone before the
        // boxes are refreshed.
        Hourglass hourglass;
        m_resolver.msOpenSkinFile(path);
        readSkinTraits();  // again on Reload: the file may have changed
    }
    showResolution();
}

void frmCreateNPCpackage::showResolution()
{
    const ResolutionBoxes& boxes = m_resolver.boxes();
    // The skin box shows the resolver's path, which after a save may be empty.
    m_txtTexturePackage->setText(QString::fromStdString(m_resolver.skinPath()));
    m_txtMeshPackage->setText(QString::fromStdString(boxes.txtMeshPackage));
    m_txtMeshType->setText(QString::fromStdString(boxes.txtMeshType));
    m_txtMeshName->setText(QString::fromStdString(boxes.txtMeshName));
    m_txtTextureFile->setText(QString::fromStdString(boxes.txtTextureFile));
    m_txtBUMPfile->setText(QString::fromStdString(boxes.txtBUMPfile));
    m_cmdReload->setVisible(m_resolver.reloadVisible());
    // 3D Preview needs the resolved mesh, so it follows the same success as Save.
    m_cmd3DPreview->setEnabled(m_resolver.succeeded());
    // Save can act only on a skin whose mesh and material were found.
    m_cmdSave->setEnabled(m_resolver.succeeded());
    m_cmdSave->setToolTip(m_resolver.succeeded() ? QString() : QString::fromLatin1(kNothingToSaveText));
    showFit();  // a save clears the skin, and its fit with it
}

void frmCreateNPCpackage::cmd3DPreview_Click()
{
    platform::guardedVoid(kModule, "cmd3DPreview_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        if (!m_resolver.succeeded())
            return;
        // The preview shows the skin on the chosen NPC's body: say so first
        // when Save would then refuse that NPC.
        if (const std::string problem = fitProblemNow(); !problem.empty()) {
            const std::string question = "The skin does not fit the " + m_selector->nameBox()->text().toStdString() +
                                         " (" + problem + "), so Save will refuse it for this NPC.\n\n" +
                                         "Show the 3D preview anyway?";
            if (m_messages.askYesNo("Skin Does Not Fit", question) != platform::Answer::Yes)
                return;
        }
        // The mesh the resolution stored and the chosen skin's texture; what
        // cannot be read is told by app::preview3d::openMeshPreview, not the error report.
        const std::string meshFile = meshTempPath();
        const std::string skinPath = m_resolver.skinPath();
        // The player knows the skin's mesh package, not the working copy read here.
        const std::string meshPackage =
            m_resolver.boxes().txtMeshPackage.empty() ? meshFile : m_resolver.boxes().txtMeshPackage;
        const QString title = app::preview3d::npcInSkinTitle(m_selector->nameBox()->text().toStdString(), skinPath);
        // The loader builds the content: the mesh body read from meshFile becomes a preview mesh
        // with any problem text, and the texture comes from the skin package.
        app::preview3d::openMeshPreview(this, title, meshPackage, [&] {
            app::preview3d::MeshPreviewContent content;
            app::preview3d::PreviewMesh preview = app::preview3d::previewMeshFromBody(readWholeFile(meshFile), meshPackage);
            content.mesh = std::move(preview.mesh);
            content.problem = preview.problem;
            PackageFile skin;
            gsOpenPackageFile(skinPath, skin);
            content.texture = app::preview3d::skinTexture(skin);
            return content;
        }, meshFile);
    });
}

std::string frmCreateNPCpackage::runMeshSearch(const MeshSearchRequest& request)
{
    // Cleared first, so a search window closed without a match returns empty text.
    m_meshPackageName.clear();
    // The search window is modal: the resolver waits here until it closes.
    frmFindMesh search(request, this);
    search.exec();
    m_meshPackageName = search.meshPackageName();
    return m_meshPackageName;
}

void frmCreateNPCpackage::cmdInfo_Click()
{
    platform::guardedVoid(kModule, "cmdInfo_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // The text is gfstrReplaceInfo for the selected NPC code.
        m_messages.message("NPC Specific Information", gfstrReplaceInfo(m_selector->npcCode()),
                           platform::MessageIcon::Information);
    });
}

std::string frmCreateNPCpackage::askSaveName(const std::string& savePath)
{
    frmSaveFilename dialog(this);
    dialog.setSavePath(savePath);
    dialog.exec();
    // Save stays disabled from the chosen name until the save has ended.
    if (!dialog.saveFilename().empty())
        m_cmdSave->setEnabled(false);
    return dialog.saveFilename();
}

void frmCreateNPCpackage::cmdSave_Click()
{
    platform::guardedVoid(kModule, "cmdSave_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // savePackage calls back into askSaveName with the save path to get the player's file
        // name.
        savePackage(m_resolver, m_selector->npcCode(),
                    [this](const std::string& savePath) { return askSaveName(savePath); });
    });
    // This runs outside the guard, so the boxes and buttons are refreshed even after a failed
    // save, and Save is enabled again if the resolver still reports success.
    showResolution();
}

void frmCreateNPCpackage::cmdCancel_Click()
{
    platform::guardedVoid(kModule, "cmdCancel_Click", [&] {
        glngErrLocation = 1000;
        m_cmdFocus->setFocus();
        // reject closes the dialog as cancelled.
        reject();
    });
}

// Present as in the original layout, but choosing a texture or a mesh
// directly was never offered.
void frmCreateNPCpackage::cmdOpenTexture_Click() { m_cmdFocus->setFocus(); }
// Each of these two handlers only moves focus to the sink; nothing else happens.
void frmCreateNPCpackage::cmdOpenMeshFile_Click() { m_cmdFocus->setFocus(); }

} // namespace app::builder
