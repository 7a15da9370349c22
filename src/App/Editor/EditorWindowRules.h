#pragma once

#include "App/Editor/EditorShellEnums.h"

#include <QString>

#include <optional>

namespace oryn {

class AccountStore;
class EditorSession;
struct EditorWindowState;

/// The editor window's own rules that are not drawing: zone sizes, the
/// focused-viewer mode, when the overlays show, and the answers to the
/// toolbar's and the viewer's buttons. The widgets call these; tests call them
/// on a session without a window. Main thread only.
struct EditorWindowRules {
    /// Smallest width the timeline zone is ever given.
    static constexpr double kMinimumTimelineWidth = 320;
    /// The divider after the sidebar.
    static constexpr double kSidebarDividerWidth = 1;

    /// Smallest height the timeline zone is dragged to: its rows and one lane.
    static constexpr double kMinimumTimelineHeight = 160;
    /// Height the zones above the timeline keep when the timeline is dragged up.
    static constexpr double kMinimumUpperHeight = 240;
    /// The AI command bar on top of the timeline zone, part of its height.
    static constexpr double kCommandBarHeight = 36;
    /// The share of the window's main area the timeline opens with, and the
    /// least it opens with: the command bar, its rows (about 150 px) and three
    /// standard lanes.
    static constexpr double kOpeningTimelineShare = 0.4;
    static constexpr double kOpeningTimelineHeight = 320 + kCommandBarHeight;

    /// The width handed to the timeline: everything right of the sidebar (and its
    /// divider) while the sidebar shows, else the whole width; at least 320.
    static double timelinePanelWidth(double totalWidth, const EditorWindowState& state);
    /// The timeline zone's height when the window first lays out a main area
    /// `mainHeight` high: the larger of `current` and the opening height (the
    /// opening share, at least 320 px), as far as the upper zones leave room.
    static double openingTimelineHeight(double current, double mainHeight);
    /// The timeline zone's height while its top edge is dragged `dragDown` pixels
    /// down from where a drag began at `startHeight`: within the minimum and what
    /// leaves the upper zones their minimum.
    static double draggedTimelineHeight(double startHeight, double dragDown, double mainHeight);
    /// The timeline zone's height where it and the zones above share `room`
    /// pixels: `height` while the zones above keep `upperMinimum` (never less than
    /// kMinimumUpperHeight), else what they leave, down to the timeline's minimum.
    /// A window made smaller than the zones it opened with so keeps every zone in view.
    static double fittedTimelineHeight(double height, double room, double upperMinimum);
    /// Enters or leaves focused-viewer mode; both side zones follow it, and the
    /// banner says "Viewer focused." or "Workspace restored.".
    static void toggleFocusedViewer(EditorSession& session);
    /// The fresh-project overlay: a current timeline with an empty primary
    /// storyline, no media, not loading and not dismissed.
    static bool showsEmptyStateOverlay(const EditorSession& session);

    /// The chrome setting as a variant: anything but "pro" or "aurora" is studio.
    static ChromeVariant chromeVariant(const QString& raw);

    // Toolbar answers.
    static void openKeywords(EditorSession& session);
    static void toggleFavoriteSelection(EditorSession& session);
    static void clearLoop(EditorSession& session);
    /// Moves the store's playhead (negative frames become 0; no upper bound).
    static void seek(EditorSession& session, qint64 frame);
    /// Replaces the account with nobody signed in and saves that.
    static void signOut(AccountStore& accounts);

    // Viewer answers.
    static void toggleViewerMode(EditorSession& session);
    static void openTransformControls(EditorSession& session);
    static void openCropControls(EditorSession& session);
    static void cancelAIWork(EditorSession& session);
    /// The viewer's own timecode field: frames, seconds:frames or minutes:seconds,
    /// m:s:f, h:m:s:f; limited to the timeline; reports "Jumped to …".
    /// Refuses, naming it, a label the rate cannot have (Timecode::entryRefusal).
    static void seekToTimecode(EditorSession& session, const QString& text);
    /// Why the viewer's field refuses `text` at `frameRate`: a clock label (frames
    /// in its last field, "m:s:f" and longer) the rate cannot have.
    static std::optional<QString> timecodeJumpRefusal(const QString& text, double frameRate);
    /// The frame the viewer's field reads `text` as, before it is limited to the
    /// timeline; ";" before the frames counts drop-frame where the rate has it.
    static std::optional<qint64> timecodeJumpFrame(const QString& text, double frameRate);
    /// Pauses and puts both playheads at 0.
    static void goToStart(EditorSession& session);
    /// Moves the transport's playhead by `delta` within the timeline.
    static void stepFrames(EditorSession& session, qint64 delta);
};

} // namespace oryn
