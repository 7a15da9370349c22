#pragma once

#include "Core/Engine/Picture/BlendFormulas.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class LayerCompositorStore;
struct Timeline;
class SyncCoalescer;

/// The floating "Layer Compositor": every video layer of the current timeline
/// with its stored blend mode and opacity, solo, lock and a label colour, in an
/// order the user may drag; the selected layer's opacity and the twenty blend
/// modes by category. A mode press hands the clip id, the mode and the opacity to
/// `onApplyBlendMode` (one undo step); nothing else reaches the document. Thin
/// over its LayerCompositorStore, rebuilt from `timeline` whenever it shows and
/// whenever `refresh` is called.
class ORYNLayerCompositor : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QString& clipID, BlendFormula mode, double opacity)>;
    using TimelineSource = std::function<std::optional<Timeline>()>;
    ORYNLayerCompositor(TimelineSource timeline, Apply onApplyBlendMode, QWidget* parent = nullptr);
    ~ORYNLayerCompositor() override;

    LayerCompositorStore& store() { return *m_store; }
    void refresh();
    void syncNow();

    QLabel* countLabel() const { return m_count; }
    QListWidget* list() const { return m_list; }
    QWidget* detail() const { return m_detail; }
    QSlider* opacitySlider() const { return m_opacity; }
    /// The detail pane's mode buttons, in category order.
    QList<QPushButton*> modeButtons() const { return m_modeButtons; }
    /// The rows' solo buttons and lock boxes, in list order.
    QList<QPushButton*> soloButtons() const { return m_soloButtons; }
    QList<QCheckBox*> lockBoxes() const { return m_lockBoxes; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildStack(QWidget* split);
    QWidget* buildDetail(QWidget* split);
    QPushButton* modeButton(BlendFormula mode, QWidget* modes);
    void connectControls();
    void sync();
    QWidget* rowWidget(int index);

    TimelineSource m_timeline;
    Apply m_apply;
    LayerCompositorStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_detail = nullptr;
    QLabel* m_detailName = nullptr;
    QSlider* m_opacity = nullptr;
    QLabel* m_opacityValue = nullptr;
    QList<QPushButton*> m_modeButtons;
    QList<QPushButton*> m_soloButtons;
    QList<QCheckBox*> m_lockBoxes;
    bool m_syncing = false;
};

} // namespace oryn
