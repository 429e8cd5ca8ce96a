/*
 * Classifies a package file handed to the program and writes the messages for the cases it cannot
 * open. summarisePackage applies a file check, opens the package, checks its header magic, counts
 * its types and decides the kind from the index. For skins and replacements it also expands every
 * compressed body once to find damage early. neitherText, messageTitle and damagedText turn a
 * summary into message text and titles.
 */
#include "app/diagnostics/package_kind.hpp"

#include <algorithm>
#include <utility>

#include "app/builder/builder_files.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/diagnostics/failure_capture.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package.hpp"
#include "core/package/package_file_check.hpp"
#include "platform/winfs.hpp"

namespace app::diagnostics {

namespace {

// More types than this are summed up in one line, so the message fits the screen.
constexpr std::size_t kTypeLines = 16;

// Compares the text form of the stored ID with the table. nullptr means the type is unnamed, and
// neitherText then prints the ID alone.
const char* typeName(const std::string& typeId)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"AC506764", "skin definition"},
        {"1C4A276C", "texture"},
        {"EBCF3E27", "property set"},
        {"AC4F8687", "mesh data"},
        {"49596978", "material"},
        {"EBFEE342", "replacement record"},
        {"FC6EB1F7", "shape"},
        {"7BA3838C", "geometric node"},
        {"E519C933", "resource node"},
        {"4E6D6150", "name map"},
        {"4C697E5A", "material override"},
        {"4F424A44", "object data"},
        {"42484156", "behaviour"},
        {"43545353", "catalogue text"},
        {"53545223", "text list"},
        {"E86B1EEF", "compression directory"},
    };
    const std::string text = core::package::idToText(typeId);
    for (const auto& [id, name] : kNames)
        if (text == id)
            return name;
    return nullptr;
}

// Counts index entries, keeping each type at the position of its first appearance. The search is
// linear, which is fine for the few types a package holds.
std::vector<TypeCount> countTypes(const PackageFile& package)
{
    std::vector<TypeCount> counts;
    for (const IndexEntry& entry : package.Index) {
        auto known = std::find_if(counts.begin(), counts.end(),
                                  [&](const TypeCount& c) { return c.typeId == entry.TypeID; });
        if (known == counts.end())
            counts.push_back({entry.TypeID, 1});
        else
            ++known->count;
    }
    return counts;
}

} // namespace

PackageSummary summarisePackage(const std::string& path)
{
    PackageSummary summary;
    // Only the file-not-found title means Missing; any other refusal becomes NotPackage, and the
    // refusal's text is the whole message.
    if (auto refusal = core::package::checkPackageFile(path)) {
        const bool missing = refusal->title == core::package::kFileNotFoundTitle;
        summary.kind = missing ? PackageKind::Missing : PackageKind::NotPackage;
        summary.error = std::move(refusal->text);
        return summary;
    }
    FailureCapture capture;
    PackageFile package;
    // kind is left at its default, Damaged, both here and for a wrong magic below, with error
    // saying why.
    if (auto failure = capture.capture([&] { gsOpenPackageFile(path, package); })) {
        summary.error = std::move(*failure);
        return summary;
    }
    if (package.Header.Magic != "DBPF") {
        summary.error = "Not a package file of The Sims 2 (it does not begin with \"DBPF\")";
        return summary;
    }
    summary.types = countTypes(package);
    std::vector<IndexEntry> index(package.Index.begin(), package.Index.end());
    const auto& types = app::builder::types();
    // The record test comes first, so a package holding both a replacement record and a skin
    // counts as a Replacement.
    if (gfblnFileInIndex(index, {types.record}))
        summary.kind = PackageKind::Replacement;
    else if (app::builder::isSkinIndex(index))
        summary.kind = PackageKind::Skin;
    else {
        // Other packages are never expanded, because no window will read their bodies.
        summary.kind = PackageKind::Other;
        return summary;
    }
    // The windows that take a skin or a replacement read every body; one
    // that does not expand is told here, as damage, before any window opens.
    core::package::DecompressionMarkerScope marker;
    // The first body that fails to expand ends the scan and names its type and instance in error.
    // If none fails, the kind set above stands.
    for (const PackageResource& resource : package.Resources) {
        auto failure = capture.capture([&] {
            if (core::package::isCompressedResource(resource.Data.bytes()))
                gfstrDecompressFile(resource.Data);
        });
        if (failure) {
            summary.kind = PackageKind::Damaged;
            summary.error = "resource " + core::package::idToText(resource.TypeID) + " / " +
                            core::package::idToText(resource.InstanceID) + ": " + *failure;
            break;
        }
    }
    return summary;
}

std::string neitherText(const std::string& path, const PackageSummary& summary)
{
    // total covers every type, including those beyond the listed ones: with 20 types the text
    // shows 16 lines and "... and 4 more types". A total of 1 reads "resource", and an empty index
    // reads "It holds 0 resources."
    std::int64_t total = 0;
    for (const TypeCount& type : summary.types)
        total += type.count;
    std::string text = gfstrFileFromPath(path) +
                       " is neither a skin package nor an NPC replacement package made by Gladewick.\n\n" +
                       "It holds " + std::to_string(total) + (total == 1 ? " resource" : " resources") +
                       (summary.types.empty() ? "." : ":");
    for (std::size_t k = 0; k < summary.types.size() && k < kTypeLines; ++k) {
        const TypeCount& type = summary.types[k];
        text += "\n" + std::to_string(type.count) + " of type " + core::package::idToText(type.typeId);
        if (const char* name = typeName(type.typeId))
            text += std::string(" (") + name + ")";
    }
    if (summary.types.size() > kTypeLines)
        text += "\n... and " + std::to_string(summary.types.size() - kTypeLines) + " more types";
    return text;
}

const char* messageTitle(const PackageSummary& summary)
{
    // Skin, Replacement and Other all fall to the default title.
    switch (summary.kind) {
    case PackageKind::Missing:
        return core::package::kFileNotFoundTitle;
    case PackageKind::NotPackage:
        return core::package::kNotSims2PackageTitle;
    case PackageKind::Damaged:
        return kDamagedTitle;
    default:
        return kNeitherTitle;
    }
}

std::string damagedText(const std::string& path, const PackageSummary& summary)
{
    // error is placed after the path, separated by a blank line.
    return "This package file could not be read:\n\n" + path + "\n\n" + summary.error;
}

} // namespace app::diagnostics
