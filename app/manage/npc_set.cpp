/*
 * Holds an NPC set in memory and converts it to and from its text file. Reading splits the file's
 * bytes into lines with forEachTextLine. Each line goes through parseSetLine, whose code text
 * lenientCode reads, and locateNpcCode picks the table cell that takes the file name. Writing
 * walks the cells edition by edition and emits a CODE=NAME line only for a filled cell. The
 * remaining helpers handle the set extension, the set folder and the plain-file-name test for
 * entries.
 */
#include "app/manage/npc_set.hpp"

#include <sys/stat.h>

#include "app/builder/builder_files.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/program_folder.hpp"
#include "platform/winfs.hpp"

namespace app::manage {

namespace {

// The int32 maximum. Accepted codes run from -(kLargestCode + 1) to kLargestCode.
constexpr std::int64_t kLargestCode = 2147483647;
constexpr const char* kExtension = ".npcset";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The lenient number of a code text, rounded half to even. Works on the
/// digits themselves, so no decimal fraction is ever misread by a float.
std::int32_t lenientCode(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const std::string whole = text.substr(wholeStart, i - wholeStart);
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    if (whole.empty() && fraction.empty())
        return 0;  // no number at all reads as 0

    std::int64_t value = 0;
    for (const char c : whole) {
        value = value * 10 + (c - '0');
        // The check runs per digit, so a long run of digits stops before the 64-bit value can
        // wrap. kLargestCode + 1 is let through because -2147483648 is still valid once the sign
        // is applied.
        if (value > kLargestCode + 1)
            platform::throwRunError(platform::kOverflow, "Overflow");
    }
    if (!fraction.empty()) {
        const char first = fraction.front();
        // Only digits after the first one matter: a 5 followed by any nonzero digit is above half.
        const bool moreThanHalf = fraction.find_first_not_of('0', 1) != std::string::npos;
        // Ties go to even: 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3. The sign is applied
        // afterwards, so -3.5 gives -4.
        if (first > '5' || (first == '5' && moreThanHalf) || (first == '5' && value % 2 == 1))
            ++value;
    }
    if (negative)
        value = -value;
    // Rounding can cross the limit: 2147483647.5 rounds to 2147483648 and throws here.
    if (value > kLargestCode || value < -kLargestCode - 1)
        platform::throwRunError(platform::kOverflow, "Overflow");
    return static_cast<std::int32_t>(value);
}

} // namespace

// std::array::at throws std::out_of_range for an edition or slot outside the table; at(npcCode)
// leaves that range check to locateNpcCode.
const std::string& NpcSetTable::cell(int edition, int slot) const
{
    return m_cells.at(static_cast<std::size_t>(edition)).at(static_cast<std::size_t>(slot));
}

std::string& NpcSetTable::cell(int edition, int slot)
{
    return m_cells.at(static_cast<std::size_t>(edition)).at(static_cast<std::size_t>(slot));
}

std::string& NpcSetTable::at(std::int32_t npcCode)
{
    const CellAddress where = locateNpcCode(npcCode);
    return cell(where.edition, where.slot);
}

const std::string& NpcSetTable::at(std::int32_t npcCode) const
{
    const CellAddress where = locateNpcCode(npcCode);
    return cell(where.edition, where.slot);
}

void NpcSetTable::clear()
{
    for (auto& edition : m_cells)
        for (auto& text : edition)
            text.clear();
}

bool NpcSetTable::empty() const
{
    for (const auto& edition : m_cells)
        for (const auto& text : edition)
            if (!text.empty())
                return false;
    return true;
}

SetLine parseSetLine(const std::string& line)
{
    // Only the first = splits the line, so 12=a=b gives code 12 and file name a=b.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        platform::throwRunError(platform::kInvalidCall, "Invalid procedure call or argument");
    return SetLine{lenientCode(line.substr(0, equals)), line.substr(equals + 1)};
}

CellAddress locateNpcCode(std::int32_t npcCode) { return core::catalogue::npcCell(npcCode); }

// Bytes a CR LF b LF LF c yield a, b, an empty line and c. A line end at the very end adds no
// further line, and empty bytes yield no calls.
void forEachTextLine(const std::string& bytes, const std::function<void(const std::string&)>& onLine)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            onLine(bytes.substr(start));
            return;
        }
        onLine(bytes.substr(start, end - start));
        start = end + 1;
        // A CR followed directly by LF is one line end; a lone CR or a lone LF ends a line by
        // itself.
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

std::optional<std::string> readSetFileBytes(const std::string& path, platform::MessageService& messages)
{
    struct stat info {};
    const std::string native = platform::resolvePath(path);
    // Only a regular file whose size stat can read is refused up front. Otherwise the read goes
    // ahead with kLargestSetFileBytes as its limit, and a failed read throws as file not found.
    if (!native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) > kLargestSetFileBytes) {
        messages.message(kSetFileTooLargeTitle,
                         "The set file " + gfstrFileFromPath(path) +
                             " is larger than 1 MB. It is not an NPC set file and was not read.",
                         platform::MessageIcon::Exclamation);
        return std::nullopt;
    }
    auto bytes = platform::readFileBytes(path, kLargestSetFileBytes);
    if (!bytes)
        platform::throwRunError(platform::kFileNotFound, "File not found: " + path);
    return bytes;
}

bool readSetFile(const std::string& path, NpcSetTable& table, platform::MessageService& messages)
{
    const auto bytes = readSetFileBytes(path, messages);
    if (!bytes)
        return false;
    forEachTextLine(*bytes, [&table](const std::string& line) {
        SetLine parsed = parseSetLine(line);
        table.at(parsed.npcCode) = std::move(parsed.fileName);
    });
    return true;
}

std::string setFileText(const NpcSetTable& table)
{
    std::string text;
    // The edition is the outer loop, so the cell at edition 2, slot 5 is written as 205=NAME plus
    // CR LF, after every edition 1 line.
    for (int edition = 0; edition < kEditionCount; ++edition)
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (const std::string& name = table.cell(edition, slot); !name.empty())
                text += std::to_string(edition * 100 + slot) + "=" + name + "\r\n";
    return text;
}

void writeSetFile(const std::string& path, const NpcSetTable& table)
{
    app::builder::writeWholeFile(path, setFileText(table));
}

std::string withSetExtension(const std::string& path)
{
    const std::size_t n = std::char_traits<char>::length(kExtension);
    // The check compares the lowercased tail, so a.NPCSET stays as it is while a.txt becomes
    // a.txt.npcset.
    if (path.size() >= n && platform::asciiLower(path.substr(path.size() - n)) == kExtension)
        return path;
    return path + kExtension;
}

std::string setFolder() { return platform::programFolder() + "/storage/npc_sets"; }

bool isPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Bytes from 0x80 up pass, so names in the local encoding are accepted; only ASCII control
    // bytes and the two separators are refused.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

} // namespace app::manage
