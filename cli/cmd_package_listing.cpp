// gladewick-cli inspect: the header and index of a package, optionally with
// every compressed resource checked and known resources decoded. Entries are
// read, checked, decoded and written one at a time, so memory follows the
// index as stored and the largest resource, not the package.
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "command_registry.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/package_walk.hpp"
#include "core/resources/property_set.hpp"
#include "resource_decoding.hpp"
#include "package_arguments.hpp"
#include "platform/error_trap.hpp"
#include "platform/support_library.hpp"

namespace cli {
namespace {
using Json = nlohmann::ordered_json;
// Long listings reach standard output in pieces of about this size.
constexpr std::size_t kOutputChunk = 1 << 16;

struct InspectOptions {
    std::string path;
    bool json = false;
    bool verify = false;
    bool decode = false;
};

InspectOptions parse(const Arguments& args)
{
    InspectOptions options;
    for (const std::string& arg : args) {
        if (arg == "--json")
            options.json = true;
        else if (arg == "--verify")
            options.verify = true;
        else if (arg == "--decode")
            options.decode = true;
        else if (!arg.empty() && arg[0] == '-')
            throw UsageError{"unknown option: " + arg};
        else if (options.path.empty())
            options.path = arg;
        else
            throw UsageError{"more than one package given"};
    }
    if (options.path.empty())
        throw UsageError{"no package given"};
    return options;
}

/// The expansion of a compressed resource, or nothing when it does not
/// expand cleanly to the size it declares; damage then gets why, in the
/// words every reader of the resource refuses it with.
std::optional<std::string> expandedOrNothing(const std::string& data, std::optional<std::string>& damage)
{
    try {
        return Decompress(data, static_cast<std::int32_t>(data.size()));
    } catch (const platform::RunError& e) {
        damage = e.what();
        return std::nullopt;
    }
}

Json headerJson(const PackageHeader& h)
{
    return Json{{"major", h.MajorVersion},         {"minor", h.MinorVersion},   {"index_major", h.IndexMajorVersion},
                {"index_minor", h.IndexMinorVersion}, {"index_count", h.IndexCount}, {"index_offset", h.IndexOffset},
                {"index_size", h.IndexSize},        {"hole_count", h.HoleCount}};
}

/// Writes one value as dump(2) would inside a document, its lines after
/// the first indented by pad; the document is written piece by piece so
/// that no more than one resource's part of it is held at once.
void writeIndentedText(const std::string& text, const std::string& pad)
{
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        std::cout.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
        std::cout << pad;
        from = at + 1;
    }
    std::cout.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void writeIndented(const Json& value, const std::string& pad) { writeIndentedText(value.dump(2), pad); }

/// A property set's "decoded" object, written as dump(2) of the whole entry
/// would write it as the entry's last member, one property at a time as it
/// is read (see forEachListedProperty). entry is the rest of the entry; pad
/// indents every line after the first.
void writeWithPropertyList(const Json& entry, const std::string& body, std::uint64_t storedSize,
                           const std::string& pad)
{
    std::string text = entry.dump(2);
    text.resize(text.size() - 2);  // the closing "\n}"
    writeIndentedText(text, pad);
    std::cout << ",\n" << pad << "  \"decoded\": {\n" << pad << "    \"properties\": [";
    const std::string itemPad = pad + "      ";
    bool any = false;
    const std::uint64_t notListed = forEachListedProperty(body, storedSize, [&](const nlohmann::json& property) {
        std::cout << (any ? ",\n" : "\n") << itemPad;
        writeIndentedText(property.dump(2), itemPad);
        any = true;
    });
    if (any)
        std::cout << '\n' << pad << "    ";
    std::cout << ']';
    if (notListed > 0)
        std::cout << ",\n" << pad << "    \"not_listed\": " << notListed;
    std::cout << '\n' << pad << "  }\n" << pad << '}';
}

/// What the listing says of one entry.
struct EntryListing {
    const IndexEntry& entry;
    bool compressed;
    std::int64_t uncompressedSize;  // the entry's size when stored uncompressed
    std::optional<bool> ok;         // with --verify
    std::optional<std::string> damage;  // with --verify, why the resource is not ok
    std::optional<Json> decoded;    // with --decode, when the type is known
    std::optional<std::string> references;  // with --decode: a reference list's body, listed as it is read
    std::optional<std::string> properties;  // with --decode: a readable property set's body, likewise
};

/// A reference list's "decoded" object, written one reference at a time:
/// as dump(2) of the whole entry would write it as the entry's last member
/// (entry is the rest of the entry, pad indents every line after the first),
/// or with no pad at all as dump() writes it on one line.
void writeWithReferenceList(const Json& entry, const std::string& body, const std::optional<std::string>& pad)
{
    if (pad) {
        std::string text = entry.dump(2);
        text.resize(text.size() - 2);  // the closing "\n}"
        writeIndentedText(text, *pad);
    }
    const std::string itemPad = pad ? *pad + "      " : "";
    // Each reference is the object referenceJson() makes, written by hand
    // (its keys in its order; hexadecimal digits need no escaping): a list
    // can hold a million of them.
    const std::string open = pad ? "{\n" + itemPad + "  \"" : "{\"";
    const std::string between = pad ? "\",\n" + itemPad + "  \"" : "\",\"";
    const std::string colon = pad ? "\": \"" : "\":\"";
    const std::string close = pad ? "\"\n" + itemPad + "}" : "\"}";
    std::string out;
    SkinDefinition skin;
    bool first = true;
    core::resources::forEachSkinReference(body, skin, [&](const ResourceKey& reference) {
        if (first && pad)
            std::cout << ",\n" << *pad << "  \"decoded\": {\n" << *pad << "    \"index_type\": " << skin.IndexType
                      << ",\n" << *pad << "    \"references\": [";
        else if (first)
            std::cout << "{\"index_type\":" << skin.IndexType << ",\"references\":[";
        if (pad)
            out.append(first ? "\n" : ",\n").append(itemPad);
        else if (!first)
            out.push_back(',');
        out.append(open).append("group").append(colon).append(core::package::idToText(reference.GroupID));
        out.append(between).append("instance").append(colon).append(core::package::idToText(reference.InstanceID));
        out.append(between).append("resource").append(colon).append(core::package::idToText(reference.ResourceID));
        out.append(between).append("type").append(colon).append(core::package::idToText(reference.TypeID));
        out.append(close);
        if (out.size() >= kOutputChunk) {
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
        first = false;
    });
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (pad)
        std::cout << '\n' << *pad << "    ]\n" << *pad << "  }\n" << *pad << '}';
    else
        std::cout << "]}";
}

Json entryJson(const EntryListing& e)
{
    Json r{{"type", core::package::idToText(e.entry.TypeID)},
           {"group", core::package::idToText(e.entry.GroupID)},
           {"instance", core::package::idToText(e.entry.InstanceID)},
           {"resource", core::package::idToText(e.entry.ResourceID)},
           {"offset", e.entry.Offset},
           {"size", e.entry.Size},
           {"compressed", e.compressed},
           {"uncompressed_size", e.uncompressedSize}};
    if (e.ok)
        r["ok"] = *e.ok;
    if (e.damage)
        r["damage"] = *e.damage;
    if (e.decoded)
        r["decoded"] = *e.decoded;
    return r;
}

/// One entry without a decoded part as dump(2) writes it, lines after the
/// first indented by pad, appended to out. Written by hand: a listing of a
/// large index is mostly these, and building a JSON value for each costs
/// more than reading the package. Identifiers are hexadecimal digits and
/// need no escaping.
void appendEntryJson(std::string& out, const EntryListing& e, const std::string& pad)
{
    const auto member = [&](const char* key) { out.append("\n").append(pad).append("  \"").append(key).append("\": "); };
    const auto id = [&](const char* key, const std::string& stored) {
        member(key);
        out.append("\"").append(core::package::idToText(stored)).append("\",");
    };
    out.push_back('{');
    id("type", e.entry.TypeID);
    id("group", e.entry.GroupID);
    id("instance", e.entry.InstanceID);
    id("resource", e.entry.ResourceID);
    member("offset");
    out.append(std::to_string(e.entry.Offset)).push_back(',');
    member("size");
    out.append(std::to_string(e.entry.Size)).push_back(',');
    member("compressed");
    out.append(e.compressed ? "true," : "false,");
    member("uncompressed_size");
    out.append(std::to_string(e.uncompressedSize));
    if (e.ok) {
        out.push_back(',');
        member("ok");
        out.append(*e.ok ? "true" : "false");
    }
    if (e.damage) {
        out.push_back(',');
        member("damage");
        out.append(Json(*e.damage).dump());
    }
    out.append("\n").append(pad).push_back('}');
}

/// value right-aligned in a field of 10, as std::setw(10) writes it.
void appendRight(std::string& line, std::int64_t value)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < 10)
        line.append(10 - digits.size(), ' ');
    line.append(digits);
}

/// The listing as it is produced, one resource at a time: JSON (the same
/// document dump(2) gives of the whole report) or text lines.
class ListingOutput {
public:
    explicit ListingOutput(const InspectOptions& options) : m_options(options) {}

    void begin(const Json& h)
    {
        if (m_options.json) {
            std::cout << "{\n  \"header\": ";
            writeIndented(h, "  ");
            std::cout << ",\n  \"resources\": [";
            return;
        }
        std::cout << "Package: " << m_options.path << '\n'
                  << "Version " << h["major"] << '.' << h["minor"] << ", index version " << h["index_major"] << '.'
                  << h["index_minor"] << '\n'
                  << "Index: " << h["index_count"] << " entries at " << h["index_offset"] << ", " << h["index_size"]
                  << " bytes; " << h["hole_count"] << " holes\n"
                  << "TYPE     GROUP    INSTANCE RESOURCE     OFFSET       SIZE  STORED"
                  << (m_options.verify ? "       CHECK" : "") << '\n';
    }

    /// One entry, with its reference or property list read as it is written.
    void resource(const EntryListing& e)
    {
        if (m_options.json) {
            if (e.references) {
                std::cout << (m_any ? ",\n    " : "\n    ");
                writeWithReferenceList(entryJson(e), *e.references, "    ");
                m_any = true;
                return;
            }
            if (!e.properties && !e.decoded) {
                m_line.assign(m_any ? ",\n    " : "\n    ");
                appendEntryJson(m_line, e, "    ");
                std::cout.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
                m_any = true;
                return;
            }
            std::cout << (m_any ? ",\n    " : "\n    ");
            const Json r = entryJson(e);
            if (e.properties)
                writeWithPropertyList(r, *e.properties, static_cast<std::uint64_t>(e.entry.Size), "    ");
            else
                writeIndented(r, "    ");
            m_any = true;
            return;
        }
        // One line built whole and written at once: a listing of a large
        // index is mostly this line.
        std::string line;
        line.reserve(96);
        for (const std::string* id : {&e.entry.TypeID, &e.entry.GroupID, &e.entry.InstanceID, &e.entry.ResourceID})
            line.append(core::package::idToText(*id)).push_back(' ');
        appendRight(line, e.entry.Offset);
        line.push_back(' ');
        appendRight(line, e.entry.Size);
        line.append("  ");
        line.append(e.compressed ? "compressed, " + std::to_string(e.uncompressedSize) + " expanded" : "raw");
        if (e.ok)
            line.append("  ").append(*e.ok ? "ok" : "DAMAGED");
        if (e.damage)
            line.append(": ").append(*e.damage);
        std::cout << line;
        if (e.decoded)
            std::cout << "\n    " << e.decoded->dump();
        if (e.references) {
            std::cout << "\n    ";
            writeWithReferenceList(Json(), *e.references, std::nullopt);
        }
        if (e.properties) {
            std::cout << "\n    {\"properties\":[";
            bool any = false;
            const std::uint64_t notListed = forEachListedProperty(
                *e.properties, static_cast<std::uint64_t>(e.entry.Size), [&](const nlohmann::json& property) {
                    std::cout << (any ? "," : "") << property.dump();
                    any = true;
                });
            std::cout << ']';
            if (notListed > 0)
                std::cout << ",\"not_listed\":" << notListed;
            std::cout << '}';
        }
        std::cout << '\n';
    }

    void end()
    {
        if (m_options.json)
            std::cout << (m_any ? "\n  ]\n}\n" : "]\n}\n");
    }

private:
    const InspectOptions& m_options;
    bool m_any = false;
    std::string m_line;  // reused for every entry
};

/// One entry of the listing. Only what the options ask for is read: the
/// first bytes of the body for its stored form; with --verify or --decode
/// the body, expanded once. A body stored uncompressed needs no check: the
/// reader already saw that it lies inside the file.
EntryListing describe(const InspectOptions& options, const IndexEntry& entry, const PackageResource& resource)
{
    // --decode reads the whole body anyway: read it first, so that the head
    // comes from memory instead of a second read of the file.
    if (options.decode)
        resource.Data.bytes();
    const std::string head = resource.Data.head(9);
    EntryListing e{entry,        core::package::isCompressedResource(head), entry.Size, std::nullopt, std::nullopt,
                   std::nullopt, std::nullopt, std::nullopt};
    if (e.compressed)
        e.uncompressedSize = declaredSize(head);
    bool ok = true;
    std::optional<std::string> expanded;
    if (options.verify && e.compressed) {
        expanded = expandedOrNothing(resource.Data, e.damage);
        ok = expanded.has_value();
    }
    if (options.verify)
        e.ok = ok;
    if (options.decode && ok) {
        if (!expanded)
            expanded = gfstrDecompressFile(resource.Data);
        if (isReferenceListType(entry.TypeID)) {
            e.references = std::move(*expanded);
        } else if (isPropertySetType(entry.TypeID)) {
            // Read once to learn whether it reads at all, as an error replaces
            // the list; then listed as it is read again.
            if (auto error = propertySetError(*expanded))
                e.decoded = std::move(*error);
            else
                e.properties = std::move(*expanded);
        } else if (auto decoded = decodeResource(entry.TypeID, *expanded)) {
            e.decoded = std::move(*decoded);
            // Damaged mesh data is damage, as the viewers that refuse it say.
            if (options.verify && isMeshDataType(entry.TypeID) && e.decoded->contains("error"))
                e.ok = false;
        }
    }
    return e;
}

int runInspect(const Arguments& args)
{
    const InspectOptions options = parse(args);
    if (refuseNonPackage(options.path))
        return kExitProblem;
    core::package::PackageWalk walk(options.path);  // a damaged file goes to the error trap
    if (!walk.ok())
        return kExitFailure;
    core::package::DecompressionMarkerScope marker;

    ListingOutput output(options);
    output.begin(headerJson(walk.header()));
    int damaged = 0;
    std::size_t count = 0;
    IndexEntry entry;
    PackageResource resource;
    while (walk.next(entry, resource)) {
        const EntryListing e = describe(options, entry, resource);
        output.resource(e);
        damaged += e.ok.value_or(true) ? 0 : 1;
        ++count;
    }
    output.end();
    if (damaged > 0) {
        std::cerr << damaged << " of " << count << " resources are damaged\n";
        return kExitProblem;
    }
    return kExitOk;
}

RegisterCommand reg("inspect", "inspect PACKAGE [--json] [--verify] [--decode]", &runInspect);
} // namespace
} // namespace cli
