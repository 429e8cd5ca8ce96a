/*
 * Resolves ResourceData's deferred bodies. bytes() fetches the m_size bytes at m_offset with one
 * readAt, keeps them in m_bytes and drops the file handle, while head() reads only a prefix and
 * keeps nothing. readBody puts the file name in gstrErrData before passing a read error on.
 */
#include "resource_data.hpp"

#include <ostream>

#include "input_file.hpp"
#include "platform/error_trap.hpp"

ResourceData::ResourceData(std::shared_ptr<const core::package::InputFile> file, std::uint64_t offset,
                           std::size_t size)
    : m_file(std::move(file)), m_offset(offset), m_size(size)
{
}

ResourceData& ResourceData::operator=(std::string bytes)
{
    m_file.reset();
    m_bytes = std::move(bytes);
    return *this;
}

namespace {
/// Reads count bytes of a body; a failure names the file it came from.
void readBody(const core::package::InputFile& file, char* destination, std::size_t count, std::uint64_t offset)
{
    try {
        file.readAt(destination, count, offset);
    } catch (const platform::RunError&) {
        gstrErrData = "Filename = " + file.path();
        throw;
    }
}
} // namespace

const std::string& ResourceData::bytes() const
{
    if (m_file) {
        std::string body(m_size, '\0');
        readBody(*m_file, body.data(), body.size(), m_offset);
        m_bytes = std::move(body);
        // Cleared only after the read succeeds, so a failed read leaves the body in its file for a
        // later try.
        m_file.reset();
    }
    return m_bytes;
}

std::string ResourceData::head(std::size_t count) const
{
    if (!m_file)
        return m_bytes.substr(0, count);
    std::string first(std::min(count, m_size), '\0');
    readBody(*m_file, first.data(), first.size(), m_offset);
    return first;
}

std::ostream& operator<<(std::ostream& out, const ResourceData& data)
{
    return out << data.bytes();
}
