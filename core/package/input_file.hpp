#pragma once
// A package file opened for reading, closed when its last user lets go.
// Every read is bounds-checked against the file as it is now: a file that
// shrank after it was opened gives "Input past end of file".
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace core::package {

[[noreturn]] void pastEnd();

class InputFile {
public:
    /// Opens path; "File not found" or "Path/File access error" when it cannot.
    explicit InputFile(const std::string& path);
    /// Opens name inside the open folder folderFd, as a listing of that
    /// folder spelled it: one name to look up instead of every folder of
    /// the path. path names the file in messages.
    InputFile(int folderFd, const std::string& name, const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return m_path; }

    /// The file's length when first asked; fails when it is not a plain file.
    /// Its size (and whether it is a plain file at all) is asked of the file
    /// system only when needed: a scan over thousands of packages lets the
    /// length of each read tell whether the file was long enough.
    std::uint64_t size() const;

    /// What the file system said of the opened file (a plain file).
    const struct stat& status() const
    {
        size();
        return m_status;
    }

    /// Fails unless count bytes at offset lie inside the file.
    void requireInside(std::int64_t offset, std::int64_t count) const;

    /// Reads exactly count bytes at offset; fewer is a file too short.
    void readAt(char* destination, std::size_t count, std::uint64_t offset) const;

private:
    void checkOpened();

    std::string m_path;
    int m_fd = -1;
    mutable std::uint64_t m_size = 0;
    mutable struct stat m_status {};
    mutable bool m_sizeKnown = false;
};

} // namespace core::package
