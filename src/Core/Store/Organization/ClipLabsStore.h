#pragma once

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Organization/ClipLabResult.h"

#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// The clip Clip Labs reports on: the placed clip and the media asset it shows.
struct ClipLabsTarget {
    Clip clip;
    MediaAsset asset;

    /// The clip with id `clipID` on the current timeline (storyline or connected)
    /// and its asset; none when there is no such clip or it has no asset in the project.
    static std::optional<ClipLabsTarget> resolve(const EditorStore& store, const QString& clipID);
};

/// Clip Labs' store: the last report and whether a run is going on. The report
/// is fixed arithmetic over the part of the perception graph that overlaps the
/// clip's span on the timeline (its shots, scenes, subjects, speakers and beats;
/// suggested cuts fall strictly inside the clip), with the graph's quality scores.
/// No graph gives the report of an empty graph. Main thread; one per panel.
class ClipLabsStore : public QObject {
    Q_OBJECT

public:
    explicit ClipLabsStore(QObject* parent = nullptr);

    const std::optional<ClipLabResult>& result() const { return m_result; }
    bool isAnalyzing() const { return m_isAnalyzing; }

    /// Clears the report, computes the one of `target` over `graph` and publishes it.
    void analyze(const ClipLabsTarget& target, const std::optional<PerceptionGraph>& graph);

    /// The part of `graph` that overlaps frames [start, end): shots, scenes,
    /// subjects and speakers that overlap it, beats inside it; the quality summary
    /// stays the graph's.
    static PerceptionGraph restricted(const PerceptionGraph& graph, qint64 start, qint64 end);
    /// The report of `graph` (none: an empty graph with scores of 0); with
    /// `cutRange` (start, end), only cuts strictly inside it are suggested.
    static ClipLabResult compute(const std::optional<PerceptionGraph>& graph,
                                 std::optional<std::pair<qint64, qint64>> cutRange = std::nullopt);

Q_SIGNALS:
    void changed();

private:
    std::optional<ClipLabResult> m_result;
    bool m_isAnalyzing = false;
};

} // namespace oryn
