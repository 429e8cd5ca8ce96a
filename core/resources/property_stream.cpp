/*
 * Hands the properties of a stored set to a callback one at a time, with names and texts cut to a
 * byte limit. forEachStreamedProperty checks the first five bytes. A binary set is walked with
 * StreamCursor by binaryProperties, which refills one StreamedProperty for each property. An XML
 * set is copied whole: up to kXmlTreeLimit bytes it is parsed by gsReadXMLPropertySet, and beyond
 * that it is scanned tag by tag by scannedXmlProperties, with both routes going through cut.
 * Failures go to the error trap under the names of the matching gsRead functions.
 */
#include "core/resources/property_stream.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/package/identifiers.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/property_values.hpp"
#include "core/resources/stream_cursor.hpp"
#include "platform/error_trap.hpp"

namespace core::resources {
namespace {
constexpr const char* kModule = "modSimsPackage";
// XML sets are a few kilobytes; the XML reader's tree costs many times the
// text, so beyond this it is not built.
constexpr std::uint64_t kXmlTreeLimit = 1 << 20;

/// length bytes of which the first maxBytes are kept; a negative length is damage.
std::string cutBytes(StreamCursor& in, std::int32_t length, std::size_t maxBytes)
{
    if (length < 0)
        platform::throwRunError(platform::kInvalidCall, "Invalid procedure call or argument");
    // With length 300 and maxBytes 64, it keeps 64 bytes and skips 236, so the cursor always lands
    // on the next field.
    const auto kept = std::min<std::size_t>(static_cast<std::size_t>(length), maxBytes);
    std::string out = in.bytes(kept);
    in.skip(static_cast<std::uint64_t>(length) - kept);
    return out;
}

void binaryProperties(StreamCursor& in, std::size_t maxBytes,
                      const std::function<void(const StreamedProperty&)>& onProperty)
{
    // The two type ids are built once and shared by every later call.
    static const std::string stringType = gfstr4HexToSimsID(kTypeString);
    static const std::string booleanType = gfstr4HexToSimsID(kTypeBoolean);
    // The six bytes before the count are skipped here, as gsReadBinPropertySet also starts after
    // them.
    in.skip(6);
    const std::int32_t count = in.long32();
    // One object is reused for every property, and each field is reset below so nothing carries
    // over from the previous one. onProperty gets a reference that the next property overwrites,
    // so a caller must copy anything it keeps.
    StreamedProperty property;
    for (std::int64_t i = 0; i < count && !in.atEnd(); ++i) {
        property.DataType = in.bytes(4);
        const std::int32_t nameLength = in.long32();
        property.Name = cutBytes(in, nameLength, maxBytes);
        // nameLength holds the full stored length; cutBytes has already refused a negative one.
        property.nameLength = static_cast<std::uint64_t>(nameLength);
        property.Text.clear();
        property.textLength = 0;
        property.Number = 0;
        // Same three-way split as the binary reader: strings carry their own length-prefixed text,
        // booleans one byte, and everything else a 32-bit word.
        if (property.DataType == stringType) {
            const std::int32_t textLength = in.long32();
            property.Text = cutBytes(in, textLength, maxBytes);
            property.textLength = static_cast<std::uint64_t>(textLength);
        } else if (property.DataType == booleanType) {
            property.Number = in.byte();
        } else {
            property.Number = in.long32();
        }
        onProperty(property);
    }
}

// Keeps the full lengths beside the cut strings: name "abcdef" with maxBytes 3 gives "abc" and
// nameLength 6.
StreamedProperty cut(const Property& p, std::size_t maxBytes)
{
    return {p.DataType, p.Name.substr(0, maxBytes), p.Text.substr(0, maxBytes), p.Number, p.Name.size(), p.Text.size()};
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

/// Text of an XML document with its character references replaced.
std::string unescaped(std::string_view text)
{
    // Replaces the five named entities and numeric references. A code of 0x80 or more becomes '?',
    // so "&#65;" gives A and "&#x20AC;" gives ?. An unknown name is copied as written, and an '&'
    // with no later ';' is kept as a plain character.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            unsigned code = 0;
            std::from_chars(name.data() + (hex ? 2 : 1), name.data() + name.size(), code, hex ? 16 : 10);
            out += static_cast<char>(code < 0x80 ? code : '?');
        } else {
            out += text.substr(i, end - i + 1);
        }
        // Moves to the ';', and the loop's increment then steps past it.
        i = end;
    }
    return out;
}

/// The value of attribute name in the attribute text of a start tag.
std::string attribute(std::string_view tag, std::string_view name)
{
    // Each occurrence of the name is tried in turn. It counts only if it starts the text or
    // follows white space, then has '=' and a quote, with optional spaces between. So "key" inside
    // "monkey=" is passed over.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        std::size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq])))
            ++eq;
        const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        if (!starts || eq >= tag.size() || tag[eq] != '=')
            continue;
        std::size_t open = eq + 1;
        while (open < tag.size() && std::isspace(static_cast<unsigned char>(tag[open])))
            ++open;
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\''))
            continue;
        const std::size_t close = tag.find(tag[open], open + 1);
        // The value runs to the next quote of the same kind, so an apostrophe inside a
        // double-quoted value stays in the value.
        if (close != std::string_view::npos)
            return unescaped(tag.substr(open + 1, close - open - 1));
    }
    return {};
}

/// The elements below the root of a large XML set, read as the XML reader
/// reads them, one at a time.
void scannedXmlProperties(std::string_view xml, std::size_t maxBytes,
                          const std::function<void(const StreamedProperty&)>& onProperty)
{
    const auto malformed = [] { platform::throwRunError(platform::kInvalidCall, "XML property set: malformed"); };
    // depth is the number of elements open at the current point: the root sits at 0 and properties
    // at 1.
    int depth = 0;
    StreamedProperty property;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
        const std::string_view rest = xml.substr(at);
        // Declarations, comments, CDATA and doctype-like tags are skipped up to their own
        // terminator. Thus "<!-- a > b -->" ends at "-->", not at the first '>'.
        const char* close = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->"
                            : rest.starts_with("<![CDATA[")                ? "]]>"
                            : rest.starts_with("<!")                       ? ">"
                                                                           : nullptr;
        const std::size_t end = xml.find(close ? close : ">", at);
        if (end == std::string_view::npos)
            malformed();
        const std::string_view tag = xml.substr(at + 1, end - at - 1);
        // The search for the next '<' resumes after this tag's end.
        at = end + 1;
        if (close)
            continue;
        if (tag.starts_with("/")) {
            // More closing tags than opening ones is malformed. Once depth returns to 0 the root
            // is closed, and anything after it is not read.
            if (--depth < 0)
                malformed();
            if (depth == 0)
                return;  // the root is closed
            continue;
        }
        // A self-closing element has no text and leaves depth unchanged.
        const bool empty = tag.ends_with("/");
        const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (depth == 0 && !startsWithNoCase(name, "cGZPropertySet"))
            platform::throwRunError(platform::kInvalidCall,
                                    "XML property set: unexpected root <" + std::string(name) + ">");
        // Elements directly under the root are the properties. Their text runs from the tag's end
        // to the next '<' and is unescaped, so the file's example gives type "eb61e4f7", key
        // "age", text "8" and number 8.
        if (depth == 1) {
            std::string type = attribute(tag, "type");
            if (startsWithNoCase(type, "0x"))
                type.erase(0, 2);
            const std::string key = attribute(tag, "key");
            // When no '<' follows, find returns npos, and min turns it into the end of the input.
            const std::size_t textEnd = empty ? at : std::min(xml.find('<', at), xml.size());
            const std::string text = unescaped(xml.substr(at, textEnd - at));
            Property read{type, key, text, 0};
            read.Number = name == "AnyString" ? 0 : xmlPropertyNumber(text);
            onProperty(cut(read, maxBytes));
        }
        // Deeper elements are not reported but still count toward depth, so their closing tags
        // balance.
        if (!empty)
            ++depth;
    }
    // Input that ends with elements still open is malformed. Input with no element at all ends at
    // depth 0 and hands on nothing.
    if (depth != 0)
        malformed();
}
} // namespace

void forEachStreamedProperty(std::string_view stored, std::size_t maxBytes,
                             const std::function<void(const StreamedProperty&)>& onProperty)
{
    // Filled only for an XML set, so an empty string after the guarded step means the set was
    // binary, or that the trap caught a failure.
    std::string xml;
    platform::guardedVoid(kModule, "gsReadBinPropertySet", [&] {
        glngErrLocation = 1000;
        StreamCursor in(stored);
        if (in.size() >= 5 && in.bytes(5) == "<?xml") {
            // The five bytes read for the check are put back in front of the rest.
            xml = "<?xml" + in.bytes(static_cast<std::size_t>(in.remaining()));
            return;
        }
        // A fresh cursor starts again at byte 0, because the check above consumed five bytes.
        StreamCursor binary(stored);
        binaryProperties(binary, maxBytes, onProperty);
    });
    if (xml.empty())
        return;
    // At most 1 << 20 = 1048576 bytes. In this case properties are handed on only after the whole
    // tree is parsed, and a parse failure is caught inside gsReadXMLPropertySet, leaving nothing
    // to hand on.
    if (xml.size() <= kXmlTreeLimit) {
        PropertySet set;
        gsReadXMLPropertySet(xml, set);
        for (const Property& property : set.Properties)
            onProperty(cut(property, maxBytes));
        return;
    }
    // The scan hands on each property as it is met, so a failure found later still follows the
    // properties already delivered. It is trapped under the tree reader's name.
    platform::guardedVoid(kModule, "gsReadXMLPropertySet", [&] {
        glngErrLocation = 3000;
        scannedXmlProperties(xml, maxBytes, onProperty);
    });
}

} // namespace core::resources
