#pragma once
// What the manage and set windows share: a tool dialog whose Form_Activate
// runs on every activation, picture buttons that never become the default
// button, the selected NPC and stored package parts of the two windows over
// the NPC selector, and the package viewers they open. Plain buttons, the
// focus sink, read-only boxes and the exit row are the diagnostics windows'.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <QDialog>
#include <QStyle>

#include "app/diagnostics/window_parts.hpp"
#include "platform/message_service.hpp"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace app::builder {
class NpcSelector;
}

namespace app::manage {

using diagnostics::actionButton;
using diagnostics::exitRow;
using diagnostics::focusSink;
using diagnostics::readOnlyBox;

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

/// A picture button with a tooltip; the picture is one of the style's icons.
QPushButton* makePictureButton(QStyle::StandardPixmap picture, const QString& tooltip, const char* name,
                               QWidget* parent);
QLabel* makeLabel(const char* text, const char* name, QWidget* parent);
/// An unsorted list box.
QListWidget* makeList(const char* name, QWidget* parent);
/// The selected entry's text, or empty text when none is selected.
std::string selectedText(const QListWidget& list);
/// Text in the system's own encoding (file names, set entries) as shown.
QString localText(const std::string& text);
/// Fills a list box with names, in order.
void fillList(QListWidget& list, const std::vector<std::string>& names);
/// Keeps buttons that act on the selected entry of list enabled only while
/// an entry is selected.
void enableWhileSelected(QListWidget& list, std::initializer_list<QPushButton*> buttons);
/// Keeps picture buttons that act on the selected entry of list enabled
/// while the list has entries, so that Tab reaches them before an entry is
/// chosen; pressed then, they say to choose one (box titled
/// kNothingChosenTitle) instead of acting. While the list is empty they are
/// disabled, their tooltip saying why (emptyReason).
void enableWhileListed(QListWidget& list, std::initializer_list<QPushButton*> buttons, const QString& emptyReason,
                       platform::MessageService& messages);
inline constexpr const char* kNothingChosenTitle = "No Package Chosen";
inline constexpr const char* kNothingChosenText = "Choose a stored package in the list first.";

/// The row under the selector strip: "Selected NPC" and the NPC's name.
QHBoxLayout* selectedNpcRow(builder::NpcSelector& selector, QWidget* parent);
/// The stored packages of the selected NPC: the heading over the list and
/// the buttons beside it, top down.
QVBoxLayout* storedColumn(QListWidget* list, std::initializer_list<QPushButton*> buttons, QWidget* parent);
/// Form_Activate of a window over the selector: moved up on a small screen
/// when first shown, then the selector's own activation.
void activateSelectorWindow(const char* module, QDialog& window, bool& placed, builder::NpcSelector& selector);
/// cmdViewSaved_Click: the preview of the stored package selected in list;
/// listAgain runs when that package is gone (the viewer names it).
void viewSelectedStored(const char* module, QDialog& window, QPushButton& focus, const QListWidget& list,
                        const builder::NpcSelector& selector, const std::function<void()>& listAgain);
/// cmdExit_Click: closes the window as accepted.
void acceptExit(const char* module, QDialog& window, QPushButton& focus);

/// The preview (frmView) and details (frmRepPackDetails) windows, shown
/// modally over owner for the package at a full path. Tests put their own in
/// place; an empty function puts the real window back.
using PackageViewer = std::function<void(QWidget* owner, const std::string& path)>;
void setPackageViewers(PackageViewer preview, PackageViewer details);
void showPreview(QWidget* owner, const std::string& path);
void showDetails(QWidget* owner, const std::string& path);

} // namespace app::manage
