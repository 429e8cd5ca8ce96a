#pragma once
// A property set read one property at a time from its stored resource,
// compressed or not, binary or XML, keeping no property it has handed on:
// a small resource can expand to 16 MB and a million properties, and readers
// that want a few of them, or list them as they go, need not hold them all.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core::resources {

/// One property as gsReadPropertySet reads it, with its name and text cut
/// to the reading's limit; the lengths say how long they were.
struct StreamedProperty {
    std::string DataType;
    std::string Name;
    std::string Text;
    double Number = 0;
    std::uint64_t nameLength = 0;
    std::uint64_t textLength = 0;
};

/// Hands each property of the stored property set to onProperty in stored
/// order, its name and text cut to maxBytes. Reads what gsReadPropertySet
/// reads of the expansion, and fails as it fails: through the error trap
/// (a damaged stream, a negative length, malformed XML). A binary set is
/// expanded only as it is read; an XML one (at most 16 MB) whole, and read
/// with the XML reader up to 1 MB, beyond that by a scan that builds no tree.
void forEachStreamedProperty(std::string_view stored, std::size_t maxBytes,
                             const std::function<void(const StreamedProperty&)>& onProperty);

} // namespace core::resources
