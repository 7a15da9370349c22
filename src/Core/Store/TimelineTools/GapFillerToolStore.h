#pragma once

#include "Core/Models/Timeline/TimelineGap.h"
#include "Core/Models/Workspace/GapFillToolMode.h"

#include <QList>
#include <QObject>

namespace oryn {

class EditorStore;
struct Timeline;

/// The gap filler tool's store: the holes between neighbouring clips of the
/// current timeline's primary storyline (in start order, at least the minimum
/// long), which of them to fill and with what. It scans again whenever the
/// timeline changes while it lives, so a filled or closed hole leaves the list.
/// Main thread only.
class GapFillerToolStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMinMinimum = 1;
    static constexpr qint64 kMaxMinimum = 30;

    explicit GapFillerToolStore(EditorStore& store, QObject* parent = nullptr);

    const QList<TimelineGap>& gaps() const { return m_gaps; }
    void setWillFill(const QString& gapID, bool fill);
    GapFillToolMode fillMode() const { return m_mode; }
    void setFillMode(GapFillToolMode mode);
    qint64 minimumGapFrames() const { return m_minimum; }
    /// Clamped to 1…30; scans again.
    void setMinimumGapFrames(qint64 frames);

    /// Scans the current timeline; without one the list stays as it is.
    void rescan();
    /// The holes of `timeline` at least the minimum long.
    QList<TimelineGap> scan(const Timeline& timeline) const;

    QList<TimelineGap> ticked() const;
    qint64 totalGapFrames() const;
    /// "MM:SS:FF" of the gap's start at its whole rate (minutes not wrapped).
    static QString startTimecode(const TimelineGap& gap);
    /// "0.50s".
    static QString lengthText(const TimelineGap& gap);

Q_SIGNALS:
    void changed();

private:
    EditorStore& m_store;
    QList<TimelineGap> m_gaps;
    GapFillToolMode m_mode = GapFillToolMode::blackSlug;
    qint64 m_minimum = 5;
};

} // namespace oryn
