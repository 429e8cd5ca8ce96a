#pragma once
// frmView, "Selected File Preview": the texture of the skin a replacement
// package was made from, drawn stretched to 512 x 512. The opener sets
// FileName (the package's full path) and shows the window modally; the
// work is done when the window appears.
#include <string>

#include <QImage>

#include "app/diagnostics/window_parts.hpp"

class QPushButton;

namespace app::builder {
class CanvasBox;
}

namespace app::diagnostics {

class frmView : public FileNameDialog {
    Q_OBJECT
public:
    explicit frmView(QWidget* parent = nullptr);

    /// What picPreview shows (black until something is drawn).
    const QImage& previewImage() const;

protected:
    void Form_Activate() override;

private slots:
    void cmdExit_Click();
    void cmd3DPreview_Click();

private:
    app::builder::CanvasBox* m_picPreview = nullptr;
    QImage m_picLoad;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmd3DPreview = nullptr;
    std::string m_skinPackagePath;  // found by the activation; empty when not found
    QPushButton* m_cmdFocus = nullptr;
};

} // namespace app::diagnostics
