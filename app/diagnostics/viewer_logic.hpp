#pragma once
// The two viewers' work without their windows: the preview of the skin a
// replacement package was made from (frmView) and the package's creation
// date and skin package name (frmRepPackDetails). Messages go through
// platform::messages().
#include <optional>
#include <string>

namespace app::diagnostics {

/// What frmView draws after its activation.
struct ViewOutcome {
    /// false when a message was shown instead: the preview stays empty.
    bool drawn = false;
    /// The bitmap to draw stretched to 512 x 512 (programFolder()/temp/
    /// bmptemp.bmp), or nullopt: draw the no-preview picture.
    std::optional<std::string> bitmapPath;
    /// The skin's texture stream is damaged: the preview was refused with a
    /// message ("Damaged Texture"), and the no-preview picture is drawn.
    bool textureDamaged = false;
    /// The skin package previewed (full path), when one was found.
    std::string skinPackagePath;
    /// The package itself could be read: its mesh can be shown in 3D, even
    /// without the skin.
    bool packageRead = false;
};

/// frmView's Form_Activate: reads the replacement record of packagePath,
/// finds the skin package below Downloads and writes a bitmap of its first
/// previewable texture. Shows "Package file corrupt!!!" (also for a file that
/// cannot be read as a package) or "Skin package file not found!!!" (title
/// "CRITICAL ERROR"), or the missing-package message. A skin that cannot be
/// read is previewed as the no-preview picture. Other failures go to the
/// error trap as "Form_Activate" of "frmView".
ViewOutcome viewReplacementPackage(const std::string& packagePath);

/// What frmRepPackDetails shows.
struct PackageDetails {
    bool corrupt = false;       // the message was shown; the boxes stay empty
    bool missing = false;       // no file there: the missing-package message
    std::string created;        // txtDate
    std::string skinPackage;    // txtSkinPackage
};

/// frmRepPackDetails' Form_Activate. Shows "Package file corrupt!!!" (title
/// "ERROR") when the package cannot be read or does not hold exactly one
/// replacement record, and the missing-package message when it is gone.
PackageDetails replacementPackageDetails(const std::string& packagePath);

/// When no file is at packagePath (a stored package deleted while a set
/// still names it): tells the player which file is missing and returns true.
bool reportMissingPackage(const std::string& packagePath);

inline constexpr const char* kPackageCorrupt = "Package file corrupt!!!";
inline constexpr const char* kSkinNotFound = "Skin package file not found!!!";
inline constexpr const char* kPackageNotFoundTitle = "Replacement Package Not Found!";

} // namespace app::diagnostics
