#include "intake_plan.hpp"

#include <map>
#include <memory>

#include "intake_sources.hpp"
#include "platform/error_trap.hpp"

namespace app::intake {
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
            const Placement placed = m_placements.at(item.folder).place(item.relativeName, makeSource(), item.size);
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
    PlacementsByFolder m_placements{m_plan.downloads, m_plan.freeSpace};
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

} // namespace app::intake
