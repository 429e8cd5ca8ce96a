#include "intake_plan.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "archive_reader.hpp"
#include "member_names.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "random_access.hpp"
#include "sims2pack_reader.hpp"

namespace app::intake {
namespace {

constexpr std::size_t kPieceBytes = 1u << 20;
constexpr std::size_t kLeadingBytes = 16;  // enough for "DBPF" and "Sims2 Packager"
/// A .sims2pack inside an archive is copied to a temporary file to be read;
/// real ones are a few megabytes.
constexpr std::uint64_t kMaxNestedSims2PackBytes = 1ull << 30;

const std::string kPasswordReason = "protected by a password: skipped";
const std::string kCancelledReason = "not copied: cancelled";

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

bool endsWithIgnoringCase(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && platform::asciiLower(text.substr(text.size() - end.size())) == end;
}

bool isPackage(std::string_view leading) { return hasPackageMagic(leading); }

/// libarchive's words for members it cannot decrypt.
bool soundsEncrypted(const std::string& message)
{
    const std::string text = platform::asciiLower(message);
    return text.find("encrypt") != std::string::npos || text.find("passphrase") != std::string::npos ||
           text.find("password") != std::string::npos;
}

/// The names (lower case) of the plain files below Downloads: only a member
/// whose name is among them needs its bytes compared before it is copied.
std::set<std::string> namesBelow(const std::string& downloads)
{
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(downloads, error), end;
    for (; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error))
            names.insert(platform::asciiLower(it->path().filename().string()));
    return names;
}

/// folder, or the nearest folder above it that exists: where free space is asked.
std::string existingFolderOf(const std::string& folder)
{
    std::filesystem::path path(folder);
    std::error_code error;
    while (!path.empty() && !std::filesystem::is_directory(path, error) && path != path.parent_path())
        path = path.parent_path();
    return path.empty() ? std::string(".") : path.string();
}

ByteSource emptySource()
{
    return [] { return std::string_view(); };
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

/// A member taken for a package by its name turned out not to be one.
struct NotAPackage {};
/// The game reads packages with signed 32-bit offsets: nothing larger is one.
constexpr std::uint64_t kMaxPackageBytes = 0x7FFFFFFF;
struct TooLargeForAPackage {};
const std::string kTooLargeReason = "too large for a package (the game reads none over 2 GB)";

const std::string kNotAPackageReason = "not a package (it does not begin with DBPF)";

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

/// An anonymous temporary file (gone when closed, even after a crash) for a
/// .sims2pack found inside an archive.
class SpooledFile final : public RandomAccess {
public:
    SpooledFile() : m_file(std::tmpfile())
    {
        if (!m_file)
            throw IntakeError(std::string("cannot be unpacked (no temporary file: ") + std::strerror(errno) + ")");
    }
    ~SpooledFile() override { std::fclose(m_file); }
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;

    void append(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || std::fflush(m_file) != 0)
            throw IntakeError("cannot be unpacked (the temporary folder's disk is full)");
        m_size += bytes.size();
    }
    std::uint64_t size() const override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<char> out) const override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = ::pread(::fileno(m_file), out.data() + done, out.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    std::FILE* m_file;
    std::uint64_t m_size = 0;
};

std::unique_ptr<SpooledFile> spool(ArchiveReader& reader, std::string leading, const FreeSpaceProbe& freeSpace)
{
    auto file = std::make_unique<SpooledFile>();
    const std::string folder = std::filesystem::temp_directory_path().string();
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

/// Plans one download; the items of all downloads go into one list.
class Planner {
public:
    Planner(IntakePlan& plan, std::string folderChoice)
        : m_plan(plan), m_folderChoice(std::move(folderChoice)), m_names(namesBelow(plan.downloads))
    {
    }

    void planFile(const std::string& path)
    {
        IntakeItem item;
        item.source = path;
        std::string leading;
        try {
            const FileRandomAccess file(path);
            leading.resize(kLeadingBytes);
            leading.resize(file.readAt(0, leading));
            if (isPackage(leading)) {
                item.relativeName = safeName(fileNameOf(path)).value_or("download.package");
                item.size = file.size();
                const std::string folder = m_folderChoice.empty() ? kImportsFolder : m_folderChoice;
                placePlanned(item, folder, file.size(),
                             [&] { return rangeSource(file, 0, file.size()); });
                return;
            }
            if (looksLikeSims2Pack(leading)) {
                planSims2Pack(path, file, folderFor(path), "", 0);
                return;
            }
        } catch (const IntakeError& error) {
            refuse(item, fileNameOf(path) + " " + error.what());
            return;
        }
        planArchive(path);
    }

private:
    std::string folderFor(const std::string& path) const
    {
        return m_folderChoice.empty() ? defaultFolderFor(fileNameOf(path)) : m_folderChoice;
    }

    void refuse(IntakeItem& item, const std::string& reason)
    {
        item.state = IntakeState::Refused;
        item.reason = reason;
        m_plan.items.push_back(std::move(item));
    }

    void skip(IntakeItem& item, const std::string& reason)
    {
        item.state = IntakeState::Skipped;
        item.reason = reason;
        m_plan.items.push_back(std::move(item));
    }

    DownloadsPlacement& placementFor(const std::string& folder)
    {
        auto found = m_placements.find(folder);
        if (found == m_placements.end())
            found = m_placements
                        .emplace(folder, std::make_unique<DownloadsPlacement>(m_plan.downloads, folder,
                                                                              m_plan.freeSpace))
                        .first;
        return *found->second;
    }

    /// Where a package goes; its bytes (makeSource) are read only when a file
    /// of its name already lies below Downloads.
    template <typename MakeSource>
    void placePlanned(IntakeItem& item, const std::string& folder, std::optional<std::uint64_t> size,
                      MakeSource&& makeSource)
    {
        try {
            DownloadsPlacement& placement = placementFor(folder);
            item.folder = placement.relativeFolder();
            if (size && *size > kMaxPackageBytes) {
                refuse(item, kTooLargeReason + ": " + megabytes(*size));
                return;
            }
            if (size) {
                const std::uint64_t free = m_plan.freeSpace(existingFolderOf(m_plan.downloads));
                if (*size > free - std::min(free, kFreeSpaceReserve)) {
                    refuse(item, "does not fit on the disk: " + megabytes(*size) + " needed, " + megabytes(free) +
                                     " free");
                    return;
                }
            }
            const std::string name = platform::asciiLower(fileNameOf(item.relativeName));
            const Placement where =
                placement.plan(item.relativeName, m_names.count(name) ? makeSource() : emptySource());
            item.path = where.path;
            item.state = where.alreadyThere ? IntakeState::AlreadyInDownloads : IntakeState::ToAdd;
            m_plan.items.push_back(std::move(item));
        } catch (const PlacementRefused& refused) {
            refuse(item, refused.what());
        } catch (const NotAPackage&) {
            skip(item, kNotAPackageReason);
        } catch (const TooLargeForAPackage&) {
            refuse(item, kTooLargeReason);
        } catch (const IntakeError& error) {
            refuse(item, std::string("cannot be read: ") + error.what());
        } catch (const platform::RunError& error) {
            refuse(item, std::string("cannot be read: ") + error.what());
        }
    }

    /// The files of a .sims2pack; inner: the folder it lies in inside an
    /// archive ("" for a downloaded one), memberNumber its place there.
    void planSims2Pack(const std::string& path, const RandomAccess& bytes, const std::string& folder,
                       const std::string& inner, std::size_t memberNumber)
    {
        const std::string prefix = memberNumber ? m_currentMember + ": " : "";
        std::vector<Sims2PackEntry> entries;
        try {
            entries = readSims2PackList(bytes);
        } catch (const IntakeError& error) {
            IntakeItem item;
            item.source = path;
            item.member = memberNumber ? m_currentMember : "";
            refuse(item, std::string("the .sims2pack ") + error.what());
            return;
        }
        for (const Sims2PackEntry& entry : entries) {
            IntakeItem item;
            item.source = path;
            item.member = prefix + printableName(entry.name);
            item.memberNumber = memberNumber;
            item.origin = memberNumber ? ItemOrigin::InSims2PackInArchive : ItemOrigin::InSims2Pack;
            if (!entry.problem.empty()) {
                refuse(item, entry.problem);
                continue;
            }
            const MemberPath name = checkedMemberPath(entry.name);
            if (!name.refusal.empty()) {
                refuse(item, name.refusal);
                continue;
            }
            std::string leading(std::min<std::uint64_t>(kLeadingBytes, entry.length), '\0');
            if (bytes.readAt(entry.offset, leading) != leading.size()) {
                refuse(item, "is cut short");
                continue;
            }
            if (!isPackage(leading)) {
                skip(item, kNotAPackageReason);
                continue;
            }
            item.offset = entry.offset;
            item.size = entry.length;
            item.relativeName = inner.empty() ? name.relative : inner + "/" + name.relative;
            placePlanned(item, folder, entry.length, [&] { return rangeSource(bytes, entry.offset, entry.length); });
        }
    }

    void planArchive(const std::string& path)
    {
        std::unique_ptr<ArchiveReader> reader;
        try {
            reader = std::make_unique<ArchiveReader>(path);
        } catch (const IntakeError& error) {
            IntakeItem item;
            item.source = path;
            refuse(item, fileNameOf(path) + " is neither a package, a .sims2pack nor an archive that can be read (" +
                             error.what() + ")");
            return;
        }
        const std::string folder = folderFor(path);
        std::size_t number = 0;
        std::string lastWhole;
        for (;;) {
            std::optional<ArchiveMember> member;
            try {
                member = reader->next();
            } catch (const IntakeError& error) {
                IntakeItem item;
                item.source = path;
                refuse(item, damageReason(error.what(), lastWhole));
                return;
            }
            if (!member)
                return;
            ++number;
            planMember(path, *reader, *member, number, folder);
            lastWhole = printableName(member->name);
        }
    }

    static std::string damageReason(const std::string& what, const std::string& lastWhole)
    {
        if (soundsEncrypted(what))
            return "the archive is " + kPasswordReason + " (" + what + ")";
        return "the archive is damaged" + (lastWhole.empty() ? std::string() : " after " + lastWhole) + ": " + what +
               "; nothing after that point can be read";
    }

    void planMember(const std::string& path, ArchiveReader& reader, const ArchiveMember& member, std::size_t number,
                    const std::string& folder)
    {
        IntakeItem item;
        item.source = path;
        item.member = printableName(member.name);
        item.memberNumber = number;
        item.origin = ItemOrigin::InArchive;
        item.size = member.declaredSize;
        switch (member.kind) {
        case MemberKind::Folder:
            return;  // folders come with the files in them
        case MemberKind::SymbolicLink:
            return refuse(item, "a symbolic link: links are never created or followed");
        case MemberKind::HardLink:
            return refuse(item, "a hard link: links are never created or followed");
        case MemberKind::Special:
            return refuse(item, "a device or pipe: never created");
        case MemberKind::File:
            break;
        }
        if (member.encrypted)
            return refuse(item, kPasswordReason);
        const MemberPath name = checkedMemberPath(member.name);
        if (!name.refusal.empty())
            return refuse(item, name.refusal);
        if (hasPackageName(member.name)) {
            // Taken for a package by its name, so that planning does not
            // unpack the bulk of an archive; the copy checks the magic.
            item.relativeName = name.relative;
            placePlanned(item, folder, member.declaredSize, [&] { return packageOnly(memberSource(reader, {})); });
            return;
        }
        std::string leading;
        try {
            leading = readLeading(reader);
        } catch (const IntakeError& error) {
            return refuse(item, soundsEncrypted(error.what()) ? kPasswordReason
                                                               : std::string("damaged: ") + error.what());
        }
        if (isPackage(leading)) {
            item.relativeName = name.relative;
            placePlanned(item, folder, member.declaredSize,
                         [&] { return memberSource(reader, leading); });
            return;
        }
        if (looksLikeSims2Pack(leading) || endsWithIgnoringCase(member.name, ".sims2pack")) {
            m_currentMember = item.member;
            try {
                const auto spooled = spool(reader, leading, m_plan.freeSpace);
                const auto slash = name.relative.rfind('/');
                planSims2Pack(path, *spooled, folder, slash == std::string::npos ? "" : name.relative.substr(0, slash),
                              number);
            } catch (const IntakeError& error) {
                refuse(item, std::string("the .sims2pack ") + error.what());
            }
            return;
        }
        if (hasArchiveName(member.name))
            return skip(item, "an archive inside the archive: unpack it and add it on its own");
        skip(item, kNotAPackageReason);
    }

    IntakePlan& m_plan;
    std::string m_folderChoice;
    std::set<std::string> m_names;
    std::map<std::string, std::unique_ptr<DownloadsPlacement>> m_placements;
    std::string m_currentMember;
};

} // namespace

IntakePlan planIntake(const std::vector<std::string>& files, const std::string& folderChoice,
                      const std::string& downloads, FreeSpaceProbe freeSpace)
{
    IntakePlan plan;
    plan.downloads = downloads;
    plan.freeSpace = std::move(freeSpace);
    const std::string folder = folderChoice.empty() ? std::string() : checkedRelativeFolder(folderChoice);
    if (!folder.empty())
        DownloadsPlacement(downloads, folder, plan.freeSpace);  // a link out of Downloads is refused now
    Planner planner(plan, folder);
    for (const std::string& file : files)
        planner.planFile(file);
    return plan;
}

namespace {

/// Copies what a plan adds, download by download, in the plan's order.
class Executor {
public:
    Executor(const IntakePlan& plan, IntakeResult& result, const IntakeProgress& progress)
        : m_plan(plan), m_result(result), m_progress(progress)
    {
        for (const IntakeItem& item : result.items)
            m_total += item.state == IntakeState::ToAdd;
    }

    void run(const std::string& source, const std::vector<std::size_t>& indices)
    {
        const ItemOrigin origin = m_result.items[indices.front()].origin;
        if (origin == ItemOrigin::File) {
            for (const std::size_t i : indices)
                place(m_result.items[i], [&] { return fileSource(source); });
        } else if (origin == ItemOrigin::InSims2Pack) {
            runSims2Pack(source, indices);
        } else {
            runArchive(source, indices);
        }
    }

    bool cancelled() const { return m_cancelled; }

private:
    template <typename MakeSource>
    void place(IntakeItem& item, MakeSource&& makeSource)
    {
        if (m_cancelled || (m_progress && !m_progress(m_done, m_total))) {
            m_cancelled = true;
            return;
        }
        ++m_done;
        try {
            const Placement placed = placementFor(item.folder).place(item.relativeName, makeSource(), item.size);
            item.state = placed.alreadyThere ? IntakeState::AlreadyInDownloads : IntakeState::Added;
            item.path = placed.path;
        } catch (const PlacementRefused& refused) {
            refuse(item, refused.what());
        } catch (const NotAPackage&) {
            item.state = IntakeState::Skipped;
            item.reason = kNotAPackageReason;
            item.path.clear();
        } catch (const TooLargeForAPackage&) {
            refuse(item, kTooLargeReason + "; nothing of it was copied");
        } catch (const IntakeError& error) {
            refuse(item, std::string("damaged: ") + error.what() + "; nothing of it was copied");
        } catch (const platform::RunError& error) {
            refuse(item, std::string("could not be copied: ") + error.what());
        }
    }

    static void refuse(IntakeItem& item, const std::string& reason)
    {
        item.state = IntakeState::Refused;
        item.reason = reason;
        item.path.clear();
    }

    DownloadsPlacement& placementFor(const std::string& folder)
    {
        auto found = m_placements.find(folder);
        if (found == m_placements.end())
            found = m_placements
                        .emplace(folder, std::make_unique<DownloadsPlacement>(m_plan.downloads, folder,
                                                                              m_plan.freeSpace))
                        .first;
        return *found->second;
    }

    void runSims2Pack(const std::string& source, const std::vector<std::size_t>& indices)
    {
        std::unique_ptr<FileRandomAccess> file;
        try {
            file = std::make_unique<FileRandomAccess>(source);
        } catch (const IntakeError& error) {
            for (const std::size_t i : indices)
                refuse(m_result.items[i], fileNameOf(source) + " " + error.what());
            return;
        }
        for (const std::size_t i : indices) {
            IntakeItem& item = m_result.items[i];
            place(item, [&] { return rangeSource(*file, item.offset, item.size.value_or(0)); });
        }
    }

    void runArchive(const std::string& source, const std::vector<std::size_t>& indices)
    {
        std::size_t next = 0;  // into indices
        const auto refuseRest = [&](const std::string& reason) {
            for (; next < indices.size(); ++next)
                refuse(m_result.items[indices[next]], reason);
        };
        std::unique_ptr<ArchiveReader> reader;
        try {
            reader = std::make_unique<ArchiveReader>(source);
        } catch (const IntakeError& error) {
            return refuseRest(fileNameOf(source) + " " + error.what());
        }
        std::size_t number = 0;
        while (next < indices.size() && !m_cancelled) {
            try {
                if (!reader->next())
                    return refuseRest("no longer in the archive");
            } catch (const IntakeError& error) {
                return refuseRest(std::string("the archive is damaged before it: ") + error.what());
            }
            ++number;
            if (m_result.items[indices[next]].memberNumber != number)
                continue;
            if (m_result.items[indices[next]].origin == ItemOrigin::InArchive) {
                place(m_result.items[indices[next++]], [&] { return packageOnly(memberSource(*reader, {})); });
                continue;
            }
            std::unique_ptr<SpooledFile> spooled;
            std::string problem;
            try {
                spooled = spool(*reader, {}, m_plan.freeSpace);
            } catch (const IntakeError& error) {
                problem = std::string("the .sims2pack ") + error.what();
            }
            for (; next < indices.size() && m_result.items[indices[next]].memberNumber == number; ++next) {
                IntakeItem& item = m_result.items[indices[next]];
                if (!spooled)
                    refuse(item, problem);
                else
                    place(item, [&] { return rangeSource(*spooled, item.offset, item.size.value_or(0)); });
            }
        }
    }

    const IntakePlan& m_plan;
    IntakeResult& m_result;
    const IntakeProgress& m_progress;
    std::map<std::string, std::unique_ptr<DownloadsPlacement>> m_placements;
    std::size_t m_total = 0;
    std::size_t m_done = 0;
    bool m_cancelled = false;
};

} // namespace

IntakeResult executeIntake(const IntakePlan& plan, const IntakeProgress& progress)
{
    IntakeResult result;
    result.items = plan.items;
    // The downloads in the order the player gave them, each read once.
    std::vector<std::string> sources;
    std::map<std::string, std::vector<std::size_t>> toAdd;
    for (std::size_t i = 0; i < result.items.size(); ++i) {
        const IntakeItem& item = result.items[i];
        if (item.state != IntakeState::ToAdd)
            continue;
        auto& indices = toAdd[item.source];
        if (indices.empty())
            sources.push_back(item.source);
        indices.push_back(i);
    }
    Executor executor(plan, result, progress);
    for (const std::string& source : sources) {
        if (executor.cancelled())
            break;
        executor.run(source, toAdd[source]);
    }
    result.cancelled = executor.cancelled();
    for (IntakeItem& item : result.items)
        if (item.state == IntakeState::ToAdd) {
            item.state = IntakeState::Skipped;
            item.reason = kCancelledReason;
            item.path.clear();
        }
    return result;
}

bool everyPackageInDownloads(const std::vector<IntakeItem>& items)
{
    bool any = false;
    for (const IntakeItem& item : items) {
        if (item.state == IntakeState::Refused || item.state == IntakeState::ToAdd)
            return false;
        if (item.state == IntakeState::Skipped && item.reason == kCancelledReason)
            return false;
        any = any || item.state == IntakeState::Added || item.state == IntakeState::AlreadyInDownloads;
    }
    return any;
}

std::string defaultFolderFor(const std::string& fileName)
{
    static constexpr std::string_view kEndings[] = {
        ".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst", ".tar.lzma", ".tar.lz", ".sims2pack", ".zip", ".rar", ".7z",
        ".tar", ".tgz", ".tbz2", ".tbz", ".txz"};
    std::string stem = fileName;
    for (const std::string_view ending : kEndings)
        if (endsWithIgnoringCase(stem, ending) && stem.size() > ending.size()) {
            stem.resize(stem.size() - ending.size());
            break;
        }
    return safeName(stem).value_or(kImportsFolder);
}

const char* stateText(IntakeState state)
{
    switch (state) {
    case IntakeState::ToAdd:
        return "To add";
    case IntakeState::Added:
        return "Added";
    case IntakeState::AlreadyInDownloads:
        return "Already in Downloads";
    case IntakeState::Skipped:
        return "Skipped";
    case IntakeState::Refused:
        return "Refused";
    }
    return "";
}

} // namespace app::intake
