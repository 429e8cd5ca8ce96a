#include "intake_sources.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/ascii_case.hpp"

namespace app::intake {

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

bool endsWithIgnoringCase(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && platform::asciiLower(text.substr(text.size() - end.size())) == end;
}

/// The bytes of a RandomAccess from offset, length bytes, in pieces.
ByteSource rangeSource(const RandomAccess& bytes, std::uint64_t offset, std::uint64_t length)
{
    auto buffer = std::make_shared<std::string>();
    return [&bytes, offset, length, buffer, done = std::uint64_t(0)]() mutable -> std::string_view {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, length - done));
        buffer->resize(want);
        const std::size_t got = want == 0 ? 0 : bytes.readAt(offset + done, *buffer);
        if (got < want)
            throw IntakeError("is cut short");
        done += got;
        return std::string_view(buffer->data(), got);
    };
}

/// The current archive member's bytes: leading (already read) first.
ByteSource memberSource(ArchiveReader& reader, std::string leading)
{
    auto buffer = std::make_shared<std::string>();
    return [&reader, buffer, leading = std::move(leading)]() mutable -> std::string_view {
        if (!leading.empty()) {
            *buffer = std::move(leading);
            leading.clear();
            return *buffer;
        }
        buffer->resize(kPieceBytes);
        return std::string_view(buffer->data(), reader.read(*buffer));
    };
}

/// source, checked to begin with "DBPF" before its first bytes are handed on
/// and to stay within the size of a package, whatever its headers declared.
ByteSource packageOnly(ByteSource source)
{
    auto checked = std::make_shared<std::string>();
    return [source = std::move(source), checked, done = false, total = std::uint64_t(0)]() mutable -> std::string_view {
        if (done) {
            const std::string_view piece = source();
            total += piece.size();
            if (total > kMaxPackageBytes)
                throw TooLargeForAPackage{};
            return piece;
        }
        // Gathered until the magic can be judged; pieces are large, so
        // this is one piece but for the tiniest members.
        for (std::string_view piece = source(); ; piece = source()) {
            checked->append(piece);
            if (checked->size() >= 4 || piece.empty())
                break;
        }
        if (!hasPackageMagic(*checked))
            throw NotAPackage{};
        done = true;
        total = checked->size();
        return *checked;
    };
}

bool hasPackageName(const std::string& name) { return endsWithIgnoringCase(name, ".package"); }

std::string readLeading(ArchiveReader& reader)
{
    std::string leading(kLeadingBytes, '\0');
    std::size_t have = 0;
    while (have < leading.size()) {
        const std::size_t got = reader.read(std::span<char>(leading.data() + have, leading.size() - have));
        if (got == 0)
            break;
        have += got;
    }
    leading.resize(have);
    return leading;
}

std::unique_ptr<SpooledFile> spool(ArchiveReader& reader, std::string leading, const FreeSpaceProbe& freeSpace)
{
    auto file = std::make_unique<SpooledFile>();
    const std::string folder = P_tmpdir;  // where tmpfile() puts it, whatever TMPDIR says
    const std::uint64_t free = freeSpace(folder);
    const std::uint64_t room = std::min(kMaxNestedSims2PackBytes, free - std::min(free, kFreeSpaceReserve));
    const ByteSource source = memberSource(reader, std::move(leading));
    for (std::string_view piece = source(); !piece.empty(); piece = source()) {
        if (file->size() + piece.size() > room)
            throw IntakeError("is too large to unpack (over " + megabytes(room) + ")");
        file->append(piece);
    }
    return file;
}

} // namespace app::intake
