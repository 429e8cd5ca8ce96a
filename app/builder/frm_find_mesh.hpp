#pragma once
// The custom mesh search window: shown modally, it searches at once, draws a
// red progress bar as it goes and closes itself. meshPackageName() is the
// package found, or empty text.
#include <string>

#include <QDialog>
#include <QImage>

#include "app/builder/custom_mesh_search.hpp"

namespace app::builder {

class CanvasBox;

class frmFindMesh : public QDialog {
    Q_OBJECT
public:
    explicit frmFindMesh(MeshSearchRequest request, QWidget* parent = nullptr);

    /// MeshPackageName after the search.
    const std::string& meshPackageName() const { return m_meshPackageName; }
    /// What picStatus shows (the persistent drawing).
    const QImage& statusImage() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void Form_Activate();

private:
    void drawProgress(int done, int total);

    MeshSearchRequest m_request;
    CanvasBox* m_picStatus = nullptr;
    std::string m_meshPackageName;
    bool m_searched = false;
};

} // namespace app::builder
