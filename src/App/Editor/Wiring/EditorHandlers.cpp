/*
 * Builds the handler objects of one session, links those that need each other, and describes to
 * the wiring how to reach them. The constructor also installs callbacks in the session's
 * AICommandRouter, and the destructor takes them out. configure() binds nothing itself: it leaves
 * closures in the context, which run later, when the slots are wired or a hidden key is pressed.
 * Those closures hold this object weakly, while the shell is passed as a raw pointer, so this
 * object must outlive any wiring done from that context.
 */
#include "App/Editor/Wiring/EditorHandlers.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BrowserTemplateHandlers.h"
#include "App/Editor/ClipAutoAnalysis.h"
#include "App/Editor/ClipPropertySheetHandlers.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/GeneratorInsertions.h"
#include "App/Editor/MediaRelinkHandler.h"
#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/PlayheadEditHandlers.h"
#include "App/Editor/PlayheadInsertions.h"
#include "App/Editor/PrecisionEditHandlers.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/ProxyGenerationHandler.h"
#include "App/Editor/SceneCutHandlers.h"
#include "App/Editor/TimelineFileActions.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/EditorCommandCenter.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Export/ProxyGenerator.h"

#include <QPointer>

namespace oryn {

// Members are built in the order the class declares them, whatever the order of this list. The
// shell must stay declared before the timeline edits, which take its edits() here. The file
// actions get a copy of `reveal` because the body still needs it. Without a `proxies` argument the
// shared generator is used.
EditorHandlers::EditorHandlers(EditorSession& session, ProxyGenerator* proxies,
                               std::function<void(const QString&)> reveal, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_shell(std::make_unique<EditorShellActions>(session))
    , m_timelineEdits(std::make_unique<TimelineEditActions>(session, m_shell->edits()))
    , m_files(std::make_unique<TimelineFileActions>(session, reveal))
    , m_playhead(std::make_unique<PlayheadEditHandlers>(session))
    , m_insertions(std::make_unique<PlayheadInsertions>(session))
    , m_projectSheets(std::make_unique<ProjectSheetHandlers>(session))
    , m_proxies(std::make_unique<ProxyGenerationHandler>(session, proxies ? *proxies : ProxyGenerator::shared()))
    , m_browserTemplates(std::make_unique<BrowserTemplateHandlers>(session))
    , m_generators(std::make_unique<GeneratorInsertions>(session))
    , m_precisionEdits(std::make_unique<PrecisionEditHandlers>(session))
    , m_relink(std::make_unique<MediaRelinkHandler>(session))
    , m_multicam(std::make_unique<MulticamHandlers>(session))
    , m_clipSheets(std::make_unique<ClipPropertySheetHandlers>(session))
    , m_sceneCuts(std::make_unique<SceneCutHandlers>(session))
{
    // This is the last use of `reveal`, so it can be moved from.
    m_shell->exportEntry().setRevealHandler(std::move(reveal));
    // Linked here because the sheets do not exist yet when the timeline edits are made. On
    // destruction the sheets go first, as they are declared later; the weak pointer turns the
    // opener into a no-op from then on.
    m_timelineEdits->setClipSheetOpener([sheets = QPointer<ClipPropertySheetHandlers>(m_clipSheets.get())](
                                            const QString& clipID, ClipContextAction::Kind kind) {
        if (sheets)
            sheets->openFor(clipID, kind);
    });
    // The selected clip is analysed in the background from now on.
    ClipAutoAnalysis::of(session);
    // The typed grade commands use the window's grade clipboard.
    QPointer<TimelineEditActions> edits(m_timelineEdits.get());
    AICommandRouter::of(session).setGradeClipboard(
        [edits] {
            if (edits)
                edits->copyGradeFromSelection();
        },
        [edits] {
            if (edits)
                edits->pasteGradeToSelection();
        });
    // The object-tracker tokens panels send run the clip's context actions, by the
    // same routes as the clip's menu.
    QPointer<EditorHandlers> self(this);
    // Captures the whole object, not one handler, because ClipMenuRoutes::perform() picks among
    // the handlers itself.
    AICommandRouter::of(session).setClipActionHandler([self](const QString& clipID, const ClipContextAction& action) {
        if (self)
            ClipMenuRoutes::perform(*self, clipID, action);
    });
}

// The callbacks must be removed by hand. A QPointer to this object turns null only in the QObject
// destructor, after the members are destroyed, so until then its check alone would let a call
// through to handlers already gone. The session must still be alive here.
EditorHandlers::~EditorHandlers()
{
    AICommandRouter::of(m_session).setGradeClipboard({}, {});
    AICommandRouter::of(m_session).setClipActionHandler({});
}

// Call it once per context and before wiring: the groups are appended, so a second call would list
// each of them twice. Project sheets, proxies, browser templates, generators and scene cuts get no
// group here and are reached through their accessors.
void EditorHandlers::configure(EditorWiringContext& context)
{
    context.shellActions = m_shell.get();
    QPointer<EditorHandlers> self(this);
    const auto group = [&](const char* name, std::function<void(EditorCommandCenter&)> bind) {
        context.extraGroups.append({QString::fromLatin1(name), std::move(bind)});
    };
    group("timelineEdits", [self](EditorCommandCenter& c) {
        if (self)
            self->m_timelineEdits->bindSlots(c);
    });
    group("timelineFiles", [self](EditorCommandCenter& c) {
        if (self)
            self->m_files->bindSlots(c);
    });
    group("multicam", [self](EditorCommandCenter& c) {
        if (self)
            self->m_multicam->bindSlots(c);
    });
    group("playhead", [self](EditorCommandCenter& c) {
        if (self)
            bindDeclaredHandlers(c, self->m_playhead.get());
    });
    group("relink", [self](EditorCommandCenter& c) {
        if (self)
            bindDeclaredHandlers(c, self->m_relink.get());
    });
    group("clipSheets", [self](EditorCommandCenter& c) {
        if (self)
            self->m_clipSheets->bindSlots(c);
    });
    // One group binds two handler objects, the insertions first and then the precision edits.
    group("insertions", [self](EditorCommandCenter& c) {
        if (!self)
            return;
        bindDeclaredHandlers(c, self->m_insertions.get());
        bindDeclaredHandlers(c, self->m_precisionEdits.get());
    });

    // Wraps an edit for the hidden keys, which look it up by this name. The timeline edits are
    // fetched through the weak pointer at each call, so a key pressed after this object is gone
    // does nothing.
    const auto edit = [&](const char* name, std::function<void(TimelineEditActions&)> run) {
        context.editHandlers.insert(QString::fromLatin1(name), [self, run = std::move(run)] {
            if (self)
                run(*self->m_timelineEdits);
        });
    };
    edit("bladeAllNonGapAtPlayhead", [](TimelineEditActions& e) { e.bladeAllNonGapAtPlayhead(); });
    // The sign gives the direction: 1 moves the clip one layer up, -1 one layer down.
    edit("nudgeClipLayerUp", [](TimelineEditActions& e) { e.nudgeClipLayer(1); });
    edit("nudgeClipLayerDown", [](TimelineEditActions& e) { e.nudgeClipLayer(-1); });
    edit("selectAllOrInRange", [](TimelineEditActions& e) { e.selectAllOrInRange(); });
    edit("applyDefaultTransitionToSelection", [](TimelineEditActions& e) { e.applyDefaultTransitionToSelection(); });
    edit("createSecondaryStoryline", [](TimelineEditActions& e) { e.createSecondaryStoryline(); });
    EditorSession* session = &m_session;
    // The keyframe animator opens on the selected clip's length and curves.
    context.panelPreparers.insert(QStringLiteral("showKeyframeEditor"),
                                  [](EditorSession& s) { KeyframeAnimatorStore::of(s).openOn(s.store()); });
    // The mark is read when the key runs, not now. With the in point at frame 40 during
    // configure() and at 90 when the key is pressed, the cut is asked for at 90.
    edit("bladeAtInPoint", [session](TimelineEditActions& e) { e.bladeAtPoint(session->store().inPoint()); });
    edit("bladeAtOutPoint", [session](TimelineEditActions& e) { e.bladeAtPoint(session->store().outPoint()); });
}

} // namespace oryn
