#pragma once
// frmBMPs, the hidden "Bitmap Storage" window: it holds the NPC strips
// (picNPCs, one per edition) and the no-preview picture (picNoPreview) that
// the main window, the selector strip, the skin picker and the preview draw
// from. It is never shown.
#include <array>

#include <QImage>
#include <QWidget>

namespace app::shell {

class frmBMPs : public QWidget {
    Q_OBJECT
public:
    /// The one storage window, created and filled on first use.
    static frmBMPs& instance();

    /// picNPCs(edition): 0 base game (30 cells), 1 University (12), 2 Nightlife (7).
    /// An edition outside 0..2 gives a null image.
    const QImage& picNPCs(int edition) const;
    /// picNoPreview.
    const QImage& picNoPreview() const { return m_noPreview; }

private:
    frmBMPs();
    std::array<QImage, 3> m_npcs;
    QImage m_noPreview;
    QImage m_none;
};

} // namespace app::shell
