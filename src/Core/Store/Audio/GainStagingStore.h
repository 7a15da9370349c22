#pragma once

#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Engine/Audio/LoudnessReport.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// Gain staging's state: one measured row per audio clip of the primary storyline and
/// the gain chosen for each.
///
/// Lives on the GUI thread. `analyze` measures each clip's own source range on the
/// bounded media jobs; rows appear as they finish and are sorted by name when all
/// are in. A new analysis or `cancel` drops what is still running; destroying the
/// store cancels it without waiting.
class GainStagingStore : public QObject {
    Q_OBJECT
public:
    explicit GainStagingStore(QObject* parent = nullptr);
    ~GainStagingStore() override;

    const QList<TrackGainInfo>& tracks() const { return m_tracks; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    double progress() const;
    double targetLUFS() const { return m_targetLUFS; }
    void setTargetLUFS(double lufs);
    const QSet<QString>& selectedIDs() const { return m_selectedIDs; }
    void setSelected(const QString& id, bool selected);
    /// A hand-set gain, clamped to ±30 dB.
    void setGain(const QString& id, double gainDB);

    void analyze(const Timeline& timeline, const QList<MediaAsset>& assets);
    void cancel();
    void normalizeSelected(double target);
    void normalizeAll(double target);
    void resetAll();
    /// Clip id → gain of every row, for the apply step.
    QMap<QString, double> gains() const;

Q_SIGNALS:
    void changed();

private:
    void finishOne(const GainStagingJob& job, const LoudnessReport& report);

    JobSlot<LoudnessReport> m_jobs{JobRegistry::media()};
    int m_total = 0;
    int m_finished = 0;

    QList<TrackGainInfo> m_tracks;
    bool m_isAnalyzing = false;
    double m_targetLUFS = -23.0;
    QSet<QString> m_selectedIDs;
};

} // namespace oryn
