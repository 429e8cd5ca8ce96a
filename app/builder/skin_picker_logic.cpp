/*
 * Holds the skin picker's logic outside the window. msGetDataFolders walks Downloads and SavedSims
 * into a list of relative folder names, and msGetPackageFiles keeps the packages whose index holds
 * the resources of a skin. The text helpers turn a skin's outfit, gender and age numbers into the
 * words the detail boxes show. previewSkinPackage loads a chosen package to export a preview
 * bitmap and read its details. checkSkinSelection loads it to refuse, with a message, a skin that
 * is not full body or not adult. Each public routine runs inside a platform guard under this
 * module's name and sets glngErrLocation as it goes.
 */
#include "app/builder/skin_picker_logic.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/builder/builder_files.hpp"
#include "app/skin_index/skin_fit.hpp"
#include "core/catalogue/npc_paths.hpp"
#include "core/package/package.hpp"
#include "core/resources/property_set.hpp"
#include "core/resources/texture.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"
#include "platform/winfs.hpp"

namespace app::builder {

namespace {

constexpr const char* kModule = "frmSkinPicker";
constexpr const char* kInvalidTitle = "Invalid Skin File Selected";

/// A property's number as the boxes show it: whole numbers without decimals.
std::string numberText(double value)
{
    // Examples: 8.0 gives "8" and 2.5 gives "2.5" through %.15g; the 1e15 bound keeps the cast to
    // long long in range.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// Codes are matched by exact equality; a value with no entry, such as 3 for outfit, gives "Not
// Decoded: 3".
std::string decoded(double value, std::initializer_list<std::pair<int, const char*>> table)
{
    for (const auto& [code, text] : table)
        if (value == code)
            return text;
    return "Not Decoded: " + numberText(value);
}

/// The first property set of the package, read; false when it has none.
bool readFirstPropertySet(const PackageFile& package, PropertySet& set)
{
    std::string body;
    // Only the first property set resource counts; when there is none, set is left untouched.
    if (!firstBody(package, {types().propertySet}, body))
        return false;
    gsReadPropertySet(body, set);
    return true;
}

} // namespace

std::vector<std::string> msGetDataFolders(const std::string& basePath)
{
    // The two top folders always lead the list, even when they do not exist or the walk fails
    // inside the guard, because the walk only appends.
    std::vector<std::string> folders{"/Downloads", "/SavedSims"};
    platform::guardedVoid(kModule, "msGetDataFolders", [&] {
        glngErrLocation = 1000;
        // A folder reached again through a link (one back up the tree) is
        // not listed twice, so a loop of links cannot make the walk endless.
        platform::FolderVisits visits;
        // A visit that cannot be decided (nullopt) counts as a first visit, so that folder is
        // still listed.
        const auto firstVisit = [&visits](const std::string& native) { return visits.firstVisit(native).value_or(true); };
        // Both top folders are taken before the walk, so that a link to
        // SavedSims below Downloads is not walked as a folder of its own.
        std::vector<std::string> natives;
        for (const auto& top : folders)
            natives.push_back(platform::resolvePath(basePath + top));
        for (auto& native : natives)
            if (!native.empty() && !firstVisit(native))
                native.clear();  // SavedSims is Downloads: its folders are listed once
        // Entries appended while walking are walked in turn: breadth-first.
        for (std::size_t j = 0; j < folders.size(); ++j) {
            glngErrLocation = 2000;
            // Indices below natives.size() reuse the top paths resolved above; for example,
            // "/Downloads/Maids" is resolved here from basePath plus that name.
            const std::string native = j < natives.size() ? natives[j] : platform::resolvePath(basePath + folders[j]);
            // An empty native, such as a SavedSims that is Downloads, keeps its name in the list
            // but adds no subfolders.
            if (native.empty())
                continue;
            const auto entries = platform::listFolder(native, "*", true);
            glngErrLocation = 3000;
            for (const auto& entry : entries)
                if (entry.isDirectory && entry.name != "." && entry.name != ".." &&
                    firstVisit(native + "/" + entry.name))
                    folders.push_back(folders[j] + "/" + entry.name);
        }
    });
    return folders;
}

// A skin index holds a skin definition, a texture and a property set, and no entry of the notSkin
// type.
bool isSkinIndex(const std::vector<IndexEntry>& index)
{
    // The filters are made once: a folder can hold thousands of packages.
    const BuilderTypes& t = types();
    // The filters are built from types() on the first call and reused by every later call.
    static const Filter skinDefinition{t.skinDefinition}, texture{t.texture}, propertySet{t.propertySet},
        notSkin{t.notSkin};
    return gfblnFileInIndex(index, skinDefinition) && gfblnFileInIndex(index, texture) &&
           gfblnFileInIndex(index, propertySet) && !gfblnFileInIndex(index, notSkin);
}

std::vector<std::string> msGetPackageFiles(const std::string& folder)
{
    std::vector<std::string> names;
    platform::guardedVoid(kModule, "msGetPackageFiles", [&] {
        glngErrLocation = 1000;
        std::vector<IndexEntry> index;
        // Damaged packages are left out of the list and named once at the end.
        std::vector<platform::DamagedFile> damaged;
        // The folder prefix is kept, and only the name after it is replaced for each package.
        std::string path = folder + "/";
        const std::size_t folderLength = path.size();
        for (const auto& entry : platform::listFolder(folder, "*.package", false)) {
            glngErrLocation = 3000;
            path.replace(folderLength, std::string::npos, entry.name);
            // readSearchedIndex records unreadable packages in damaged, and they are skipped here.
            if (!readSearchedIndex(path, index, damaged))
                continue;
            glngErrLocation = 4000;
            if (isSkinIndex(index))
                names.push_back(entry.name);
        }
        glngErrLocation = 5000;
        platform::messages().damagedFiles(damaged);
    });
    return names;
}

std::string outfitText(double outfit)
{
    return decoded(outfit, {{4, "Upper Body Mesh"}, {8, "Full Body Mesh"}, {16, "Lower Body Mesh"}});
}

std::string genderText(double gender) { return decoded(gender, {{1, "Female"}, {2, "Male"}}); }

std::string ageText(double age)
{
    // Only the listed codes decode; 72 is 8 plus 64, and any other combination, such as 12, gives
    // "Not Decoded: 12".
    return decoded(age, {{1, "Toddler"},
                         {2, "Child"},
                         {4, "Teen"},
                         {8, "Adult"},
                         {16, "Elder"},
                         {32, "Baby"},
                         {64, "Young Adult"},
                         {72, "Adult and Young Adult"}});
}

SkinDetailTexts skinDetailTexts(const std::string& propertySetBody)
{
    PropertySet set;
    gsReadPropertySet(propertySetBody, set);
    SkinDetailTexts texts;
    // A later property of the same name overwrites an earlier one.
    for (const auto& property : set.Properties) {
        // Names are compared exactly; a box with no matching property keeps the value
        // SkinDetailTexts starts with.
        if (property.Name == "outfit")
            texts.txtBodyStyle = outfitText(property.Number);
        else if (property.Name == "gender")
            texts.txtGender = genderText(property.Number);
        else if (property.Name == "age")
            texts.txtAge = ageText(property.Number);
    }
    return texts;
}

SkinPreview previewSkinPackage(const std::string& packagePath)
{
    SkinPreview preview;
    // An empty path returns the preview as constructed, with no bitmap and no details.
    platform::guardedVoid(kModule, "lstFiles_Click", [&] {
        glngErrLocation = 1000;
        if (packagePath.empty())
            return;
        glngErrLocation = 2000;
        PackageFile package;
        gsLoadPackage(packagePath, package);
        glngErrLocation = 3000;
        const std::string ddsPath = tempFile("ddstemp.dds");
        const std::string bmpPath = tempFile("bmptemp.bmp");
        // A bitmap of an earlier skin must never stand in for this one.
        gsKillFile(ddsPath);
        gsKillFile(bmpPath);
        glngErrLocation = 4000;
        std::string damage;
        // bitmapPath is set only when the export succeeds; a failure with damage text shows a
        // message, and any other failure leaves no bitmap without a message.
        if (exportPackagePreview(package, ddsPath, bmpPath, &damage))
            preview.bitmapPath = bmpPath;
        else if (!damage.empty())
            platform::messages().message(core::resources::kDamagedTextureTitle, damage,
                                         platform::MessageIcon::Exclamation);
        glngErrLocation = 7000;
        gsKillFile(tempFile("GZPStemp.dat"));
        std::string body;
        // Without a property set, all three detail texts are set to empty strings.
        if (firstBody(package, {types().propertySet}, body))
            preview.details = skinDetailTexts(body);
        else
            preview.details = SkinDetailTexts{std::string(), std::string(), std::string()};
    });
    return preview;
}

bool checkSkinSelection(const std::string& packagePath)
{
    // Returns false for an empty path, for either refusal, and as the guard's fallback when
    // something throws.
    return platform::guarded(kModule, "cmdSelect_Click", false, [&] {
        glngErrLocation = 1000;
        if (packagePath.empty())
            return false;
        PackageFile package;
        gsLoadPackage(packagePath, package);
        PropertySet set;
        // The result is ignored, so a package without a property set is judged on the traits of an
        // empty set.
        readFirstPropertySet(package, set);
        const app::skin_index::SelectRefusal refusal = app::skin_index::selectRefusal(app::skin_index::traitsOf(set));
        // The full-body refusal is checked first, so one call shows at most one message.
        if (refusal == app::skin_index::SelectRefusal::NotFullBody) {
            platform::messages().message(kInvalidTitle,
                                         "The skin file selected is not a full body skin and it can not be used "
                                         "in an NPC replacement package.",
                                         platform::MessageIcon::Exclamation);
            return false;
        }
        if (refusal == app::skin_index::SelectRefusal::NotAdult) {
            platform::messages().message(kInvalidTitle,
                                         "The skin file selected is not an adult skin and it can not be used in "
                                         "an NPC replacement package.",
                                         platform::MessageIcon::Exclamation);
            return false;
        }
        return true;
    });
}

} // namespace app::builder
