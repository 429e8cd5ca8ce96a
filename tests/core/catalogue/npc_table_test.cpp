/*
 * Checks the tables the catalogue loaders fill: mesh and material ID records indexed by NPC code
 * plus one, the grid of NPC names, and the age and gender lookups. The fixture runs all three
 * loaders before each test. The tests check table sizes, which slots are filled, the exact IDs at
 * known slots, the name positions, and that loading again gives the same tables.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "core/catalogue/npc_table.hpp"

namespace {

struct NpcTableTest : ::testing::Test {
    void SetUp() override
    {
        gsLoadMeshIDs();
        gsLoadTXMTIDs();
        gsLoadNPCnames();
    }
};

// This accepts exactly eight upper-case hex digits. isxdigit also accepts a–f, so islower rejects
// those. The unsigned char casts keep bytes above 127 valid arguments for the <cctype> calls.
bool isIdText(const std::string& text)
{
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)))
            return false;
    return true;
}

TEST_F(NpcTableTest, TablesHoldEachNpcAtItsCodePlusOne)
{
    ASSERT_EQ(gudtMeshIDs.size(), 208u);
    ASSERT_EQ(gudtTXMTIDs.size(), 208u);

    // These seven codes borrow another NPC's mesh. They have a material record but no mesh record.
    const std::set<int> sharedMesh = {28, 29, 104, 105, 111, 202, 203};
    const auto& codes = core::catalogue::allNpcCodes();
    ASSERT_EQ(codes.size(), 49u);
    std::set<int> filledMesh, filledTxmt;
    // Slot pos holds code pos − 1. Slot 0 stands for code −1, and slot 207 for code 206, the
    // Gypsy.
    for (std::size_t pos = 0; pos < 208; ++pos) {
        if (!gudtMeshIDs[pos].InstanceID.empty())
            filledMesh.insert(static_cast<int>(pos) - 1);
        if (!gudtTXMTIDs[pos].InstanceID.empty())
            filledTxmt.insert(static_cast<int>(pos) - 1);
    }
    EXPECT_EQ(filledTxmt, std::set<int>(codes.begin(), codes.end()));
    std::set<int> expectedMesh(codes.begin(), codes.end());
    for (int code : sharedMesh)
        expectedMesh.erase(code);
    EXPECT_EQ(filledMesh, expectedMesh);

    for (int code : codes) {
        for (const auto* table : {&gudtMeshIDs, &gudtTXMTIDs}) {
            const auto& ids = (*table)[static_cast<std::size_t>(code) + 1];
            // A record is either wholly empty or has all three IDs. A lone group or resource ID
            // without an instance fails.
            if (ids.InstanceID.empty()) {
                EXPECT_TRUE(ids.GroupID.empty() && ids.ResourceID.empty()) << code;
                continue;
            }
            EXPECT_EQ(ids.GroupID, "1C0532FA") << code;
            EXPECT_TRUE(isIdText(ids.InstanceID) && isIdText(ids.ResourceID)) << code;
        }
    }
}

TEST_F(NpcTableTest, RecordsAndNamesSitWhereTheCodesSay)
{
    // Slot 1 is code 0. Slot 29 is code 28, which has a material record here but no mesh record.
    const auto& maid = gudtMeshIDs[1];
    EXPECT_EQ(maid.GroupID + maid.InstanceID + maid.ResourceID, "1C0532FAFF162BF93EA92511");
    const auto& nannyAlt = gudtTXMTIDs[29];
    EXPECT_EQ(nannyAlt.GroupID + nannyAlt.InstanceID + nannyAlt.ResourceID, "1C0532FAFFEDB02BCFD9971F");
    EXPECT_TRUE(gudtMeshIDs[29].InstanceID.empty());
    const auto& gypsy = gudtTXMTIDs[207];
    EXPECT_EQ(gypsy.InstanceID + gypsy.ResourceID, "FFDC8E0EB414C48D");

    // Names sit at row code/100, slot code%100. For example, [1][11] is code 111 and [2][6] is
    // code 206.
    EXPECT_EQ(gstrNPCnames[1][11], "Cheerleader Alternate");
    EXPECT_EQ(gstrNPCnames[2][6], "Gypsy");
    EXPECT_TRUE(gstrNPCnames[1][12].empty());
    EXPECT_TRUE(gstrNPCnames[3][0].empty());

    int names = 0;
    for (const auto& edition : gstrNPCnames)
        for (const auto& name : edition)
            names += name.empty() ? 0 : 1;
    EXPECT_EQ(names, 49);
    EXPECT_EQ(core::catalogue::npcName(26), "Social Worker");
    EXPECT_EQ(core::catalogue::npcName(30), "");
}

TEST_F(NpcTableTest, LoadingTwiceGivesTheSameTables)
{
    // Reloading must replace the tables rather than append to them, so the size stays 208.
    gsLoadMeshIDs();
    gsLoadNPCnames();
    EXPECT_EQ(gudtMeshIDs.size(), 208u);
    EXPECT_EQ(gstrNPCnames[0][0], "Female Maid");
}

TEST(NpcAgeGender, CodesInAndOutsideTheTable)
{
    struct Case {
        int code, age, gender;
    };
    // Every code with no NPC, whether inside the table (30, 99, 207, 112) or outside it (−1),
    // gives 0 for both age and gender.
    const Case cases[] = {
        {0, 8, 1},    {20, 4, 1},  {23, 4, 2},   {27, 16, 1},  {26, 8, 1},  {29, 8, 2}, {111, 8, 1},
        {205, 16, 2}, {206, 16, 1}, {30, 0, 0},  {99, 0, 0},   {207, 0, 0}, {-1, 0, 0}, {112, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gflngGetNPCage(c.code), c.age) << c.code;
        EXPECT_EQ(gflngGetNPCgender(c.code), c.gender) << c.code;
    }
}

} // namespace
