#pragma once

#include "Core/Models/Audio/TempoPoint.h"
#include "Core/Models/Audio/TimeSignatureChange.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

/// A hand-edited tempo map: tempo points (bar, tempo, ramp) and time signature
/// changes, in the order they were added. The tempo map panel owns one while it is
/// open; the map reaches nothing else in the editor.
///
/// Lives on the GUI thread. The map always keeps at least one tempo point; a bar
/// number near the end of the 64-bit range saturates instead of wrapping when a
/// point or change is added after it.
class TempoMapStore : public QObject {
    Q_OBJECT
public:
    explicit TempoMapStore(QObject* parent = nullptr);

    const QList<TempoPoint>& tempoPoints() const { return m_tempoPoints; }
    const QList<TimeSignatureChange>& timeSigChanges() const { return m_timeSigChanges; }
    const std::optional<QString>& selectedPointId() const { return m_selectedPointId; }
    void setSelectedPointId(std::optional<QString> id);
    /// The index of the selected point, none when nothing is selected.
    std::optional<qsizetype> selectedIndex() const;
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool snap);
    bool showRuler() const { return m_showRuler; }
    bool isExternalSync() const { return m_isExternalSync; }
    void setExternalSync(bool external);
    const QString& syncSource() const { return m_syncSource; }

    /// Appends a point eight bars after the last one at its tempo and selects it.
    void addTempoPoint();
    /// Removes the point unless it is the only one; a removed selection moves to the first point.
    void removePoint(const QString& id);
    /// Appends a 4/4 change sixteen bars after the last one.
    void addTimeSigChange();
    /// Writes the map's size to the log and returns what to tell the user; changes
    /// nothing, here or anywhere else.
    QString applyMap() const;

    /// Edits of one point or change (ignored for an unknown id; tempos are kept within 30…300).
    void setPointBar(const QString& id, qint64 bar);
    void setPointBpm(const QString& id, double bpm);
    void setPointRamp(const QString& id, bool ramp);
    void setChangeBar(const QString& id, qint64 bar);
    void setChangeNumerator(const QString& id, qint64 numerator);
    void setChangeDenominator(const QString& id, qint64 denominator);

Q_SIGNALS:
    void changed();

private:
    TempoPoint* point(const QString& id);
    TimeSignatureChange* change(const QString& id);

    QList<TempoPoint> m_tempoPoints;
    QList<TimeSignatureChange> m_timeSigChanges;
    std::optional<QString> m_selectedPointId;
    bool m_snapToGrid = true;
    bool m_showRuler = true;
    bool m_isExternalSync = false;
    QString m_syncSource = QStringLiteral("Internal");
};

/// Where the tempo canvas puts things, for a canvas `width` × `height`.
namespace TempoCanvas {
/// Bars shown: max(last bar + 8, 64) (saturating).
qint64 barCount(const QList<TempoPoint>& points);
/// x of bar `bar`: bar 1 at the left edge, bar `barCount` at the right.
double xForBar(qint64 bar, qint64 barCount, double width);
/// y of a tempo: 60 BPM 5 above the bottom, 120 BPM 5 below the top.
double yForTempo(double bpm, double height);
} // namespace TempoCanvas

} // namespace oryn
