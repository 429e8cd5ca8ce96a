#pragma once
// Installing a set file (the report window's work without the window,
// shared with the console): line by line, the named stored package is copied
// over the NPC's installed package, or announced and reported as not found.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_service.hpp"

namespace app::manage {

inline constexpr const char* kInstallSetQuestion = "Install all NPC replacement packages defined in this set file?";
inline constexpr const char* kPackageNotFoundTitle = "Replacement Package Not Found!";

/// One processed line of a set file.
struct SetInstallLine {
    std::int32_t npcCode = 0;
    std::string fileName;
    bool copied = false;
    std::string reportLine;  // "NAME - replaced with -> FILE" or "NAME - *File not found!* -> FILE"
};

struct SetInstallSummary {
    int copied = 0;
    int missing = 0;
    bool refused = false;  // too large to be a set file; nothing installed
};

/// The report's last line: "N of M replacement packages installed."
std::string summaryLine(const SetInstallSummary& summary);

/// Goes through the set file in order. A package is looked up only when
/// the entry is a plain file name; otherwise, and when it is missing, the
/// warning box is shown and a not-found line reported. Copies go through a
/// temporary name renamed over the installed package. onLine runs after each
/// line. A file too large to be a set is refused with a message before
/// anything is installed. A line that fails the set rule throws RunError
/// before anything is installed; a copy that cannot be written throws
/// RunError, and the lines before it stay installed.
SetInstallSummary installSetFile(const std::string& path, platform::MessageService& messages,
                                 const std::function<void(const SetInstallLine&)>& onLine);

/// The "*.npcset" file names in the set folder, in listing order.
std::vector<std::string> listSetFiles();

} // namespace app::manage
