#pragma once
// The skin picker's search panel: "Find:" over the skins of every folder
// below Downloads and SavedSims (by file name and by the skin's "name"),
// "Only skins that fit this NPC", and the "Thumbnails" grid of the figures
// dressed in the skins, sorted by name, with a count line above it. It reads the
// skin index; the window keeps its folder list, file list, preview and
// buttons, and shows the panel's list in place of its file list while the
// panel has something to show (a search, or the grid).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QHash>
#include <QWidget>

#include "app/skin_index/skin_index.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace app::builder {

class SkinMeshResolver;
class ThumbnailLoader;

class SkinFinder : public QWidget {
    Q_OBJECT
public:
    explicit SkinFinder(QWidget* parent);
    ~SkinFinder() override;

    /// The NPC skins are fitted to; ticks "Only skins that fit this NPC".
    void setNpc(std::int32_t npcCode);
    /// Brings the index of the skins below dataPath up to date (under the
    /// hourglass: the first time it reads every package).
    void start(const std::string& dataPath);
    /// Search results and the grid; the window lays it out beside its file list.
    QListWidget* foundList() const { return m_lstFound; }
    /// Whether the found list stands in for the window's file list now.
    bool showingFound() const { return m_showingFound; }
    /// After the window listed folder ("/Downloads/Maids") in files: greys
    /// the skins that do not fit (their reason as tooltip), hides them while
    /// the fit box is ticked, and shows them in the grid when it is on.
    void folderListed(const std::string& folder, QListWidget* files);
    /// What the "Find:" box holds.
    QString searchText() const;
    /// The full path of the found list's current skin, or empty text.
    std::string selectedPath() const;
    /// The line above the found list: "N skins" and how many the fit hides.
    QLabel* countLabel() const { return m_lblCount; }
    /// Finds skins' meshes for the thumbnails (and the picker's 3D view);
    /// null until start().
    std::shared_ptr<SkinMeshResolver> meshes() const { return m_meshes; }

signals:
    /// The found list was shown or hidden.
    void viewChanged();
    /// Another skin of the found list became current.
    void skinChosen();
    /// Enter or a double click on a skin of the found list.
    void skinActivated();

private:
    void txtFind_Change();
    void chkFits_Click();
    void chkThumbnails_Click();
    /// Why the skin does not suit the NPC, or "" (also when no NPC is known).
    std::string problemOf(const app::skin_index::SkinRecord& skin) const;
    void fillFound();
    void markFolderList();
    void showThumbnail(const QString& path, const QImage& picture, const QString& note);
    /// Keeps what the player chose (find text, fit box, grid) for the next opening.
    void remember() const;
    void restoreRemembered();

    QLineEdit* m_txtFind = nullptr;
    QCheckBox* m_chkFits = nullptr;
    QCheckBox* m_chkThumbnails = nullptr;
    QListWidget* m_lstFound = nullptr;
    QLabel* m_lblCount = nullptr;
    bool m_restoring = false;

    std::unique_ptr<app::skin_index::SkinIndex> m_index;
    std::string m_dataPath;
    std::optional<std::int32_t> m_npc;
    std::map<std::string, app::skin_index::SkinRecord> m_skins;  // by path, as of the last refresh
    std::string m_folder;              // the folder the window lists
    QListWidget* m_files = nullptr;    // the window's file list
    bool m_showingFound = false;

    std::shared_ptr<SkinMeshResolver> m_meshes;
    ThumbnailLoader* m_loader = nullptr;
    QHash<QString, QListWidgetItem*> m_items;  // the found list's rows by path
};

/// Forgets what the finder remembers between openings (find text, fit box,
/// grid), so the next opening starts plain.
void forgetFinderChoices();

} // namespace app::builder
