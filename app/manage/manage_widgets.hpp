#pragma once
// What the manage and set windows share: a tool dialog whose Form_Activate
// runs on every activation, plain and picture buttons that never become the
// default button, the focus sink outside the visible area, and the package
// viewers they open.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QStyle>

class QLabel;
class QListWidget;
class QPushButton;

namespace app::manage {

/// A modal tool window; formActivate() runs when it is shown and each time
/// it comes back to the front.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    virtual void formActivate() = 0;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent);
/// A picture button with a tooltip; the picture is one of the style's icons.
QPushButton* makePictureButton(QStyle::StandardPixmap picture, const QString& tooltip, const char* name,
                               QWidget* parent);
/// cmdFocus, placed outside the visible area.
QPushButton* makeFocusSink(QWidget* parent);
QLabel* makeLabel(const char* text, const char* name, QWidget* parent);
/// An unsorted list box.
QListWidget* makeList(const char* name, QWidget* parent);
/// The selected entry's text, or empty text when none is selected.
std::string selectedText(const QListWidget& list);
/// Fills a list box with names, in order.
void fillList(QListWidget& list, const std::vector<std::string>& names);

/// The preview (frmView) and details (frmRepPackDetails) windows, shown
/// modally over owner for the package at a full path. Tests put their own in
/// place; an empty function puts the real window back.
using PackageViewer = std::function<void(QWidget* owner, const std::string& path)>;
void setPackageViewers(PackageViewer preview, PackageViewer details);
void showPreview(QWidget* owner, const std::string& path);
void showDetails(QWidget* owner, const std::string& path);

} // namespace app::manage
