#pragma once
// Random access to the bytes of a file or of a buffer, for readers of
// containers that list their members by offset.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app::intake {

/// A download that cannot be read as what it claims to be; the text says why
/// in words a player understands.
struct IntakeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RandomAccess {
public:
    virtual ~RandomAccess() = default;
    virtual std::uint64_t size() const = 0;
    /// Fills out from offset; fewer bytes only where the source ends.
    /// Throws IntakeError when the read fails.
    virtual std::size_t readAt(std::uint64_t offset, std::span<char> out) const = 0;
};

class MemoryRandomAccess final : public RandomAccess {
public:
    explicit MemoryRandomAccess(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t size() const override { return m_bytes.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<char> out) const override;

private:
    std::string_view m_bytes;
};

/// An open file, read with positioned reads; closed with the object.
class FileRandomAccess final : public RandomAccess {
public:
    /// Throws IntakeError when the file cannot be opened.
    explicit FileRandomAccess(const std::string& path);
    ~FileRandomAccess() override;
    FileRandomAccess(const FileRandomAccess&) = delete;
    FileRandomAccess& operator=(const FileRandomAccess&) = delete;
    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<char> out) const override;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace app::intake
