#pragma once
// frmRepPackDetails, "NPC Replacement Package Details": when a replacement
// package was made and from which skin package. The opener sets FileName
// (the package's full path) and shows the window modally; the boxes are
// filled when the window appears.
#include <string>

#include "app/diagnostics/window_parts.hpp"

class QLineEdit;
class QPushButton;

namespace app::diagnostics {

class frmRepPackDetails : public FileNameDialog {
    Q_OBJECT
public:
    explicit frmRepPackDetails(QWidget* parent = nullptr);

    /// The texts of txtDate and txtSkinPackage.
    std::string dateText() const;
    std::string skinPackageText() const;

protected:
    void Form_Activate() override;

private slots:
    void cmdExit_Click();

private:
    QLineEdit* m_txtDate = nullptr;
    QLineEdit* m_txtSkinPackage = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdFocus = nullptr;
};

} // namespace app::diagnostics
