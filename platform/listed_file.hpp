#pragma once
// The one way a window uses a file it listed earlier. Between the listing
// and the click the player may delete, move or replace the file (from a
// file manager, a terminal, another program): such a file is named in a
// message, and the window lists again and stays open, instead of the
// failure ending the run through the error report.
#include <functional>
#include <string>

#include "platform/message_service.hpp"

namespace platform {

/// Runs use, which reads, copies or deletes path at once (no window of its
/// own). Returns false, after telling the player through messages, when
/// path is no longer a plain file, or when use met a failure reading it
/// because it was deleted or cut short meanwhile: use then stops at that
/// failure, and the caller lists again. Any other failure inside use goes
/// to the error trap as before.
bool useListedFile(const std::string& path, const std::function<void()>& use,
                   MessageService& messages = platform::messages());

/// The check alone, for a file handed to a window that reads it in its
/// own handlers (a viewer): false, after naming it, when it is gone.
bool listedFileThere(const std::string& path, MessageService& messages = platform::messages());

/// The message's texts, for a file gone and for one no longer readable.
std::string listedFileGoneText(const std::string& path);
std::string listedFileChangedText(const std::string& path, const std::string& failure);
inline constexpr const char* kListedFileGoneTitle = "File Not Found";
inline constexpr const char* kListedFileChangedTitle = "File Changed";

} // namespace platform
