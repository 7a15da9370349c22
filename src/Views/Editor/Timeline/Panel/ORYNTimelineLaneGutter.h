#pragma once

#include "TimelineCanvas/GutterLane.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace oryn {

class TimelineViewState;
struct Timeline;

/// The lane headers left of the canvas: one row per occupied layer (V2, V3 …
/// above V1, A1, A2 … below), each with its auto-select bar, label, mute and, on
/// audio rows, solo. Mute and solo live in the timeline view state when one is
/// given (`setViewState`), so playback and the export hear them; without one they
/// are the gutter's own. The auto-select set is reported when a callback is given.
class ORYNTimelineLaneGutter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 44;

    explicit ORYNTimelineLaneGutter(std::function<void(const QSet<qint64>&)> onAutoSelectChange = {},
                                    QWidget* parent = nullptr);
    /// `timeline` may be null; it is read during the call only.
    void setInputs(const Timeline* timeline, bool showAudioLanes, ORYNClipHeightMode mode);
    /// Space above the ruler band, so the rows line up with the canvas's lanes
    /// when the canvas centres them or is scrolled.
    void setTopOffset(double offset);
    double topOffset() const { return m_top; }
    const QList<GutterLane>& lanes() const { return m_lanes; }
    /// Mute and solo from now on read and write `state` (may be null: the gutter's own).
    void setViewState(TimelineViewState* state);
    const QSet<qint64>& mutedLanes() const;
    const QSet<qint64>& soloedLanes() const;
    const QSet<qint64>& autoSelectedLanes() const { return m_autoSelected; }

    enum class Part { autoSelect, mute, solo };
    /// Where a part of a lane's row is, in the gutter's coordinates (for tests and clicks).
    std::optional<QRectF> partRect(qint64 laneID, Part part) const;
    /// The help text of the auto-select bar of a lane.
    QString autoSelectHelp(const GutterLane& lane) const;
    QSize sizeHint() const override;
    /// The row of the lane at `index`, in the gutter's coordinates.
    QRectF rowRect(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::function<void(const QSet<qint64>&)> m_onAutoSelectChange;
    QList<GutterLane> m_lanes;
    QPointer<TimelineViewState> m_viewState;
    QSet<qint64> m_muted;
    QSet<qint64> m_soloed;
    QSet<qint64> m_autoSelected;
    bool m_shown = false;
    double m_top = 0;
};

} // namespace oryn
