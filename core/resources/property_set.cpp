/*
 * Reads property sets and skin reference lists into the plain structs of property_set.hpp, and
 * finds a skin reference by type. gsReadPropertySet picks the XML or binary reader from the data's
 * first five bytes. The binary reader and forEachSkinReference walk the bytes with ByteCursor, and
 * gsReadSKIN keeps each reference that forEachSkinReference hands on. Failures are caught by the
 * error trap through guardedVoid and guarded, under this module's name.
 */
#include "core/resources/property_set.hpp"

#include "core/resources/byte_cursor.hpp"
#include "core/resources/property_values.hpp"
#include "platform/error_trap.hpp"

namespace {
constexpr const char* kModule = "modSimsPackage";
} // namespace

void gsReadPropertySet(const std::string& data, PropertySet& set)
{
    // Only data that begins with exactly "<?xml" goes to the XML reader. Anything else, including
    // data shorter than five bytes, is read as binary.
    if (data.compare(0, 5, "<?xml") == 0)
        gsReadXMLPropertySet(data, set);
    else
        gsReadBinPropertySet(data, set);
}

void gsReadBinPropertySet(const std::string& data, PropertySet& set)
{
    using core::resources::ByteCursor;
    platform::guardedVoid(kModule, "gsReadBinPropertySet", [&] {
        glngErrLocation = 1000;
        set = PropertySet{};
        // Reading begins after the first six bytes, the same six that the streamed binary reader
        // skips before the count.
        ByteCursor in(data, 6);
        const std::int32_t storedCount = in.long32();
        // Reading stops at the stored count or at the end of the data, whichever comes first. A
        // zero or negative count reads nothing.
        for (std::int64_t i = 0; i < storedCount && !in.atEnd(); ++i) {
            core::resources::RawProperty raw = core::resources::readRawProperty(in);
            Property property;
            property.DataType = std::move(raw.dataType);
            property.Name = std::move(raw.name);
            // String properties keep their text and leave Number at 0. Booleans take one byte and
            // the rest a 32-bit word, each read from the raw value.
            if (raw.isString)
                property.Text = std::move(raw.value);
            else if (raw.isBoolean)
                property.Number = ByteCursor(raw.value).byte();
            else
                property.Number = ByteCursor(raw.value).long32();
            set.Properties.push_back(std::move(property));
            // The count is updated after every push, so it matches the properties kept even if a
            // later property throws into the trap.
            set.PropertyCount = static_cast<std::int32_t>(set.Properties.size());
        }
    });
}

void gsReadSKIN(const std::string& data, SkinDefinition& skin)
{
    platform::guardedVoid(kModule, "gsReadSKIN", [&] {
        glngErrLocation = 1000;
        std::vector<ResourceKey> references;
        core::resources::forEachSkinReference(data, skin,
                                              [&references](const ResourceKey& r) { references.push_back(r); });
        skin.References = std::move(references);
    });
}

namespace core::resources {
void forEachSkinReference(const std::string& data, SkinDefinition& skin,
                          const std::function<void(const ResourceKey&)>& onReference)
{
    skin = SkinDefinition{};
    ByteCursor in(data);
    skin.Identifier = in.long32();
    skin.IndexType = in.long32();
    skin.RefCount = in.long32();
    // An identifier cut off by the end of the data is padded with spaces.
    const auto identifier = [&in] {
        std::string id = in.bytes(4);
        id.resize(4, ' ');
        return id;
    };
    ResourceKey reference;
    // The loop runs until the data ends, not for RefCount entries, and it hands on at least one
    // reference. Data that ends right after the 12-byte header yields one reference of
    // space-padded ids.
    do {
        reference.TypeID = identifier();
        reference.GroupID = identifier();
        reference.InstanceID = identifier();
        // Index type 2 reads four ids (16 bytes). Type 1 reads three ids with a zero ResourceID
        // (12 bytes). Any other type reads three ids and skips 4 bytes (16 bytes).
        if (skin.IndexType == 2)
            reference.ResourceID = identifier();
        else
            reference.ResourceID = std::string(4, '\0');
        if (skin.IndexType != 1 && skin.IndexType != 2)
            in.skip(4);
        onReference(reference);
    } while (!in.atEnd());
}
} // namespace core::resources

ResourceKey gfudtGetSKINFileRef(const SkinDefinition& skin, const std::string& type)
{
    // Returned when no reference has the type, or when the trap catches an error. Its TypeID is
    // four spaces and its other ids are zero bytes.
    ResourceKey none{std::string(4, ' '), std::string(4, '\0'), std::string(4, '\0'), std::string(4, '\0')};
    return platform::guarded(kModule, "gfudtGetSKINFileRef", none, [&] {
        glngErrLocation = 1000;
        // The first reference in list order with a matching type wins.
        for (const ResourceKey& reference : skin.References)
            if (reference.TypeID == type)
                return reference;
        return none;
    });
}
