#pragma once
// An open dialog in which several files may be chosen at once. A message
// service that can show one implements this beside MessageService; for any
// other, chooseFiles falls back to its one-file dialog.
#include <string>
#include <vector>

#include "platform/message_service.hpp"

namespace platform {

class MultipleFileDialogs {
public:
    virtual ~MultipleFileDialogs() = default;
    /// The chosen files; empty when the user cancels. filter and
    /// selectedFilter as for MessageService::openFileName.
    virtual std::vector<std::string> openFileNames(const std::string& title, const std::string& filter,
                                                   const std::string& folder, int selectedFilter) = 0;
};

inline std::vector<std::string> chooseFiles(MessageService& service, const std::string& title,
                                            const std::string& filter, const std::string& folder, int selectedFilter)
{
    if (auto* several = dynamic_cast<MultipleFileDialogs*>(&service))
        return several->openFileNames(title, filter, folder, selectedFilter);
    const auto one = service.openFileName(title, filter, folder, selectedFilter);
    return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
}

} // namespace platform
