#include "App/Editor/UI/EditorZoneContents.h"

#include "AI/Controls/AIControlsSettings.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/Handlers/GenerativeInsertHandlers.h"
#include "App/Editor/AICommands/AICommandAvailability.h"
#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/InspectorClipHandlers.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/ClipAutoAnalysis.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/GenerativeStudioSession.h"
#include "App/Editor/InspectorBatchHandlers.h"
#include "App/Editor/MediaImportHandler.h"
#include "App/Editor/UI/ClipPropertySheets.h"
#include "App/Editor/UI/CreatorOSSheet.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/ExportSheets.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "App/Editor/UI/KeyboardSheets.h"
#include "App/Editor/UI/MediaEditWiring.h"
#include "App/Editor/UI/MulticamSheets.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/ProjectNotesSheet.h"
#include "App/Editor/UI/TimelineIndexWiring.h"
#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/EditorCommands.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/EffectPresetStore.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Media/Browser/TimelineDropPayload.h"
#include "Media/Viewer/ClipScopeSampler.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"
#include "Views/Editor/Browser/Generative/ORYNGenerativeStudioPanel.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"
#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"
#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"
#include "Views/Panels/Color/AdvancedColor/AdvancedColorPanelHost.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

namespace oryn {
namespace {

// The session's typed-command router, as the AI controls' command handler.
template <class T>
Binding<T> windowBinding(EditorSession& session, T EditorWindowState::*field)
{
    return {[&session, field] { return session.windowState().*field; },
            [&session, field](const T& value) {
                session.updateWindowState([&](EditorWindowState& w) { w.*field = value; });
            }};
}

ORYNBrowserPanel* makeBrowser(EditorSession& session, EditorHandlers& handlers, QWidget* host)
{
    BrowserPanelBindings bindings;
    bindings.selectedAssetID = windowBinding(session, &EditorWindowState::selectedBrowserAssetID);
    bindings.viewMode = windowBinding(session, &EditorWindowState::browserViewMode);
    bindings.favoriteIDs = [&session] { return session.windowState().favoriteIDs; };
    bindings.sidebarFilter = [&session] { return session.windowState().browserSidebarFilter; };
    bindings.sidebarSection = [&session] { return session.windowState().sidebarSection; };
    QPointer<EditorHandlers> owner(&handlers);
    BrowserPanelCallbacks callbacks;
    callbacks.onAddSelectedToTimeline = [owner, &session] {
        if (owner)
            owner->timelineEdits().addSelectedAssetToTimeline(session.windowState().selectedBrowserAssetID);
    };
    callbacks.onImport = [owner] {
        if (owner)
            owner->shell().mediaImport().importMedia();
    };
    MediaEditWiring::addBrowserEditCallbacks(callbacks, handlers);
    // The Generative section shows the window's studio, its results going to the inserts.
    callbacks.makeGenerativeStudio = [&session](QWidget* parent) -> QWidget* {
        GenerativeStudioSession& studio = GenerativeStudioSession::of(session);
        const auto apply = [&session] { return PanelApplyContext::forSession(session); };
        GenerativeStudioCallbacks inserts;
        inserts.onInsertBRoll = [apply](const GenerativeBRollResult& r) {
            GenerativeInsertHandlers::insertGenerativeBRoll(apply(), r);
        };
        inserts.onInsertAudio = [apply](const AudioGenerationResult& r) {
            GenerativeInsertHandlers::insertGenerativeAudio(apply(), r);
        };
        inserts.onApplyTitle = [apply](const QString& text, TitleMotionTemplate value, const QColor& colour) {
            GenerativeInsertHandlers::insertGenerativeTitle(apply(), text, value, colour);
        };
        return new ORYNGenerativeStudioPanel(studio.store(), &studio.preview(), session.scheduler(), std::move(inserts),
                                             parent);
    };
    auto* browser = new ORYNBrowserPanel(session.store(), session.thumbnailCache(), std::move(bindings),
                                         std::move(callbacks), &session.defaults(), &session.scheduler(), host);
    QObject::connect(&session.windowNotices(), &EditorWindowNotices::browsingChanged, browser,
                     &ORYNBrowserPanel::refresh);
    return browser;
}

QWidget* makeSidebar(EditorSession& session, EditorHandlers& handlers, const EditorLayoutServices& services,
                     ORYNBrowserPanel* browser, QWidget* host)
{
    SidebarCallbacks callbacks;
    MediaEditWiring::addSidebarInsertCallbacks(callbacks, handlers);
    callbacks.userProjects = services.userProjects;
    callbacks.onOpenProject = services.onOpenProject;
    // The dashboard's approvals link opens the window's approval inbox.
    callbacks.creatorDestinations.openApprovalInbox = [s = &session] {
        s->updateWindowState([](EditorWindowState& w) { w.showApprovalInbox = true; });
    };
    // A collection tapped in the sidebar is the browser's collection, as chosen from its menu.
    callbacks.onSmartCollection = [b = QPointer<ORYNBrowserPanel>(browser)](const QString& collection) {
        if (b) {
            b->setSmartCollectionRaw(collection);
            b->refresh();
        }
    };
    // The AI Plan Room section shows the one shared plan room, keyed to the open timeline.
    callbacks.makePlanRoom = [s = &session](QWidget* parent) -> QWidget* {
        const auto timeline = s->store().currentTimeline();
        return new ORYNPlanRoomPanel(AIPlanRoom::shared(), CreatorBriefStore::shared(),
                                     timeline ? timeline->id : QString(), parent);
    };
    // The Analysis section shows the AI controls over the session's store; their
    // commands go where every typed AI command goes.
    callbacks.makeAnalysis = [s = &session](QWidget* parent) -> QWidget* {
        return new ORYNAIControlsPanel(s->store(), AIControlsSettings::shared(), LearningModuleStore::shared(),
                                       AICommandRouter::handlerFor(*s), ORYNAIControlsPanel::editorServices(), parent);
    };
    // The creator card opens Creator OS as a sheet over the window the sidebar sits in.
    auto sidebarRef = std::make_shared<QPointer<ORYNSidebar>>();
    callbacks.creatorDestinations.openCreatorOS = [sidebarRef, &session](const std::optional<QString>& cardID) {
        ORYNSidebar* bar = *sidebarRef;
        if (!bar)
            return;
        QWidget* window = bar->window();
        auto* sheet = window->findChild<CreatorOSSheet*>(QString(), Qt::FindDirectChildrenOnly);
        if (!sheet)
            sheet = new CreatorOSSheet(window, session.scheduler(), [sidebarRef] {
                if (ORYNSidebar* owner = *sidebarRef)
                    owner->creatorPanel()->creatorOSDismissed();
            });
        sheet->open(cardID);
    };
    auto* sidebar = new ORYNSidebar(windowBinding(session, &EditorWindowState::sidebarSection),
                                    windowBinding(session, &EditorWindowState::browserSidebarFilter), &session.store(),
                                    std::move(callbacks), nullptr, host);
    *sidebarRef = sidebar;
    QObject::connect(&session.windowNotices(), &EditorWindowNotices::browsingChanged, sidebar, &ORYNSidebar::refresh);
    return sidebar;
}

/// The browser zone: the media browser, or the AI controls while the sidebar's
/// Analysis section is chosen (made the first time it is).
QStackedWidget* makeBrowserZone(EditorSession& session, EditorHandlers& handlers, QWidget* host)
{
    auto* zone = new QStackedWidget(host);
    zone->setObjectName(QStringLiteral("browserZoneContent"));
    zone->addWidget(makeBrowser(session, handlers, zone));
    auto follow = [zone, s = &session] {
        const bool analysis = s->windowState().sidebarSection == ORYNSidebarSection::analysis;
        if (analysis && zone->count() == 1) {
            auto* controls =
                new ORYNAIControlsPanel(s->store(), AIControlsSettings::shared(), LearningModuleStore::shared(),
                                        AICommandRouter::handlerFor(*s), ORYNAIControlsPanel::editorServices(), zone);
            controls->setObjectName(QStringLiteral("browserAIControls"));
            zone->addWidget(controls);
        }
        zone->setCurrentIndex(analysis ? 1 : 0);
    };
    QObject::connect(&session.windowNotices(), &EditorWindowNotices::browsingChanged, zone, follow);
    follow();
    return zone;
}

QWidget* makeInspector(EditorSession& session, QWidget* parent)
{
    auto* inspector = new ORYNInspectorPanel(session.store(), windowBinding(session, &EditorWindowState::inspectorTab),
                                             session.scheduler(), nullptr, parent);
    inspector->setCallbackOverrides(InspectorClipHandlers::infoOverrides(session),
                                    InspectorBatchHandlers::valueCallbacks(session));
    inspector->setApplyContext([&session] { return PanelApplyContext::forSession(session); });
    // The Video and Audio tabs' AI controls send their texts to the window's router.
    AICommandContinuations* continuations = &AICommandRouter::of(session).continuations();
    inspector->setAICommandHandler(AICommandRouter::handlerFor(session),
                                   [c = QPointer(continuations)] { return c && c->colorMatchSampledForInspector(); });
    QObject::connect(continuations, &AICommandContinuations::colorMatchSampleChanged, inspector,
                     &ORYNInspectorPanel::colorMatchSampleChanged);
    // The Audio tab ends with the selected clip's effect chain, the floating panel's editor.
    inspector->setAudioFoot([&session] { return new ORYNAudioEffectChainPanel(session.store()); });
    // The Video tab offers the window's automatic grade of the clip.
    inspector->setAutoGrade(
        [a = QPointer(&ClipAutoAnalysis::of(session))](const QString& clipID) -> std::optional<GradeParams> {
            if (!a)
                return std::nullopt;
            const auto it = a->clipAnalysisCache().constFind(clipID);
            return it == a->clipAnalysisCache().cend() ? std::nullopt : std::optional(*it);
        });
    // The Video tab ends with the clip's advanced colour panel, showing the tab's scope sample.
    inspector->setVideoFoot([&session](const QString& clipID, ClipScopeSampler& scopes) -> QWidget* {
        const auto apply = [&session, clipID] {
            PanelApplyContext context = PanelApplyContext::forSession(session);
            context.selectedClipID = clipID;
            return context;
        };
        auto* panel = AdvancedColorPanelHost::make(session.store(), apply, ORYNAdvancedColorPanel::Placement::inTab);
        const auto follow = [panel, sampler = &scopes] { panel->setScopeData(sampler->scopeData()); };
        QObject::connect(&scopes, &ClipScopeSampler::sampled, panel, follow);
        follow();
        return panel;
    });
    // The AI tab's commands go where every typed AI command goes; the tracker's
    // progress reaches its object tracker section.
    inspector->setAITab([&session] {
        const AICommandRouter& router = AICommandRouter::of(session);
        auto* tab = new ORYNAIInspectorTab(
            session.store(), session.scheduler(), AICommandRouter::handlerFor(session),
            [&router](const QString& command) { return AICommandAvailability::hasHandler(command, router); });
        const auto tracking = [tab, progress = &session.progress()] {
            tab->setTracker(progress->trackingClips(), progress->trackingProgress());
        };
        QObject::connect(&session.progress(), &BackgroundProgress::trackingChanged, tab, tracking);
        tracking();
        return tab;
    });
    QObject::connect(&session.windowNotices(), &EditorWindowNotices::layoutChanged, inspector,
                     &ORYNInspectorPanel::requestSync);
    return inspector;
}

/// The canvas's results go to the edit handlers; a browser asset dropped on the
/// timeline becomes the browser's selection and is appended as one undo step.
void connectCanvas(TimelineCanvasView& canvas, EditorSession& session, EditorHandlers& handlers)
{
    TimelineCanvasHandlers canvasHandlers = ClipMenuRoutes::canvasHandlers(handlers);
    QPointer<EditorHandlers> owner(&handlers);
    canvasHandlers.itemDrop = [owner, &session](const TimelineDropPayload& payload, qint64) {
        if (owner && payload.browserTemplate)
            MediaEditWiring::dropBrowserTemplate(payload.browserTemplate->dragID(), *owner);
        // An effects-tab tile applies to the selected clip as its click does.
        if (owner && payload.kind == TimelineDropPayload::Kind::effectPreset) {
            const auto presets = EffectPresetStore::forDefaults(session.store().defaults());
            EffectStackHandlers::applyEffect(PanelApplyContext::forSession(session), *presets, payload.value);
            return;
        }
        if (!owner || payload.kind != TimelineDropPayload::Kind::asset)
            return;
        session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = payload.value; });
        owner->timelineEdits().appendBrowserAssetToTimeline(false, std::nullopt, std::nullopt);
    };
    canvas.setHandlers(std::move(canvasHandlers));
}

/// The timeline panel's controls over the window's view options, and its drops
/// and import through the session's handlers.
TimelinePanelActions panelActions(EditorSession& session, EditorHandlers& handlers)
{
    const auto toggle = [&session](bool EditorWindowState::*field) {
        return [&session, field] { session.updateWindowState([&](EditorWindowState& w) { w.*field = !(w.*field); }); };
    };
    QPointer<EditorHandlers> owner(&handlers);
    TimelinePanelActions a;
    a.onShowIndexPanelChange = [&session](bool shown) {
        session.updateWindowState([&](EditorWindowState& w) { w.showTimelineIndex = shown; });
    };
    a.onSelectedIndexChange = [&session](ORYNTimelineContentTab tab) {
        session.updateWindowState([&](EditorWindowState& w) { w.timelineIndexTab = rawValue(tab).toLower(); });
    };
    a.onToggleAudioLanes = toggle(&EditorWindowState::showAudioLanes);
    a.onToggleMonitor = toggle(&EditorWindowState::showMonitor);
    a.onToggleVideoScopes = toggle(&EditorWindowState::showVideoScopes);
    a.onToggleSnapping = toggle(&EditorWindowState::snappingEnabled);
    a.onToggleSkimming = toggle(&EditorWindowState::skimmingEnabled);
    a.onToggleAudioSkimming = toggle(&EditorWindowState::audioSkimmingEnabled);
    a.onToggleFixedPlayhead = toggle(&EditorWindowState::fixedPlayheadEnabled);
    a.onToggleWaveforms = toggle(&EditorWindowState::showTimelineWaveforms);
    a.onToggleThumbnails = toggle(&EditorWindowState::showTimelineThumbnails);
    a.onToggleClipNames = toggle(&EditorWindowState::showTimelineClipNames);
    a.onSetClipHeight = [&session](ORYNClipHeightMode mode) {
        session.updateWindowState([&](EditorWindowState& w) { w.clipHeightMode = mode; });
    };
    a.onSnapOptionsChange = [&session](SnapOptions options) {
        session.updateWindowState([&](EditorWindowState& w) { w.snapOptions = options; });
    };
    a.onDestinationLanesChange = [owner](DestinationLanes lanes) {
        if (owner)
            owner->timelineEdits().setDestinationLanes(lanes);
    };
    a.onAddLane = [&session] { session.updateWindowState([](EditorWindowState& w) { ++w.revealedExtraLanes; }); };
    a.onImport = [owner] {
        if (owner)
            owner->shell().mediaImport().importMedia();
    };
    a.onDropAsset = [owner, &session](const QString& assetID) {
        if (!owner || MediaEditWiring::dropBrowserTemplate(assetID, *owner))
            return;
        session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = assetID; });
        owner->timelineEdits().appendBrowserAssetToTimeline(false, std::nullopt, std::nullopt);
    };
    MediaEditWiring::addSubclipAction(a, handlers);
    return a;
}

} // namespace

std::vector<std::function<void()>> EditorZoneContents::steps(ORYNEditorLayout& layout, EditorHandlers& handlers,
                                                             const FloatingPanelRegistry& registry)
{
    EditorSession& session = layout.session();
    ORYNEditorLayout* window = &layout;
    EditorHandlers* edits = &handlers;
    const FloatingPanelRegistry* panels = &registry;
    // Made on one step, placed on the next (gone with their slot if the window goes between).
    auto browser = std::make_shared<QPointer<QWidget>>();
    auto sidebar = std::make_shared<QPointer<QWidget>>();
    return {
        // First the sheets that menus and keys open (fillOverTurns() installs them at
        // once), then the zones from the top of the window down, each on a turn of its
        // own: the toolbar, the viewer, the timeline with its actions and handlers.
        [window, edits] {
            ExportSheets::install(*window, *edits);
            KeyboardSheets::install(*window);
            ClipPropertySheets::install(*window, *edits);
            ProjectNotesSheet::install(*window);
        },
        [window] { window->toolbarZone(); },
        // The viewer and the timeline zones made, laid out under their holds, then
        // placed (drawn), each on a turn of its own: together they are more than a
        // frame. The timeline's actions and handlers follow on a turn of their own.
        [window] { window->prepareViewerZone(); },
        [window] { window->layOutViewerZone(); },
        [window] { window->viewerZone(); },
        [window] { window->prepareTimelineZone(); },
        [window] { window->layOutTimelineZone(); },
        [window] { window->timelineZone(); },
        [window, edits, &session] {
            EditorTimelineZone* timeline = window->timelineZone();
            timeline->panel()->setActions(panelActions(session, *edits));
            connectCanvas(*timeline->canvas(), session, *edits);
            MediaEditWiring::installMediaEditViews(*window, *edits);
            MulticamSheets::install(*window, *edits);
        },
        [window, &session] { TimelineIndexWiring::install(session, *window->timelineZone()->panel()); },
        // Each zone's content is made inside its slot: a finished tree moved under
        // a new parent has its style, font and palette resolved a second time.
        // The browser and the sidebar that reads it, each made on one turn and put
        // in its slot (polished, laid out) on the next: in one turn, either is more
        // than half a frame before the painting that follows it.
        [window, edits, &session, browser] { *browser = makeBrowserZone(session, *edits, window->browserZone()); },
        [window, browser] {
            if (*browser)
                window->setBrowserContent(*browser);
        },
        [window, edits, &session, sidebar] {
            auto* zone = qobject_cast<QStackedWidget*>(window->browserZone()->content());
            auto* panel = zone ? qobject_cast<ORYNBrowserPanel*>(zone->widget(0)) : nullptr;
            *sidebar = makeSidebar(session, *edits, window->services(), panel, window->sidebarZone());
        },
        [window, sidebar] {
            if (*sidebar)
                window->setSidebarContent(*sidebar);
        },
        [window, panels, &session] {
            window->setInspectorContent(makeInspector(session, window->inspectorZone()));
            QWidget* layer = window->floatingPanelLayer();
            auto* stack = new QVBoxLayout(layer);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->addWidget(new FloatingPanelHost(session, *panels, layer, session.scheduler()));
        },
        // Last, each on a turn of its own: a sheet presented as the window opens is
        // built, sized, laid out, then shown.
        [window] { window->prepareSheets(); },
        [window] { window->prepareSheets(); },
        [window] { window->prepareSheets(); },
        [window] { window->showSheets(); },
    };
}

void EditorZoneContents::fill(ORYNEditorLayout& layout, EditorHandlers& handlers, const FloatingPanelRegistry& registry)
{
    for (const auto& step : steps(layout, handlers, registry))
        step();
}

void EditorZoneContents::fillOverTurns(ORYNEditorLayout& layout, EditorHandlers& handlers,
                                       const FloatingPanelRegistry& registry)
{
    auto pending = std::make_shared<std::vector<std::function<void()>>>(steps(layout, handlers, registry));
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    ORYNEditorLayout* window = &layout;
    // Each step two turns after the one before it; none runs once the layout is gone
    // or going. The turn between draws what the step before changed: a step's own
    // work and the repaint it leaves (posted behind the next step otherwise, and
    // painted with it) are each more than half a frame for the larger zones, so
    // neither shares its turn with the other.
    *next = [window, pending, weakNext = std::weak_ptr(next)](std::size_t at) {
        // A window being taken apart makes nothing more.
        if (at >= pending->size() || window->isRetiring())
            return;
        (*pending)[at]();
        auto again = weakNext.lock();
        if (!again || at + 1 >= pending->size())
            return;
        QTimer::singleShot(0, window,
                           [window, again, at] { QTimer::singleShot(0, window, [again, at] { (*again)(at + 1); }); });
    };
    // The sheets take next to nothing to install, and the session binds the commands
    // that open them as soon as its project is in, which can be before the next turn:
    // installed now, none of them is left unbound.
    (*pending)[0]();
    // The first zone waits a turn more as well: the window's first full paint (the
    // project's load overlay) comes on the turn before it, not on top of it.
    QTimer::singleShot(0, window, [window, next] { QTimer::singleShot(0, window, [next] { (*next)(1); }); });
}

} // namespace oryn
