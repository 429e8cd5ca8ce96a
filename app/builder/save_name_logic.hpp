#pragma once
// The save-name dialog's logic (frmSaveFilename): the list of replacement
// packages already stored for an NPC, the typed-character filter and the
// result path. Closing the dialog other than by OK gives an empty result.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::builder {

/// File names (no folder) of the packages below savePath (subfolders
/// included, breadth-first) whose index looks like a replacement package.
/// Only indexes are read; a file whose index cannot be read is left out.
/// (msFillList)
std::vector<std::string> listStoredReplacements(const std::string& savePath);

enum class KeyEffect { Accept, Discard, Submit };
/// Letters, digits, "-", "_", " ", ".", "(", ")" and Backspace (8) are
/// accepted; Enter (13) submits (cmdOK_Click); everything else is discarded.
KeyEffect filterNameKey(int characterCode);

/// The longest file name the file system takes, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;
/// What every stored package's file name ends with.
inline constexpr std::string_view kPackageExtension = ".package";
/// The most characters the name box takes: any such name with ".package"
/// appended still fits.
inline constexpr int kMaxTypedNameLength = static_cast<int>(kMaxFileNameBytes - kPackageExtension.size());

/// Whether a name can name a stored package: not empty, not starting with
/// "." (a hidden file that no listing shows again), and short enough that
/// its file name (with ".package") fits the file system.
bool isUsableName(const std::string& name);

/// SaveFilename for the typed name: savePath + "/" + name, or empty text for
/// a name that is not usable (OK then does nothing).
std::string saveFilenameFor(const std::string& savePath, const std::string& name);

/// Appends ".package" unless the path already ends with it in any case.
std::string withPackageExtension(const std::string& path);

} // namespace app::builder
