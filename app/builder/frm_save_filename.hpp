#pragma once
// The save-name dialog: lists the replacement packages already stored for an
// NPC and asks for the name of the new one. The caller sets SavePath, runs
// exec() and reads SaveFilename, which is empty unless OK closed the dialog.
#include <string>

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace app::builder {

class frmSaveFilename : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveFilename(QWidget* parent = nullptr);

    /// The NPC's storage folder, without a trailing separator.
    void setSavePath(const std::string& savePath) { m_savePath = savePath; }
    /// SavePath + "/" + the name, or empty text when cancelled.
    const std::string& saveFilename() const { return m_saveFilename; }

    /// Closing by the frame or Escape counts as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void lstFiles_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    void msFillList();
    /// True when the key press was consumed.
    bool txtFilename_KeyPress(int characterCode);

    QListWidget* m_lstFiles = nullptr;
    QLineEdit* m_txtFilename = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    std::string m_savePath;
    std::string m_saveFilename;
    bool m_loaded = false;
};

} // namespace app::builder
