#include "app/shell/qt_message_service.hpp"

#include <utility>

#include <QAbstractButton>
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

// A box shows this many lines of its text at most, and words (paths) of
// this many characters at most: a list of hundreds of damaged files would
// otherwise make a box taller than the screen (its OK button off the
// bottom edge), and a long path one wider than it.
constexpr int kShownLines = 8;
constexpr int kShownLineLength = 110;
constexpr int kDetailHeight = 240;

/// A word longer than kShownLineLength (a path without spaces), its middle
/// cut out: the box cannot wrap it.
QString shortWords(const QString& line)
{
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& word : words)
        if (word.size() > kShownLineLength) {
            const qsizetype half = kShownLineLength / 2 - 1;
            word = word.left(half) + QStringLiteral("\u2026") + word.right(half);
        }
    return words.join(QLatin1Char(' '));
}

/// The text a box shows, and the whole text for its scrollable detail area
/// when the box cannot show all of it (else empty text).
std::pair<QString, QString> boxText(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool cut = lines.size() > kShownLines;
    QStringList shown;
    for (qsizetype k = 0; k < lines.size() && k < kShownLines; ++k) {
        shown << shortWords(lines[k]);
        cut = cut || shown.back() != lines[k];
    }
    if (!cut)
        return {text, QString()};
    shown << QString() << QStringLiteral("The whole text is below.");
    return {shown.join(QLatin1Char('\n')), text};
}

/// Gives box's detail area room to be read, at a height that keeps the box
/// within the screen. Qt fixes the box's height, so a minimum alone would
/// conflict with it and push the text below the bottom edge.
void sizeDetailArea(QMessageBox& box)
{
    if (auto* area = box.findChild<QTextEdit*>()) {
        area->setMinimumWidth(560);
        area->setFixedHeight(kDetailHeight);
    }
}

/// Puts details into box's scrollable detail area, shown at once.
void showDetails(QMessageBox& box, const QString& details)
{
    box.setDetailedText(details);
    sizeDetailArea(box);
    // The area starts folded behind "Show Details..."; a player who was told
    // the text is below should not have to look for it.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            button->click();
}

/// A box over text, long texts cut down with the whole in the detail area.
void setBoxText(QMessageBox& box, const std::string& text)
{
    const auto [shown, whole] = boxText(messageText(text));
    box.setText(shown);
    if (!whole.isEmpty())
        showDetails(box, whole);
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
    QMessageBox box(qtIcon(icon), fromNative(title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    setBoxText(box, text);
    fitTitle(box);
    box.exec();
}

void QtMessageService::messageWithDetails(const std::string& title, const std::string& text,
                                          const std::string& details, platform::MessageIcon icon)
{
    QMessageBox box(qtIcon(icon), fromNative(title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    const auto [shown, whole] = boxText(messageText(text));
    box.setText(shown);
    box.setDetailedText(messageText(details));
    fitTitle(box);
    // The detail is several long lines. A text too long for the box goes
    // first in the area, then the detail, and the area is open: the box said
    // the text is below.
    if (whole.isEmpty())
        sizeDetailArea(box);
    else
        showDetails(box, whole + QStringLiteral("\n\n") + messageText(details));
    box.exec();
}

void QtMessageService::damagedFiles(const std::vector<platform::DamagedFile>& files)
{
    if (!files.empty())
        message("Damaged Packages", platform::damagedFilesText(files, files.size()), platform::MessageIcon::Exclamation);
}

platform::Answer QtMessageService::askYesNo(const std::string& title, const std::string& text)
{
    QMessageBox box(QMessageBox::Question, fromNative(title), QString(), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    setBoxText(box, text);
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
