#pragma once
// A file written for the user goes to a temporary name beside its target
// and replaces the target only when it is whole, so a failing write never
// destroys the file that was there. The temporary is held (locked) while it
// is written; temporaries of ours that nobody holds any more (a run that was
// killed) are removed before the next write into their folder.
#include <string>

namespace platform {

/// Our temporary names: ".gladewick-XXXXXX.tmp", and ".NAME.tmpN-N" of
/// earlier versions.
bool isOurTemporaryName(const std::string& name);

/// Removes our temporaries in a native folder that are older than a minute
/// and that no running Gladewick holds; returns how many went.
int removeStaleTemporaries(const std::string& nativeFolder);

class PendingFile {
public:
    /// An empty temporary file beside target (an exact native path whose
    /// folder exists). Throws RunError when it cannot be made.
    explicit PendingFile(const std::string& target);
    /// Removes the temporary unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The temporary file to write.
    const std::string& path() const { return m_temp; }
    /// Renames the temporary over the target. Throws RunError.
    void commit();

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_committed = false;
};

/// Writes bytes as the whole of target (an exact native path) through a
/// PendingFile: target is replaced only when every byte is written. Throws
/// RunError.
void replaceFileWith(const std::string& target, const std::string& bytes);

} // namespace platform
