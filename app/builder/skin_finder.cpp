/*
 * Is the skin picker's search and thumbnail panel. start builds the skin index with a progress
 * bar, copies its skins into m_skins keyed by their path below the data folder, and makes the mesh
 * resolver and thumbnail loader; markFolderList greys and hides rows of the window's folder list,
 * and fillFound rebuilds the found list from the search text or, in grid mode, the current folder.
 * Thumbnails arrive later through showThumbnail. Every change of the three controls is written to
 * settings unless m_restoring is set, and setNpc must come before start for the fit box's
 * remembered value to be restored.
 */
#include "app/builder/skin_finder.hpp"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/builder/builder_pictures.hpp"
#include "app/builder/skin_mesh_resolver.hpp"
#include "app/builder/thumbnail_loader.hpp"
#include "app/builder/window_support.hpp"
#include "app/skin_index/skin_thumbnails.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace app::builder {

namespace {
// The module name under which trapped errors of this panel are reported.
constexpr const char* kModule = "frmSkinPicker";
constexpr int kThumbnailSize = app::skin_index::kThumbnailSize;
// Each found row keeps its skin's path below the data folder in this role.
constexpr int kPathRole = Qt::UserRole;
constexpr int kTipRole = Qt::UserRole + 1;  // the tooltip before a thumbnail's note
// What the player chose, kept for the next opening.
const QString kFindKey = QStringLiteral("skinPicker/find");
const QString kFitsKey = QStringLiteral("skinPicker/onlyFitting");
const QString kGridKey = QStringLiteral("skinPicker/thumbnails");

/// ~/.config/Gladewick/Gladewick.conf: the windows' memory of the player's choices.
std::unique_ptr<QSettings> rememberedChoices()
{
    return std::make_unique<QSettings>(QStringLiteral("Gladewick"), QStringLiteral("Gladewick"));
}

QIcon blankIcon()
{
    // Transparent, as the figures' own background, until the figure comes.
    QPixmap blank(kThumbnailSize, kThumbnailSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// A null picture shows the no-preview picture; scaling keeps the aspect, so a 2:1 picture fills
// the width and half the height.
QIcon thumbnailIcon(const QImage& picture)
{
    const QImage shown = picture.isNull() ? noPreviewPicture() : picture;
    return QIcon(QPixmap::fromImage(
        shown.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

/// The first index of a big Downloads takes seconds: a bar with the count
/// of packages read, over the window, whose Cancel keeps what was read (the
/// rest is read on the next opening). Events are let through between
/// packages, so the window repaints and the bar answers.
class IndexProgress {
public:
    explicit IndexProgress(QWidget* window) : m_window(window) { m_sinceEvents.start(); }

    // Returns false once Cancel was pressed, which tells refresh to stop; with fewer than 20
    // packages to read no bar is made and it always returns true.
    bool update(std::size_t read, std::size_t toRead)
    {
        // A few new packages are read before a bar could be seen.
        if (toRead < kShownFrom)
            return true;
        if (!m_dialog) {
            m_dialog = std::make_unique<QProgressDialog>(
                QStringLiteral("Reading the skins below Downloads and SavedSims..."), QStringLiteral("Cancel"), 0,
                static_cast<int>(toRead), m_window);
            m_dialog->setObjectName(QStringLiteral("frmIndexProgress"));
            m_dialog->setWindowTitle(QStringLiteral("Skin Index"));
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            if (auto* bar = m_dialog->findChild<QProgressBar*>())
                bar->setFormat(QStringLiteral("%v of %m packages read"));
        }
        // The bar moves and events run on the first package, on the last, and otherwise at most
        // once every 30 ms, so a fast read is not slowed by repainting.
        if (read == 1 || read == toRead || m_sinceEvents.elapsed() >= kEventsEveryMilliseconds) {
            m_dialog->setValue(static_cast<int>(read));
            QCoreApplication::processEvents();
            m_sinceEvents.restart();
        }
        return !m_dialog->wasCanceled();
    }

private:
    static constexpr std::size_t kShownFrom = 20;
    static constexpr qint64 kEventsEveryMilliseconds = 30;
    QWidget* m_window;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
};

/// The found list's order in the grid: by file name, ignoring case, then by folder.
bool byName(const app::skin_index::SkinRecord& a, const app::skin_index::SkinRecord& b)
{
    // Names equal apart from case are ordered by their whole path, so the order never depends on
    // the index's order.
    const int names = QString::compare(QString::fromStdString(a.fileName()), QString::fromStdString(b.fileName()),
                                       Qt::CaseInsensitive);
    return names != 0 ? names < 0 : a.path < b.path;
}

// Five shown and two hidden gives "5 skins (2 hidden: they do not fit this NPC)"; one shown gives
// "1 skin".
QString countText(int shown, int hidden)
{
    QString text = shown == 1 ? QStringLiteral("1 skin") : QStringLiteral("%1 skins").arg(shown);
    if (hidden > 0)
        text += QStringLiteral(" (%1 hidden: they do not fit this NPC)").arg(hidden);
    return text;
}
} // namespace

// Afterwards restoreRemembered falls back to its defaults: no thumbnails, only fitting skins,
// empty search.
void forgetFinderChoices()
{
    const auto settings = rememberedChoices();
    for (const QString& key : {kFindKey, kFitsKey, kGridKey})
        settings->remove(key);
}

SkinFinder::SkinFinder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SkinFinder"));
    m_txtFind = new QLineEdit(this);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setClearButtonEnabled(true);
    m_txtFind->setPlaceholderText(QStringLiteral("file name or skin name, in every folder"));
    m_chkFits = new QCheckBox(QStringLiteral("Only skins that fit this NPC"), this);
    m_chkFits->setObjectName(QStringLiteral("chkFitsNpc"));
    m_chkFits->setEnabled(false);  // until the NPC is known
    m_chkThumbnails = new QCheckBox(QStringLiteral("Thumbnails"), this);
    m_chkThumbnails->setObjectName(QStringLiteral("chkThumbnails"));

    // The found list and its count are children of the parent, so the owning window places them in
    // its own layout.
    m_lstFound = new QListWidget(parent);
    m_lstFound->setObjectName(QStringLiteral("lstFound"));
    m_lstFound->setAccessibleName(QStringLiteral("Skins found"));
    m_lstFound->setUniformItemSizes(true);
    m_lstFound->setVisible(false);
    m_lblCount = new QLabel(parent);
    m_lblCount->setObjectName(QStringLiteral("lblSkinCount"));
    m_lblCount->setVisible(false);

    // The grid box sits beside "Find:" and the fit box below: side by side
    // the two boxes would make the picker too wide for an 800 x 600 screen.
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(labelFor("Find:", m_txtFind, this));
    findRow->addWidget(m_txtFind, 1);
    findRow->addWidget(m_chkThumbnails);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_chkFits);
    boxes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(findRow);
    layout->addLayout(boxes);

    connect(m_txtFind, &QLineEdit::textChanged, this, &SkinFinder::txtFind_Change);
    connect(m_chkFits, &QCheckBox::toggled, this, &SkinFinder::chkFits_Click);
    connect(m_chkThumbnails, &QCheckBox::toggled, this, &SkinFinder::chkThumbnails_Click);
    // A click makes the row current before it selects it; the row is only
    // chosen once it is selected, whether by a click, a key or the grid.
    connect(m_lstFound, &QListWidget::itemSelectionChanged, this, [this] { emit skinChosen(); });
    connect(m_lstFound, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Activation also makes the row current, so selectedPath names the activated skin.
        m_lstFound->setCurrentItem(item);
        emit skinActivated();
    });
}

SkinFinder::~SkinFinder() = default;

// The box is ticked with m_restoring set, so this default is not written over the player's
// remembered choice.
void SkinFinder::setNpc(std::int32_t npcCode)
{
    m_npc = npcCode;
    m_chkFits->setEnabled(true);
    m_chkFits->setToolTip(QString::fromStdString(core::catalogue::npcName(npcCode)));
    m_restoring = true;  // the remembered choice, if any, is restored by start()
    m_chkFits->setChecked(true);
    m_restoring = false;
}

// Reports under txtFind_Change and shows the hourglass while the index is read.
void SkinFinder::start(const std::string& dataPath)
{
    platform::guardedVoid(kModule, "txtFind_Change", [&] {
        Hourglass hourglass;
        m_dataPath = dataPath;
        // Each start makes a fresh index, so packages added since the last opening are read in.
        m_index = std::make_unique<app::skin_index::SkinIndex>();
        if (!m_index->memoryReason().empty())
            platform::messages().message("Skin Index", m_index->memoryReason(), platform::MessageIcon::Information);
        // Damaged packages are named by the folder listing that meets them.
        // Over the picker, or over its opener while the picker is not shown yet.
        QWidget* owner = window();
        // While the picker is still hidden, the bar is parented to the window that opens it.
        if (!owner->isVisible() && owner->parentWidget())
            owner = owner->parentWidget()->window();
        IndexProgress progress(owner);
        m_index->refresh(dataPath, [&](std::size_t read, std::size_t toRead) { return progress.update(read, toRead); });
        m_skins.clear();
        for (auto& skin : m_index->skins(dataPath))
            m_skins.emplace(skin.path, std::move(skin));
        // The old loader goes before the new resolver is made; the loader gets no index file when
        // the index lives only in memory.
        delete m_loader;
        m_meshes = std::make_shared<SkinMeshResolver>(dataPath + "/Downloads");
        m_loader = new ThumbnailLoader(m_index->inMemory() ? std::string() : app::skin_index::indexFile(), dataPath,
                                       m_meshes, this);
        connect(m_loader, &ThumbnailLoader::thumbnailRead, this, &SkinFinder::showThumbnail);
        // Setting the remembered search text fires txtFind_Change, which fills the list but, with
        // m_restoring set, does not write the settings back.
        restoreRemembered();
    });
    // Runs after the guarded block, so a search already listed is refilled from the new index.
    if (m_showingFound)
        fillFound();  // a search listed again shows what is there now
}

// The fit choice is written only once an NPC enabled the box, so an opening without an NPC keeps
// the stored value.
void SkinFinder::remember() const
{
    if (m_restoring)
        return;
    const auto settings = rememberedChoices();
    settings->setValue(kFindKey, m_txtFind->text());
    if (m_chkFits->isEnabled())
        settings->setValue(kFitsKey, m_chkFits->isChecked());
    settings->setValue(kGridKey, m_chkThumbnails->isChecked());
}

// Defaults: thumbnails off, only fitting skins on, empty search.
void SkinFinder::restoreRemembered()
{
    const auto settings = rememberedChoices();
    m_restoring = true;
    m_chkThumbnails->setChecked(settings->value(kGridKey, false).toBool());
    if (m_chkFits->isEnabled())
        m_chkFits->setChecked(settings->value(kFitsKey, true).toBool());
    m_txtFind->setText(settings->value(kFindKey).toString());
    m_restoring = false;
}

std::string SkinFinder::problemOf(const app::skin_index::SkinRecord& skin) const
{
    // Before setNpc every skin counts as fitting.
    return m_npc ? fitProblem(skin.traits, *m_npc) : std::string();
}

// Called when the window lists a folder; the grid follows the folder only while no search text is
// typed.
void SkinFinder::folderListed(const std::string& folder, QListWidget* files)
{
    m_folder = folder;
    m_files = files;
    markFolderList();
    if (m_txtFind->text().isEmpty() && m_chkThumbnails->isChecked())
        fillFound();
}

void SkinFinder::markFolderList()
{
    if (!m_files)
        return;
    // m_folder's first character is dropped, so a folder text "/Sub" gives the key prefix "Sub/"
    // for the lookups below.
    const std::string prefix = m_folder.empty() ? std::string() : m_folder.substr(1) + "/";
    const bool onlyFitting = m_chkFits->isChecked();
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < m_files->count(); ++row) {
        QListWidgetItem* item = m_files->item(row);
        const auto skin = m_skins.find(prefix + item->text().toStdString());
        // A package the index has not met yet is shown as it is.
        const std::string problem = skin == m_skins.end() ? std::string() : problemOf(skin->second);
        item->setForeground(problem.empty() ? QBrush() : grey);
        item->setToolTip(QString::fromStdString(problem));
        // A row is hidden only while the fit box is ticked and the skin has a problem; otherwise
        // it is just greyed with the problem as tooltip.
        item->setHidden(onlyFitting && !problem.empty());
    }
}

void SkinFinder::fillFound()
{
    platform::guardedVoid(kModule, "txtFind_Change", [&] {
        const QString find = m_txtFind->text();
        const bool grid = m_chkThumbnails->isChecked();
        const bool show = !find.isEmpty() || grid;
        const QListWidgetItem* current = m_lstFound->currentItem();
        // The previous choice counts only when a found list was showing and its current row was
        // selected.
        const QString previous =
            m_showingFound && current && current->isSelected() ? current->data(kPathRole).toString() : QString();
        std::vector<app::skin_index::SkinRecord> found;
        // Search text looks through every folder; without it the grid shows the current folder
        // only.
        if (m_index && !find.isEmpty()) {
            found = m_index->skins(m_dataPath, find.toStdString());
        } else if (grid) {
            for (const auto& [path, skin] : m_skins)
                if (skin.folder() == m_folder)
                    found.push_back(skin);
        }
        // Only the grid is sorted by name; a search list keeps the index's order.
        if (grid)
            std::stable_sort(found.begin(), found.end(), byName);
        // Pending thumbnail reads are cancelled and m_items emptied, so a late thumbnail for a
        // removed row finds no item and is ignored.
        if (m_loader)
            m_loader->cancel();
        m_items.clear();

        // The list is rebuilt quietly; the window asks what is chosen after
        // it (viewChanged), so a skin still listed stays chosen and shown.
        const QSignalBlocker quiet(m_lstFound);
        m_lstFound->setUpdatesEnabled(false);
        m_lstFound->clear();
        m_lstFound->setViewMode(grid ? QListView::IconMode : QListView::ListMode);
        if (grid) {
            m_lstFound->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
            // As many columns as fit; each cell the figure and one line of its name.
            m_lstFound->setGridSize(QSize(kThumbnailSize + 24, kThumbnailSize + fontMetrics().height() + 12));
            m_lstFound->setTextElideMode(Qt::ElideRight);
            m_lstFound->setResizeMode(QListView::Adjust);
            m_lstFound->setMovement(QListView::Static);
            m_lstFound->setWrapping(true);
            m_lstFound->setWordWrap(false);
        } else {
            // List mode drops the grid settings so rows return to plain text lines.
            m_lstFound->setIconSize(QSize());
            m_lstFound->setGridSize(QSize());
            m_lstFound->setWrapping(false);
        }
        const bool onlyFitting = m_chkFits->isChecked();
        const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
        const QIcon blank = grid ? blankIcon() : QIcon();
        QStringList paths;
        int hidden = 0;
        for (const auto& skin : found) {
            const std::string problem = problemOf(skin);
            // Unfitting skins are counted for the label instead of listed.
            if (onlyFitting && !problem.empty()) {
                ++hidden;
                continue;
            }
            const QString file = QString::fromStdString(skin.fileName());
            const QString folder = QString::fromStdString(skin.folder());
            // List rows read "file — folder"; grid cells show the file name only.
            auto* item = new QListWidgetItem(grid ? file : file + QStringLiteral("  \u2014  ") + folder, m_lstFound);
            const QString path = QString::fromStdString(skin.path);
            item->setData(kPathRole, path);
            QString tip = grid ? file + QStringLiteral("\n") + folder : folder;
            if (!skin.name.empty())
                tip += QStringLiteral("\n") + QString::fromStdString(skin.name);
            if (!problem.empty()) {
                item->setForeground(grey);
                tip += QStringLiteral("\n") + QString::fromStdString(problem);
            }
            item->setToolTip(tip);
            // The base tooltip is kept apart so showThumbnail appends a note to it instead of to
            // an earlier note.
            item->setData(kTipRole, tip);
            // A skin listed again is made current again, so viewChanged finds it still chosen.
            if (path == previous)
                m_lstFound->setCurrentItem(item);
            if (grid) {
                item->setIcon(blank);
                m_items.insert(path, item);
                paths.push_back(path);
            }
        }
        m_lstFound->setUpdatesEnabled(true);
        // Thumbnails are asked for only in grid mode, for the listed rows in their shown order.
        if (grid && m_loader)
            m_loader->request(paths);
        m_showingFound = show;
        m_lstFound->setVisible(show);
        // The count covers the listed rows; hidden ones are named separately.
        m_lblCount->setText(countText(m_lstFound->count(), hidden));
        m_lblCount->setVisible(show);
        // Emitted on every rebuild, so the window rechecks the chosen skin even when the selection
        // did not change.
        emit viewChanged();
    });
}

std::string SkinFinder::selectedPath() const
{
    const QListWidgetItem* item = m_lstFound->currentItem();
    // A row that is current but not selected, or a list not shown, gives no path.
    if (!m_showingFound || !item || !item->isSelected())
        return {};
    return m_dataPath + "/" + item->data(kPathRole).toString().toStdString();
}

QString SkinFinder::searchText() const { return m_txtFind->text(); }

// Remembers the new text before refilling the list.
void SkinFinder::txtFind_Change()
{
    remember();
    fillFound();
}

// The folder list is remarked in any case; the found list only when it is showing.
void SkinFinder::chkFits_Click()
{
    remember();
    markFolderList();
    if (m_showingFound)
        fillFound();
}

void SkinFinder::chkThumbnails_Click()
{
    remember();
    fillFound();
}

// A row that is no longer listed is skipped; otherwise the thumbnail replaces the blank icon and
// any note goes under the base tooltip.
void SkinFinder::showThumbnail(const QString& path, const QImage& picture, const QString& note)
{
    QListWidgetItem* item = m_items.value(path);
    if (!item)
        return;
    item->setIcon(thumbnailIcon(picture));
    const QString tip = item->data(kTipRole).toString();
    item->setToolTip(note.isEmpty() ? tip : tip + QStringLiteral("\n") + note);
}

} // namespace app::builder
