#pragma once

#include "App/ORYNClipAppearancePreset.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TrimSubMode.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

enum class MarkerKind;

struct CommandDescriptor;
class EditorCommandCenter;
class EditorSession;
struct EditorWiringContext;
struct PanelSlot;
enum class PanelFallback;

/// The small actions the command wiring owns itself: transport and timeline
/// view, clip flags and attributes, tools, trim nudge, gap insertion, colour
/// labels and volumes, markers and compound clips, and the panel slots. Each
/// reads the session's store and window state when called, makes at most one
/// named undo step through the store, and reports in the status banner.
///
/// What most commands run is declared with the command (CommandDescriptor::run, in
/// its `*.commands.cpp`); bindSlots() binds each of them to this object. It fills a
/// slot only when its handler can run here: a panel slot
/// only when the panel exists (EditorWiringContext::panelAvailable), a command
/// whose run needs a window service (CommandDescriptor::needs) only when the
/// context gives it. The hidden keyboard buttons call the same methods.
///
/// Main thread only; the session and the context must outlive the object.
class EditorCommandActions : public QObject {
    Q_OBJECT
public:
    EditorCommandActions(EditorSession& session, const EditorWiringContext& context, QObject* parent = nullptr);
    ~EditorCommandActions() override;

    /// Fills every slot of this group whose handler can run. The actions hold the
    /// object weakly: once it is gone they do nothing.
    void bindSlots(EditorCommandCenter& commands);
    /// The slots bindSlots() fills with the present context.
    QStringList boundSlotNames() const;
    EditorSession& session() const { return m_session; }

    // ---- document, history and window

    void undo();
    void redo();
    void saveProject();
    /// Starts naming a version of the project (the sheet asks for the name).
    void saveVersion();
    void toggleBrowser();
    void showKeywords();
    void toggleFavorite();
    void clearLoop();

    // ---- transport, marks and timeline view

    void playPause();
    void pausePlayback();
    void reversePlayback();
    void forwardPlayback();
    void previousFrame();
    void nextFrame();
    void previousTenFrames();
    void nextTenFrames();
    /// Pauses and puts both playheads on frame 0.
    void goToStart();
    void jumpToPreviousEdit();
    void jumpToNextEdit();
    void toggleLoop();
    void setLoopToSelection();
    void setInPoint();
    void setOutPoint();
    void clearInPoint();
    void clearOutPoint();
    void clearIORange();
    void goToInPoint();
    void goToOutPoint();
    void zoomInTimeline();
    void zoomOutTimeline();
    void fitTimeline();
    void zoomToSelection();
    void selectPreviousClip();
    void selectNextClip();
    void nudgeSelectedClips(qint64 frames);
    void toggleSkimming();
    void toggleAudioSkimming();
    void toggleFixedPlayhead();
    void cycleClipHeight();
    void applyClipAppearancePreset(ORYNClipAppearancePreset preset);
    void toggleTimelineIndex();
    void toggleInspector();
    void toggleAudioAnimationWithStatus();
    void toggleVideoAnimationWithStatus();
    void toggleGradesBypass();

    // ---- inline actions of the hidden keyboard buttons

    /// The engine's playhead one frame back or on; the store's is left to follow.
    void stepEnginePlayhead(qint64 frames);
    /// The store's playhead to the window's in (or out) mark; nothing without it.
    void goToWindowMark(bool in);
    void toggleViewerOSCMode(ViewerOSCMode mode);
    void deselectAll();
    /// Shows the inspector on its AI tab and says so.
    void openAIAssistantPanel();
    /// Shows the inspector on its AI tab, silently.
    void openAIInspector();
    /// "Change Duration": refuses without a selected clip, else calls the slot.
    void changeDurationChecked(EditorCommandCenter& commands);

    // ---- clip flags, effects and attributes

    void selectAllClipsInLane();
    void toggleClipDisabled();
    void toggleClipMute();
    void toggleClipSolo();
    void pasteEffects();
    void removeAllEffects();
    void toggleAllEffects();
    void copyClipAttributes();
    void pasteClipAttributes();
    /// The store's attribute clipboard (see AttributeClipboard).
    const std::optional<ClipAttributesCopy>& copiedAttributes() const;

    // ---- tools, trims, gaps, labels and volumes

    void setTool(EditorTool tool);
    void chooseTrimSubMode(TrimSubMode mode);
    void toggleSnapping();
    void toggleVideoAnimationLane();
    void toggleAudioAnimationLane();
    void stepVideoAnimationParameter();
    void stepAudioAnimationParameter();
    /// Moves the out edge of each selected non-gap clip by `delta` frames.
    void trimSelectedClipsEdge(qint64 delta);
    /// Opens three seconds of gap at the playhead in the primary storyline.
    void insertGapAtPlayhead();
    /// Cuts the timeline to the window's marks and moves the range to frame 0.
    void trimToSelection();
    /// Writes `label` (none clears it) into every selected clip.
    void applyColorLabelToSelection(const std::optional<QString>& label);
    /// One clip's audio volume, limited to 0…2, as the step "Adjust Volume".
    void handleAudioVolumeChange(const QString& clipID, double newVolume);
    /// The volume of every non-gap clip of one role ("unassigned": no role).
    void applyRoleVolume(const QString& role, double volume);

    // ---- markers and compound clips

    void addMarker();
    void nextMarker();
    void previousMarker();
    void convertMarkerToChapter();
    void convertMarkerToTodo();
    void toggleTodoMarker();
    void makeCompoundClip();
    void enterCompoundClip();
    void exitCompoundClip();
    void breakApartCompoundClip();

    // ---- panels, AI and other windows

    /// Runs one row of the panel-slot table: its guard, preparation and flip.
    void runPanelSlot(const PanelSlot& panel);
    /// Flips a panel flag; true when it is now open.
    bool togglePanelFlag(const QString& flag);
    /// What a panel's command does in this window without its panel.
    void runWithoutPanel(PanelFallback fallback);
    /// The inspector's Video tab, where the colour wheels are, for the selected clip.
    void openInspectorColorWheels();
    void setPanelFlag(const QString& flag, bool open);
    /// Whether the row's slot can be bound with this context.
    bool canBindPanelSlot(const PanelSlot& panel) const;
    /// Whether the command declares a run and the context gives the window service
    /// that run needs.
    bool runsHere(const CommandDescriptor& command) const;
    void openReferenceWindow();
    void performMatchColor();
    void runAICommand(const QString& command);

Q_SIGNALS:
    void copiedAttributesChanged();

private:
    QString markTimecode(qint64 frame) const;
    /// Gives the marker nearest the playhead `kind` as one undo step and says `done`.
    void convertNearestMarker(MarkerKind kind, const QString& done);
    void show(const QString& message);
    void refuse(const QString& message);
    /// Target ids of the flag toggles: the store's selection, else the window's clip.
    QStringList flagTargets() const;

    EditorSession& m_session;
    const EditorWiringContext& m_context;
};

} // namespace oryn
