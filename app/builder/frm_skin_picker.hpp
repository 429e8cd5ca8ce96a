#pragma once
// The skin picker: the folders below the user's data folder, the skin
// packages of the chosen one, a 512 x 512 preview of the chosen skin, its
// details, and "Select", which accepts only full-body skins for teens or
// older. selectedFileName() is the chosen package's full path after exec(),
// or empty text. Its search panel (SkinFinder) finds skins in every folder.
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app::builder {

class CanvasBox;
class PickerBodyView;
class SkinFinder;

class frmSkinPicker : public QDialog {
    Q_OBJECT
public:
    explicit frmSkinPicker(QWidget* parent = nullptr);

    /// SelectedFileName: set only by a valid selection.
    const std::string& selectedFileName() const { return m_selectedFileName; }
    /// What picPreview shows (the persistent drawing).
    const QImage& previewImage() const;
    /// The 3D view of the current row's skin.
    PickerBodyView* bodyView() const { return m_bodyView; }
    /// The builder's NPC: the search panel fits the skins to it.
    void setFitNpc(std::int32_t npcCode);

    /// Adds downloaded files (packages, archives) to the game's Downloads
    /// folder after the list and its question, then shows the folder with the
    /// first added skin chosen: "Add Skins..." and drops end here.
    void addFiles(const std::vector<std::string>& files);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void lstFolders_Click();
    void lstFiles_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void cmdAddSkins_Click();

private:
    void Form_Load();
    void Form_Activate();
    void msFillFolderList();
    void msShowFileList();
    /// Full path of the selected file row, or empty text for an empty row.
    std::string selectedPackagePath() const;
    /// After a listed file vanished or changed: every list as it is now.
    void msListAgain();
    /// The preview and details of the row chosen in the list shown now.
    void showChosenSkin();
    /// The preview and details of no skin.
    void clearChosenSkin();
    /// Lists the folders again and shows the one holding path with it chosen.
    void showPackage(const std::string& path);

    QListWidget* m_lstFolders = nullptr;
    QListWidget* m_lstFiles = nullptr;
    QLabel* m_lblFiles = nullptr;
    SkinFinder* m_finder = nullptr;
    CanvasBox* m_picPreview = nullptr;
    PickerBodyView* m_bodyView = nullptr;
    QImage m_picLoad;
    QLineEdit* m_txtBodyStyle = nullptr;
    QLineEdit* m_txtAge = nullptr;
    QLineEdit* m_txtGender = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdAddSkins = nullptr;
    QPushButton* m_cmdFocus = nullptr;

    std::string m_basePath;
    std::vector<std::string> m_folderList;
    std::string m_listedFolder;  // the folder entry whose packages lstFiles shows
    std::vector<std::string> m_fileList;
    std::string m_selectedFileName;
    std::string m_shownPath;  // the skin whose preview and details are shown
    bool m_loaded = false;
};

} // namespace app::builder
