#include "app/shell/qt_message_service.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QStringList>
#include <QTextEdit>

namespace app::shell {
namespace {

QString fromNative(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

// Message texts join their lines with CR LF; Qt shows a lone LF.
QString messageText(const std::string& text)
{
    QString shown = fromNative(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QMessageBox::Icon qtIcon(platform::MessageIcon icon)
{
    switch (icon) {
    case platform::MessageIcon::Information: return QMessageBox::Information;
    case platform::MessageIcon::Exclamation: return QMessageBox::Warning;
    case platform::MessageIcon::Critical: return QMessageBox::Critical;
    case platform::MessageIcon::Question: return QMessageBox::Question;
    case platform::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

/// Widens box so that a window manager need not cut its title: the title's
/// width plus room for the frame's icon and buttons.
void fitTitle(QMessageBox& box)
{
    constexpr int kTitleBarExtras = 160;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

std::optional<std::string> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path.toLocal8Bit().toStdString();
}

} // namespace

QString qtFileFilter(const std::string& filter)
{
    const QString text = fromNative(filter);
    if (!text.contains(QLatin1Char('|')))
        return text;
    const QStringList parts = text.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (parts[i].contains(patterns) ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString qtSelectedFilter(const std::string& filter, int index)
{
    const QStringList filters = qtFileFilter(filter).split(QStringLiteral(";;"));
    return index >= 0 && index < filters.size() ? filters[index] : QString();
}

void QtMessageService::message(const std::string& title, const std::string& text, platform::MessageIcon icon)
{
    QMessageBox box(qtIcon(icon), fromNative(title), messageText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    fitTitle(box);
    box.exec();
}

void QtMessageService::messageWithDetails(const std::string& title, const std::string& text,
                                          const std::string& details, platform::MessageIcon icon)
{
    QMessageBox box(qtIcon(icon), fromNative(title), messageText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(messageText(details));
    fitTitle(box);
    // The detail is several long lines: give it room to be read. Qt fixes
    // the box's height, so a minimum alone would conflict with it and push
    // the text below the bottom edge.
    if (auto* shown = box.findChild<QTextEdit*>()) {
        shown->setMinimumWidth(560);
        shown->setFixedHeight(240);
    }
    box.exec();
}

platform::Answer QtMessageService::askYesNo(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Question, fromNative(title), messageText(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    fitTitle(box);
    return box.exec() == QMessageBox::Yes ? platform::Answer::Yes : platform::Answer::No;
}

std::optional<std::string> QtMessageService::openFileName(const std::string& title, const std::string& filter,
                                                          const std::string& folder, int selectedFilter)
{
    QString selected = qtSelectedFilter(filter, selectedFilter);
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), fromNative(title), fromNative(folder),
                                               qtFileFilter(filter), &selected));
}

std::vector<std::string> QtMessageService::openFileNames(const std::string& title, const std::string& filter,
                                                        const std::string& folder, int selectedFilter)
{
    QString selected = qtSelectedFilter(filter, selectedFilter);
    std::vector<std::string> names;
    for (const QString& name : QFileDialog::getOpenFileNames(QApplication::activeWindow(), fromNative(title),
                                                             fromNative(folder), qtFileFilter(filter), &selected))
        if (const auto one = chosen(name))
            names.push_back(*one);
    return names;
}

std::optional<std::string> QtMessageService::saveFileName(const std::string& title, const std::string& filter,
                                                          const std::string& folder, int selectedFilter)
{
    QString selected = qtSelectedFilter(filter, selectedFilter);
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), fromNative(title), fromNative(folder),
                                               qtFileFilter(filter), &selected));
}

} // namespace app::shell
