#pragma once
// The replacement builder: the NPC selector strip, the chosen skin and what
// its resolution found, and Save, which builds the replacement package,
// stores it and offers to install it. Opened modally from the main window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/skin_index/skin_fit.hpp"
#include "app/builder/skin_resolution.hpp"
#include "platform/message_service.hpp"

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace app::builder {

class NpcSelector;

class frmCreateNPCpackage : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateNPCpackage(platform::MessageService& messages, QWidget* parent = nullptr);

    NpcSelector& selector() const { return *m_selector; }

    /// Takes path as the chosen skin, as if the skin picker had returned it,
    /// and resolves it; the NPC may still be picked after. A skin outside the
    /// game's Downloads is first copied into Downloads/downloadsFolder ("":
    /// the default) when the player agrees, and the copy chosen. When the
    /// skin does not fit the chosen NPC, the first NPC of the strip it fits
    /// is chosen instead.
    void chooseSkin(const std::string& path, const std::string& downloadsFolder = "");
    /// Files dropped or opened with the builder: one skin package is chosen
    /// as it is; anything else is added to Downloads first.
    void takeFiles(const std::vector<std::string>& files);

    /// The line that says whether the chosen skin fits the chosen NPC.
    QString fitText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    /// A skin package dropped on the window is chosen (copied into Downloads
    /// first when it lies elsewhere); several files or an archive go through
    /// the add step, and its first skin is chosen.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void cmdOpenSkinFile_Click();
    void cmdReload_Click();
    void cmd3DPreview_Click();
    void cmdInfo_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdOpenTexture_Click();
    void cmdOpenMeshFile_Click();

private:
    void Form_Load();
    void Form_Activate();
    /// The builder's reaction to a new selection in the strip.
    void showNpcDetails(std::int32_t npcCode);
    void msOpenSkinFile(const std::string& path);
    /// Takes and resolves path, reads the skin's fit and shows it.
    void takeSkin(const std::string& path);
    /// The chosen skin's fit properties, when it can be read as a skin.
    void readSkinTraits();
    /// The fit line and the strip's marks for the skin and NPC chosen now.
    void showFit();
    void paintFitMarks(QPainter& painter, int edition, int firstVisibleCell) const;
    /// Why the chosen skin does not fit the chosen NPC; empty when it does
    /// or when no skin (or none that could be read) is chosen.
    std::string fitProblemNow() const;
    /// Copies the resolution's boxes into the window.
    void showResolution();
    std::string runMeshSearch(const MeshSearchRequest& request);
    std::string askSaveName(const std::string& savePath);

    platform::MessageService& m_messages;
    SkinResolver m_resolver;
    NpcSelector* m_selector = nullptr;
    QLineEdit* m_txtAge = nullptr;
    QPushButton* m_cmdInfo = nullptr;
    QLineEdit* m_txtTexturePackage = nullptr;
    QPushButton* m_cmdOpenSkinFile = nullptr;
    QPushButton* m_cmdReload = nullptr;
    QPushButton* m_cmd3DPreview = nullptr;
    QLineEdit* m_txtMeshPackage = nullptr;
    QPushButton* m_cmdOpenMeshFile = nullptr;
    QLineEdit* m_txtMeshName = nullptr;
    QLineEdit* m_txtMeshType = nullptr;
    QLineEdit* m_txtTextureFile = nullptr;
    QPushButton* m_cmdOpenTexture = nullptr;
    QLineEdit* m_txtBUMPfile = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdFocus = nullptr;
    QLabel* m_lblFit = nullptr;

    std::string m_selectedFileName;  // SelectedFileName, from the skin picker
    std::string m_meshPackageName;   // MeshPackageName, from the custom mesh search
    std::optional<app::skin_index::SkinTraits> m_skinTraits;  // of the chosen skin, when it could be read
    bool m_loaded = false;
};

} // namespace app::builder

/// The window under its own name, as the main window's opener uses it.
using frmCreateNPCpackage = app::builder::frmCreateNPCpackage;
