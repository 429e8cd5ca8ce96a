#pragma once
// The step every skin takes before a replacement is built from it: one from
// outside the game's Downloads folder is copied in first (after a question),
// so the replacement names a skin file the game loads.
#include <optional>
#include <string>

#include "platform/message_service.hpp"

namespace app::intake {

inline constexpr const char* kCopyTitle = "Confirm Action";
inline constexpr const char* kNotCopiedTitle = "Skin Not Copied";
/// How copyQuestion begins, whatever the skin and folder.
inline constexpr const char* kCopyQuestionStart = "The game loads skins only from its Downloads folder.";

/// "The game loads skins only from its Downloads folder. Copy SKIN into
/// Downloads/FOLDER?"
std::string copyQuestion(const std::string& skinName, const std::string& relativeFolder);

/// The skin to build from for skinPath: skinPath itself when it lies below
/// the Downloads folder of dataPath (the user's Sims 2 folder); the same file
/// already below Downloads when there is one (nothing asked); else its copy
/// in Downloads/folder ("" for the default) after Yes to copyQuestion.
/// Nothing on No, or when the copy cannot be made (said in a message titled
/// kNotCopiedTitle); Downloads is then as it was.
std::optional<std::string> skinInDownloads(platform::MessageService& messages, const std::string& dataPath,
                                           const std::string& skinPath, const std::string& folder = "");

} // namespace app::intake
