/*
 * Builds the never-shown storage window once, fills it with the three NPC strips and the
 * no-preview picture, and hands them out by edition.
 */
#include "app/shell/frm_bmps.hpp"

#include "app/shell/pictures.hpp"

namespace app::shell {

frmBMPs::frmBMPs()
{
    setObjectName(QStringLiteral("frmBMPs"));
    setWindowTitle(QStringLiteral("Bitmap Storage"));
    for (int edition = 0; edition < 3; ++edition)
        m_npcs[static_cast<std::size_t>(edition)] = pictures::npcStrip(edition);
    m_noPreview = pictures::noPreview();
}

frmBMPs& frmBMPs::instance()
{
    static frmBMPs* storage = new frmBMPs;  // lives for the run, like the form it replaces
    return *storage;
}

const QImage& frmBMPs::picNPCs(int edition) const
{
    // m_none is a default, null QImage kept as a member, so the returned reference stays valid.
    if (edition < 0 || edition > 2)
        return m_none;
    return m_npcs[static_cast<std::size_t>(edition)];
}

} // namespace app::shell
