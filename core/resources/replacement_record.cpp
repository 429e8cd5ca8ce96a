/*
 * Reads, writes and recognizes the replacement record. gsReadVERS walks an expanded body with a
 * ByteCursor, taking identifier, version and stored count, then one readRawProperty per entry.
 * readStoredRecord expands only the first ten bytes first, so an oversized count is refused
 * without expanding the rest. gsWriteVERS lays the same fields back out, driven by PropertyCount,
 * and gfblnIsReplacementPkg judges a package from its index types alone.
 */
#include "core/resources/replacement_record.hpp"

#include "core/package/binary_support.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/byte_cursor.hpp"
#include "core/resources/property_values.hpp"
#include "platform/error_trap.hpp"
#include "platform/resource_stream.hpp"

namespace {
constexpr const char* kModule = "modSimsPackage";
constexpr const char* kRecordIdentifier = "CBE750E0";
constexpr std::int16_t kRecordVersion = 2;
constexpr std::int32_t kLargestEntryCount = 32767;
} // namespace

void gsReadVERS(const std::string& data, ReplacementRecord& record)
{
    using core::resources::ByteCursor;
    platform::guardedVoid(kModule, "gsReadVERS", [&] {
        glngErrLocation = 1000;
        record = ReplacementRecord{};
        ByteCursor in(data);
        record.Identifier = in.bytes(4);
        record.Version = in.int16();
        const std::int32_t storedCount = in.long32();
        // The entry counter is 16-bit: a larger count overflows before any
        // entry is read, however many the bytes would hold.
        if (storedCount > kLargestEntryCount)
            platform::throwRunError(platform::kOverflow, "Overflow");
        // The atEnd test bounds the loop by the data: a stored count of 5 over bytes that hold 3
        // entries yields 3 entries, and a negative count yields none.
        for (std::int64_t i = 0; i < storedCount && !in.atEnd(); ++i) {
            core::resources::RawProperty raw = core::resources::readRawProperty(in);
            RecordEntry entry{std::move(raw.dataType), std::move(raw.name), std::move(raw.value)};
            record.Entries.push_back(std::move(entry));
            // Updated after each entry, so if a later entry's read fails, the count already
            // matches the entries pushed so far.
            record.PropertyCount = static_cast<std::int32_t>(record.Entries.size());
        }
    });
}

void readStoredRecord(const std::string& stored, ReplacementRecord& record)
{
    // Identifier (4) and version (2) come first, so the count occupies bytes 6 to 9 of the
    // expansion.
    constexpr std::size_t kCountEnd = 10;  // identifier, version, entry count
    std::string head;
    try {
        head = platform::expandedRange(stored, 0, kCountEnd);
    } catch (const platform::RunError&) {
        // Damage this early is the whole expansion's to report, below.
    }
    // Example: count bytes giving 40000 exceed 32767, so gsReadVERS gets only these ten bytes and
    // raises the same Overflow the full body would. A short or failed head, or a count within
    // range, goes to full expansion, which reports any damage.
    if (head.size() == kCountEnd && gflngBytesToLong(head.substr(6, 4)) > kLargestEntryCount)
        gsReadVERS(head, record);  // refuses the count as it would in the whole record
    else
        gsReadVERS(gfstrDecompressFile(stored), record);
}

void gsWriteVERS(const ReplacementRecord& record, std::string& bytes)
{
    platform::guardedVoid(kModule, "gsWriteVERS", [&] {
        glngErrLocation = 1000;
        bytes.clear();
        bytes += gfstr4HexToSimsID(kRecordIdentifier);
        bytes += gfstrIntegerToBytes(kRecordVersion);
        // PropertyCount, not Entries.size(), decides how many entries follow; a count above the
        // list size raises a subscript error partway, and a negative count writes no entries.
        bytes += gfstrLongToBytes(record.PropertyCount);
        for (std::int32_t i = 0; i < record.PropertyCount; ++i) {
            if (static_cast<std::size_t>(i) >= record.Entries.size())
                platform::throwRunError(platform::kSubscriptOutOfRange, "Subscript out of range");
            const RecordEntry& entry = record.Entries[static_cast<std::size_t>(i)];
            bytes += entry.DataType;
            bytes += gfstrLongToBytes(static_cast<std::int32_t>(entry.Name.size()));
            bytes += entry.Name;
            bytes += entry.Value;
        }
    });
}

bool gfblnIsReplacementPkg(const std::vector<IndexEntry>& index)
{
    return platform::guarded(kModule, "gfblnIsReplacementPkg", false, [&] {
        glngErrLocation = 1000;
        const std::string* refusing[] = {&gstrTypeBHAV, &gstrType3IDR, &gstrTypeOBJD, &gstrTypeBCON,
                                         &gstrTypeCRES, &gstrTypeCTSS, &gstrTypeGMND, &gstrTypeGZPS,
                                         &gstrTypeSHPE, &gstrTypeTTAB, &gstrTypeMMAT, &gstrTypeTXTR};
        bool meshData = false, material = false, record = false;
        for (const IndexEntry& entry : index) {
            for (const std::string* type : refusing)
                if (entry.TypeID == *type)
                    return false;
            meshData = meshData || entry.TypeID == gstrTypeGMDC;
            material = material || entry.TypeID == gstrTypeTXMT;
            record = record || entry.TypeID == gstrTypeVERS;
        }
        // A replacement package needs GMDC, TXMT and VERS entries all present; an empty index
        // gives false.
        return meshData && material && record;
    });
}
