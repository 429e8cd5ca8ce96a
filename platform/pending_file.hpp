#pragma once
// A file written for the user goes to a temporary name beside its target
// and replaces the target only when it is whole and on the disk, so a
// failing write (a full disk) never destroys the file that was there and a
// power cut leaves the old file or the new one. The temporary is held
// (locked) while it is written; temporaries of ours that nobody holds any
// more (a run that was killed) are removed before the next write of the same
// target, and from the program's own folders at start-up.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// The classic run-time code of a write that found the disk full (or the
/// file size limit reached); kept apart from a denied access, which callers
/// may try again.
inline constexpr std::int32_t kDiskFull = 61;

/// Our temporary names: ".gladewick-TTTTTTTT-XXXXXX.tmp", TTTTTTTT naming
/// the target and XXXXXX random, and ".gladewick-XXXXXX.tmp" of earlier
/// versions. No other name is ours, whatever it looks like.
bool isOurTemporaryName(const std::string& name);

/// Removes our temporaries (for any target) in a native folder of the
/// program's own that are older than a minute and that no running Gladewick
/// holds; returns how many went.
int removeStaleTemporaries(const std::string& nativeFolder);

/// Whether a native folder holds any file named as one of our temporaries.
bool hasOurTemporaries(const std::string& nativeFolder);

/// Flushes a folder's entries (renames in it) to the disk; RunError when the
/// disk reports a failure. File systems that cannot flush a folder are fine.
void syncFolder(const std::string& folder);

class PendingFile {
public:
    /// An empty temporary file beside target (an exact native path whose
    /// folder exists). Throws RunError when it cannot be made.
    explicit PendingFile(const std::string& target);
    /// The same in a folder known to hold no temporaries of ours
    /// (hasOurTemporaries false): no look for stale ones.
    struct InCleanFolder {};
    PendingFile(const std::string& target, InCleanFolder);
    /// Removes the temporary unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The temporary file, for a writer that opens it itself.
    const std::string& path() const { return m_temp; }
    /// Appends bytes to the temporary. Throws RunError (kDiskFull when the
    /// disk or the file size limit is reached) unless every byte was written.
    void write(std::string_view bytes);
    /// Flushes the temporary to the disk, renames it over the target and
    /// flushes the folder. Throws RunError; the target is then as it was.
    void commit();
    /// The second half of commit for a temporary already on the disk (a
    /// PendingBatch flushed it): renames it to the target, never over
    /// anything that took the target's name meanwhile; the caller flushes the
    /// folder. Throws RunError; the target is then as it was.
    void commitFlushed();
    /// The temporary's open descriptor (-1 once committed).
    int descriptor() const { return m_fd; }
    /// The exact native path the temporary replaces.
    const std::string& target() const { return m_target; }

private:
    void create(bool removeStale);

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_committed = false;
};

/// Writes bytes as the whole of an output file (a native path): a symbolic
/// link is followed and the file it names replaced through a PendingFile; a
/// FIFO or character device is written straight into. Anything else (a
/// folder, a socket) is no place for a file: RunError, as is a write that
/// fails part way; the file is then as it was.
void replaceFileWith(const std::string& target, const std::string& bytes);
/// The same with the bytes of the file at source, moved in pieces so that a
/// large file is never held whole; a source that cannot be read is a RunError.
void replaceFileWithCopyOf(const std::string& target, const std::string& source);
/// The whole of an output file made by write, which writes (or replaces) a
/// file at the path it is given and says whether it made one. A plain file
/// is made as a temporary beside it that then takes its name, so a large
/// output is written once; a FIFO or character device gets a copy of the
/// file write made at scratch. False, with the output as it was, when write
/// made nothing; a failure is a RunError as in replaceFileWith.
bool replaceFileByWriter(const std::string& target, const std::string& scratch,
                         const std::function<bool(const std::string& path)>& write);

/// Whether replaceFileWith can write to path: nothing there yet, a plain
/// file, a FIFO or a character device, after following symbolic links.
bool usableOutputPath(const std::string& path);

/// Hands the bytes of the file at source to sink in pieces of 1 MB, so a
/// large file is never held whole; every read is checked (RunError).
void readInPieces(const std::string& source, const std::function<void(std::string_view)>& sink);

/// Writes every byte to an open descriptor; false when the write failed.
/// errno then says why.
bool writeAll(int fd, std::string_view bytes);

/// The RunError of a write that failed with errno: kDiskFull for a full disk
/// or file size limit, else kPathFileAccess; what names the file.
[[noreturn]] void throwWriteError(int error, const std::string& what);

} // namespace platform
