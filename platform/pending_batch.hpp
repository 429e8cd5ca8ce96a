#pragma once
// Many files written for the user made durable together. Each is a
// PendingFile (a temporary beside its target); commit flushes all of them to
// the disk at once, then renames each over its target, then flushes each
// folder once: the same guarantee as committing them one by one (after a
// power cut a target holds nothing or the whole file), for a few flushes in
// place of two per file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pending_file.hpp"

namespace platform {

class PendingBatch {
public:
    /// A new temporary beside target (see PendingFile); RunError when it
    /// cannot be made. The reference stays valid until commit.
    PendingFile& add(const std::string& target);
    /// Drops the last file added (its temporary goes), e.g. after a failed write.
    void dropLast();

    /// A batch of the files added so far, to be committed elsewhere (another
    /// thread); this one goes on empty, still knowing its folders.
    PendingBatch takeFiles();

    std::size_t size() const { return m_files.size(); }
    bool empty() const { return m_files.empty(); }

    /// Flushes, renames and flushes folders; empties the batch. One entry per
    /// file in the order added: nothing when it took its target's name, else
    /// why not (the target is then as it was and the temporary gone).
    std::vector<std::optional<std::string>> commit();

private:
    std::vector<std::unique_ptr<PendingFile>> m_files;
    /// Folders looked at for stale temporaries: true when they hold none.
    std::map<std::string, bool> m_cleanFolders;
};

} // namespace platform
