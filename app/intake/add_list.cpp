/*
 * Works out, for each item of an intake plan, whether it is a skin and which NPCs it fits. Plain
 * files and items already in Downloads are read in place. A member of a .sims2pack is copied from
 * its byte range into a scratch file. Archive members are grouped by archive and read in one
 * forward pass, each spooled to the same scratch file. The scratch file is removed at the end.
 * fitsText and itemName turn the results into list text.
 */
#include "add_list.hpp"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "app/skin_index/skin_fit.hpp"
#include "app/intake/archive_reader.hpp"
#include "app/intake/random_access.hpp"
#include "app/skin_index/skin_files.hpp"
#include "core/catalogue/npc_table.hpp"
#include "platform/winfs.hpp"

namespace app::intake {
namespace {

constexpr std::size_t kNamesListed = 3;
// A skin is a few megabytes; a member larger than this is listed unread
// rather than copied aside to be looked at.
constexpr std::uint64_t kMaxReadBytes = 256ull << 20;
// Each read and write moves at most one 1 MiB piece through a single reused buffer.
constexpr std::size_t kPieceBytes = 1 << 20;

ItemFacts factsOf(app::skin_index::PackageReader& reader, const std::string& path)
{
    ItemFacts facts;
    facts.read = true;
    // fits lists every catalogue code for which fitProblem gives empty text, in allNpcCodes order;
    // a non-skin keeps an empty list.
    const app::skin_index::PackageFacts package = reader.read(path);
    facts.isSkin = package.kind == app::skin_index::PackageKind::Skin;
    if (facts.isSkin)
        for (const std::int32_t code : core::catalogue::allNpcCodes())
            if (app::skin_index::fitProblem(package.traits, code).empty())
                facts.fits.push_back(code);
    return facts;
}

/// Writes the pieces read gives (an empty piece at the end) to scratch; false
/// when it cannot, or when there are more than kMaxReadBytes.
bool spool(const std::string& scratch, const std::function<std::size_t(std::span<char>)>& read)
{
    // The deleter closes the file on every return, including the early false ones.
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(scratch.c_str(), "wb"), std::fclose);
    if (!out)
        return false;
    std::string buffer(kPieceBytes, '\0');
    std::uint64_t total = 0;
    for (std::size_t got = read(buffer); got > 0; got = read(buffer)) {
        total += got;
        // The total is checked before the piece is written. Example: the 257th full 1 MiB piece
        // pushes past 256 MiB and returns false unwritten, so a partial scratch file is never
        // read.
        if (total > kMaxReadBytes || std::fwrite(buffer.data(), 1, got, out.get()) != got)
            return false;
    }
    // A buffered write that fails only on flush still counts as failure.
    return std::fflush(out.get()) == 0;
}

} // namespace

bool isDownloadContainer(const std::string& path)
{
    const std::string name = gfstrFileFromPath(path);
    return hasArchiveName(name) || platform::wildcardMatch("*.sims2pack", name);
}

std::vector<ItemFacts> readItemFacts(const IntakePlan& plan, const std::string& scratchFile)
{
    // Items that are not read keep a default ItemFacts at their own index, so facts stays aligned
    // with plan.items.
    std::vector<ItemFacts> facts(plan.items.size());
    app::skin_index::PackageReader reader;
    std::map<std::string, std::map<std::size_t, std::size_t>> archiveMembers;  // source -> member -> item
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
        const IntakeItem& item = plan.items[i];
        if (item.state == IntakeState::AlreadyInDownloads) {
            facts[i] = factsOf(reader, item.path);
        } else if (item.state != IntakeState::ToAdd) {
            continue;
        } else if (item.origin == ItemOrigin::File) {
            facts[i] = factsOf(reader, item.source);
        } else if (item.origin == ItemOrigin::InArchive) {
            // Archive members are only noted here, by member number under their archive, and read
            // after this loop.
            archiveMembers[item.source][item.memberNumber] = i;
        } else if (item.origin == ItemOrigin::InSims2Pack && item.size.value_or(0) <= kMaxReadBytes) {
            try {
                const FileRandomAccess file(item.source);
                std::uint64_t done = 0;
                const bool spooled = spool(scratchFile, [&](std::span<char> out) {
                    // Bytes still left, capped at the buffer size. Example: a 2.5 MiB member gives
                    // 1 MiB, 1 MiB, 0.5 MiB, then 0, which ends spool.
                    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), *item.size - done));
                    const std::size_t got = want ? file.readAt(item.offset + done, out.first(want)) : 0;
                    done += got;
                    return got;
                });
                if (spooled)
                    facts[i] = factsOf(reader, scratchFile);
            } catch (const std::exception&) {
                // listed unread; the copy reports the damage
            }
        }
    }
    for (const auto& [source, members] : archiveMembers) {
        try {
            ArchiveReader archive(source);
            std::size_t number = 0;
            // Members are numbered from 1, and the walk stops at the highest wanted number (the
            // map's last key). Example: wanted {2, 5} skips 1, reads 2, skips 3 and 4, reads 5 and
            // stops.
            for (auto member = archive.next(); member && number < members.rbegin()->first; member = archive.next()) {
                const auto wanted = members.find(++number);
                if (wanted == members.end())
                    continue;
                // Only wanted members are read; the others are passed over by next().
                if (spool(scratchFile, [&](std::span<char> out) { return archive.read(out); }))
                    facts[wanted->second] = factsOf(reader, scratchFile);
            }
        } catch (const std::exception&) {
            // a damaged archive: what was read stays; the copy reports the damage
        }
    }
    // The scratch file is removed whether or not anything was spooled.
    std::remove(scratchFile.c_str());
    return facts;
}

std::string fitsText(const std::vector<std::int32_t>& npcCodes)
{
    if (npcCodes.empty())
        return "no NPC";
    std::string text;
    // Example: five codes give "A, B, C and 2 more".
    for (std::size_t i = 0; i < npcCodes.size() && i < kNamesListed; ++i)
        text += (i ? ", " : "") + core::catalogue::npcName(npcCodes[i]);
    if (npcCodes.size() > kNamesListed)
        text += " and " + std::to_string(npcCodes.size() - kNamesListed) + " more";
    return text;
}

std::string itemName(const IntakeItem& item)
{
    const std::string file = gfstrFileFromPath(item.source);
    // An archive member shows as "archive > member"; a plain file shows as its file name.
    return item.member.empty() ? file : file + " > " + item.member;
}

} // namespace app::intake
