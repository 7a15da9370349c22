#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class EditorCommandCenter;
class EditorSession;
class JobContext;
class ObjectTrackerStore;
struct ClipSyncPlan;

/// The editor actions that act on the selected clips as a group: a multicam clip
/// made of them, the angle and retime editors opened for the selection, the
/// object tracker started on a video clip, and synchronising clips by their sound.
///
/// Each edit of the document is one named undo step. Tracking and synchronising
/// read media: they decode on workers of the session's job registry and come
/// back to the GUI thread when done; in between the document may change, so the
/// result is applied to the timeline as it is then, by clip id.
///
/// - Tracking reports progress in the session's BackgroundProgress; stopping a
///   clip's tracking there stops its run and drops its result.
/// - Synchronising shows its progress in the viewer's analysis strip; stopping
///   the analysis there cancels it and leaves the document as it was. A second
///   synchronise replaces a running one.
///
/// Main thread only; the session must outlive the handlers.
class MulticamHandlers : public QObject {
    Q_OBJECT
public:
    /// The analysis strip's text while clips are synchronised.
    static QString syncingLabel();

    explicit MulticamHandlers(EditorSession& session, QObject* parent = nullptr);
    ~MulticamHandlers() override;

    /// Fills the slots of the commands declared with a handler on this group
    /// (multicam, angle editor, retime editor, object tracker, synchronize), holding
    /// this object weakly.
    void bindSlots(EditorCommandCenter& commands);

    /// Replaces the selected clips by one multicam clip ("Create Multicam Clip").
    void createMulticamFromSelection();
    /// Opens the angle editor for the selected multicam clip's group.
    void openAngleEditor();
    /// Opens the retime editor for the first selected clip.
    void showRetimeEditorForSelection();
    /// Starts the object tracker on the selected video clip (the editor's
    /// selected clip when the selection is empty).
    void analyzeObjectTrackerForSelection();
    /// The clip menu's object tracker: tracks a subject through the clip's media
    /// and records the number of tracked points on the clip, one undo step.
    void analyzeObjectTracker(const QString& clipID);
    /// Aligns the selected clips by their sound, disables them and covers their
    /// range with one "Synchronized Clip" ("Synchronize Clips"), once the sound
    /// has been compared.
    void synchronizeSelectedClips();

    /// The angle editor's Auto Sync: compares the sound of each angle with media
    /// with the first such angle and moves the angles that match into step, as
    /// one step "Edit Multicam Group" (their sync method becomes waveform). The
    /// future finishes on the GUI thread once that is done.
    QFuture<void> syncAngles(const QString& groupID);

    /// True while a synchronise is reading sound.
    bool isSynchronizing() const { return bool(m_sync); }

Q_SIGNALS:
    /// A tracking run ended (applied, dropped or cancelled).
    void trackerFinished(const QString& clipID);
    /// A synchronise ended: applied, cancelled or replaced.
    void synchronizeFinished();

private:
    void finishTracking(const QString& clipID, const QString& clipName, bool estimated, qint64 points);
    void failTracking(const QString& clipID, const QString& message);
    void onTrackingChanged();
    void onAnalysisChanged();
    void applySync(const ClipSyncPlan& plan, const QHash<QString, qint64>& starts);
    void endSyncProgress();

    EditorSession& m_session;
    /// The tracking run of each clip in flight.
    QHash<QString, std::shared_ptr<ObjectTrackerStore>> m_trackers;
    /// The running synchronise, if any.
    std::shared_ptr<JobContext> m_sync;
    quint64 m_syncGeneration = 0;
    /// Whether the running synchronise shows itself in the analysis strip (it
    /// does not take the strip from other work).
    bool m_syncOwnsStrip = false;
};

} // namespace oryn
