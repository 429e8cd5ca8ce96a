#include "intake_plan.hpp"

#include <future>
#include <map>
#include <memory>

#include "intake_sources.hpp"
#include "platform/error_trap.hpp"
#include "platform/pending_batch.hpp"

namespace app::intake {
namespace {

// Copies are made durable together, a batch at a time: a few flushes of the
// disk in place of two per file. A batch is flushed and renamed into place
// while the next one is written, so the wait for the disk overlaps the
// unpacking; it is bounded so that its open temporaries, the bytes waiting
// for the disk and the wait at the end stay modest.
constexpr std::size_t kBatchFiles = 32;
constexpr std::uint64_t kBatchBytes = 32ull << 20;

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

    /// Copies an item whose bytes are the member reader stands at, unread.
    void copyMember(IntakeItem& item, ArchiveReader& reader)
    {
        place(item, [&] { return packageOnly(memberSource(reader, {})); });
    }

    /// Starts flushing the batch's copies and renaming them into place,
    /// after the batch before it is done.
    void commitBatch()
    {
        finishCommitting();
        if (m_batch.empty())
            return;
        auto batch = std::make_shared<platform::PendingBatch>(m_batch.takeFiles());
        m_committingItems = std::move(m_batched);
        m_batched.clear();
        m_batchBytes = 0;
        m_committing = std::async(std::launch::async, [batch] { return batch->commit(); });
    }
    /// Waits for the batch being committed; a copy that could not take its
    /// name is refused (and absent).
    void finishCommitting()
    {
        if (!m_committing.valid())
            return;
        const auto outcome = m_committing.get();
        std::map<std::string, std::string> failed;  // target -> why
        for (std::size_t i = 0; i < outcome.size() && i < m_committingItems.size(); ++i)
            if (outcome[i]) {
                IntakeItem& item = m_result.items[m_committingItems[i]];
                failed[item.path] = *outcome[i];
                refuse(item, "could not be copied: " + *outcome[i]);
            }
        // Members found equal to a copy that then could not take its name.
        if (!failed.empty())
            for (IntakeItem& item : m_result.items)
                if (item.state == IntakeState::AlreadyInDownloads && failed.count(item.path))
                    refuse(item, "could not be copied: " + failed.at(item.path));
        m_committingItems.clear();
    }
    /// Every copy made so far in place (or refused).
    void finish()
    {
        commitBatch();
        finishCommitting();
    }

private:
    template <typename MakeSource>
    void place(IntakeItem& item, MakeSource&& makeSource)
    {
        if (m_cancelled || (m_progress && !m_progress(m_done, m_total))) {
            m_cancelled = true;
            return;
        }
        ++m_done;
        // A placement for a new folder reads the names below Downloads from
        // the disk: the copies made so far must be there by then.
        if (!m_placements.has(item.folder))
            finish();
        try {
            const std::size_t before = m_batch.size();
            const Placement placed =
                m_placements.at(item.folder).placeInBatch(m_batch, item.relativeName, makeSource(), item.size);
            item.state = placed.alreadyThere ? IntakeState::AlreadyInDownloads : IntakeState::Added;
            item.path = placed.path;
            if (m_batch.size() > before) {
                m_batched.push_back(static_cast<std::size_t>(&item - m_result.items.data()));
                m_batchBytes += item.size.value_or(0);
                if (m_batch.size() >= kBatchFiles || m_batchBytes >= kBatchBytes)
                    commitBatch();
            }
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
                copyMember(m_result.items[indices[next++]], *reader);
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
    PlacementsByFolder m_placements{m_plan.downloads, m_plan.freeSpace};
    std::size_t m_total = 0;
    std::size_t m_done = 0;
    bool m_cancelled = false;
    platform::PendingBatch m_batch;
    std::vector<std::size_t> m_batched;  // the items of m_batch's files, in its order
    std::uint64_t m_batchBytes = 0;
    std::future<std::vector<std::optional<std::string>>> m_committing;
    std::vector<std::size_t> m_committingItems;
};

/// Copies result's items still to be added, download by download.
void copyPlanned(Executor& executor, IntakeResult& result)
{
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
    for (const std::string& source : sources) {
        if (executor.cancelled())
            break;
        executor.run(source, toAdd[source]);
    }
    executor.finish();  // what was copied before a cancel stays
    result.cancelled = executor.cancelled();
    for (IntakeItem& item : result.items)
        if (item.state == IntakeState::ToAdd) {
            item.state = IntakeState::Skipped;
            item.reason = kCancelledReason;
            item.path.clear();
        }
}

} // namespace

IntakeResult executeIntake(const IntakePlan& plan, const IntakeProgress& progress)
{
    IntakeResult result;
    result.items = plan.items;
    Executor executor(plan, result, progress);
    copyPlanned(executor, result);
    return result;
}

IntakeResult planAndExecuteIntake(const std::vector<std::string>& files, const std::string& folderChoice,
                                  const std::string& downloads, IntakePlan& plan, FreeSpaceProbe freeSpace)
{
    IntakePlan where;  // what copying needs before the plan is whole
    where.downloads = downloads;
    where.freeSpace = freeSpace;
    IntakeResult result;
    const IntakeProgress noProgress;
    Executor executor(where, result, noProgress);
    std::vector<bool> copied;
    plan = planIntakeCopying(files, folderChoice, downloads, std::move(freeSpace),
                             [&](ArchiveReader& reader, std::size_t index, const IntakeItem& item) {
                                 if (result.items.size() <= index) {
                                     result.items.resize(index + 1);
                                     copied.resize(index + 1);
                                 }
                                 result.items[index] = item;
                                 copied[index] = true;
                                 executor.copyMember(result.items[index], reader);
                             });
    result.items.resize(plan.items.size());
    copied.resize(plan.items.size());
    for (std::size_t i = 0; i < plan.items.size(); ++i)
        if (!copied[i])
            result.items[i] = plan.items[i];
    copyPlanned(executor, result);  // what could not be copied as it was planned
    return result;
}

} // namespace app::intake
