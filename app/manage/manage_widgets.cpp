#include "app/manage/manage_widgets.hpp"

#include "app/diagnostics/frm_rep_pack_details.hpp"
#include "app/diagnostics/frm_view.hpp"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace app::manage {

namespace {
struct Viewers {
    PackageViewer preview;
    PackageViewer details;
};

template <class Viewer>
void showViewer(QWidget* owner, const std::string& path)
{
    Viewer viewer(owner);
    viewer.setFileName(path);
    viewer.exec();
}

Viewers& viewers()
{
    static Viewers registered{&showViewer<diagnostics::frmView>, &showViewer<diagnostics::frmRepPackDetails>};
    return registered;
}
} // namespace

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

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QPushButton* makePictureButton(QStyle::StandardPixmap picture, const QString& tooltip, const char* name,
                               QWidget* parent)
{
    QPushButton* button = makeButton({}, name, parent);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    return button;
}

QPushButton* makeFocusSink(QWidget* parent)
{
    QPushButton* sink = makeButton(QStringLiteral("Focus"), "cmdFocus", parent);
    sink->setGeometry(-200, -200, 10, 10);
    return sink;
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

std::string selectedText(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected())
        return {};
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

void fillList(QListWidget& list, const std::vector<std::string>& names)
{
    list.clear();
    // The name's own bytes ride along, so a name the locale cannot show
    // exactly still names the right file.
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
        item->setData(Qt::UserRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
        list.addItem(item);
    }
}

void setPackageViewers(PackageViewer preview, PackageViewer details)
{
    viewers() = {preview ? std::move(preview) : &showViewer<diagnostics::frmView>,
                 details ? std::move(details) : &showViewer<diagnostics::frmRepPackDetails>};
}

void showPreview(QWidget* owner, const std::string& path)
{
    if (viewers().preview)
        viewers().preview(owner, path);
}

void showDetails(QWidget* owner, const std::string& path)
{
    if (viewers().details)
        viewers().details(owner, path);
}

} // namespace app::manage
