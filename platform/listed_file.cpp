#include "platform/listed_file.hpp"

#include <optional>

#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace platform {

namespace {

/// The failures a file changed under the reader's feet gives. A refused
/// access to a file still there is no change: it goes to the trap.
bool isChangedFileFailure(std::int32_t number)
{
    switch (number) {
    case kBadFileName:
    case kFileNotFound:
    case kInputPastEnd:
    case kPathNotFound:
        return true;
    default:
        return false;
    }
}

/// Thrown out of the trap to stop the use at its first read of a changed
/// file, before it acts on what it could not read.
struct ListedFileFailed {};

} // namespace

std::string listedFileGoneText(const std::string& path)
{
    return path + "\n\nThis file is no longer there: it was moved, renamed or deleted after the list was made. "
                  "The list now shows what is there.";
}

std::string listedFileChangedText(const std::string& path, const std::string& failure)
{
    return path + "\n\nThis file can no longer be read (" + failure +
           "): it was changed after the list was made. The list now shows what is there.";
}

bool listedFileThere(const std::string& path, MessageService& messages)
{
    if (fileExists(path))
        return true;
    messages.message(kListedFileGoneTitle, listedFileGoneText(path), MessageIcon::Exclamation);
    return false;
}

bool useListedFile(const std::string& path, const std::function<void()>& use, MessageService& messages)
{
    if (!listedFileThere(path, messages))
        return false;
    // Failures use's own procedures hand to the trap are held here; those
    // about the file end the use and become the message, any other goes on
    // to the trap.
    std::optional<std::string> failure;
    const TrapHandler previous = errorTrapHandler();
    const auto changed = [&](std::int32_t number) { return isChangedFileFailure(number) || !fileExists(path); };
    setErrorTrapHandler([&] {
        if (failure)
            return;  // the unwinding of the use, reported on its way out
        if (!changed(glngErrNumber)) {
            if (previous)
                previous();
            return;
        }
        failure = gstrErrDescription;
        gstrErrData.clear();
        throw ListedFileFailed{};
    });
    try {
        use();
    } catch (const ListedFileFailed&) {
    } catch (const RunError& e) {
        if (!changed(e.number())) {
            setErrorTrapHandler(previous);
            throw;
        }
        failure = e.what();
    } catch (...) {
        setErrorTrapHandler(previous);
        throw;
    }
    setErrorTrapHandler(previous);
    if (!failure)
        return true;
    if (!fileExists(path))
        messages.message(kListedFileGoneTitle, listedFileGoneText(path), MessageIcon::Exclamation);
    else
        messages.message(kListedFileChangedTitle, listedFileChangedText(path, *failure),
                         MessageIcon::Exclamation);
    return false;
}

} // namespace platform
