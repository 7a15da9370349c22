#pragma once

#include "Core/Models/Highlights/HighlightMoment.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace oryn {

/// The highlight reel panel's state: which metrics count, the reel's length, the
/// scored moments, thresholds, the transition and the progress with its status
/// text. A model only: nothing analyses or assembles into it yet. Every change
/// through `update` is announced once. Main thread only.
class HighlightReelStore : public QObject {
    Q_OBJECT
public:
    struct ReelPanelState {
        QSet<HighlightMetric> activeMetrics{HighlightMetric::emotion, HighlightMetric::action, HighlightMetric::speech};
        double targetDurationSec = 60;
        QList<HighlightMoment> moments;
        bool isAnalyzing = false;
        bool isAssembling = false;
        double assembleProgress = 0;
        QString status;
        double minimumScore = 0.6;
        double maxGapSec = 2;
        QString transitionStyle = QStringLiteral("Cut");
        bool operator==(const ReelPanelState&) const = default;
    };

    /// The choices for `transitionStyle`.
    static QStringList transitionStyles();

    using QObject::QObject;

    const ReelPanelState& state() const { return m_state; }
    void update(const std::function<void(ReelPanelState&)>& change);

Q_SIGNALS:
    void changed();

private:
    ReelPanelState m_state;
};

} // namespace oryn
