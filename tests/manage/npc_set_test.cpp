// The set file: the writer's exact bytes, the line rule, the overlay read and
// the names a set entry may hold.
#include <gtest/gtest.h>

#include "app/manage/npc_set.hpp"
#include "platform/error_trap.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using app::manage::NpcSetTable;
using test_support::readFile;
using test_support::writeFile;

// The catalogue is loaded so that codes can be mapped to NPCs.
struct NpcSetTest : ::testing::Test {
    test_support::TempDir dir;
    void SetUp() override { core::catalogue::loadCatalogue(); }
};

// An empty set writes an empty file. Filled cells are written in ascending code order with CRLF
// line ends, including code 550, which has no NPC. A name containing "=" survives because only the
// first "=" splits a line, and the file reads back equal to the set.
TEST_F(NpcSetTest, WriterGivesAscendingCrLfLinesAndNothingForAnEmptySet)
{
    NpcSetTable set;
    app::manage::writeSetFile(dir.file("empty.npcset"), set);
    EXPECT_EQ(readFile(dir.file("empty.npcset")), "");

    set.at(201) = "red_waiter.package";
    set.at(0) = "blue_maid.package";
    set.at(550) = "x=y";  // a cell of no NPC is written back as well
    app::manage::writeSetFile(dir.file("two.npcset"), set);
    EXPECT_EQ(readFile(dir.file("two.npcset")), "0=blue_maid.package\r\n201=red_waiter.package\r\n550=x=y\r\n");

    NpcSetTable back;
    app::manage::readSetFile(dir.file("two.npcset"), back);
    EXPECT_EQ(back, set);
}

// The code part is read leniently. Leading spaces are skipped, trailing junk is ignored, and no
// digits gives 0. An exact half rounds to the even number (2.5 to 2, 3.5 to 4, 0.5 to 0), other
// fractions round to the nearest number (2.51 to 3), and a sign is accepted. The name is
// everything after the first "=", spaces included.
TEST_F(NpcSetTest, LineRuleReadsTheCodeLenientlyAndKeepsTheNameUnchanged)
{
    struct Case {
        const char* line;
        std::int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {"0=blue.package", 0, "blue.package"},
        {"   5=a", 5, "a"},
        {"12abc=a", 12, "a"},
        {"=a", 0, "a"},
        {"maid=a", 0, "a"},
        {"201=", 201, ""},
        {"7=a=b", 7, "a=b"},
        {"8= spaced name ", 8, " spaced name "},
        {"2.5=a", 2, "a"},
        {"3.5=a", 4, "a"},
        {"2.51=a", 3, "a"},
        {"0.5=a", 0, "a"},
        {"+29.4=a", 29, "a"},
        {"-0.4=a", 0, "a"},
    };
    for (const Case& c : cases) {
        const auto parsed = app::manage::parseSetLine(c.line);
        EXPECT_EQ(parsed.npcCode, c.code) << c.line;
        EXPECT_EQ(parsed.fileName, c.name) << c.line;
    }
}

TEST_F(NpcSetTest, CodesOutsideTheTableAndLinesWithoutEqualsFail)
{
    // Within EXPECT_THROW either the parse or the lookup may throw. The failing inputs are lines
    // without "=", codes 51 and 99 inside the table's range, 600, -1, and numbers too big for 32
    // bits.
    for (const char* line : {"", "no equals", "51=a", "99=a", "600=a", "-1=a", "99999999999=a", "2147483648=a"}) {
        EXPECT_THROW(app::manage::locateNpcCode(app::manage::parseSetLine(line).npcCode), platform::RunError)
            << line;
    }
    // Each valid code is found at a place that rebuilds it as edition * 100 + slot.
    for (const std::int32_t code : {0, 29, 50, 150, 550}) {
        const auto where = app::manage::locateNpcCode(code);
        EXPECT_EQ(where.edition * 100 + where.slot, code);
    }
}

// Lines may end in CRLF, LF or a lone CR. A later line for the same code wins, an empty name
// clears the cell, and codes the file does not mention keep their values.
TEST_F(NpcSetTest, ReadingOverlaysTheTableAndStopsAtTheFirstBadLine)
{
    NpcSetTable set;
    set.at(1) = "kept.package";
    set.at(2) = "cleared.package";
    writeFile(dir.file("a.npcset"), "0=first\r\n2=\n0=second\r300=x\r\n");
    app::manage::readSetFile(dir.file("a.npcset"), set);
    EXPECT_EQ(set.at(0), "second");
    EXPECT_EQ(set.at(1), "kept.package");
    EXPECT_EQ(set.at(2), "");
    EXPECT_EQ(set.at(300), "x");

    // The empty second line is a bad line: lines before it are already applied and lines after it
    // are not.
    writeFile(dir.file("bad.npcset"), "3=before\r\n\r\n4=after\r\n");
    EXPECT_THROW(app::manage::readSetFile(dir.file("bad.npcset"), set), platform::RunError);
    EXPECT_EQ(set.at(3), "before");
    EXPECT_EQ(set.at(4), "");
    EXPECT_THROW(app::manage::readSetFile(dir.file("missing.npcset"), set), platform::RunError);

    // Junk and a huge line without "=" fail like any bad line, without harm.
    std::string junk(1 << 19, 'x');
    junk += std::string("\r\n\0\xff\x01=", 6);
    writeFile(dir.file("junk.npcset"), junk);
    EXPECT_THROW(app::manage::readSetFile(dir.file("junk.npcset"), set), platform::RunError);
}

TEST_F(NpcSetTest, SetExtensionAndPlainNames)
{
    // The extension is added unless the name already ends in .npcset, in any letter case. A
    // .npcset in the middle of the name does not count.
    EXPECT_EQ(app::manage::withSetExtension("myset"), "myset.npcset");
    EXPECT_EQ(app::manage::withSetExtension("myset.NPCSET"), "myset.NPCSET");
    EXPECT_EQ(app::manage::withSetExtension("my.npcset.bak"), "my.npcset.bak.npcset");

    // Names with dots or "=" are plain. Empty names, "." and "..", slashes, backslashes, drive
    // paths and newlines are not.
    for (const char* plain : {"blue maid.package", "..package", "a..b", "x=y"})
        EXPECT_TRUE(app::manage::isPlainFileName(plain)) << plain;
    for (const char* unsafe : {"", ".", "..", "../x.package", "/etc/passwd", "a/b", "..\\x", "C:\\x\\y",
                               "a\nb"})
        EXPECT_FALSE(app::manage::isPlainFileName(unsafe)) << unsafe;
}

} // namespace
