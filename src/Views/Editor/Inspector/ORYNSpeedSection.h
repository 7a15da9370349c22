#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class ORYNCheckRow;
class ORYNSliderRow;
class RetimerVelocityGraph;
class Scheduler;
class VideoSpeedModel;

/// The SPEED section's content over a VideoSpeedModel: rate with its presets and
/// reverse, and the variable speed (graph, one row per segment, add buttons and the
/// interpolation quality), shown only while the ramp is on.
class ORYNSpeedSection : public QWidget {
    Q_OBJECT
public:
    ORYNSpeedSection(VideoSpeedModel& model, Scheduler& scheduler, QWidget* parent = nullptr);
    void sync();

    ORYNSliderRow* rateRow() const { return m_rate; }
    ORYNCheckRow* reverseRow() const { return m_reverse; }
    QAbstractButton* ratePreset(int index) const { return m_ratePresets[static_cast<size_t>(index)]; }
    QLabel* reverseNotice() const { return m_notice; }
    BoundToggle* variableSpeedSwitch() const { return m_variable; }
    QWidget* rampControls() const { return m_ramp; }
    RetimerVelocityGraph* graph() const { return m_graph; }
    /// The rows of the segment list, in keyframe order.
    QList<QWidget*> segmentRows() const;
    QAbstractButton* segmentPreset(int index) const { return m_segmentPresets[static_cast<size_t>(index)]; }
    QAbstractButton* addSegmentButton() const { return m_addSegment; }
    QAbstractButton* qualityButton(int index) const { return m_quality[static_cast<size_t>(index)]; }
    QLabel* statusLine() const { return m_status; }

private:
    // The section's parts from top to bottom; the ramp holds the graph, its segments,
    // the presets that add one and the retimer's quality.
    QWidget* makeRatePresets();
    QWidget* makeVariableSpeedHeader();
    QWidget* makeRamp();
    QWidget* makeSegmentPresets();
    QWidget* makeQualityRow();
    void rebuildSegments();

    VideoSpeedModel& m_model;
    Scheduler& m_scheduler;
    ORYNSliderRow* m_rate;
    ORYNCheckRow* m_reverse;
    std::array<QAbstractButton*, 5> m_ratePresets{};
    QLabel* m_notice;
    BoundToggle* m_variable;
    QWidget* m_ramp;
    RetimerVelocityGraph* m_graph;
    QVBoxLayout* m_segments;
    QStringList m_segmentIDs;
    std::array<QAbstractButton*, 5> m_segmentPresets{};
    QAbstractButton* m_addSegment;
    std::array<QAbstractButton*, 3> m_quality{};
    QLabel* m_status;
};

} // namespace oryn
