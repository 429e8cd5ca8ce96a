#pragma once
// The integrity report (frmIntegrity's work, also the console's "check"):
// every installed "Gladewick_*.package" below SavedSims is tested in turn
// and gets one verdict. Downloads is listed once per report, not once per
// package.
#include <functional>
#include <string>
#include <vector>

namespace app::diagnostics {

enum class Verdict { Confirmed, GmdcMissing, TxmtMissing, VersMissing, VersCorrupt, SkinNotFound };

struct IntegrityLine {
    std::string path;     // the package, full path
    std::string file;     // its file name without folder
    Verdict verdict = Verdict::Confirmed;
    std::string skin;     // the record's skin package, when it was read
};

/// The report line: file name, " = " and the verdict's text.
std::string reportLineText(const IntegrityLine& line);
/// "confirmed", "gmdc-missing", ... for the console's JSON.
const char* verdictKey(Verdict verdict);
/// "Report complete: N packages tested."
std::string closingLine(std::size_t tested);
inline constexpr const char* kNoReplacementPackages = "No NPC replacement packages found.";

/// For each skin name, whether a file below Downloads matches it as the
/// file search's pattern would: without regard to case, "*" and "?" acting
/// as wildcards. Downloads is walked once for all the names.
std::vector<bool> skinsBelowDownloads(const std::string& dataPath, const std::vector<std::string>& skinNames);

/// The installed replacement packages in the search's order.
std::vector<std::string> installedReplacementPackages(const std::string& dataPath);

/// One package's verdict from its own contents. A package the reader
/// cannot read is tested as empty (its failure does not end the report).
/// A package whose contents pass is left Confirmed with its skin named; the
/// skin's presence below Downloads is tested by the caller.
IntegrityLine testPackageContents(const std::string& path);

/// The whole report; each line is handed to onLine in turn, and the report
/// stops when onLine returns false.
/// Failures go to the error trap as "Form_Activate" of "frmIntegrity"; the
/// lines made so far are returned.
std::vector<IntegrityLine> runIntegrityReport(const std::string& dataPath,
                                              const std::function<bool(const IntegrityLine&)>& onLine = {});

} // namespace app::diagnostics
