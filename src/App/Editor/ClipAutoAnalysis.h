#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Color/GradeParams.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace oryn {

class EditorSession;
struct Timeline;

/// The window's analysis of the clip the user selects, so the inspector and the AI
/// features have a suggested grade, an audio analysis and a quality report without
/// being asked: each is made at most once per clip while the window is open (the
/// quality report once per missing report), off the GUI thread, and only from the
/// clip's own media. A clip without media gets nothing: nothing is stored for it,
/// so nothing shows it as measured.
///
/// The grade goes to clipAnalysisCache() here, the audio analysis to the window's
/// ClipAudioAnalysisCache and the quality report to the store's analysis results.
/// Going away drops what still runs. Main thread only.
///
/// The asset queries summarise the current timeline per media asset for the browser.
class ClipAutoAnalysis : public QObject {
    Q_OBJECT
public:
    explicit ClipAutoAnalysis(EditorSession& session, QObject* parent = nullptr);
    ~ClipAutoAnalysis() override;

    /// The session's analysis, made on first use as a child of the session.
    static ClipAutoAnalysis& of(EditorSession& session);

    /// Starts what `clipID` still lacks; nothing for an empty id or a clip without media.
    void trigger(const QString& clipID);

    const QHash<QString, GradeParams>& clipAnalysisCache() const { return m_grades; }
    const QSet<QString>& clipAnalysisInFlight() const { return m_gradesInFlight; }
    const QSet<QString>& qualityInFlight() const { return m_qualityInFlight; }

    // ---- what the timeline uses of each asset (storyline first, then connected clips)

    static QSet<QString> usedTimelineAssetIDs(const std::optional<Timeline>& timeline);
    static QHash<QString, qsizetype> usedTimelineAssetCounts(const std::optional<Timeline>& timeline);
    /// The colour label of the first labelled clip of each asset.
    static QHash<QString, QString> usedTimelineAssetColorLabels(const std::optional<Timeline>& timeline);
    /// Each clip's report under its asset, a later clip of the asset replacing an earlier one.
    static QHash<QString, ClipQualityReport> assetKeyedQualityReports(const std::optional<Timeline>& timeline,
                                                                      const QMap<QString, ClipQualityReport>& reports);

Q_SIGNALS:
    /// A result for `clipID` arrived or its analysis started.
    void changed(const QString& clipID);

private:
    EditorSession& m_session;
    QHash<QString, GradeParams> m_grades;
    QSet<QString> m_gradesInFlight;
    QSet<QString> m_qualityInFlight;
    std::shared_ptr<std::atomic_bool> m_cancel = std::make_shared<std::atomic_bool>(false);
};

} // namespace oryn
