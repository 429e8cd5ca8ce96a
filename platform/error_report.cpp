/*
 * Builds the plain-text error report from the calling thread's error globals, the version
 * constants and the folder globals, and writes it to errorlog.txt in the program folder.
 * composeErrorReport reads the globals as they stand, so it shows the last failure recorded on
 * that thread; writeErrorLog takes its result.
 */
#include "error_report.hpp"

#include <fstream>

#include "error_trap.hpp"
#include "game_folders.hpp"
#include "program_folder.hpp"
#include "version.hpp"

namespace platform {
namespace {
// Pads a one-digit value with a leading zero: 5 gives "05", while 12 stays "12".
std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}
} // namespace

// Minor and revision are padded here: version 1, 5, 3 reads "1.05.03", but "1.5.3" in versionLine.
std::string versionCaption()
{
    return std::string(kProgramTitle) + " - Version " + std::to_string(kVersionMajor) + "." +
           twoDigits(kVersionMinor) + "." + twoDigits(kVersionRevision);
}

std::string versionLine()
{
    return std::string(kProgramTitle) + " " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
           "." + std::to_string(kVersionRevision);
}

std::string composeErrorReport()
{
    const std::string crlf = "\r\n";
    std::string report;
    report += versionCaption() + crlf;
    report += crlf;
    report += "Error: " + std::to_string(glngErrNumber) + crlf;
    report += gstrErrDescription + crlf;
    report += crlf;
    report += "Module: " + gstrErrModule + crlf;
    report += "Procedure: " + gstrErrProcedure + crlf;
    report += "Location: " + std::to_string(glngErrLocation) + crlf;
    report += crlf;
    report += "Install Path: " + programFolder() + crlf;
    report += "Data Path: " + gstrDocumentsPath + crlf;
    report += "Sims Path: " + gstrSims2Path + crlf;
    report += crlf;
    // The additional data is added as it is, with no CR LF of its own; writeErrorLog adds the last
    // one.
    if (!gstrErrData.empty())
        report += "Additional Error Data:" + crlf + gstrErrData;
    return report;
}

bool writeErrorLog(const std::string& report)
{
    // Binary mode keeps the CR LF pairs as written, and trunc drops any earlier log.
    std::ofstream out(programFolder() + "/errorlog.txt", std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << report << "\r\n";
    // The flush result decides the return, so a write that failed in the buffer still gives false.
    return static_cast<bool>(out.flush());
}
} // namespace platform
