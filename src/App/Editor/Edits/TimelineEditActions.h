#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/DestinationLanes.h"
#include "TimelineCanvas/ClipContextAction.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorCommandCenter;
class EditorSession;
class ShellEditHandlers;
struct Clip;
struct CloudJob;
struct MediaAsset;
struct Timeline;
class TimelineCommand;
struct TimelineCanvasHandlers;

/// The timeline edit handlers of one editor window: the clip context menu,
/// blade, delete, paste, join, grade copy and paste, layer nudges, browser
/// media to timeline, storyline structure, the canvas's drag and blade results
/// and the In/Out range edits.
///
/// Every change of the document is exactly one named undo step through the
/// session's store (one command, or one store transaction), and every outcome
/// the user should know about is reported through EditorSession::showStatus.
/// Guards the user can fix say so with tone `blocked` and change nothing.
/// Ids that name no clip of the timeline (a selection left over from clips a
/// blade replaced, an id from an AI command) never produce an empty undo step
/// reported as done: such ids are ignored, and where nothing is left the
/// handler says what it says for an empty selection, or nothing.
/// Handlers read the store's current timeline, selection and playhead and the
/// window's own marks at the moment they run and keep no other state than the
/// two clipboards and the set of clips whose audio is shown expanded.
///
/// Main thread only; the session and the shell handlers (whose one-clip
/// clipboard paste reads) must outlive this object.
class TimelineEditActions : public QObject {
    Q_OBJECT
public:
    TimelineEditActions(EditorSession& session, ShellEditHandlers& shell, QObject* parent = nullptr);
    ~TimelineEditActions() override;

    /// Fills the slots of the commands declared with a handler on this group (see
    /// boundSlotNames()). The
    /// actions hold this object weakly: once it is gone they do nothing.
    void bindSlots(EditorCommandCenter& commands);
    /// The slots bindSlots() fills.
    static QStringList boundSlotNames();
    /// The canvas callbacks bound to these handlers (clip drag, blade, context
    /// menu, marker edit), holding this object weakly. Trim, roll, slip, slide,
    /// fade, volume and marker taps stay empty: the canvas runs its own commands.
    TimelineCanvasHandlers canvasHandlers();

    // ---- clip context menu

    /// Carries out one clip-menu choice on the clip with the id.
    void handleClipContextAction(const QString& clipID, const ClipContextAction& action);
    /// False for the choices whose handler does not exist yet (AI fixes, object
    /// tracking, scene cuts, sync, relink, reveal in the file manager, the
    /// precision and angle editors, match frame, breaking a storyline apart);
    /// the menu shows those disabled.
    static bool handles(const ClipContextAction& action);
    /// Who opens the duration, custom speed and rename sheets for a clip of the
    /// menu; without one those choices do nothing.
    void setClipSheetOpener(std::function<void(const QString& clipID, ClipContextAction::Kind kind)> open)
    {
        m_openClipSheet = std::move(open);
    }
    /// The audition slots: the action for the first selected clip, or
    /// "Select a clip first.".
    void handleAuditionAction(ClipContextAction::Kind kind);
    /// The store's attribute clipboard (see AttributeClipboard).
    const std::optional<ClipAttributesCopy>& copiedAttributes() const;

    // ---- blade

    /// Selected clips, or with none selected the primary storyline, at the playhead ("Blade Clip").
    void bladeAtPlayhead();
    /// The hidden button: every non-gap clip at the playhead, as "Blade Clip", with a status.
    void bladeAllNonGapAtPlayhead();
    /// The slot: every clip, gaps included, at the playhead ("Blade All").
    void bladeAllAtPlayhead();
    /// Splits every non-gap clip spanning the frame; nothing without a frame or a clip there.
    void bladeAtPoint(std::optional<qint64> frame);

    // ---- delete, paste, duplicate, gap

    void deleteSelection(TimelineEditMode mode);
    void cutSelection();
    void pasteAtPlayhead(qint64 offsetFrames);
    void duplicateSelection();
    void addGapClipAtPlayhead();

    // ---- join

    void handleJoinClipsAtPlayhead();

    // ---- grade and project rate

    void copyGradeFromSelection();
    void pasteGradeToSelection();
    void resetSelectedClipGrade();
    void conformSelectedClipsToProjectRate();
    const std::optional<Effect>& copiedGradeEffect() const { return m_copiedGradeEffect; }

    // ---- layer nudge, range selection, default transitions, secondary storyline

    void nudgeClipLayer(qint64 delta);
    void selectAllOrInRange();
    void applyDefaultTransitionToSelection();
    void createSecondaryStoryline();
    /// Takes the selected connected clips out of their secondary storylines.
    void breakApartSecondaryStoryline();

    // ---- browser media to timeline

    void insertBrowserAssetAtPlayhead();
    void appendBrowserAssetToTimeline(bool overwrite, std::optional<qint64> srcIn, std::optional<qint64> srcOut);
    void connectBrowserAssetToStoryline();
    void addSelectedAssetToTimeline(const std::optional<QString>& assetID);

    // ---- storyline structure

    void overwriteSelectionWithGap();
    void liftSelectedClipFromStoryline();
    void closeAllGapsInTimeline();
    void promoteSelectedConnectedClip();
    void demoteSelectedPrimaryClip();
    void selectClipsToEndOfStoryline();
    void selectClipsBeforePlayhead();
    void expandAudioClips();
    void collapseAudioClips();
    void soloSelectedClip();
    /// Clips whose audio the timeline shows expanded.
    const QSet<QString>& expandedAudioClipIDs() const { return m_expandedAudioClipIDs; }

    // ---- canvas gestures and zone callbacks

    void handleClipDragEnd(const QString& clipID, qint64 toFrame, qint64 layerIndex);
    /// `clickedClipID`: the clip a blade click landed on; it is cut even when the
    /// selection holds other clips.
    void handleBladeAtFrame(qint64 frame, bool allLanes, const QString& clickedClipID = {});
    void handleMarkerEdit(const QString& markerID, const QString& name, const QString& color);
    /// Moves the visible range to start at the frame, keeping its width.
    void scrollViewport(qint64 startFrame);
    /// Multiplies the zoom by the factor, within 0.02 … 2.5.
    void zoomBy(double factor);
    /// One wheel step: in for a positive delta, out otherwise.
    void scrollZoom(double delta);
    void toggleTimelineWaveforms();
    void toggleTimelineThumbnails();
    void toggleTimelineClipNames();
    void setDestinationLanes(const DestinationLanes& lanes);
    /// The mean progress of the queued and running jobs; none when there are none.
    static std::optional<double> backgroundRenderProgress(const QList<CloudJob>& jobs);

    // ---- In/Out range

    void deleteIORange();
    void liftIORange();
    void extractIORange();

Q_SIGNALS:
    void copiedAttributesChanged();
    void copiedGradeEffectChanged();
    void expandedAudioClipIDsChanged();

private:
    // Clip context cases, grouped as the menu groups them.
    void handleBasicAction(const Timeline& entry, const QString& clipID, const ClipContextAction& action);
    void handleStructureAction(const QString& clipID, const ClipContextAction& action);
    void handleAttributeAction(const Timeline& entry, const QString& clipID, const ClipContextAction& action);
    void handleKeywordAction(const QString& clipID, const ClipContextAction& action);
    /// The copied attributes onto the selection, or onto `clipID` when none is selected.
    void pasteAttributes(const Timeline& entry, const QString& clipID);
    void handleTransitionAction(const QString& clipID, const ClipContextAction& action);
    void handleAuditionCase(const Timeline& entry, const QString& clipID, const ClipContextAction& action);
    void handleMediaAction(const Timeline& entry, const QString& clipID, const ClipContextAction& action);

    /// The snapshot step of the menu: the fresh timeline, changed on the clip with
    /// the id (nothing when none has it), executed under `name`. False without a timeline.
    bool snapshotStep(const QString& clipID, const QString& name, const std::function<void(Clip&)>& change);
    /// Executes before → after as one named step (not AI-generated); false when the
    /// store refused it (it said why).
    bool executeSnapshot(const QString& name, const Timeline& before, const Timeline& after);
    /// Executes `command`; false when the store refused it. Until the next status,
    /// a refusal keeps a success line from covering the store's reason.
    bool executeRecorded(const std::shared_ptr<const TimelineCommand>& command);
    /// Makes the clip the only selected one, in the store and in the window.
    void selectOnly(const QString& clipID);
    /// The browser asset and timeline the media handlers need, or the blocked message.
    std::optional<MediaAsset> browserAssetOrBlock();
    void runIORange(int which);
    /// Runs `command` on the store when it changes the current timeline; false
    /// (and no step) when it would leave it as it is.
    bool executeChange(const std::shared_ptr<const TimelineCommand>& command);
    /// The clip menu's choice, carried out on `timeline` (the current one).
    void runClipContextAction(const Timeline& timeline, const QString& clipID, const ClipContextAction& action);
    void success(const QString& message);
    void blocked(const QString& message);

    EditorSession& m_session;
    ShellEditHandlers& m_shell;
    std::function<void(const QString&, ClipContextAction::Kind)> m_openClipSheet;
    std::optional<Effect> m_copiedGradeEffect;
    QSet<QString> m_expandedAudioClipIDs;
    bool m_lastEditRefused = false;
};

} // namespace oryn
