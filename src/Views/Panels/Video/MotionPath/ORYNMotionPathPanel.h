#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class MotionPathModel;
class ORYNSliderRow;
class PanelSwitch;
class SyncCoalescer;

/// The floating "Motion Path" editor: keyframes as handles on a small canvas and
/// in a list, the selected keyframe's position, scale, rotation and easing, and
/// Apply, which keeps the path in the panel and says so. A thin view over its own
/// MotionPathModel, made with the panel.
class ORYNMotionPathPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNMotionPathPanel(QWidget* parent = nullptr);
    ~ORYNMotionPathPanel() override;

    MotionPathModel& model() { return *m_model; }
    /// A click on the canvas at `point` (canvas coordinates): selects the topmost
    /// handle under it, if any.
    void clickCanvas(const QPointF& point);
    QWidget* canvas() const { return m_canvas; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildCanvas();
    QWidget* buildKeyframeList();
    QWidget* buildKeyframeEditor();
    QWidget* buildEasingRow();
    QWidget* buildFooter();
    void sync();
    void rebuildRows();

    MotionPathModel* m_model;
    SyncCoalescer* m_sync;
    PanelSwitch* m_showPath = nullptr;
    QWidget* m_canvas = nullptr;
    QPushButton* m_minus = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_listedIDs;
    struct KeyframeLine {
        QString id;
        QWidget* row;
        QWidget* dot;
        QLabel* time;
        QLabel* position;
        QLabel* easing;
    };
    QList<KeyframeLine> m_lines;
    QWidget* m_editor = nullptr;
    QList<ORYNSliderRow*> m_sliders;
    QList<QPushButton*> m_easingButtons;
    PanelSwitch* m_loop = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
