#pragma once

#include "App/Editor/UI/EditorLayoutServices.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace oryn {

class EditorEmptyStateOverlay;
class EditorProjectLoadOverlay;
class EditorSession;
class EditorShellActions;
class EditorTimelineZone;
class EditorToolbarZone;
class EditorViewerZone;
class EditorZoneSlot;
class ORYNRecoveryBanner;
class ORYNWorkspaceStatusBanner;
class SheetHost;
class SyncCoalescer;

/// The editor window's content over one open session, top to bottom: the
/// toolbar zone, the status banner (while a message is on show) and the main
/// content — sidebar | browser | viewer | inspector above the timeline, which
/// spans everything right of the sidebar. Over the main content lie the
/// fresh-project overlay, the project-load overlay and the layer that floating
/// tool panels are placed on. Sheets cover the whole window while their
/// window-state flag is set; the recovery banner, the AI result toast and the
/// performance overlay sit in their corners.
///
/// Zone widths come from the window state only (no drag handles); the viewer
/// takes the width left over, the upper row the height left over. The window
/// writes `measuredTimelineWidth` whenever the main content's width changes.
///
/// The widget holds no document state: everything is read from the session and
/// written back through it. Main thread only; the session and the actions must
/// outlive the widget.
class ORYNEditorLayout : public QWidget {
    Q_OBJECT
public:
    ORYNEditorLayout(EditorSession& session, EditorShellActions* actions, EditorLayoutServices services = {},
                     QWidget* parent = nullptr);
    ~ORYNEditorLayout() override;

    EditorSession& session() const { return m_session; }
    /// The application-wide stores and routes the window was given.
    const EditorLayoutServices& services() const { return m_services; }

    // ---- where other views are dropped in (each is taken over; null empties)

    /// The media browser (or the section's panel) in the browser zone.
    void setBrowserContent(QWidget* content);
    /// The inspector column's content (clip or batch inspector).
    void setInspectorContent(QWidget* content);
    /// The sidebar zone's content.
    void setSidebarContent(QWidget* content);
    /// The layer over the main content where floating tool panels go: add panels as
    /// its children; it lets clicks through wherever no child is.
    QWidget* floatingPanelLayer() const { return m_floatingLayer; }
    /// Makes the sheet behind `sheetFlag` (a name of EditorSheetFlags) showable:
    /// while the flag is set, `make` builds its content; closing it clears the flag.
    /// Returns false for a name that is not a sheet flag.
    bool setSheetContent(const QString& sheetFlag, std::function<QWidget*(QWidget* parent)> make);
    /// Whether a sheet flag has content (otherwise the controls that open it are disabled).
    bool hasSheetContent(const QString& sheetFlag) const;
    /// The sheet on show for a flag, or null.
    QWidget* presentedSheet(const QString& sheetFlag) const;

    // ---- parts, for tests and the application

    // The toolbar, viewer and timeline zones are made by the window's filling steps,
    // each on a turn of its own (see EditorZoneContents); until then their place is
    // held empty at their size. Asking for one makes it at once.
    EditorToolbarZone* toolbarZone();
    EditorViewerZone* viewerZone();
    EditorTimelineZone* timelineZone();
    /// The timeline zone in stages, each for a turn of its own while the window
    /// fills, so that making it, laying it out (every clip of a long timeline) and
    /// its first paint do not add up in one turn: made hidden, then shown and laid
    /// out under the opaque hold of its place; timelineZone() then puts it in that
    /// place, which only draws it. Each makes what the stages before it would.
    void prepareTimelineZone();
    void layOutTimelineZone();
    /// The viewer zone in the same stages: made hidden, shown under its hold, then
    /// put in place by viewerZone().
    void prepareViewerZone();
    void layOutViewerZone();
    /// Whether each of those zones has been made yet.
    bool hasToolbarZone() const { return m_toolbar != nullptr; }
    bool hasViewerZone() const { return m_viewer != nullptr; }
    bool hasTimelineZone() const { return m_timeline != nullptr; }
    EditorZoneSlot* browserZone() const { return m_browser; }
    EditorZoneSlot* inspectorZone() const { return m_inspector; }
    EditorZoneSlot* sidebarZone() const { return m_sidebar; }
    QWidget* mainContent() const { return m_main; }
    ORYNWorkspaceStatusBanner* statusBanner() const { return m_banner; }
    EditorEmptyStateOverlay* emptyStateOverlay() const { return m_emptyState; }
    EditorProjectLoadOverlay* projectLoadOverlay() const { return m_loadOverlay; }
    ORYNRecoveryBanner* recoveryBanner() const;
    QWidget* aiToast() const { return m_aiToast; }
    /// Keeps `overlay` (a child of the layout) with its bottom-right corner at the
    /// right end of the AI command bar's row, in the room the bar leaves there, so
    /// it covers none of the timeline; before the timeline zone exists, in the
    /// window's bottom-right corner.
    void setCommandRowOverlay(QWidget* overlay);
    void placeCommandRowOverlay();
    /// Runs the pending sync now (tests; otherwise once per event-loop turn); the
    /// sheets are shown from then on.
    void syncNow();
    /// Shows the sheets the window state asks for, from now on. Until then none is
    /// shown (prepareSheets() may have built them, hidden): filling the window calls
    /// this last, so a sheet presented as the window opens (the release notes on a
    /// first launch) comes on turns of its own, after the zones.
    void showSheets();
    /// Takes the sheets presented as the window opens a step nearer to showing,
    /// hidden (built, sized, then laid out: `SheetHost::prepare`), for showSheets() to show
    /// on a later turn: building a sheet and its first paint then do not share a turn.
    void prepareSheets();
    /// Whether filling the window has come to its last step, the sheets.
    bool sheetsShown() const { return m_sheetsLive; }

    /// Takes the window apart over the next turns of the event loop and deletes it
    /// last: with a large project each zone takes a few milliseconds to free, all of
    /// them together more than a frame. It stops following the session and hides at
    /// once; `first` runs alone on the next turn (the session closing, say); then one
    /// zone goes on each turn, the last made first, so no zone outlives one it reads.
    /// For a layout leaving its window; deleting it sooner takes the rest at once.
    void retireOverTurns(std::function<void()> first = {});
    /// Whether retireOverTurns() has begun: the filling steps left make nothing more.
    bool isRetiring() const { return m_retiring; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void installSessionSheets();
    void installAISheets();
    void buildStack();
    void watchSession();
    QWidget* buildMainContent();
    /// Puts a zone just made where `hold` kept its place (in the layout and among
    /// its siblings, so it lies under the overlays) and lets the hold go.
    void takePlace(QWidget*& hold, QWidget* zone);
    void sync();
    void syncBanner();
    void syncSheets();
    void syncRecovery();
    void syncAIToast();
    void placeOverlays();
    /// Keeps the empty-project card off the transport and the command bar.
    void placeEmptyStateContent();
    /// Gives the timeline a height that leaves the zones above their minimum in
    /// the main area as it is now, once the timeline has opened.
    void fitTimelineToWindow();
    /// Puts `height` into the window state and the timeline's place at once.
    void setTimelineHeight(double height);
    void retireNext();

    EditorSession& m_session;
    EditorShellActions* m_actions;
    EditorLayoutServices m_services;

    EditorToolbarZone* m_toolbar = nullptr;
    // The empty places of the zones not made yet.
    QWidget* m_toolbarHold = nullptr;
    QWidget* m_viewerHold = nullptr;
    QWidget* m_timelineHold = nullptr;
    QWidget* m_bannerRow = nullptr;
    ORYNWorkspaceStatusBanner* m_banner = nullptr;
    QWidget* m_main = nullptr;
    // The row of zones above the timeline, and the line between them.
    QLayout* m_upper = nullptr;
    QWidget* m_timelineSplit = nullptr;
    EditorZoneSlot* m_sidebar = nullptr;
    QWidget* m_sidebarDivider = nullptr;
    EditorZoneSlot* m_browser = nullptr;
    EditorViewerZone* m_viewer = nullptr;
    QWidget* m_inspectorDivider = nullptr;
    EditorZoneSlot* m_inspector = nullptr;
    EditorTimelineZone* m_timeline = nullptr;
    EditorEmptyStateOverlay* m_emptyState = nullptr;
    EditorProjectLoadOverlay* m_loadOverlay = nullptr;
    QWidget* m_floatingLayer = nullptr;
    QPointer<QWidget> m_recovery;
    QPointer<QWidget> m_aiToast;
    QPointer<QWidget> m_commandRowOverlay;
    QWidget* m_hud = nullptr;
    QHash<QString, SheetHost*> m_sheets;
    SyncCoalescer* m_sync = nullptr;
    SyncCoalescer* m_loadOverlayHide = nullptr;
    int m_lastMainWidth = -1;
    bool m_timelineOpened = false;
    double m_dragStartTimelineHeight = 0;
    // The timeline's height as last chosen, and what the window last fitted it to.
    double m_chosenTimelineHeight = 0;
    double m_fittedTimelineHeight = -1;
    // Off until showSheets(). The sheets presented as the window came up are
    // built before any asked for since, which stays in front with the focus.
    bool m_sheetsLive = false;
    QList<QPointer<SheetHost>> m_openingSheets;
    bool m_retiring = false;
    // What retiring still has to take apart, one piece a turn.
    QList<QPointer<QWidget>> m_retirePieces;
};

} // namespace oryn
