#pragma once

#include "AI/Director/TimelineDiff.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// Keeps a numbered history of timeline snapshots and explains, at each new one,
/// what changed since the one before. It only observes the timeline. Used on the
/// main thread; the history lives as long as the process.
class VersionArchaeologyEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::TimelineSnapshot> snapshots READ snapshots NOTIFY snapshotsChanged)
    Q_PROPERTY(std::optional<oryn::TimelineDiff> activeDiff READ activeDiff NOTIFY activeDiffChanged)
    Q_PROPERTY(QList<oryn::TimelineDiff> diffHistory READ diffHistory NOTIFY diffHistoryChanged)

public:
    explicit VersionArchaeologyEngine(QObject* parent = nullptr);
    ~VersionArchaeologyEngine() override;

    static VersionArchaeologyEngine& shared();

    /// Oldest first.
    const QList<TimelineSnapshot>& snapshots() const { return m_snapshots; }
    /// The diff of the two newest snapshots.
    const std::optional<TimelineDiff>& activeDiff() const { return m_activeDiff; }
    const QList<TimelineDiff>& diffHistory() const { return m_diffHistory; }

    /// Snapshots `timeline` as the next version and, from the second on, publishes
    /// its diff with the one before.
    void captureSnapshot(const Timeline& timeline, const QString& label, const std::optional<QString>& stage);

Q_SIGNALS:
    void snapshotsChanged();
    void activeDiffChanged();
    void diffHistoryChanged();

private:
    QList<TimelineSnapshot> m_snapshots;
    std::optional<TimelineDiff> m_activeDiff;
    QList<TimelineDiff> m_diffHistory;
    qint64 m_nextVersion = 1;
};

} // namespace oryn
