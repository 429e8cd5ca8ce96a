/*
 * Builds the replacement-package integrity report. Each installed package is first judged from its
 * own contents by testPackageContents. The skins of the packages that pass are then looked up
 * together in one walk of Downloads, and any that are missing turn their line into SkinNotFound.
 * Only once every verdict is settled are the lines handed to the caller's callback.
 * reportLineText, verdictKey and closingLine turn the results into text.
 */
#include "app/diagnostics/integrity_report.hpp"

#include <unordered_map>

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/package.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {
bool isPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Counts resources, not index entries, whose TypeID equals type exactly.
std::int32_t countOfType(const PackageFile& package, const std::string& type)
{
    std::int32_t count = 0;
    for (const PackageResource& resource : package.Resources)
        if (resource.TypeID == type)
            ++count;
    return count;
}
} // namespace

// Confirmed breaks out to the shared line after the switch, as does any value the switch does not
// name.
std::string reportLineText(const IntegrityLine& line)
{
    const char* corrupt = " = *** PACKAGE CORRUPT *** - ";
    switch (line.verdict) {
    case Verdict::GmdcMissing:
        return line.file + corrupt + "GMDC segment missing!!!";
    case Verdict::TxmtMissing:
        return line.file + corrupt + "TXMT segment missing!!!";
    case Verdict::VersMissing:
        return line.file + corrupt + "VERS segment missing!!!";
    case Verdict::VersCorrupt:
        return line.file + corrupt + "VERS segment corrupt!!!";
    case Verdict::SkinNotFound:
        return line.file + " = *** SKIN FILE NOT FOUND *** - " + line.skin;
    case Verdict::Confirmed:
        break;
    }
    return line.file + " = Replacement package integrity confirmed.";
}

const char* verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::GmdcMissing:
        return "gmdc-missing";
    case Verdict::TxmtMissing:
        return "txmt-missing";
    case Verdict::VersMissing:
        return "vers-missing";
    case Verdict::VersCorrupt:
        return "vers-corrupt";
    case Verdict::SkinNotFound:
        return "skin-not-found";
    case Verdict::Confirmed:
        break;
    }
    return "confirmed";
}

std::string closingLine(std::size_t tested)
{
    return "Report complete: " + std::to_string(tested) + " packages tested.";
}

// Plain names are grouped by folded name so that duplicates share one lookup. For {"a.package",
// "A.PACKAGE", "*.package", ""}, plain holds "A.PACKAGE" -> {0, 1}, patterns holds {2}, and entry
// 3 is never searched, so it stays false.
std::vector<bool> skinsBelowDownloads(const std::string& dataPath, const std::vector<std::string>& skinNames)
{
    std::vector<bool> found(skinNames.size(), false);
    // Plain names are looked up folded; patterns are matched name by name.
    std::unordered_map<std::string, std::vector<std::size_t>> plain;
    std::vector<std::size_t> patterns;
    for (std::size_t k = 0; k < skinNames.size(); ++k) {
        if (skinNames[k].empty())
            continue;
        if (isPattern(skinNames[k]))
            patterns.push_back(k);
        else
            plain[platform::asciiUpper(skinNames[k])].push_back(k);
    }
    // Returning here skips the Downloads walk entirely when there is nothing to look for.
    if (plain.empty() && patterns.empty())
        return found;
    // One buffer is reused for every file name the walk reports.
    std::string folded;
    platform::forEachFileNameBelow(downloadsFolder(dataPath), [&](const char* name) {
        folded.assign(name);
        for (char& c : folded)
            c = platform::asciiUpper(c);
        if (const auto hit = plain.find(folded); hit != plain.end())
            for (const std::size_t k : hit->second)
                found[k] = true;
        // A pattern that has already matched is not tested against later files.
        for (const std::size_t k : patterns)
            if (!found[k] && platform::wildcardMatch(skinNames[k], folded))
                found[k] = true;
    });
    return found;
}

std::vector<std::string> installedReplacementPackages(const std::string& dataPath)
{
    std::vector<std::string> found;
    gflngFindFiles(dataPath + "/SavedSims/", "Gladewick_*.package", found);
    return found;
}

IntegrityLine testPackageContents(const std::string& path)
{
    IntegrityLine line;
    line.path = path;
    line.file = gfstrFileFromPath(path);
    // A damaged package is a verdict, not a failure that ends the report.
    FailureCapture capture;
    PackageFile package;
    // An unreadable package becomes empty, and an empty package has no mesh data, so it ends as
    // GmdcMissing.
    if (capture.capture([&] { gsOpenPackageFile(path, package); }))
        package = PackageFile{};  // tested as empty
    const auto& types = app::builder::types();
    // The tests run in this order and the first one that fails decides the verdict. Exactly one
    // mesh-data resource is required, so two also give GmdcMissing.
    if (countOfType(package, types.meshData) != 1) {
        line.verdict = Verdict::GmdcMissing;
    } else if (countOfType(package, types.material) == 0) {
        line.verdict = Verdict::TxmtMissing;
    } else {
        RecordLookup lookup;
        // A failed record read leaves lookup default-constructed, and the skin is read from it
        // regardless.
        const bool recordDamaged = capture.capture([&] { lookup = readReplacementRecord(package); }).has_value();
        line.skin = firstRecordValue(lookup.record, kSkinPackageEntry);
        // A record count other than 1 outranks damage. With exactly one record, damage or an empty
        // skin name gives VersCorrupt; otherwise the line stays Confirmed.
        if (lookup.count != 1)
            line.verdict = Verdict::VersMissing;
        else if (recordDamaged || line.skin.empty())
            line.verdict = Verdict::VersCorrupt;
    }
    return line;
}

std::vector<IntegrityLine> runIntegrityReport(const std::string& dataPath,
                                              const std::function<bool(const IntegrityLine&)>& onLine)
{
    std::vector<IntegrityLine> lines;
    // Failures are reported under frmIntegrity's names, and lines keeps whatever was pushed before
    // the failure.
    platform::guardedVoid("frmIntegrity", "Form_Activate", [&] {
        glngErrLocation = 1000;
        // One expansion marker for the whole report, not one per record read.
        core::package::DecompressionMarkerScope marker;
        for (const std::string& path : installedReplacementPackages(dataPath))
            lines.push_back(testPackageContents(path));
        // Downloads is walked once for every skin still to be found.
        std::vector<std::string> skins;
        std::vector<std::size_t> owners;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].verdict == Verdict::Confirmed) {
                skins.push_back(lines[k].skin);
                owners.push_back(k);
            }
        }
        const std::vector<bool> present = skinsBelowDownloads(dataPath, skins);
        for (std::size_t j = 0; j < owners.size(); ++j)
            if (!present[j])
                lines[owners[j]].verdict = Verdict::SkinNotFound;
        // When onLine refuses line k, the result is cut to k + 1 lines, so it still includes the
        // refused line. With no onLine, every line is returned.
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (onLine && !onLine(lines[k])) {
                lines.resize(k + 1);
                return;
            }
        }
    });
    return lines;
}

} // namespace app::diagnostics
