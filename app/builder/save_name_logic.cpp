/*
 * Backs the save-name dialog: the packages already stored for an NPC, which typed keys count, and
 * the path a typed name gives. Names are checked with the ".package" extension already counted,
 * and withPackageExtension decides when it must be added.
 */
#include "app/builder/save_name_logic.hpp"

#include <algorithm>
#include <cctype>

#include "app/builder/builder_files.hpp"
#include "core/package/package.hpp"
#include "core/resources/replacement_record.hpp"
#include "platform/error_trap.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

std::vector<std::string> listStoredReplacements(const std::string& savePath)
{
    std::vector<std::string> names;
    // A trapped error keeps the names found before it.
    platform::guardedVoid("frmSaveFilename", "msFillList", [&] {
        glngErrLocation = 1000;
        std::vector<std::string> files;
        gflngFindFiles(savePath, "*.package", files);
        std::vector<IndexEntry> index;
        // A stored file the player damaged is no replacement to offer; the
        // manage window shows it as corrupt.
        std::vector<platform::DamagedFile> damaged;
        for (const auto& path : files) {
            // Each file's index is read into an emptied vector, so entries of one file never count
            // for the next.
            index.clear();
            if (readSearchedIndex(path, index, damaged) && gfblnIsReplacementPkg(index))
                names.push_back(gfstrFileFromPath(path));
        }
    });
    return names;
}

KeyEffect filterNameKey(int code)
{
    constexpr int kBackspace = 8;
    constexpr int kEnter = 13;
    // Enter is tested first and submits, whatever else the filter takes.
    if (code == kEnter)
        return KeyEffect::Submit;
    const bool letterOrDigit = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
    const bool punctuation = code == '-' || code == '_' || code == ' ' || code == '.' || code == '(' || code == ')';
    return letterOrDigit || punctuation || code == kBackspace ? KeyEffect::Accept : KeyEffect::Discard;
}

bool isUsableName(const std::string& name)
{
    // With ".package" counted, a 247-character name gives 255 bytes and is usable; 248 characters
    // is one too many.
    return !name.empty() && name.front() != '.' && withPackageExtension(name).size() <= kMaxFileNameBytes;
}

std::string saveFilenameFor(const std::string& savePath, const std::string& name)
{
    return isUsableName(name) ? savePath + "/" + name : std::string();
}

std::string withPackageExtension(const std::string& path)
{
    static const std::string kExtension(kPackageExtension);
    // The test ignores case, so "a.PACKAGE" comes back unchanged.
    if (path.size() >= kExtension.size() &&
        platform::equalsIgnoreCase(path.substr(path.size() - kExtension.size()), kExtension))
        return path;
    return path + kExtension;
}

} // namespace app::builder
