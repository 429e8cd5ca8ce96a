#pragma once
// A stored resource read front to back in its expanded form without holding
// all of it: a compressed stream is expanded as far as it is read, with a
// window of the last 256 KB for its back-references, so skipping over 16 MB
// costs no 16 MB of memory. Stored bytes that are not compressed pass through.
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>

#include "platform/refpack_commands.hpp"

namespace platform {

class ResourceStream {
public:
    /// How much of a compressed stream is judged before it is read.
    enum class Verdict {
        /// All of it, at once: damage anywhere in the stream is refused here
        /// as the whole expansion refuses it, however little is then read.
        WholeStream,
        /// Only what is read: for readers that take a few fields and must
        /// not fail for damage past them. The header is always checked.
        AsFarAsRead,
    };
    /// stored must outlive the stream. A damaged stream throws
    /// refpack::DamagedStream with the whole expansion's message.
    explicit ResourceStream(std::string_view stored, Verdict verdict = Verdict::WholeStream);

    /// The expanded size (the declared one of a compressed resource).
    std::uint64_t size() const { return m_size; }
    std::uint64_t position() const { return m_op; }
    bool atEnd() const { return m_op >= m_size; }

    /// Appends the next count bytes to out; fewer only at the end. A damaged
    /// stream throws as the whole expansion does.
    std::size_t read(std::size_t count, std::string& out);
    /// Moves count bytes on without keeping them; returns how many there were.
    std::uint64_t skip(std::uint64_t count);

private:
    std::size_t produce(std::size_t count, std::string* out);
    void nextCommand();
    void emitLiterals(std::size_t count, std::string* out);
    void emitCopy(std::size_t count, std::size_t reach, std::string* out);
    void put(const unsigned char* from, std::size_t count, std::string* out);

    std::string_view m_stored;
    bool m_compressed = false;
    std::uint64_t m_size = 0;
    std::uint64_t m_op = 0;  // expanded bytes produced
    std::size_t m_ip = 0;    // next stored byte
    // What is left of the command being expanded.
    std::size_t m_literals = 0;
    std::size_t m_copy = 0;
    std::size_t m_copied = 0;
    std::size_t m_distance = 0;
    bool m_stopped = false;
    std::unique_ptr<unsigned char[]> m_window;  // output position p at p % its size
};

/// count bytes of the expanded resource from offset (fewer at its end),
/// expanding no further than they reach.
std::string expandedRange(std::string_view stored, std::uint64_t offset, std::size_t count);

} // namespace platform
