// The save-name dialog takes no name that cannot be a stored package's file:
// none starting with "." and none longer than the file system allows.
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builder/frm_save_filename.hpp"
#include "app/builder/save_name_logic.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(SaveNameLimits, ALeadingDotIsNotTakenAndTheBoxStopsAtTheLongestName)
{
    test_support::TempDir folder;
    app::builder::frmSaveFilename dialog;
    dialog.setSavePath(folder.path());
    dialog.show();
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename"));
    ASSERT_NE(box, nullptr);

    QTest::keyClicks(box, QStringLiteral(".hidden"));
    EXPECT_EQ(box->text(), QStringLiteral("hidden"));
    box->setCursorPosition(0);
    QTest::keyClicks(box, QStringLiteral("."));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral(".x"));
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    QTest::keyClicks(box, QStringLiteral(".y"));
    EXPECT_EQ(box->text(), QStringLiteral("x.y"));

    box->clear();
    QTest::keyClicks(box, QString(300, QLatin1Char('n')));
    EXPECT_EQ(box->text().size(), app::builder::kMaxTypedNameLength);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.saveFilename(), folder.path() + "/" + std::string(247, 'n'));
}

TEST(SaveNameLimits, UsableNames)
{
    using app::builder::isUsableName;
    EXPECT_TRUE(isUsableName("my maid"));
    EXPECT_TRUE(isUsableName("a.b"));
    EXPECT_TRUE(isUsableName(std::string(247, 'n')));
    EXPECT_TRUE(isUsableName(std::string(247, 'n') + ".PACKAGE"));
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string(".hidden"),
                                   std::string(248, 'n'), std::string(248, 'n') + ".package"})
        EXPECT_FALSE(isUsableName(name)) << name.size();
    // A pasted name with a leading "." gives no result; OK does nothing.
    EXPECT_EQ(app::builder::saveFilenameFor("/store", ".hidden"), "");
}

} // namespace
