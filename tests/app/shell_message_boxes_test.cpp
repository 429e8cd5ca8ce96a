// The message boxes the player sees: each is wide enough that a window
// manager need not cut its title, whatever the length of its text, and a
// box's detail text, once shown, lies wholly inside the box.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/shell/qt_message_service.hpp"
#include "tests/app/builder/modal_driver.hpp"

namespace {

using platform::MessageIcon;

// A title bar also holds the window's icon and its buttons; at the sizes
// desktops use these take well over this much.
constexpr int kTitleBarButtonsRoom = 120;

struct Shown {
    bool seen = false;
    QString title;
    int width = 0;
};

/// Calls show (which runs a box until it is answered) and notes the box
/// while it is on screen, then answers it.
Shown whileShown(const std::function<void()>& show)
{
    Shown shown;
    tests::whenShown<QMessageBox>([&shown](QMessageBox& box) {
        shown = {true, box.windowTitle(), box.width()};
        box.done(QMessageBox::No);
    });
    show();
    return shown;
}

int titleWidth(const QString& title)
{
    QFont font = QApplication::font("QMessageBox");
    font.setBold(true);  // title bars mostly draw their text bold
    return QFontMetrics(font).horizontalAdvance(title);
}

TEST(MessageBoxes, EveryKindOfBoxIsWideEnoughForItsTitle)
{
    app::shell::QtMessageService messages;
    const std::pair<const char*, std::function<void(const std::string&)>> kinds[] = {
        {"message", [&](const std::string& title) { messages.message(title, "Done.", MessageIcon::Information); }},
        {"message with details",
         [&](const std::string& title) { messages.messageWithDetails(title, "Not found.", "x", MessageIcon::Critical); }},
        {"question", [&](const std::string& title) { messages.askYesNo(title, "Sure?"); }},
    };
    const char* const titles[] = {"Operation Successful", "Replacement Package Not Found!",
                                  "Error - Mail Program Not Found", "NPC Specific Information", "Search Complete"};
    for (const auto& [kind, show] : kinds) {
        for (const char* title : titles) {
            SCOPED_TRACE(std::string(kind) + ": " + title);
            const Shown shown = whileShown([&, &show = show] { show(title); });
            ASSERT_TRUE(shown.seen);
            EXPECT_EQ(shown.title, QString::fromLatin1(title));
            EXPECT_GE(shown.width, titleWidth(shown.title) + kTitleBarButtonsRoom);
        }
    }
}

TEST(MessageBoxes, ShownDetailTextLiesWhollyInsideTheBox)
{
    app::shell::QtMessageService messages;
    QRect box, text;
    tests::whenShown<QMessageBox>([&](QMessageBox& shown) {
        for (QAbstractButton* button : shown.buttons())
            if (shown.buttonRole(button) == QMessageBox::ActionRole)
                button->click();  // "Show Details..."
        QTimer::singleShot(0, [&box, &text, dialog = &shown] {
            const auto* detail = dialog->findChild<QTextEdit*>();
            box = dialog->rect();
            text = QRect(detail->mapTo(dialog, QPoint(0, 0)), detail->size());
            dialog->done(QMessageBox::Ok);
        });
    });
    messages.messageWithDetails("CRITICAL ERROR", "Skin package file not found!!!",
                                "Skin package: maid.package\nLooked for below: /Downloads", MessageIcon::Critical);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(box.contains(text)) << "text " << text.y() << "+" << text.height() << " in a box " << box.height()
                                    << " high";
}

// A box over hundreds of long lines (the damaged files of a big search)
// stays within a 1280 x 800 screen, its buttons inside it, with the whole
// text in its detail area.
TEST(MessageBoxes, ALongListShowsAFewLinesAndTheRestInAScrollableArea)
{
    app::shell::QtMessageService messages;
    std::vector<platform::DamagedFile> damaged;
    for (int k = 0; k < 300; ++k)
        damaged.push_back({"/home/player/.wine/drive_c/users/player/Documents/EA Games/The Sims 2/Downloads/"
                           "Some Creator's Very Long Folder Name/skin_" + std::to_string(k) + "_" +
                               std::string(80, 'x') + ".package",
                           "Input past end of file"});
    std::string lines;
    for (int k = 0; k < 300; ++k)
        lines += "line " + std::to_string(k) + "\n";
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"damaged files", [&] { messages.damagedFiles(damaged); }},
        {"message", [&] { messages.message("Long", lines + "the end", MessageIcon::Information); }},
        {"question", [&] { messages.askYesNo("Long", lines + "the end?"); }},
        {"message with details",
         [&] { messages.messageWithDetails("Long", lines + "the end", "detail", MessageIcon::Critical); }},
    };
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        QSize size;
        bool buttonsInside = false;
        QString area;
        tests::whenShown<QMessageBox>([&](QMessageBox& shown) {
            QTimer::singleShot(0, [&, dialog = &shown] {
                size = dialog->frameGeometry().size();
                buttonsInside = !dialog->buttons().isEmpty();
                for (QAbstractButton* button : dialog->buttons())
                    if (button->isVisible())
                        buttonsInside = buttonsInside &&
                                        dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()));
                if (const auto* detail = dialog->findChild<QTextEdit*>(); detail && detail->isVisible())
                    area = detail->toPlainText();
                dialog->done(QMessageBox::Ok);
            });
        });
        show();
        EXPECT_LE(size.height(), 800);
        EXPECT_LE(size.width(), 1280);
        EXPECT_TRUE(buttonsInside);
        EXPECT_TRUE(area.contains(QStringLiteral("skin_299_")) || area.contains(QStringLiteral("line 299")))
            << area.left(200).toStdString();
    }
}

} // namespace
