#pragma once
// frmFindRogues, the unknown search's progress window: shown modally, it
// searches at once, draws a red bar as it goes and closes itself. The
// findings are read from result() after the modal call returns.
#include <QImage>

#include "app/diagnostics/unknown_search.hpp"
#include "app/diagnostics/window_parts.hpp"

namespace app::builder {
class CanvasBox;
}

namespace app::diagnostics {

class frmFindRogues : public ActivatedDialog {
    Q_OBJECT
public:
    explicit frmFindRogues(QWidget* parent = nullptr);

    const UnknownSearchResult& result() const { return m_result; }
    /// What picStatus shows.
    const QImage& statusImage() const;

protected:
    void Form_Activate() override;

private:
    void drawProgress(int done, int total);

    app::builder::CanvasBox* m_picStatus = nullptr;
    UnknownSearchResult m_result;
};

} // namespace app::diagnostics
