#pragma once
// The builder tests' user folder plus what diagnostics look at: replacement
// packages made to order (whole or with pieces missing) and installed below
// SavedSims, and packages of other tools in Downloads.
#include <string>
#include <utility>
#include <vector>

#include "tests/builder/builder_fixture.hpp"

namespace diagnostics_test {

/// The pieces of a replacement package.
struct ReplacementContents {
    int meshes = 1;     // AC4F8687
    int materials = 1;  // 49596978
    int records = 1;    // EBFEE342
    /// The record's text entries, in order.
    std::vector<std::pair<std::string, std::string>> entries{
        {"NPC Type", "Female Maid"}, {"Created", "12/13/2026 10:15:00 AM"}, {"Skin Package", "maid.package"}};
};
std::string replacementPackage(const ReplacementContents& contents);

/// A package of another tool: one resource per key given as four hex ids.
std::string otherToolPackage(const std::vector<std::vector<std::string>>& keys);

/// Keys of the catalogue: the female maid (0) and male maid (1) meshes.
inline const std::vector<std::string> kFemaleMaidMesh{"AC4F8687", "1C0532FA", "FF162BF9", "3EA92511"};
inline const std::vector<std::string> kMaleMaidMesh{"AC4F8687", "1C0532FA", "FF6A9CF5", "1CAD3BC1"};

class DiagnosticsTest : public builder_test::BuilderTest {
protected:
    std::string savedSims() const { return dataPath + "/SavedSims"; }
    /// Installs a replacement package as SavedSims/fileName.
    std::string install(const std::string& fileName, const ReplacementContents& contents = {})
    {
        return put(savedSims() + "/" + fileName, replacementPackage(contents));
    }
};

} // namespace diagnostics_test
