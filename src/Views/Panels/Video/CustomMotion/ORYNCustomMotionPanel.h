#pragma once

#include "Core/Models/Animation/CustomMotionOptions.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace oryn {

class CustomMotionStore;
class SyncCoalescer;
struct MotionPathNode;

/// The floating "Motion Path" panel for a clip's custom motion: preset paths or
/// nodes drawn on the canvas, each node's ease flags, the loop, direction and
/// smoothing options, and "Apply Motion Path", which hands the path to the editor.
/// A thin view over its own CustomMotionStore, made with the panel; it starts on
/// the linear preset.
class ORYNCustomMotionPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<MotionPathNode>&, const CustomMotionOptions&)>;

    explicit ORYNCustomMotionPanel(ApplyHandler onApplyMotion, QWidget* parent = nullptr);
    ~ORYNCustomMotionPanel() override;

    CustomMotionStore& motionStore() { return *m_motion; }
    /// A drag on the canvas ending at `point` (canvas coordinates): in draw mode it
    /// adds a node there.
    void endCanvasDrag(const QPointF& point);
    QWidget* canvas() const { return m_canvas; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QScrollArea* buildPresetChips();
    QScrollArea* buildNodeList();
    QWidget* buildOptions();
    QWidget* buildApplyBar();
    void sync();
    void rebuildRows();

    CustomMotionStore* m_motion;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    QCheckBox* m_draw = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_canvas = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_listedIDs;
    struct NodeRow {
        QString id;
        QLabel* time;
        QLabel* position;
        QCheckBox* easeIn;
        QCheckBox* easeOut;
    };
    QList<NodeRow> m_rowWidgets;
    QCheckBox* m_loop = nullptr;
    QWidget* m_countRow = nullptr;
    QSpinBox* m_count = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_rotate = nullptr;
    QCheckBox* m_smooth = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
