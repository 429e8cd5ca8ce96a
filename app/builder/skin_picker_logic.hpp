#pragma once
// The skin picker's work without its window: the folder walk below the
// user's data folder, the packages of a folder that qualify as skins, the
// preview and detail texts of one package, and the check run on "Select".
// Every function owns its error handling (module "frmSkinPicker"): an
// unexpected failure goes to the error trap and the function returns its
// default result.
#include <optional>
#include <string>
#include <vector>

#include "core/package/package.hpp"

namespace app::builder {

/// Folders below basePath where skins live, relative to it, each beginning
/// with "/": "/Downloads", "/SavedSims", then every folder below them,
/// breadth-first (parents before children, siblings in listing order).
/// Names are looked up without regard to case. (msGetDataFolders)
std::vector<std::string> msGetDataFolders(const std::string& basePath);

/// Whether a package's index is a skin's: a SKIN definition, a texture and
/// a property set, and no resource of type 8C1580B5.
bool isSkinIndex(const std::vector<IndexEntry>& index);

/// File names (no folder) of the packages directly in folder whose index is
/// a skin's (isSkinIndex). Only indexes are read. An empty result is shown by the window
/// as one empty row. A package whose index cannot be read is left out, and
/// all such are named in one message when the listing ends. (msGetPackageFiles)
std::vector<std::string> msGetPackageFiles(const std::string& folder);

/// What the detail boxes show after a click. A box whose value is nullopt
/// keeps its text; an empty string clears it.
struct SkinDetailTexts {
    std::optional<std::string> txtBodyStyle;
    std::optional<std::string> txtAge;
    std::optional<std::string> txtGender;
};

/// Preview and details of one package (lstFiles_Click).
struct SkinPreview {
    /// The bitmap to draw stretched to 512 x 512 (programFolder()/temp/
    /// bmptemp.bmp), or nullopt: draw the no-preview picture.
    std::optional<std::string> bitmapPath;
    SkinDetailTexts details;
};
SkinPreview previewSkinPackage(const std::string& packagePath);

/// The text a detail box shows for a property value: "Full Body Mesh",
/// "Adult", "Female", or "Not Decoded: " and the value.
std::string outfitText(double outfit);
std::string ageText(double age);
std::string genderText(double gender);

/// The detail texts of a property set body (uncompressed). (msShowSkinDetails)
SkinDetailTexts skinDetailTexts(const std::string& propertySetBody);

/// The "Select" check: true when the package holds a full-body skin for
/// teens or older. Otherwise shows the refusal through platform::messages()
/// (title "Invalid Skin File Selected") and returns false. (cmdSelect_Click)
bool checkSkinSelection(const std::string& packagePath);

} // namespace app::builder
