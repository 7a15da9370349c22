#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace oryn {

/// Which beats edit points snap to.
enum class BeatAlignMode { everyBeat, everyOther, downbeats, bars, twoBars, fourBars };
QList<BeatAlignMode> allBeatAlignModes();
/// "Every Beat", "Every 2 Beats", "Downbeats Only", "Every Bar", "Every 2 Bars", "Every 4 Bars".
QString rawValue(BeatAlignMode mode);
std::optional<BeatAlignMode> beatAlignModeFromRawValue(const QString& raw);

/// The metre of a piece of music, for beat sync.
enum class TimeSignature { fourFour, threeFour, sixEight, fiveFour };
QList<TimeSignature> allTimeSignatures();
/// "4/4", "3/4", "6/8", "5/4".
QString rawValue(TimeSignature signature);
std::optional<TimeSignature> timeSignatureFromRawValue(const QString& raw);

/// One beat of the music, in seconds.
struct BeatMarker {
    QUuid id;
    double timeSeconds = 0;
    double strength = 0;
    qint64 barNumber = 0;
    qint64 beatNumber = 0;

    bool operator==(const BeatMarker&) const = default;
};

/// One edit point and where it snaps to.
struct SyncEditPoint {
    QUuid id;
    QString clipName;
    double originalTimeSeconds = 0;
    double snappedTimeSeconds = 0;
    double nearestBeatOffset = 0;

    bool operator==(const SyncEditPoint&) const = default;
};

} // namespace oryn
