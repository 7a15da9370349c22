#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace oryn {

class EditorStore;
class MosaicLayoutStore;
class SyncCoalescer;
struct LayoutCell;

/// The floating "Split-Screen Layouts" panel: the ten built-in layouts as tiles,
/// a preview of the selected one with the clips its cells would show, the cell
/// outline and gap, and "Apply Layout", which hands the cells and the gap to the
/// editor. A thin view over its own MosaicLayoutStore; it reads the project's
/// media from the editor store.
class ORYNMosaicLayoutPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<LayoutCell>&, double cellGap)>;

    /// `store` may be null (no project: every name reads "—").
    ORYNMosaicLayoutPanel(EditorStore* store, ApplyHandler onApplyLayout, QWidget* parent = nullptr);
    ~ORYNMosaicLayoutPanel() override;

    MosaicLayoutStore& layoutStore() { return *m_layouts; }
    void syncNow();

private:
    QScrollArea* buildLayoutGrid();
    QWidget* buildPreview();
    void paintPreview(QPainter& painter, const QRectF& area) const;
    QWidget* buildStyleBar();
    QWidget* buildActionBar();
    void sync();
    void rebuildClipList();

    EditorStore* m_store;
    MosaicLayoutStore* m_layouts;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    QList<QToolButton*> m_tiles;
    QWidget* m_preview = nullptr;
    QLabel* m_previewTitle = nullptr;
    QWidget* m_canvas = nullptr;
    QHBoxLayout* m_clipList = nullptr;
    QSpinBox* m_border = nullptr;
    QSpinBox* m_gap = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
