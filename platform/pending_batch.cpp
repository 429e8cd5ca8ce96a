#include "pending_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "error_trap.hpp"

namespace platform {
namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Flushes every temporary's bytes: one flush of the file system they share
/// where it can (they all lie beside targets of one intake), else one by one.
bool flushAll(const std::vector<std::unique_ptr<PendingFile>>& files)
{
    if (files.empty())
        return true;
    if (::syncfs(files.front()->descriptor()) == 0) {
        bool oneDisk = true;
        struct stat first {};
        ::fstat(files.front()->descriptor(), &first);
        for (const auto& file : files) {
            struct stat info {};
            oneDisk = oneDisk && ::fstat(file->descriptor(), &info) == 0 && info.st_dev == first.st_dev;
        }
        if (oneDisk)
            return true;
    }
    for (const auto& file : files)
        if (::fdatasync(file->descriptor()) != 0)
            return false;
    return true;
}

} // namespace

PendingFile& PendingBatch::add(const std::string& target)
{
    // The file added before is whole: its bytes start for the disk now, so
    // that the flush at commit mostly finds them there.
    if (!m_files.empty())
        ::sync_file_range(m_files.back()->descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
    const std::string folder = folderOf(target);
    auto clean = m_cleanFolders.find(folder);
    if (clean == m_cleanFolders.end())
        clean = m_cleanFolders.emplace(folder, !hasOurTemporaries(folder)).first;
    // A folder with none of our temporaries when first seen gets only ours,
    // which are held: no need to look again for each file.
    auto file = clean->second ? std::make_unique<PendingFile>(target, PendingFile::InCleanFolder{})
                              : std::make_unique<PendingFile>(target);
    m_files.push_back(std::move(file));
    return *m_files.back();
}

PendingBatch PendingBatch::takeFiles()
{
    PendingBatch taken;
    taken.m_files = std::move(m_files);
    m_files.clear();
    return taken;
}

void PendingBatch::dropLast()
{
    if (m_files.empty())
        return;
    m_files.pop_back();
}

std::vector<std::optional<std::string>> PendingBatch::commit()
{
    std::vector<std::optional<std::string>> outcome(m_files.size());
    const int flushError = flushAll(m_files) ? 0 : errno;
    std::vector<std::string> fileFolders(m_files.size());
    std::set<std::string> folders;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        fileFolders[i] = folderOf(m_files[i]->target());
        try {
            if (flushError != 0)
                throwWriteError(flushError, m_files[i]->target());
            m_files[i]->commitFlushed();
            folders.insert(fileFolders[i]);
        } catch (const RunError& error) {
            outcome[i] = error.what();
        }
    }
    m_files.clear();  // the temporaries of files not committed go
    for (const std::string& folder : folders) {
        try {
            syncFolder(folder);
        } catch (const RunError& error) {
            // Renamed but perhaps not on the disk yet: said, as
            // PendingFile::commit says it.
            for (std::size_t i = 0; i < outcome.size(); ++i)
                if (!outcome[i] && fileFolders[i] == folder)
                    outcome[i] = error.what();
        }
    }
    return outcome;
}

} // namespace platform
