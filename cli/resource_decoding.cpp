/*
 * Turns resource bodies into JSON. decodeResource chooses a decoder by the type's text form and
 * runs it inside QuietReaders, so a reader failure becomes an error object. The property-set
 * helpers stream entries against a byte budget, fold runs of identical entries into one, and count
 * the entries left out. Names and texts read from resources go through text(), so they reach JSON
 * as printable ASCII.
 */
#include "resource_decoding.hpp"

#include "app/builder/skin_resolution.hpp"
#include "cli_messages.hpp"
#include "core/package/binary_support.hpp"
#include "core/package/identifiers.hpp"
#include "core/render/draw_mesh.hpp"
#include "core/resources/geometry_data.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/property_stream.hpp"
#include "core/resources/property_values.hpp"
#include "core/resources/replacement_record.hpp"
#include "core/resources/scenegraph.hpp"
#include "core/resources/texture.hpp"
#include "platform/ascii_case.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace cli {
namespace {
using nlohmann::json;
// Names and texts longer than this are listed cut.
constexpr std::size_t kListedBytes = 4096;
using core::package::idToText;

/// JSON strings must be UTF-8; resource bytes are not always. Bytes outside
/// printable ASCII are shown as \xNN.
std::string text(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Example: 0x0A becomes "\x0A" and 0xE9 becomes "\xE9". Every byte written is printable ASCII.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A body shorter than five bytes compares unequal, including an empty one, so it counts as binary.
bool isXmlPropertySet(const std::string& body) { return body.compare(0, 5, "<?xml") == 0; }

json referenceList(const std::string& body)
{
    SkinDefinition skin;
    gsReadSKIN(body, skin);
    json references = json::array();
    for (const ResourceKey& r : skin.References)
        references.push_back(referenceJson(r));
    // Built from key-value pairs, so the result is a JSON object whose keys nlohmann::json keeps
    // sorted.
    return {{"index_type", skin.IndexType}, {"references", references}};
}

json texture(const std::string& body)
{
    RcolHeader header;
    gsReadRCOLHeader(body, header);
    TextureBlock t;
    gsReadRCOLTXTR(header.Blocks, t);
    json images = json::array();
    for (const TextureImage& image : t.Images)
        images.push_back({{"kind", image.Kind}, {"size", image.Size}});
    return {{"version", t.Version},   {"name", text(t.ResourceName)}, {"width", t.Width},
            {"height", t.Height},     {"format", t.Format},           {"mipmaps", t.MipmapCount},
            {"texture_count", t.TextureCount}, {"images", images}};
}

json shape(const std::string& body)
{
    RcolHeader header;
    gsReadRCOLHeader(body, header);
    ShapeBlock s;
    gsReadRCOLSHPE(header.Blocks, s);
    json items = json::array();
    for (const ShapeItem& item : s.Items)
        items.push_back(text(item.Name));
    return {{"version", s.Version}, {"name", text(s.ResourceName)}, {"items", items}};
}

json nameMap(const std::string& body)
{
    NameMap map;
    gsReadNMAP(body, map);
    json entries = json::array();
    for (const NameMapEntry& e : map.Entries)
        entries.push_back({{"group", idToText(e.GroupID)}, {"instance", idToText(e.InstanceID)}, {"name", text(e.Name)}});
    return {{"entries", entries}};
}

json replacementRecord(const std::string& body)
{
    ReplacementRecord record;
    gsReadVERS(body, record);
    const std::string stringType = gfstr4HexToSimsID(core::resources::kTypeString);
    json entries = json::array();
    for (const RecordEntry& e : record.Entries) {
        // A value whose data type equals the string type in stored form is shown as text. A
        // one-byte value is shown as a number from 0 to 255, e.g. 0x05 gives 5. Any other value is
        // read through gflngStrToLong.
        json value = e.DataType == stringType ? json(text(e.Value))
                     : e.Value.size() == 1    ? json(static_cast<unsigned char>(e.Value[0]))
                                              : json(gflngStrToLong(e.Value));
        entries.push_back({{"name", text(e.Name)}, {"type", idToText(e.DataType)}, {"value", value}});
    }
    return {{"entries", entries}};
}

/// Mesh data read as every viewer reads it, so a body the viewers refuse as
/// damaged is an error here too; one of a version not read is only said so.
json meshData(const std::string& body)
{
    // The mesh name is taken before the try, so it appears even when the mesh itself cannot be
    // read.
    json decoded{{"mesh_name", text(app::builder::meshNameFromBody(body))}};
    try {
        const core::render::DrawMesh mesh = core::render::readDrawableMesh(body);
        decoded["triangles"] = mesh.triangleCount();
        decoded["flat_triangles"] = mesh.flatTriangles;
        if (const std::string note = mesh.limitNote(); !note.empty())
            decoded["limit"] = note;
    } catch (const core::resources::GeometryDataError& e) {
        // Only an unsupported-version error becomes a field; any other GeometryDataError is
        // rethrown to the caller.
        if (!e.unsupportedVersion())
            throw;
        decoded["unsupported"] = e.what();
    }
    return decoded;
}

/// While decoding, a reader's failure comes back here instead of ending the
/// run, and version messages stay out of the JSON on standard output.
class QuietReaders {
public:
    // The handler throws a RunError built from the trap's error globals, so a failing reader
    // unwinds out of the decoder instead of ending the run. The destructor puts the console trap
    // back. Copying is deleted so that each installation is restored exactly once.
    QuietReaders()
    {
        platform::setErrorTrapHandler(
            [] { throw platform::RunError(glngErrNumber, gstrErrProcedure + ": " + gstrErrDescription); });
    }
    ~QuietReaders() { installConsoleErrorTrap(); }
    QuietReaders(const QuietReaders&) = delete;
    QuietReaders& operator=(const QuietReaders&) = delete;

private:
    // Keeps messages silent for as long as the object lives.
    platform::ScopedSilentMessages m_silent;
};
} // namespace

std::optional<json> decodeResource(const std::string& typeId, const std::string& body)
{
    const std::string type = idToText(typeId);
    // Types outside the fixed list return nullopt before any reader, or QuietReaders, is started.
    json (*decode)(const std::string&) = nullptr;
    if (type == "AC506764")
        decode = referenceList;
    else if (type == "1C4A276C")
        decode = texture;
    else if (type == "FC6EB1F7")
        decode = shape;
    else if (type == "4E6D6150")
        decode = nameMap;
    else if (type == "EBFEE342")
        decode = replacementRecord;
    else if (type == "AC4F8687")
        decode = meshData;
    else
        return std::nullopt;
    try {
        // quiet lives inside the try, so its destructor restores the console trap before the catch
        // builds the error object.
        QuietReaders quiet;
        return decode(body);
    } catch (const platform::RunError& e) {
        return json{{"error", e.what()}};
    }
}

json referenceJson(const ResourceKey& r)
{
    return {{"type", idToText(r.TypeID)},
            {"group", idToText(r.GroupID)},
            {"instance", idToText(r.InstanceID)},
            {"resource", idToText(r.ResourceID)}};
}

// Both type checks compare text forms, so they accept identifiers in stored form.
bool isMeshDataType(const std::string& typeId) { return idToText(typeId) == "AC4F8687"; }

bool isReferenceListType(const std::string& typeId) { return idToText(typeId) == "AC506764"; }

bool isPropertySetType(const std::string& typeId)
{
    const std::string type = idToText(typeId);
    return type == "EBCF3E27" || type == "4C697E5A";
}

json propertyJson(const Property& property, bool xml)
{
    // An XML set holds its type as text, which is upper-cased here; a binary set holds an
    // identifier, which is shown as its text.
    return {{"name", text(property.Name)},
            {"type", xml ? text(platform::asciiUpper(property.DataType)) : idToText(property.DataType)},
            {"text", text(property.Text)},
            {"number", property.Number}};
}

std::optional<json> propertySetError(const std::string& body)
{
    try {
        QuietReaders quiet;
        // Reads the whole set and discards every entry, only to learn whether the reader fails;
        // nullopt means the set was read without error.
        core::resources::forEachStreamedProperty(body, kListedBytes, [](const core::resources::StreamedProperty&) {});
    } catch (const platform::RunError& e) {
        return json{{"error", e.what()}};
    }
    return std::nullopt;
}

std::uint64_t forEachListedProperty(const std::string& body, std::uint64_t storedSize,
                                    const std::function<void(const json& entry)>& onEntry)
{
    using core::resources::StreamedProperty;
    const bool xml = isXmlPropertySet(body);
    // Example: a stored size of 1000 gives 16000 + 65536 = 81536 bytes of budget. Each listed
    // entry costs 32 plus the bytes of its name and text, so a name of 10 and a text of 20 cost
    // 62.
    std::uint64_t budget = 16 * storedSize + 65536;
    std::uint64_t notListed = 0;
    std::optional<StreamedProperty> run;  // the entry being gathered
    std::uint64_t repeats = 0;
    const auto flush = [&] {
        if (!run)
            return;
        json entry = propertyJson(Property{run->DataType, run->Name, run->Text, run->Number}, xml);
        // The lengths are added only when the reader cut a name or text at kListedBytes.
        if (run->nameLength > run->Name.size())
            entry["name_length"] = run->nameLength;
        if (run->textLength > run->Text.size())
            entry["text_length"] = run->textLength;
        if (repeats > 1)
            entry["repeated"] = repeats;
        onEntry(entry);
        run.reset();
    };
    const auto same = [](const StreamedProperty& a, const StreamedProperty& b) {
        return a.DataType == b.DataType && a.Name == b.Name && a.Text == b.Text && a.Number == b.Number &&
               a.nameLength == b.nameLength && a.textLength == b.textLength;
    };
    // There is no catch here: a RunError reaches the caller after quiet has restored the console
    // trap.
    QuietReaders quiet;
    core::resources::forEachStreamedProperty(body, kListedBytes, [&](const StreamedProperty& property) {
        // Consecutive identical entries fold into one entry with a "repeated" count, and the
        // repeats cost no budget.
        if (run && same(*run, property)) {
            ++repeats;
            return;
        }
        // The previous run is flushed before the budget check, so it is emitted even when this
        // entry is not listed.
        flush();
        const std::uint64_t cost = 32 + property.Name.size() + property.Text.size();
        // Once one entry misses the budget, every later entry is counted as not listed too,
        // however small, so the listing is an unbroken prefix.
        if (notListed > 0 || cost > budget) {
            ++notListed;
            return;
        }
        budget -= cost;
        run = property;
        repeats = 1;
    });
    // The last run would otherwise be lost, since flush runs only when a different entry arrives.
    flush();
    // Counts every entry left out, repeats included, because no run is kept for entries that were
    // not listed.
    return notListed;
}
} // namespace cli
