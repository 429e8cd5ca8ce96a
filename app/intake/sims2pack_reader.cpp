/*
 * Reads and writes the .sims2pack layout: the "Sims2 Packager" text, a 4-byte little-endian list
 * length at byte 18, an XML list of PackagedFile elements, then the files' bytes, whose offsets
 * count from the end of the list. readSims2PackList throws IntakeError for faults of the whole
 * file. A single file's bad numbers, out-of-range bounds or overlap become that entry's problem
 * text instead, so the other entries stay usable. writeSims2Pack builds the same layout from pairs
 * of name and bytes.
 */
#include "sims2pack_reader.hpp"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

#include <pugixml.hpp>

namespace app::intake {
namespace {

std::uint32_t u32le(const char* bytes)
{
    // Least significant byte first: bytes 10 00 00 00 give 16.
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::optional<std::uint64_t> number(const pugi::xml_node& node)
{
    std::string_view text = node.child_value();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::uint64_t value = 0;
    // The whole trimmed text must be digits: a sign, "12k", an empty or absent element, or a value
    // past 64 bits gives nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void markOverlaps(std::vector<Sims2PackEntry>& entries)
{
    // Entries already refused or of length 0 take no part, so an empty file is never marked as
    // overlapping.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].problem.empty() && entries[i].length > 0)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].offset < entries[b].offset; });
    // Ends are compared with the furthest end seen so far, so a file lying
    // inside a long earlier one is caught as well as its neighbour.
    std::uint64_t furthestEnd = 0;
    std::size_t furthest = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Sims2PackEntry& entry = entries[order[k]];
        // Example: A at 0 with length 100, B at 10 with length 10, C at 50 with length 10. B and C
        // each start before A's end at 100, so A, B and C are all marked.
        if (k > 0 && entry.offset < furthestEnd) {
            const std::string overlap = "overlaps another packaged file in the .sims2pack";
            entry.problem = overlap;
            entries[furthest].problem = overlap;
        }
        if (k == 0 || entry.offset + entry.length > furthestEnd) {
            furthestEnd = entry.offset + entry.length;
            furthest = order[k];
        }
    }
}

} // namespace

bool looksLikeSims2Pack(std::string_view leadingBytes)
{
    return leadingBytes.substr(0, kSims2PackMagic.size()) == kSims2PackMagic;
}

std::vector<Sims2PackEntry> readSims2PackList(const RandomAccess& source)
{
    char header[kSims2PackHeaderBytes];
    if (source.readAt(0, header) < sizeof header || !looksLikeSims2Pack(std::string_view(header, sizeof header)))
        throw IntakeError("is not a .sims2pack (it does not begin with \"Sims2 Packager\")");
    const std::uint64_t listBytes = u32le(header + 18);
    // This check comes before the size cap, so a truncated file is reported as cut short rather
    // than as too large.
    if (listBytes > source.size() - kSims2PackHeaderBytes)
        throw IntakeError("is cut short: its list of files runs past the end of the file");
    if (listBytes > kMaxSims2PackListBytes)
        throw IntakeError("has a list of files too large to read (" + std::to_string(listBytes >> 20) + " MB)");

    std::string xml(listBytes, '\0');
    if (source.readAt(kSims2PackHeaderBytes, xml) != xml.size())
        throw IntakeError("is cut short: its list of files runs past the end of the file");
    pugi::xml_document document;
    // Parsed in place: the document points into xml, which is declared first and so outlives it.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default,
                                                                        pugi::encoding_utf8);
    if (!parsed)
        throw IntakeError(std::string("has a list of files that cannot be read (XML: ") + parsed.description() + ")");
    const pugi::xml_node root = document.child("Sims2Package");
    if (!root)
        throw IntakeError("has no list of packaged files (no <Sims2Package> element)");

    // Offsets in the list count from here; the offsets stored in entries count from the start of
    // the file.
    const std::uint64_t dataStart = kSims2PackHeaderBytes + listBytes;
    const std::uint64_t dataBytes = source.size() - dataStart;
    std::vector<Sims2PackEntry> entries;
    for (const pugi::xml_node file : root.children("PackagedFile")) {
        Sims2PackEntry entry;
        entry.name = file.child("Name").child_value();
        const auto offset = number(file.child("Offset"));
        const auto length = number(file.child("Length"));
        if (!offset || !length) {
            entry.problem = "its offset or length in the .sims2pack's list is not a number";
        } else if (*offset > dataBytes || *length > dataBytes - *offset) {
            entry.problem = "lies past the end of the .sims2pack (the file is cut short or damaged)";
        } else {
            entry.offset = dataStart + *offset;
            entry.length = *length;
        }
        // Every PackagedFile yields an entry, in list order, whether or not it has a problem;
        // names are kept raw.
        entries.push_back(std::move(entry));
    }
    markOverlaps(entries);
    return entries;
}

std::string writeSims2Pack(const std::vector<std::pair<std::string, std::string>>& files)
{
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("Sims2Package");
    root.append_attribute("type") = "assets";
    std::uint64_t offset = 0;
    for (const auto& [name, bytes] : files) {
        pugi::xml_node file = root.append_child("PackagedFile");
        // The name goes in CDATA, so characters such as & need no escaping.
        file.append_child("Name").append_child(pugi::node_cdata).set_value(name.c_str());
        file.append_child("Length").text().set(static_cast<unsigned long long>(bytes.size()));
        file.append_child("Type").text().set("part");
        // Offsets count from the end of the list and follow the order in which the bytes are
        // appended below.
        file.append_child("Offset").text().set(static_cast<unsigned long long>(offset));
        offset += bytes.size();
    }
    struct Writer : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);

    // These 18 characters put the list length at byte 18, where readSims2PackList reads it.
    std::string out("Sims2 Packager 1.0");
    // Little-endian, as u32le reads it.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(writer.text.size() >> (8 * i) & 0xFF);
    out += writer.text;
    for (const auto& file : files)
        out += file.second;
    return out;
}

} // namespace app::intake
