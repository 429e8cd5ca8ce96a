/*
 * Plans how the files the player gives are added below Downloads. Each file is taken as a package,
 * as a .sims2pack, or as an archive, and every package, refusal or skip becomes one item of the
 * plan. Planner reads the lowercase names of the files already below Downloads once, when it is
 * built. A package's bytes are compared with an existing file only when its name is among those
 * names. For archives, planFile leads to planArchive and then to planMember for each member, which
 * reaches placePlanned directly or goes through planSims2Pack on a spooled copy. An optional
 * CopyNow callback lets planAndExecuteIntake copy a member while the reader still stands at it.
 */
#include "intake_plan.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "archive_reader.hpp"
#include "intake_sources.hpp"
#include "member_names.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "random_access.hpp"
#include "sims2pack_reader.hpp"

namespace app::intake {
namespace {

/// libarchive's words for members it cannot decrypt.
bool soundsEncrypted(const std::string& message)
{
    // The match ignores case and may fall anywhere in the message, so "Passphrase required"
    // counts.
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
    // Any error ends the walk quietly and keeps the names found so far; a Downloads folder that
    // does not exist gives an empty set.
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
    // Climbs the parents until one is a folder or the root is reached. A missing "D/Downloads/new"
    // gives "D/Downloads", and a lone missing name such as "foo" empties the path, which gives
    // ".".
    while (!path.empty() && !std::filesystem::is_directory(path, error) && path != path.parent_path())
        path = path.parent_path();
    return path.empty() ? std::string(".") : path.string();
}

ByteSource emptySource()
{
    // Given to placement.plan when no file of the item's name lies below Downloads, so that the
    // package's bytes are not read.
    return [] { return std::string_view(); };
}

/// Plans one download; the items of all downloads go into one list.
class Planner {
public:
    // m_names is read from the disk only here and never updated afterwards.
    Planner(IntakePlan& plan, std::string folderChoice, CopyNow copyNow)
        : m_plan(plan), m_folderChoice(std::move(folderChoice)), m_names(namesBelow(plan.downloads)),
          m_copyNow(std::move(copyNow))
    {
    }

    void planFile(const std::string& path)
    {
        IntakeItem item;
        item.source = path;
        std::string leading;
        try {
            // The source lambdas below capture file by reference; they are called within this
            // scope, while file still exists.
            const FileRandomAccess file(path);
            leading.resize(kLeadingBytes);
            // Reads up to kLeadingBytes, then shrinks the buffer to what was read, so a short file
            // gives a shorter prefix.
            leading.resize(file.readAt(0, leading));
            if (hasPackageMagic(leading)) {
                item.relativeName = safeName(fileNameOf(path)).value_or("download.package");
                item.size = file.size();
                // A bare package goes to kImportsFolder unless a folder was chosen, while
                // .sims2packs and archives get a folder named after the download.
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
        // With neither a package nor a .sims2pack prefix, the file is tried as an archive.
        planArchive(path);
    }

private:
    std::string folderFor(const std::string& path) const
    {
        return m_folderChoice.empty() ? defaultFolderFor(fileNameOf(path)) : m_folderChoice;
    }

    // refuse and skip both push the item, so every path through placePlanned adds exactly one item
    // to the plan.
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

    /// Where a package goes; its bytes (makeSource) are read only when a file
    /// of its name already lies below Downloads.
    template <typename MakeSource>
    void placePlanned(IntakeItem& item, const std::string& folder, std::optional<std::uint64_t> size,
                      MakeSource&& makeSource)
    {
        try {
            DownloadsPlacement& placement = m_placements.at(folder);
            item.folder = placement.relativeFolder();
            // An oversized package is refused before any of its bytes are read.
            if (size && *size > kMaxPackageBytes) {
                refuse(item, kTooLargeReason + ": " + megabytes(*size));
                return;
            }
            if (size) {
                const std::uint64_t free = m_plan.freeSpace(existingFolderOf(m_plan.downloads));
                // The room is the free space less the reserve, clamped at zero by min. If less
                // than the reserve is free, any item with a known size is refused.
                if (*size > free - std::min(free, kFreeSpaceReserve)) {
                    refuse(item, "does not fit on the disk: " + megabytes(*size) + " needed, " + megabytes(free) +
                                     " free");
                    return;
                }
            }
            // Only the file name is compared, lowercased, so a file of that name in any folder
            // below Downloads makes the bytes get read.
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
        // Inside an archive, item names are prefixed with the archive member's name, which
        // planMember stores in m_currentMember before the call.
        const std::string prefix = memberNumber ? m_currentMember + ": " : "";
        std::vector<Sims2PackEntry> entries;
        try {
            // If the list cannot be read, the whole .sims2pack becomes one refused item.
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
            // The prefix is at most kLeadingBytes long, and shorter for small entries; a read that
            // returns fewer bytes means the entry runs past the end of the data.
            std::string leading(std::min<std::uint64_t>(kLeadingBytes, entry.length), '\0');
            if (bytes.readAt(entry.offset, leading) != leading.size()) {
                refuse(item, "is cut short");
                continue;
            }
            if (!hasPackageMagic(leading)) {
                skip(item, kNotAPackageReason);
                continue;
            }
            item.offset = entry.offset;
            item.size = entry.length;
            // An entry "a.package" of a .sims2pack found in the archive folder "skins" becomes
            // "skins/a.package".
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
            if (!hasArchiveName(fileNameOf(path)))  // a picture or a readme given with the skins
                return skip(item, "not a package, a .sims2pack or an archive");
            refuse(item, fileNameOf(path) + " is neither a package, a .sims2pack nor an archive that can be read (" +
                             error.what() + ")");
            return;
        }
        const std::string folder = folderFor(path);
        // number counts every member, folders included, so it matches the count runArchive keeps
        // while it walks the same archive again.
        std::size_t number = 0;
        std::string lastWhole;
        for (;;) {
            std::optional<ArchiveMember> member;
            try {
                // An error while moving to the next member ends the archive with one refused item;
                // the members planned before it remain in the plan.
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
        // With lastWhole "a.package" and what "X", this gives "the archive is damaged after
        // a.package: X; nothing after that point can be read".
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
        // Folders add no item but have already been counted in number.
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
            // This is taken before placePlanned. If a file of that name exists, placePlanned reads
            // the member's bytes to compare them, so the member is not handed to copyNow; it stays
            // ToAdd and copyPlanned copies it later.
            const bool bytesRead = m_names.count(platform::asciiLower(fileNameOf(name.relative))) != 0;
            // placePlanned pushes exactly one item, so it lands at this index; copyNow is called
            // only if that item is still ToAdd.
            const std::size_t index = m_plan.items.size();
            placePlanned(item, folder, member.declaredSize, [&] { return packageOnly(memberSource(reader, {})); });
            if (m_copyNow && !bytesRead && index < m_plan.items.size() &&
                m_plan.items[index].state == IntakeState::ToAdd)
                m_copyNow(reader, index, m_plan.items[index]);
            return;
        }
        std::string leading;
        try {
            leading = readLeading(reader);
        } catch (const IntakeError& error) {
            return refuse(item, soundsEncrypted(error.what()) ? kPasswordReason
                                                               : std::string("damaged: ") + error.what());
        }
        if (hasPackageMagic(leading)) {
            item.relativeName = name.relative;
            // The bytes already read for the prefix are handed on together with the reader.
            placePlanned(item, folder, member.declaredSize,
                         [&] { return memberSource(reader, leading); });
            return;
        }
        if (looksLikeSims2Pack(leading) || endsWithIgnoringCase(member.name, ".sims2pack")) {
            // Set before planSims2Pack, which names the entries after this member.
            m_currentMember = item.member;
            try {
                // The spooled copy lives only until planSims2Pack returns, and that is also where
                // its source lambdas run. An entry at "skins/x.sims2pack" gets the inner folder
                // "skins", and one at the top gets "".
                const auto spooled = spool(reader, leading, m_plan.freeSpace);
                const auto slash = name.relative.rfind('/');
                planSims2Pack(path, *spooled, folder, slash == std::string::npos ? "" : name.relative.substr(0, slash),
                              number);
            } catch (const IntakeError& error) {
                refuse(item, std::string("the .sims2pack ") + error.what());
            }
            return;
        }
        // A nested archive is not opened; it is skipped with advice to add it on its own.
        if (hasArchiveName(member.name))
            return skip(item, "an archive inside the archive: unpack it and add it on its own");
        skip(item, kNotAPackageReason);
    }

    IntakePlan& m_plan;
    std::string m_folderChoice;
    std::set<std::string> m_names;
    // This initialiser uses m_plan, so it relies on m_plan being declared before it.
    PlacementsByFolder m_placements{m_plan.downloads, m_plan.freeSpace};
    std::string m_currentMember;
    CopyNow m_copyNow;
};

} // namespace

IntakePlan planIntake(const std::vector<std::string>& files, const std::string& folderChoice,
                      const std::string& downloads, FreeSpaceProbe freeSpace)
{
    // Planning alone is the copying plan with no callback, so nothing is copied while the archives
    // are read.
    return planIntakeCopying(files, folderChoice, downloads, std::move(freeSpace), {});
}

IntakePlan planIntakeCopying(const std::vector<std::string>& files, const std::string& folderChoice,
                             const std::string& downloads, FreeSpaceProbe freeSpace, const CopyNow& copyNow)
{
    IntakePlan plan;
    plan.downloads = downloads;
    plan.freeSpace = std::move(freeSpace);
    // An empty choice means each download gets its own default folder.
    const std::string folder = folderChoice.empty() ? std::string() : checkedRelativeFolder(folderChoice);
    if (!folder.empty())
        DownloadsPlacement(downloads, folder, plan.freeSpace);  // a link out of Downloads is refused now
    Planner planner(plan, folder, copyNow);
    for (const std::string& file : files)
        planner.planFile(file);
    return plan;
}

// Gives true only when at least one package is in Downloads and nothing is refused, still to add,
// or skipped by a cancel; other skips do not count, and an empty list gives false.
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
    // Reached only by a value outside the enumeration, which gets an empty text.
    return "";
}

} // namespace app::intake
