// The unknown replacement search: judging, order, the report file, damaged
// packages and what Delete may remove.
#include "app/diagnostics/unknown_search.hpp"

#include <filesystem>

#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::diagnostics::OverrideKind;
using app::diagnostics::searchUnknownReplacements;
using app::diagnostics::UnknownSearchResult;
using diagnostics_test::kFemaleMaidMesh;
using diagnostics_test::kMaleMaidMesh;
using diagnostics_test::otherToolPackage;

// The female maid's material (catalogue NPC 0), and a mesh no NPC has.
const std::vector<std::string> kFemaleMaidMaterial{"49596978", "1C0532FA", "FFEDF30B", "51FB5DBE"};
// Has the mesh type but an instance no NPC uses, so it never counts as an override.
const std::vector<std::string> kOtherMesh{"AC4F8687", "1C0532FA", "12345678", "00000001"};

class UnknownSearchTest : public diagnostics_test::DiagnosticsTest {
protected:
    // Only listed findings become entries, and entries show paths relative to the Downloads root
    // (for example "/Downloads/a/FemaleMaid.package").
    std::vector<std::string> listed(const UnknownSearchResult& result)
    {
        std::vector<std::string> entries;
        for (const auto& finding : result.findings)
            if (finding.judgement.listed())
                entries.push_back(app::diagnostics::unknownListEntry(finding, result.downloads));
        return entries;
    }
    // The search writes one "Name=full path" line per listed finding, each ending in CRLF.
    std::string reportFile() { return test_support::readFile(programPath + "/temp/UPreport.dat"); }
};

// Five packages are searched and four become findings, in path order. Harmless holds only an
// unknown mesh and is no finding. NoMesh holds only a material, so it is found but not listed.
// MaterialOnly also holds a mesh and is listed.
TEST_F(UnknownSearchTest, findsOverridesUnderTheFirstNpcMeshesBeforeMaterials)
{
    put(downloads() + "/a/FemaleMaid.package", otherToolPackage({kFemaleMaidMesh}));
    put(downloads() + "/b/MaterialOnly.package", otherToolPackage({kOtherMesh, kFemaleMaidMaterial}));
    put(downloads() + "/b/NoMesh.package", otherToolPackage({kFemaleMaidMaterial}));
    // The male maid's mesh comes before the female maid's material, though later by code.
    put(downloads() + "/c/Both.package", otherToolPackage({kFemaleMaidMaterial, kMaleMaidMesh, kFemaleMaidMesh}));
    put(downloads() + "/c/Harmless.package", otherToolPackage({kOtherMesh}));
    const auto result = searchUnknownReplacements(dataPath);

    EXPECT_EQ(listed(result), (std::vector<std::string>{"Female Maid: /Downloads/a/FemaleMaid.package",
                                                        "Female Maid: /Downloads/b/MaterialOnly.package",
                                                        "Female Maid: /Downloads/c/Both.package"}));
    EXPECT_EQ(reportFile(), "Female Maid=" + downloads() + "/a/FemaleMaid.package\r\n" +
                                "Female Maid=" + downloads() + "/b/MaterialOnly.package\r\n" +
                                "Female Maid=" + downloads() + "/c/Both.package\r\n");
    // The findings are, in order, a, b/MaterialOnly, b/NoMesh and c/Both.
    ASSERT_EQ(result.findings.size(), 4u);
    // The console also learns of the material-only package and every override.
    EXPECT_EQ(result.findings[2].path, downloads() + "/b/NoMesh.package");
    EXPECT_FALSE(result.findings[2].judgement.listed());
    // The overrides of Both come meshes first, by NPC code (0 then 1), then the material, whatever
    // their order in the index. The label comes from the first of them.
    const auto& both = result.findings[3].judgement.overrides;
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].npcCode, 0);
    EXPECT_EQ(both[1].npcCode, 1);
    EXPECT_EQ(both[2].kind, OverrideKind::Material);
    // Counts every package looked at, including the ones that are not findings.
    EXPECT_EQ(result.searched, 5u);
}

TEST_F(UnknownSearchTest, damagedPackagesAreSkippedAndTheSearchGoesOn)
{
    // Four bytes of magic with nothing after them give the read error checked below.
    put(downloads() + "/a.package", "DBPF");
    test_support::PackageBuilder hostile;
    hostile.add("AC4F8687", "1C0532FA", "FF162BF9", "3EA92511", "x");
    std::string bytes = hostile.build();
    // An index count of 0x7fffffff cannot fit in the file, so the package counts as damaged, not
    // as a trap.
    test_support::putLong(bytes, test_support::PackageBuilder::kIndexCountAt, 0x7fffffff);
    put(downloads() + "/b.package", bytes);
    put(downloads() + "/c.package", otherToolPackage({kFemaleMaidMesh}));
    // The loop link must neither repeat c.package nor stop the walk.
    std::filesystem::create_directory_symlink(downloads(), downloads() + "/loop");
    const auto result = searchUnknownReplacements(dataPath);
    EXPECT_EQ(listed(result), std::vector<std::string>{"Female Maid: /Downloads/c.package"});
    ASSERT_EQ(result.damaged.size(), 2u);
    EXPECT_EQ(result.damaged[0].path, downloads() + "/a.package");
    EXPECT_EQ(result.damaged[0].error, "Input past end of file");
    EXPECT_TRUE(traps.empty());
    // The damaged text gives one "path: error" entry per package.
    EXPECT_NE(app::diagnostics::damagedPackagesText(result.damaged).find(downloads() + "/b.package: "),
              std::string::npos);
}

// The empty first search must draw nothing and still write an empty report file. That is why drawn
// holds only the second search's 20 calls. With 60 packages, progress is drawn after every third
// one: 3, 6, ... 60.
TEST_F(UnknownSearchTest, progressIsDrawnEveryStepAndAnEmptySearchLeavesAnEmptyReport)
{
    std::vector<int> drawn;
    auto result = searchUnknownReplacements(dataPath, [&](int done, int) { drawn.push_back(done); });
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(reportFile(), "");
    for (int i = 0; i < 60; ++i)
        put(downloads() + "/p" + std::to_string(i) + ".package", otherToolPackage({kOtherMesh}));
    result = searchUnknownReplacements(dataPath, [&](int done, int total) {
        EXPECT_EQ(total, 60);
        drawn.push_back(done);
    });
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(drawn.front(), 3);
    EXPECT_EQ(drawn.back(), 60);
}

// Only SavedSims/Keep.package is outside Downloads, so it is never found and the search yields a
// single finding.
TEST_F(UnknownSearchTest, deleteRemovesOnlyAFoundFileAfterYes)
{
    const std::string found = put(downloads() + "/x/Maid.package", otherToolPackage({kFemaleMaidMesh}));
    const std::string outside = put(dataPath + "/SavedSims/Keep.package", otherToolPackage({kFemaleMaidMesh}));
    auto result = searchUnknownReplacements(dataPath);
    ASSERT_EQ(result.findings.size(), 1u);

    // The answer No keeps the file. The question shows the path relative to Downloads.
    messages.answers = {platform::Answer::No};
    EXPECT_FALSE(app::diagnostics::deleteUnknownPackage(result, result.findings[0]));
    EXPECT_TRUE(std::filesystem::exists(found));
    EXPECT_EQ(messages.shown.back(),
              "Confirm Action: Permanently destroy file:\n/Downloads/x/Maid.package\n\nAre you sure?");

    // A finding whose path was changed to a file the search never found is refused without a question.
    auto forged = result.findings[0];
    // A path outside the findings, even one spelled through ".." from inside Downloads, is refused
    // before any question is asked.
    forged.path = outside;
    messages.shown.clear();
    EXPECT_FALSE(app::diagnostics::deleteUnknownPackage(result, forged));
    forged.path = downloads() + "/../SavedSims/Keep.package";
    EXPECT_FALSE(app::diagnostics::deleteUnknownPackage(result, forged));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(outside));

    // Yes removes the file and shows a success message with the information icon.
    messages.answers = {platform::Answer::Yes};
    EXPECT_TRUE(app::diagnostics::deleteUnknownPackage(result, result.findings[0]));
    EXPECT_FALSE(std::filesystem::exists(found));
    EXPECT_EQ(messages.shown.back(), "Operation Successful: File deleted.");
    EXPECT_EQ(messages.icons.back(), platform::MessageIcon::Information);
}

} // namespace
