/*
 * Builds package bytes for the diagnostics tests. One function builds a replacement package: the
 * record is serialised once from the given entries, then added as many times as contents.records
 * asks, next to the requested number of mesh and material resources. The other builds a package of
 * another tool, with one resource per given key. Both hand their resources to PackageBuilder,
 * which assembles the final bytes.
 */
#include "tests/diagnostics/diagnostics_fixture.hpp"

#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/resources/replacement_record.hpp"
#include "tests/support/package_builder.hpp"

namespace diagnostics_test {

std::string replacementPackage(const ReplacementContents& contents)
{
    ReplacementRecord record;
    // Every entry gets the same type id, and its value is prefixed by its byte length as a 32-bit
    // integer.
    for (const auto& [name, value] : contents.entries)
        record.Entries.push_back(
            {gfstr4HexToSimsID("0B8BEA18"), name, gfstrLongToBytes(static_cast<std::int32_t>(value.size())) + value});
    // The property count must match the number of entries written, or the record would describe
    // itself wrongly.
    record.PropertyCount = static_cast<std::int32_t>(record.Entries.size());
    std::string recordBytes;
    gsWriteVERS(record, recordBytes);

    test_support::PackageBuilder package;
    // The index appended to each instance id keeps the keys of repeated resources apart.
    for (int i = 0; i < contents.meshes; ++i)
        package.add("AC4F8687", "1C0532FA", "FF162BF9", "3EA9251" + std::to_string(i), "GMDC body");
    for (int i = 0; i < contents.materials; ++i)
        package.add("49596978", "1C0532FA", "FFEDF30B", "51FB5DB" + std::to_string(i), "TXMT body");
    for (int i = 0; i < contents.records; ++i)
        package.add("EBFEE342", "1C0532FA", "0000000" + std::to_string(i), recordBytes);
    return package.build();
}

std::string otherToolPackage(const std::vector<std::vector<std::string>>& keys)
{
    test_support::PackageBuilder package;
    // key.at throws std::out_of_range when a key has fewer than four ids. The body names the key's
    // type.
    for (const auto& key : keys)
        package.add(key.at(0), key.at(1), key.at(2), key.at(3), "body of " + key.at(0));
    return package.build();
}

} // namespace diagnostics_test
