#pragma once
// What the diagnostics windows share, and the manage windows with them: a
// dialog that does its work once, right after it first appears, and the
// buttons and boxes every window has.
#include <string>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace app::diagnostics {

/// A modal dialog whose Form_Activate runs once, after the window has had
/// the chance to paint itself.
class ActivatedDialog : public QDialog {
public:
    explicit ActivatedDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

protected:
    virtual void Form_Activate() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool m_activated = false;
};

/// A viewer: the opener sets FileName, the full path of a replacement
/// package, before showing it.
class FileNameDialog : public ActivatedDialog {
public:
    using ActivatedDialog::ActivatedDialog;
    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& fileName() const { return m_fileName; }

protected:
    std::string m_fileName;
};

QPushButton* actionButton(const char* objectName, const char* caption, QWidget* parent);
/// cmdFocus: takes the keyboard focus from a clicked button.
QPushButton* focusSink(QWidget* parent);
/// The bottom row of a window: the Exit button at the right.
QHBoxLayout* exitRow(QPushButton* exitButton);
/// A box that shows text the user cannot edit.
QLineEdit* readOnlyBox(const char* objectName, QWidget* parent);

} // namespace app::diagnostics
