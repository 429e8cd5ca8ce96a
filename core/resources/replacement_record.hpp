#pragma once
// The replacement record every built package carries (type EBFEE342).
// Reading stops at the end of the data; PropertyCount is the number of
// entries read. Writing starts from empty bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/package/package.hpp"

struct RecordEntry {
    std::string DataType;
    std::string Name;
    std::string Value;
};

struct ReplacementRecord {
    std::string Identifier;
    std::int16_t Version = 0;
    std::int32_t PropertyCount = 0;
    std::vector<RecordEntry> Entries;
};

void gsReadVERS(const std::string& data, ReplacementRecord& record);
/// The same from the record's resource as stored (compressed or not). The
/// entry count comes first, so a count the record cannot hold is refused
/// before the rest is expanded.
void readStoredRecord(const std::string& stored, ReplacementRecord& record);
void gsWriteVERS(const ReplacementRecord& record, std::string& bytes);
bool gfblnIsReplacementPkg(const std::vector<IndexEntry>& index);
