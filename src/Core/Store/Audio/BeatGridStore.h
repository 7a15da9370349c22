#pragma once

#include "Core/Engine/Audio/BeatGrid.h"

#include <QList>
#include <QObject>

namespace oryn {

class EditorStore;
class Scheduler;

/// The undo step of "Add to Timeline".
inline constexpr const char* kAddBeatGridStepName = "Add Beat Grid to Timeline";

/// The editor-wide beat grid: tempo, time signature, subdivision and offset, from
/// which it lists grid lines as timeline frames. One instance for the process
/// (`shared()`); nothing of it is saved.
///
/// Lives on the GUI thread. Setters keep values in their ranges (tempo 20…300 BPM,
/// numerator at least 1) and say nothing when a value does not change. Taps are
/// timed on the scheduler's monotonic clock, so a change of the wall clock cannot
/// make a tempo.
class BeatGridStore : public QObject {
    Q_OBJECT
public:
    explicit BeatGridStore(Scheduler& scheduler, QObject* parent = nullptr);
    static BeatGridStore& shared();

    const BeatGridSettings& settings() const { return m_settings; }
    double bpm() const { return m_settings.bpm; }
    void setBpm(double bpm);
    qint64 timeSignatureNumerator() const { return m_settings.timeSignatureNumerator; }
    void setTimeSignatureNumerator(qint64 numerator);
    qint64 timeSignatureDenominator() const { return m_denominator; }
    void setTimeSignatureDenominator(qint64 denominator);
    bool enabled() const { return m_settings.enabled; }
    void setEnabled(bool enabled);
    bool snapToBeat() const { return m_snapToBeat; }
    void setSnapToBeat(bool snap);
    BeatGridSubdivision subdivision() const { return m_settings.subdivision; }
    void setSubdivision(BeatGridSubdivision subdivision);
    qint64 offsetFrames() const { return m_settings.offsetFrames; }
    void setOffsetFrames(qint64 frames);

    /// Records a tap now; two or more taps within four seconds set the tempo.
    void tapTempo();
    QList<BeatFrame> beatFrames(qint64 from, qint64 to, double fps) const;

    /// Puts the beat positions the editor holds into the grid's tempo (when there are
    /// two or more) and returns them, for the editor to turn into markers.
    QList<qint64> importBeatsFromAnalysis(const EditorStore& editor);
    /// Replaces the editor's beat frames with the grid's downbeats over the whole
    /// current timeline, as one undo step; false without a current timeline.
    bool exportBeatsToTimeline(EditorStore& editor) const;

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void publish(T& field, T value);

    Scheduler& m_scheduler;
    BeatGridSettings m_settings;
    qint64 m_denominator = 4;
    bool m_snapToBeat = false;
    QList<qint64> m_tapTimes;
};

} // namespace oryn
