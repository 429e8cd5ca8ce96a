// The integrity report's verdicts, order and closing line.
#include "app/diagnostics/integrity_report.hpp"

#include <filesystem>

#include "tests/diagnostics/diagnostics_fixture.hpp"

namespace {

using app::diagnostics::IntegrityLine;
using app::diagnostics::runIntegrityReport;
using diagnostics_test::ReplacementContents;

// Adds a helper that runs the report over the fixture's data folder.
class IntegrityReportTest : public diagnostics_test::DiagnosticsTest {
protected:
    // Collects the text of each reported line through the callback, which returns true every time.
    // It also checks that the lines returned match the lines passed to the callback, one for one.
    std::vector<std::string> report()
    {
        std::vector<std::string> shown;
        const auto lines = runIntegrityReport(dataPath, [&](const IntegrityLine& line) {
            shown.push_back(app::diagnostics::reportLineText(line));
            return true;
        });
        EXPECT_EQ(lines.size(), shown.size());
        return shown;
    }
};

// Starts from the default contents, so the record keeps its default entries and only the counts
// change.
ReplacementContents with(int meshes, int materials, int records)
{
    ReplacementContents contents;
    contents.meshes = meshes;
    contents.materials = materials;
    contents.records = records;
    return contents;
}

// The expectations show the order of the checks. First comes exactly one mesh (B has 0 and C has
// 2, and both fail). Next comes at least one material (D has 0; E has 3 and gets past this check).
// Then exactly one record (E has 0, F has 2), then a non-empty first skin entry (G, H, K), and
// last the skin lookup (I).
TEST_F(IntegrityReportTest, eachPackageGetsTheFirstFailingTestsVerdict)
{
    // The skin named by the default entries sits three folders deep below Downloads, so the lookup
    // must search recursively.
    put(downloads() + "/Deep/Er/maid.package", "any file will do");
    ReplacementContents noSkinEntry;
    noSkinEntry.entries = {{"Created", "today"}};
    ReplacementContents emptySkin;
    emptySkin.entries = {{"Skin Package", ""}, {"Skin Package", "maid.package"}};
    ReplacementContents goneSkin;
    goneSkin.entries = {{"Skin Package", "gone.package"}};
    install("Gladewick_A.package");
    install("Gladewick_B.package", with(0, 1, 1));
    install("Gladewick_C.package", with(2, 1, 1));
    install("Gladewick_D.package", with(1, 0, 1));
    install("Gladewick_E.package", with(1, 3, 0));
    install("Gladewick_F.package", with(1, 1, 2));
    install("Gladewick_G.package", noSkinEntry);
    install("Gladewick_H.package", emptySkin);
    install("Gladewick_I.package", goneSkin);
    // The file starts with the package magic but holds nothing after it, and it fails at the first
    // check.
    put(savedSims() + "/Gladewick_J.package", "DBPF and then nothing");
    ReplacementContents noEntries;
    noEntries.entries.clear();
    install("Gladewick_K.package", noEntries);
    // The name lacks the Gladewick_ prefix, so the file is not reported at all.
    put(savedSims() + "/Other.package", replacementPackage(with(0, 0, 0)));
    EXPECT_EQ(report(), (std::vector<std::string>{
                            "Gladewick_A.package = Replacement package integrity confirmed.",
                            "Gladewick_B.package = *** PACKAGE CORRUPT *** - GMDC segment missing!!!",
                            "Gladewick_C.package = *** PACKAGE CORRUPT *** - GMDC segment missing!!!",
                            "Gladewick_D.package = *** PACKAGE CORRUPT *** - TXMT segment missing!!!",
                            "Gladewick_E.package = *** PACKAGE CORRUPT *** - VERS segment missing!!!",
                            "Gladewick_F.package = *** PACKAGE CORRUPT *** - VERS segment missing!!!",
                            "Gladewick_G.package = *** PACKAGE CORRUPT *** - VERS segment corrupt!!!",
                            "Gladewick_H.package = *** PACKAGE CORRUPT *** - VERS segment corrupt!!!",
                            "Gladewick_I.package = *** SKIN FILE NOT FOUND *** - gone.package",
                            "Gladewick_J.package = *** PACKAGE CORRUPT *** - GMDC segment missing!!!",
                            "Gladewick_K.package = *** PACKAGE CORRUPT *** - VERS segment corrupt!!!",
                        }));
    // A damaged package is a verdict, not a failure that ends the report.
    EXPECT_TRUE(traps.empty());
    // The closing line takes its count as an argument and does not depend on the earlier run.
    EXPECT_EQ(app::diagnostics::closingLine(11), "Report complete: 11 packages tested.");
}

// Cases that are expected to match differ in case or use * and ? wildcards. A bare prefix, another
// extension or a folder name never matches.
TEST_F(IntegrityReportTest, skinNamesMatchWithoutCaseAndAsPatterns)
{
    put(downloads() + "/Sub/Maid Skin.PACKAGE", "skin");
    const std::vector<std::pair<std::string, bool>> cases{
        {"maid skin.package", true}, {"Maid*.package", true}, {"M?id Skin.package", true},
        {"Maid", false},             {"*.txt", false},        {"Sub", false}};
    for (const auto& [skin, found] : cases) {
        ReplacementContents contents;
        contents.entries = {{"Skin Package", skin}};
        // Each pass overwrites the same installed file, so the report always holds exactly one
        // line.
        install("Gladewick_X.package", contents);
        const auto lines = runIntegrityReport(dataPath);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].verdict == app::diagnostics::Verdict::Confirmed, found) << skin;
    }
}

// The link points back at Downloads, so a walk that followed it would loop. The report must still
// give each installed package one line.
TEST_F(IntegrityReportTest, downloadsWithALinkLoopAndHiddenFilesIsListedOnce)
{
    put(downloads() + "/Sub/.hidden.package", "hidden");
    put(downloads() + "/Sub/seen.package", "skin");
    std::filesystem::create_directory_symlink(downloads(), downloads() + "/Sub/Loop");
    ReplacementContents hidden;
    hidden.entries = {{"Skin Package", ".hidden.package"}};
    install("Gladewick_A.package", hidden);
    ReplacementContents seen;
    seen.entries = {{"Skin Package", "SEEN.package"}};
    install("Gladewick_B.package", seen);
    const auto lines = runIntegrityReport(dataPath);
    ASSERT_EQ(lines.size(), 2u);
    // The file exists but is hidden, so it is not found.
    EXPECT_EQ(lines[0].verdict, app::diagnostics::Verdict::SkinNotFound);
    // The recorded skin name matches seen.package without regard to case.
    EXPECT_EQ(lines[1].verdict, app::diagnostics::Verdict::Confirmed);
}

// A package without the prefix gives no line, and neither does a missing SavedSims folder; neither
// is an error.
TEST_F(IntegrityReportTest, noInstalledPackagesGivesNoLines)
{
    put(savedSims() + "/Neighborhood.package", "not ours");
    EXPECT_TRUE(report().empty());
    std::filesystem::remove_all(savedSims());
    EXPECT_TRUE(report().empty());
    EXPECT_TRUE(traps.empty());
}

} // namespace
