/*
 * Builds the shared pieces of the manage and set windows and keeps their buttons in step with
 * their lists. fillList stores each name's raw bytes in its item, and selectedText reads those
 * bytes back, so the enable helpers, viewSelectedStored and callers all judge a choice by the same
 * test. The enable helpers hook the list and its model, copying the buttons and first tooltips
 * into lambdas that live as long as the list. showPreview and showDetails first check that the
 * package exists, then call whichever viewer setPackageViewers last stored.
 */
#include "app/manage/manage_widgets.hpp"

#include "app/builder/npc_selector.hpp"
#include "app/builder/window_support.hpp"
#include "app/diagnostics/frm_rep_pack_details.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "app/diagnostics/viewer_logic.hpp"
#include "app/manage/manage_logic.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace app::manage {

namespace {
// Runs one viewer as a stack object: exec() returns when the window closes, and the window is
// destroyed when this function returns.
template <class Viewer>
void showViewer(QWidget* owner, const std::string& path)
{
    Viewer viewer(owner);
    viewer.setFileName(path);
    viewer.exec();
}

/// The viewers in use; never empty functions.
struct Viewers {
    PackageViewer preview = &showViewer<diagnostics::frmView>;
    PackageViewer details = &showViewer<diagnostics::frmRepPackDetails>;
};

// A function-local static holds the viewers, so the real windows are set up on first use and later
// calls see whatever setPackageViewers last stored.
Viewers& viewers()
{
    static Viewers registered;
    return registered;
}
} // namespace

// The base handling runs first so the window is shown before formActivate. event() also calls
// formActivate on WindowActivate, so it runs on the first show and again on every return to the
// front.
void ToolDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    formActivate();
}

bool ToolDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(event);
}

// The caption is empty, so the tooltip and accessible name are the button's only text. The icon
// comes from the application style at 24 x 24 pixels.
QPushButton* makePictureButton(QStyle::StandardPixmap picture, const QString& tooltip, const char* name,
                               QWidget* parent)
{
    QPushButton* button = actionButton(name, "", parent);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);  // a picture has no caption for a screen reader to read
    return button;
}

QLabel* makeLabel(const char* text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QListWidget* makeList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSortingEnabled(false);
    return list;
}

// A current item is not enough: it must also be selected. The result is the raw bytes fillList
// stored under Qt::UserRole, not the shown text, so an item without that data gives empty text.
std::string selectedText(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected())
        return {};
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

// Passing the size keeps any bytes after an embedded zero.
QString localText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void fillList(QListWidget& list, const std::vector<std::string>& names)
{
    // clear() deletes the old items, so no pointer to them survives a refill.
    list.clear();
    // The name's own bytes ride along, so a name the locale cannot show
    // exactly still names the right file.
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(localText(name));
        item->setData(Qt::UserRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
        list.addItem(item);
    }
}

void enableWhileSelected(QListWidget& list, std::initializer_list<QPushButton*> buttons)
{
    // The initializer_list's array ends with this call, so the buttons are copied into a vector
    // the lambda owns.
    const std::vector<QPushButton*> acting(buttons);
    // The list's model still signals while the window takes the list down;
    // by then it is no longer a list and the buttons may be gone.
    QObject* const listObject = &list;
    const auto update = [listObject, acting] {
        const auto* current = qobject_cast<const QListWidget*>(listObject);
        if (!current)
            return;
        const bool selected = !selectedText(*current).empty();
        for (QPushButton* button : acting)
            button->setEnabled(selected);
    };
    // These hooks cover a new choice, a moved current row, clear() resetting the model and removed
    // rows. With the list as context, all of them are dropped when the list goes.
    QObject::connect(&list, &QListWidget::itemSelectionChanged, &list, update);
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, update);
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, update);
    QObject::connect(list.model(), &QAbstractItemModel::rowsRemoved, &list, update);
    // Sets the starting state, since no signal fires until the list changes.
    update();
}

void enableWhileListed(QListWidget& list, std::initializer_list<QPushButton*> buttons, const QString& emptyReason,
                       platform::MessageService& messages)
{
    // Each tooltip is read once, here, so the note is always built from the first text and never
    // piles up. With tooltip View and reason Empty, the tooltip becomes View (Empty) and later
    // returns to View.
    const std::vector<std::pair<QPushButton*, QString>> acting = [&] {
        std::vector<std::pair<QPushButton*, QString>> tips;
        for (QPushButton* button : buttons)
            tips.emplace_back(button, button->toolTip());
        return tips;
    }();
    QObject* const listObject = &list;
    const auto update = [listObject, acting, emptyReason] {
        const auto* current = qobject_cast<const QListWidget*>(listObject);
        if (!current)
            return;  // the window is taking the list down
        // Enablement follows the count only, not the choice; a press with nothing chosen is met by
        // the click hook below.
        const bool listed = current->count() > 0;
        for (const auto& [button, tip] : acting) {
            button->setEnabled(listed);
            button->setToolTip(listed ? tip : tip + QStringLiteral(" (") + emptyReason + QStringLiteral(")"));
        }
    };
    // rowsInserted is watched as well, because a list that gains rows must enable its buttons.
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, update);
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, &list, update);
    QObject::connect(list.model(), &QAbstractItemModel::rowsRemoved, &list, update);
    // Runs after the button's own handler, which does nothing without a choice.
    for (const auto& entry : acting)
        QObject::connect(entry.first, &QPushButton::clicked, &list, [&list, &messages] {
            if (selectedText(list).empty())
                messages.message(kNothingChosenTitle, kNothingChosenText, platform::MessageIcon::Information);
        });
    update();
}

// The name box and the trailing stretch both have factor 1, so they split the spare width of the
// row after the label.
QHBoxLayout* selectedNpcRow(builder::NpcSelector& selector, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(makeLabel("Selected NPC", "Label5", parent));
    row->addWidget(selector.nameBox(), 1);
    row->addStretch(1);
    return row;
}

// The list takes all spare width. The trailing stretch in the button column packs the buttons at
// the top, in the order given.
QVBoxLayout* storedColumn(QListWidget* list, std::initializer_list<QPushButton*> buttons, QWidget* parent)
{
    auto* storedButtons = new QVBoxLayout;
    for (QPushButton* b : buttons)
        storedButtons->addWidget(b);
    storedButtons->addStretch();
    auto* storedRow = new QHBoxLayout;
    storedRow->addWidget(list, 1);
    storedRow->addLayout(storedButtons);
    auto* stored = new QVBoxLayout;
    stored->addWidget(makeLabel("Saved NPC Replacements of This Type:", "Label1", parent));
    stored->addLayout(storedRow);
    return stored;
}

// placed belongs to the caller and persists between activations, so the small-screen move happens
// once, while the selector's activation runs every time.
void activateSelectorWindow(const char* module, QDialog& window, bool& placed, builder::NpcSelector& selector)
{
    platform::guardedVoid(module, "Form_Activate", [&] {
        glngErrLocation = 1000;
        if (!placed) {
            placed = true;
            builder::moveTopOnSmallScreen(window);
        }
        selector.formActivate();
    });
}

// Focus moves first, and nothing happens without a choice. Otherwise the path is built from the
// selector's NPC code and the entry's raw bytes. If the file is absent once the preview returns,
// listAgain runs so the list no longer shows it.
void viewSelectedStored(const char* module, QDialog& window, QPushButton& focus, const QListWidget& list,
                        const builder::NpcSelector& selector, const std::function<void()>& listAgain)
{
    platform::guardedVoid(module, "cmdViewSaved_Click", [&] {
        glngErrLocation = 1000;
        focus.setFocus();
        const std::string selected = selectedText(list);
        if (selected.empty())
            return;
        const std::string path = storedPath(selector.npcCode(), selected);
        showPreview(&window, path);  // names a package that is gone, as its viewer does
        if (!platform::fileExists(path))
            listAgain();
    });
}

void acceptExit(const char* module, QDialog& window, QPushButton& focus)
{
    platform::guardedVoid(module, "cmdExit_Click", [&] {
        glngErrLocation = 1000;
        focus.setFocus();
        window.accept();
    });
}

// A default Viewers supplies the real window for each empty argument, so two empty functions
// restore both.
void setPackageViewers(PackageViewer preview, PackageViewer details)
{
    const Viewers real;
    viewers() = {preview ? std::move(preview) : real.preview, details ? std::move(details) : real.details};
}

// A package that is gone gets its message here, over the opener, rather
// than an empty viewer.
void showPreview(QWidget* owner, const std::string& path)
{
    if (!diagnostics::reportMissingPackage(path))
        viewers().preview(owner, path);
}

// Same existence check as showPreview, for the details window.
void showDetails(QWidget* owner, const std::string& path)
{
    if (!diagnostics::reportMissingPackage(path))
        viewers().details(owner, path);
}

} // namespace app::manage
