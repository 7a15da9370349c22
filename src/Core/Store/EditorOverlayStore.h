#pragma once

#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The view state the editor's overlay panels share while the window is open: the
/// role mixer's master level (linear, 0 … 2, unity 1; heard in playback only) and
/// the beat sync strip's tempo and music clip, and the silence review's candidates
/// with their marks. None of it is part of the document
/// or its undo history. Main thread only; setters emit changed() only on a change.
///
/// The silence candidates name frames of the timeline they were found in; once the
/// document holds another timeline (an edit, undo, redo, another timeline shown)
/// they are dropped, so no list shows silences of a cut that is not there.
class EditorOverlayStore : public QObject {
    Q_OBJECT
public:
    explicit EditorOverlayStore(QObject* parent = nullptr);
    /// The overlay state of `store`'s window, made on first use (a child of the store).
    static EditorOverlayStore& of(EditorStore& store);

    double masterVolume() const { return m_masterVolume; }
    /// Clamped to 0 … 2; a value that is not a number is not taken.
    void setMasterVolume(double volume);

    double beatSyncBPM() const { return m_bpm; }
    /// Clamped to 40 … 300; a value that is not a number is not taken.
    void setBeatSyncBPM(double bpm);
    const QString& beatSyncMusicClipID() const { return m_musicClipID; }
    void setBeatSyncMusicClipID(const QString& clipID);

    const QList<SilenceDetectionResult>& silenceResults() const { return m_silenceResults; }
    /// Sets the candidates, found in the store's current timeline.
    void setSilenceResults(QList<SilenceDetectionResult> results);
    /// Marks one candidate for removal or keeping (by its id).
    void setSilenceApproved(const QString& id, bool approved);

    /// The volumes the clips of `role` had before a role fader took them to silence,
    /// kept for the editor session so a later drag up gives them back.
    QHash<QString, double> silencedClipVolumes(const QString& role) const { return m_silenced.value(role); }
    void rememberSilencedClipVolumes(const QString& role, QHash<QString, double> volumes);

Q_SIGNALS:
    void changed();
    /// The silence candidates were dropped because the timeline they name changed.
    void silenceResultsOutdated();

private:
    /// Drops the silence candidates when the current timeline is no longer theirs.
    void followDocument();

    EditorStore* m_store = nullptr;
    std::optional<Timeline> m_silenceTimeline;
    QHash<QString, QHash<QString, double>> m_silenced;
    QList<SilenceDetectionResult> m_silenceResults;
    double m_masterVolume = 1.0;
    double m_bpm = 120.0;
    QString m_musicClipID;
};

} // namespace oryn
