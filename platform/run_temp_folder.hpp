#pragma once
// The folder a run keeps its temporary files in. The program folder's
// "temp" belongs to one running Gladewick at a time (a lock on the folder,
// held until the run ends); any other run that starts meanwhile works in a
// private folder of its own inside it, "temp/run-XXXXXX", so two runs never
// read or overwrite each other's temporary files.
#include <string>

namespace platform {

/// programFolder() + "/temp" for the run that holds it, else this run's
/// private folder; created when missing. The choice is made once per program
/// folder.
std::string runTempFolder();

/// Whether name has the form of a private run folder ("run-" and six letters
/// or digits).
bool isRunFolderName(const std::string& name);

} // namespace platform
