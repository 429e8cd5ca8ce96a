#include "app/diagnostics/package_opener.hpp"

#include <QTimer>

#include "app/builder/frm_create_npc_package.hpp"
#include "app/builder/skin_picker_logic.hpp"
#include "app/diagnostics/frm_view.hpp"
#include "app/diagnostics/package_kind.hpp"
#include "app/intake/frm_add_skins.hpp"
#include "app/shell/tool_openers.hpp"
#include "platform/error_trap.hpp"
#include "platform/message_service.hpp"

namespace app::diagnostics {

namespace {

void openSkin(const std::string& path)
{
    // The builder has no owner window, as when the main window opens it.
    app::builder::frmCreateNPCpackage builder(platform::messages(), nullptr);
    // The skin is taken once the builder shows, so that what its resolution
    // says (a missing mesh, the custom mesh search) appears over it.
    QTimer::singleShot(0, &builder, [&builder, path] {
        platform::guardedVoid("frmCreateNPCpackage", "cmdOpenSkinFile_Click", [&] {
            glngErrLocation = 1000;
            // The picker's "Select" check: a full-body skin for teens or older.
            if (app::builder::checkSkinSelection(path))
                builder.chooseSkin(path);
        });
    });
    builder.exec();
}

void openReplacement(QWidget* owner, const std::string& path)
{
    frmView view(owner);
    view.setFileName(path);
    view.exec();
}

} // namespace

void openPackageFile(QWidget* owner, const std::string& path)
{
    if (app::intake::isDownloadContainer(path)) {
        // A download holding skins: they are added to Downloads, and the
        // first skin opens in the builder.
        const auto added = app::intake::addFilesToDownloads(owner, platform::messages(), {path});
        if (!added.firstSkin.empty())
            openSkin(added.firstSkin);
        return;
    }
    const PackageSummary summary = summarisePackage(path);
    switch (summary.kind) {
    case PackageKind::Skin:
        openSkin(path);
        break;
    case PackageKind::Replacement:
        openReplacement(owner, path);
        break;
    case PackageKind::Other:
        platform::messages().message(kNeitherTitle, neitherText(path, summary), platform::MessageIcon::Information);
        break;
    case PackageKind::Damaged:
        platform::messages().message(kDamagedTitle, damagedText(path, summary), platform::MessageIcon::Exclamation);
        break;
    case PackageKind::Missing:
    case PackageKind::NotPackage:
        platform::messages().message(messageTitle(summary), summary.error, platform::MessageIcon::Exclamation);
        break;
    }
}

void registerPackageOpener() { app::shell::setPackageOpener(openPackageFile); }

} // namespace app::diagnostics
