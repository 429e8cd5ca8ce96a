#pragma once
// The program's MessageService: modal QMessageBox and QFileDialog.
#include "platform/message_service.hpp"
#include "platform/multiple_file_dialogs.hpp"

#include <QString>

namespace app::shell {

class QtMessageService final : public platform::MessageService, public platform::MultipleFileDialogs {
public:
    void message(const std::string& title, const std::string& text, platform::MessageIcon icon) override;
    void messageWithDetails(const std::string& title, const std::string& text, const std::string& details,
                            platform::MessageIcon icon) override;
    platform::Answer askYesNo(const std::string& title, const std::string& text) override;
    /// Every file, the list beyond the first few in the box's scrollable area.
    void damagedFiles(const std::vector<platform::DamagedFile>& files) override;
    std::optional<std::string> openFileName(const std::string& title, const std::string& filter,
                                            const std::string& folder, int selectedFilter) override;
    std::vector<std::string> openFileNames(const std::string& title, const std::string& filter,
                                           const std::string& folder, int selectedFilter) override;
    std::optional<std::string> saveFileName(const std::string& title, const std::string& filter,
                                            const std::string& folder, int selectedFilter) override;
};

/// A filter list given as "Description|pattern|Description|pattern" becomes
/// Qt's "Description (pattern);;..."; a filter without "|" is kept as it is.
QString qtFileFilter(const std::string& filter);
/// The Qt form of entry index of such a list, or empty text.
QString qtSelectedFilter(const std::string& filter, int index);

} // namespace app::shell
