#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Color/GradeParams.h"
#include "Core/Models/Workspace/ORYNInspectorTab.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Components/SyncCoalescer.h"

#include "Views/Editor/Inspector/ORYNBatchInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorEmptyState.h"
#include <QAbstractButton>

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace oryn {

class CustomRoleStore;
class EditorStore;
class EffectPresetStore;
class ORYNEffectsInspector;
struct Timeline;
class InspectorMediaFacts;
class InspectorSectionFlags;
class ORYNBatchInspector;
class ORYNInfoInspector;
class ORYNInspectorEmptyState;
class ORYNMarkersInspector;
class ORYNVideoInspector;
class ORYNAudioInspector;
class ClipAudioAnalysisCache;
class ClipScopeSampler;

/// The editor window's inspector column. With several clips selected on an open
/// timeline it shows the batch inspector in its place; otherwise a row of six tab
/// buttons, the selected clip's name and duration, and the selected tab's inspector
/// (or the "Select a Clip" hint on a clip tab with nothing selected).
///
/// Tabs whose inspectors do not exist are disabled; while the window's tab names
/// one of them, the Info tab is shown in its place (the window's tab itself is
/// left alone). The AI tab is made anew each time it is chosen, and goes when
/// another tab is.
///
/// Everything comes from the store; edits go to the store as one named undo step
/// each (InspectorStoreActions), unless the window replaces a callback through
/// setCallbackOverrides(). Main thread only.
class ORYNInspectorPanel : public QWidget {
    Q_OBJECT
public:
    /// `tab` is the window's selected tab; `flags` (not owned) defaults to the shared
    /// section flags. The scheduler drives the video tab's value bubbles.
    ORYNInspectorPanel(EditorStore& store, Binding<ORYNInspectorTab> tab, Scheduler& scheduler = Scheduler::shared(),
                       InspectorSectionFlags* flags = nullptr, QWidget* parent = nullptr);
    ~ORYNInspectorPanel() override;

    /// Callbacks that replace the store-routed defaults; empty members keep the default.
    void setCallbackOverrides(InfoInspectorCallbacks info, BatchInspectorCallbacks batch);
    /// The markers of clip `clipID` for the Info tab (frames from the clip's start);
    /// shown only while that clip is the one inspected.
    void setClipMarkers(const QString& clipID, QList<Marker> markers);
    /// The apply context the effects tab's edits run in (the window's selected clip,
    /// banner and panels); without one they run over the store alone, silently.
    void setApplyContext(std::function<PanelApplyContext()> context);
    /// Where the Video and Audio tabs send their command texts, and whether that
    /// handler holds a sampled colour-match source. Set before the tabs are first
    /// shown; without a handler the controls that send texts stay disabled.
    void setAICommandHandler(std::function<void(const QString&)> send, std::function<bool()> colorMatchSampled);
    /// The command handler's colour-match source changed: the Video tab re-reads it.
    void colorMatchSampleChanged();
    /// Makes what the Audio tab shows at its foot (the clip's effect chain editor)
    /// when the tab is first built; without it the tab ends with its sections.
    void setAudioFoot(std::function<QWidget*()> make);
    /// Makes what the Video tab shows at its foot (the advanced colour panel of the
    /// clip, fed by the tab's scope sampler) each time the tab is built for a clip.
    /// The window's automatic grade of a clip (none while it is not measured): the
    /// Video tab, built for each selected clip, offers it on a clip whose own grade
    /// sets no exposure, contrast or shadows.
    void setAutoGrade(std::function<std::optional<GradeParams>(const QString& clipID)> grade);
    void setVideoFoot(std::function<QWidget*(const QString& clipID, ClipScopeSampler& scopes)> make);
    /// Makes the AI tab's content each time that tab is chosen (it is dropped when
    /// another tab is); without a maker the AI tab's button is disabled.
    void setAITab(std::function<QWidget*()> make);
    /// Whether this panel can show `tab` (the AI tab needs its maker).
    bool hasTab(ORYNInspectorTab tab) const;
    /// Re-reads the tab binding and the store (the window calls this after it set the tab).
    void requestSync() { m_sync->request(); }
    void syncNow();

    /// Whether a tab's inspector exists, so its button is enabled.
    static bool isTabAvailable(ORYNInspectorTab tab);
    /// The tab shown: the window's tab when this panel has it, else Info.
    ORYNInspectorTab shownTab() const;
    bool showsBatch() const;
    bool showsEmptyState() const;
    QAbstractButton* tabButton(ORYNInspectorTab tab) const;
    QWidget* header() const { return m_header; }
    QLabel* headerName() const { return m_headerName; }
    QLabel* headerDuration() const { return m_headerDuration; }
    /// The Info tab; null until it is first shown (for a clip, or in an unbuilt tab's place).
    ORYNInfoInspector* infoInspector() const { return m_info; }
    /// The Markers tab; null until it is first shown.
    ORYNMarkersInspector* markersInspector() const { return m_markers; }
    /// The Video tab of the inspected clip; null until that tab is shown for it.
    ORYNVideoInspector* videoInspector() const;
    /// The Audio tab of the inspected clip; null until that tab is shown for it.
    ORYNAudioInspector* audioInspector() const;
    /// The clip audio analyses and outlines the Audio tab shows (the store's cache).
    ClipAudioAnalysisCache& audioAnalysis() const { return *m_audioAnalysis; }
    /// The Effects tab of the inspected clip; null until that tab is shown for it.
    ORYNEffectsInspector* effectsInspector() const;
    ORYNBatchInspector* batchInspector() const { return m_batch; }
    /// The AI tab's content; null while another tab is shown.
    QWidget* aiTab() const { return m_ai; }
    ORYNInspectorEmptyState* emptyState() const { return m_empty; }
    InspectorMediaFacts& mediaFacts() const { return *m_facts; }

    QSize sizeHint() const override { return {280, 720}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    void syncBatch(const Timeline& timeline);
    /// Shows the Info tab, building it on its first showing.
    void showInfo();
    /// Shows the Markers tab, building it on its first showing.
    void showMarkers();
    InfoInspectorCallbacks infoCallbacks(const QString& clipID);
    /// The Video tab of `clip`, made anew for each clip so its state is seeded once.
    void syncVideo(const std::optional<Clip>& clip, bool shown);
    /// The Audio tab of `clip`, made anew for each clip; starts the clip's analysis.
    void syncAudio(const std::optional<Clip>& clip, bool shown);
    /// The Effects tab of `clip`, made anew for each clip so its category starts afresh.
    void syncEffects(const std::optional<Clip>& clip, bool shown);
    PanelApplyContext applyContext(const QString& clipID) const;
    /// Makes the AI tab when it is shown and drops it when it is not.
    void syncAI(bool shown);

    EditorStore& m_store;
    /// The user's roles, shared with every editor over the store's defaults.
    std::shared_ptr<CustomRoleStore> m_customRoles;
    Binding<ORYNInspectorTab> m_tab;
    Scheduler& m_scheduler;
    InspectorSectionFlags* m_flags;
    InspectorMediaFacts* m_facts;
    InfoInspectorCallbacks m_infoOverrides;
    BatchInspectorCallbacks m_batchOverrides;
    QString m_clipMarkersOwner;
    QList<Marker> m_clipMarkers;
    SyncCoalescer* m_sync;
    std::optional<QString> m_shownClipID;

    QStackedWidget* m_root;
    QWidget* m_panel;
    QList<QAbstractButton*> m_tabButtons;
    QWidget* m_header;
    QLabel* m_headerName;
    QLabel* m_headerDuration;
    QStackedWidget* m_content;
    QScrollArea* m_infoScroll;
    ORYNInfoInspector* m_info = nullptr;
    ORYNMarkersInspector* m_markers = nullptr;
    QScrollArea* m_videoScroll;
    QPointer<ORYNVideoInspector> m_video;
    ClipAudioAnalysisCache* m_audioAnalysis;
    QScrollArea* m_audioScroll;
    QPointer<ORYNAudioInspector> m_audio;
    QScrollArea* m_effectsScroll;
    QPointer<ORYNEffectsInspector> m_effects;
    std::optional<QString> m_effectsClipID;
    std::shared_ptr<EffectPresetStore> m_effectPresets;
    std::function<PanelApplyContext()> m_applyContext;
    std::function<QWidget*()> m_audioFoot;
    std::function<QWidget*(const QString&, ClipScopeSampler&)> m_videoFoot;
    std::function<std::optional<GradeParams>(const QString&)> m_autoGrade;
    std::function<void(const QString&)> m_aiSend;
    std::function<bool()> m_aiSampled;
    QScrollArea* m_aiScroll;
    QPointer<QWidget> m_ai;
    std::function<QWidget*()> m_makeAI;
    QPointer<ORYNInspectorEmptyState> m_empty;
    QPointer<ORYNBatchInspector> m_batch;
};

} // namespace oryn
