#include "app/diagnostics/integrity_report.hpp"

#include "app/builder/builder_files.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "app/diagnostics/replacement_reading.hpp"
#include "core/package/package.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {
bool isPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::int32_t countOfType(const PackageFile& package, const std::string& type)
{
    std::int32_t count = 0;
    for (const PackageResource& resource : package.Resources)
        if (resource.TypeID == type)
            ++count;
    return count;
}
} // namespace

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

void DownloadsListing::list()
{
    m_listed = true;
    std::vector<std::string> files;
    gflngFindFiles(downloadsFolder(m_dataPath), "*", files);
    m_names.reserve(files.size());
    for (const std::string& file : files) {
        m_names.push_back(gfstrFileFromPath(file));
        m_foldedNames.insert(platform::asciiUpper(m_names.back()));
    }
}

bool DownloadsListing::contains(const std::string& pattern)
{
    if (pattern.empty())
        return false;
    if (!m_listed)
        list();
    if (!isPattern(pattern))
        return m_foldedNames.count(platform::asciiUpper(pattern)) != 0;
    for (const std::string& name : m_names)
        if (platform::wildcardMatch(pattern, name))
            return true;
    return false;
}

std::vector<std::string> installedReplacementPackages(const std::string& dataPath)
{
    std::vector<std::string> found;
    gflngFindFiles(dataPath + "/SavedSims/", "Gladewick_*.package", found);
    return found;
}

IntegrityLine testReplacementPackage(const std::string& path, DownloadsListing& downloads)
{
    IntegrityLine line;
    line.path = path;
    line.file = gfstrFileFromPath(path);
    // A damaged package is a verdict, not a failure that ends the report.
    FailureCapture capture;
    PackageFile package;
    if (capture.capture([&] { gsOpenPackageFile(path, package); }))
        package = PackageFile{};  // tested as empty
    const auto& types = app::builder::types();
    if (countOfType(package, types.meshData) != 1) {
        line.verdict = Verdict::GmdcMissing;
    } else if (countOfType(package, types.material) == 0) {
        line.verdict = Verdict::TxmtMissing;
    } else {
        RecordLookup lookup;
        const bool recordDamaged = capture.capture([&] { lookup = readReplacementRecord(package); }).has_value();
        line.skin = firstRecordValue(lookup.record, kSkinPackageEntry);
        if (lookup.count != 1)
            line.verdict = Verdict::VersMissing;
        else if (recordDamaged || line.skin.empty())
            line.verdict = Verdict::VersCorrupt;
        else
            line.verdict = downloads.contains(line.skin) ? Verdict::Confirmed : Verdict::SkinNotFound;
    }
    return line;
}

std::vector<IntegrityLine> runIntegrityReport(const std::string& dataPath,
                                              const std::function<bool(const IntegrityLine&)>& onLine)
{
    std::vector<IntegrityLine> lines;
    platform::guardedVoid("frmIntegrity", "Form_Activate", [&] {
        glngErrLocation = 1000;
        DownloadsListing downloads(dataPath);
        for (const std::string& path : installedReplacementPackages(dataPath)) {
            lines.push_back(testReplacementPackage(path, downloads));
            if (onLine && !onLine(lines.back()))
                return;
        }
    });
    return lines;
}

} // namespace app::diagnostics
