#pragma once

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/AIVision/AIScoreResult.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The quality score tool's history of ratings, newest first, and the one shown.
///
/// Every number comes from the timeline's perception graph: four dimensions copy
/// its quality summary (graph-wide), exposure and stability come from the graph's
/// shots that overlap the clip's timeline range, so clips of one graph differ by
/// their own shots. With no such shot the summary stands in (exposure: the colour
/// score, stability: the framing score). Without a graph nothing is rated: no
/// result is added and `statusMessage()` asks for an analysis first. Scoring is
/// quick arithmetic and runs on the GUI thread.
class AIScoreStore : public QObject {
    Q_OBJECT
public:
    explicit AIScoreStore(QObject* parent = nullptr);

    const QList<AIScoreResult>& results() const { return m_results; }
    const std::optional<AIScoreResult>& selectedResult() const { return m_selected; }
    bool isScoring() const { return m_isScoring; }
    double scoringProgress() const { return m_progress; }
    const QString& statusMessage() const { return m_status; }

    /// Rates `clipName` against `graph`; with `clip` its own shots are used, else
    /// every shot of the graph.
    void scoreClip(const QString& clipName, const std::optional<PerceptionGraph>& graph,
                   const std::optional<Clip>& clip = std::nullopt);
    /// Rates each clip in list order against its own shots; the last one ends selected.
    void scoreAllClips(const QList<Clip>& clips, const std::optional<PerceptionGraph>& graph);
    /// Shows one of the results (by id); an unknown id changes nothing.
    void selectResult(const QString& id);

    /// The rating itself; `clip` none: every shot of the graph counts.
    static AIScoreResult score(const QString& clipName, const PerceptionGraph& graph,
                               const std::optional<Clip>& clip = std::nullopt);
    static QString noGraphMessage();

Q_SIGNALS:
    void changed();

private:
    void add(const AIScoreResult& result);

    QList<AIScoreResult> m_results;
    std::optional<AIScoreResult> m_selected;
    bool m_isScoring = false;
    double m_progress = 0;
    QString m_status;
};

} // namespace oryn
