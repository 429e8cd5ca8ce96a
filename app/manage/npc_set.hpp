#pragma once
// An NPC set: one stored replacement package (by file name) per NPC, kept as
// a table of 6 editions x 51 slots like the NPC name table, and its text file
// (".npcset", one "CODE=NAME" line per assigned NPC, CR LF line ends, codes
// ascending). Failures are platform::RunError, for the handler that reads or
// writes the set to hand to the error trap.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/catalogue/npc_table.hpp"
#include "platform/message_service.hpp"

namespace app::manage {

/// NpcSetTable: cell (edition, slot) belongs to NpcCode 100 * edition + slot.
class NpcSetTable {
public:
    using Cells = std::array<std::array<std::string, kSlotCount>, kEditionCount>;

    const std::string& cell(int edition, int slot) const;
    std::string& cell(int edition, int slot);
    /// The cell of an NpcCode; throws RunError when the code lies outside the table.
    std::string& at(std::int32_t npcCode);
    const std::string& at(std::int32_t npcCode) const;
    void clear();
    bool empty() const;
    bool operator==(const NpcSetTable&) const = default;

private:
    Cells m_cells{};
};

/// One parsed set line.
struct SetLine {
    std::int32_t npcCode = 0;
    std::string fileName;
};

using CellAddress = core::catalogue::NpcCell;

/// The line rule: code text before the first "=", file name after it,
/// unchanged. The code is read leniently (leading blanks, the longest decimal
/// number, 0 when none) and rounded half to even. Throws RunError for a line
/// without "=" or a number beyond 32 bits.
SetLine parseSetLine(const std::string& line);
/// Edition = code / 100 rounded down, slot = the rest; throws RunError when
/// the cell lies outside 6 x 51.
CellAddress locateNpcCode(std::int32_t npcCode);

/// Calls onLine for every line of the file's bytes, in order. Lines end with
/// CR LF, CR or LF; a last line without an end counts too.
void forEachTextLine(const std::string& bytes, const std::function<void(const std::string&)>& onLine);
/// The program writes at most 306 short lines; a set file larger than this
/// is no set of ours and is refused whole.
inline constexpr std::uint64_t kLargestSetFileBytes = 1 << 20;
inline constexpr const char* kSetFileTooLargeTitle = "Set File Too Large";

/// The bytes of a set file. A file larger than kLargestSetFileBytes is
/// refused: the user is told through messages and nothing is returned.
/// Throws RunError when the file cannot be read.
std::optional<std::string> readSetFileBytes(const std::string& path, platform::MessageService& messages);

/// Reads a set file into table without clearing it first (later lines win).
/// Returns false, table untouched, when the file is refused as too large
/// (the user has been told through messages). Throws RunError when the file
/// cannot be read or a line fails the rule; the lines before it stay in the
/// table.
bool readSetFile(const std::string& path, NpcSetTable& table,
                 platform::MessageService& messages = platform::messages());
/// The file's bytes for a table; empty for a set without assignments.
std::string setFileText(const NpcSetTable& table);
/// Creates or replaces the file; throws RunError when it cannot be written.
void writeSetFile(const std::string& path, const NpcSetTable& table);

/// Appends ".npcset" unless the path already ends with it (any case).
std::string withSetExtension(const std::string& path);
/// The set folder: programFolder()/storage/npc_sets.
std::string setFolder();
/// The file dialogs' filter list; its second entry is the set files.
inline constexpr const char* kSetFileFilter = "All Files (*.*)|*.*|NPC Set Files (*.npcset)|*.npcset";
inline constexpr int kSetFileFilterSelected = 1;

/// Whether a set entry is a plain file name that may be looked up in the
/// NPC's storage folder: not empty, no "/" or "\", not "." or "..", no
/// control characters. Anything else could reach outside the folder.
bool isPlainFileName(const std::string& name);

} // namespace app::manage
