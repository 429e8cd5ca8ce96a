// XML property sets: a cGZPropertySet... root with one element per
// property, <AnyUint32 key="age" type="0xeb61e4f7">8</AnyUint32>. Files
// come with any line breaks (often all on one or two lines).
#include <cctype>
#include <charconv>

#include <pugixml.hpp>

#include "core/resources/property_set.hpp"
#include "core/resources/property_values.hpp"
#include "platform/error_trap.hpp"

namespace {
// Compares case-insensitively through unsigned char, so bytes above 127 stay a valid argument for
// tolower.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

// Skips leading white space. It then takes "0x" hex as a 64-bit value, a "true" or "false" prefix
// as 1 or 0, and otherwise an optional sign and a decimal. Worked cases: "0xEB" gives 235, " -2.5"
// gives -2.5, "abc" gives 0. For "-0x10", the sign is removed and the decimal parse stops at the
// x, giving -0.
double core::resources::xmlPropertyNumber(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (startsWithNoCase(text, "0x")) {
        std::uint64_t value = 0;
        std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        return static_cast<double>(value);
    }
    if (startsWithNoCase(text, "true"))
        return 1;
    if (startsWithNoCase(text, "false"))
        return 0;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    // from_chars is called only on a leading digit or point, so text such as "inf" or "nan", which
    // from_chars would accept, stays 0.
    if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return negative ? -value : value;
}

void gsReadXMLPropertySet(const std::string& data, PropertySet& set)
{
    platform::guardedVoid("modSimsPackage", "gsReadXMLPropertySet", [&] {
        glngErrLocation = 1000;
        // Old properties are dropped first, but PropertyCount is set only after the loop, so an
        // error part way through leaves the previous count.
        set.Properties.clear();
        pugi::xml_document document;
        glngErrLocation = 2000;
        const pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size());
        if (!parsed)
            platform::throwRunError(platform::kInvalidCall,
                                    std::string("XML property set: ") + parsed.description() + " at byte " +
                                        std::to_string(parsed.offset));
        const pugi::xml_node root = document.document_element();
        // An empty document has a nameless root, which fails this prefix test and is refused the
        // same way.
        if (!startsWithNoCase(root.name(), "cGZPropertySet"))
            platform::throwRunError(platform::kInvalidCall,
                                    std::string("XML property set: unexpected root <") + root.name() + ">");

        glngErrLocation = 3000;
        for (const pugi::xml_node element : root.children()) {
            // Text, comment and other non-element children of the root are not properties.
            if (element.type() != pugi::node_element)
                continue;
            glngErrLocation = 3500;
            Property property;
            // A type written "0xeb61e4f7" is kept as "eb61e4f7". A type without the prefix is kept
            // as written.
            std::string_view type = element.attribute("type").value();
            if (startsWithNoCase(type, "0x"))
                type.remove_prefix(2);
            property.DataType = std::string(type);
            property.Name = element.attribute("key").value();
            // The element's first text or CDATA child, or an empty string when there is none.
            property.Text = element.text().get();
            // AnyString elements keep Number 0 even when their text looks numeric. <AnyUint32
            // ...>8</AnyUint32> gives 8.
            property.Number = std::string_view(element.name()) == "AnyString" ? 0 : core::resources::xmlPropertyNumber(property.Text);
            set.Properties.push_back(std::move(property));
        }
        glngErrLocation = 4000;
        set.PropertyCount = static_cast<std::int32_t>(set.Properties.size());
    });
}
