#include "app/shell/pictures.hpp"

#include <QString>

// The resources live in a static library; registering them here keeps the
// linker from dropping them. Outside any namespace, as Q_INIT_RESOURCE needs.
static void initAssetResources() { Q_INIT_RESOURCE(assets); }

namespace {
void registerAssets()
{
    static const bool registered = [] {
        initAssetResources();
        return true;
    }();
    (void)registered;
}

QImage load(const char* name)
{
    registerAssets();
    return QImage(QStringLiteral(":/pictures/") + QString::fromLatin1(name));
}
} // namespace

namespace app::shell::pictures {

QImage npcStrip(int edition)
{
    static const char* const names[] = {"npcs_base.png", "npcs_university.png", "npcs_nightlife.png"};
    if (edition < 0 || edition > 2)
        return {};
    return load(names[edition]);
}

QImage noPreview() { return load("no_preview.png"); }
QImage title() { return load("title.png"); }
QImage info() { return load("info.png"); }
QImage noInfo() { return load("no_info.png"); }
QImage greenArrow() { return load("green_arrow.png"); }
QImage asterisk() { return load("asterisk.png"); }
QImage asteriskMask() { return load("asterisk_mask.png"); }

} // namespace app::shell::pictures
