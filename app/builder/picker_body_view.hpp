#pragma once
// The skin picker's 3D view: the current row's skin on its body, in the 3D
// preview's view (MeshView), beside the texture preview. The skin's mesh is
// resolved on a worker thread, without the resolution's message boxes, so
// moving through the list stays quick; a skin whose mesh cannot be found
// shows "Mesh not found" in the view, with the resolution's message as
// tooltip.
#include <atomic>
#include <memory>
#include <string>

#include <QThread>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace app::builder {

class MeshView;
class SkinMeshResolver;
struct SkinOnBody;

/// Lives on the worker thread.
class BodyReader : public QObject {
    Q_OBJECT
public:
    explicit BodyReader(std::shared_ptr<std::atomic<int>> current) : m_current(std::move(current)) {}

public slots:
    void read(int generation, const QString& path, std::shared_ptr<SkinMeshResolver> meshes);

signals:
    void bodyRead(int generation, std::shared_ptr<const SkinOnBody> skin);

private:
    std::shared_ptr<std::atomic<int>> m_current;
};

class PickerBodyView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 512;

    explicit PickerBodyView(QWidget* parent);
    ~PickerBodyView() override;
    /// kWidth x kHeight where there is room; on a narrow screen the view
    /// gives up its width first, so the picker still fits 800 x 600.
    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return {0, kHeight}; }

    /// Where meshes are looked for (the picker's search panel shares its own).
    void setMeshes(std::shared_ptr<SkinMeshResolver> meshes) { m_meshes = std::move(meshes); }
    /// Shows the skin at path (full path) once its mesh is found; empty: nothing.
    void showSkin(const std::string& path);

    /// The view of the skin shown now, or null (none yet, or no mesh).
    MeshView* meshView() const { return m_view; }
    /// The text shown in place of a figure ("Mesh not found", or a hint
    /// while no skin is chosen), or "" while a figure is shown.
    QString statusText() const;
    /// The path whose figure (or status) is shown, once it is ready.
    const std::string& shownPath() const { return m_shownPath; }

signals:
    void readRequested(int generation, const QString& path, std::shared_ptr<SkinMeshResolver> meshes);
    /// The figure or the status of the current skin is on show.
    void ready();

private:
    void bodyRead(int generation, std::shared_ptr<const SkinOnBody> skin);
    void showStatus(const QString& text, const QString& tip);

    QStackedLayout* m_stack = nullptr;
    QLabel* m_lblStatus = nullptr;
    MeshView* m_view = nullptr;
    std::shared_ptr<SkinMeshResolver> m_meshes;
    std::string m_requestedPath;
    std::string m_shownPath;
    QThread m_thread;
    std::shared_ptr<std::atomic<int>> m_current = std::make_shared<std::atomic<int>>(0);
};

} // namespace app::builder
