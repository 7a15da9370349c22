#include "App/Editor/Wiring/EditorCommandActions.h"

#include "App/Editor/AICommands/AICommandGrammar.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/EditorCommandCenter.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelSlot.h"

#include <QPointer>

namespace oryn {

namespace {

using Run = void (*)(EditorCommandActions&);

struct SlotRow {
    const char* slot;
    Run run;
};

// Slot → handler, for every slot of this group whose handler always exists.
// Panel slots come from the panel table, AI slots from the typed-command router.
const SlotRow kSlotRows[] = {
    {"undo", [](EditorCommandActions& a) { a.session().store().undo(); }},
    {"redo", [](EditorCommandActions& a) { a.session().store().redo(); }},
    {"saveProject", [](EditorCommandActions& a) { a.session().saveProject(); }},
    {"saveVersion", [](EditorCommandActions& a) { NamedVersionActions::begin(a.session()); }},
    {"playPause", [](EditorCommandActions& a) { a.playPause(); }},
    {"pausePlayback", [](EditorCommandActions& a) { a.pausePlayback(); }},
    {"reversePlayback", [](EditorCommandActions& a) { a.reversePlayback(); }},
    {"forwardPlayback", [](EditorCommandActions& a) { a.forwardPlayback(); }},
    {"previousFrame", [](EditorCommandActions& a) { a.previousFrame(); }},
    {"nextFrame", [](EditorCommandActions& a) { a.nextFrame(); }},
    {"previousTenFrames", [](EditorCommandActions& a) { a.previousTenFrames(); }},
    {"nextTenFrames", [](EditorCommandActions& a) { a.nextTenFrames(); }},
    {"goToStart", [](EditorCommandActions& a) { a.goToStart(); }},
    {"jumpToPreviousEdit", [](EditorCommandActions& a) { a.jumpToPreviousEdit(); }},
    {"jumpToNextEdit", [](EditorCommandActions& a) { a.jumpToNextEdit(); }},
    {"toggleLoop", [](EditorCommandActions& a) { a.toggleLoop(); }},
    {"setLoopToSelection", [](EditorCommandActions& a) { a.setLoopToSelection(); }},
    {"setInPoint", [](EditorCommandActions& a) { a.setInPoint(); }},
    {"setOutPoint", [](EditorCommandActions& a) { a.setOutPoint(); }},
    {"clearInPoint", [](EditorCommandActions& a) { a.clearInPoint(); }},
    {"clearOutPoint", [](EditorCommandActions& a) { a.clearOutPoint(); }},
    {"clearIORange", [](EditorCommandActions& a) { a.clearIORange(); }},
    {"goToInPoint", [](EditorCommandActions& a) { a.goToInPoint(); }},
    {"goToOutPoint", [](EditorCommandActions& a) { a.goToOutPoint(); }},
    {"zoomInTimeline", [](EditorCommandActions& a) { a.zoomInTimeline(); }},
    {"zoomOutTimeline", [](EditorCommandActions& a) { a.zoomOutTimeline(); }},
    {"fitTimeline", [](EditorCommandActions& a) { a.fitTimeline(); }},
    {"zoomToSelection", [](EditorCommandActions& a) { a.zoomToSelection(); }},
    {"toggleTimelineSnapping", [](EditorCommandActions& a) { a.toggleSnapping(); }},
    {"toggleTimelineSkimming", [](EditorCommandActions& a) { a.toggleSkimming(); }},
    {"toggleTimelineAudioSkimming", [](EditorCommandActions& a) { a.toggleAudioSkimming(); }},
    {"toggleFixedPlayhead", [](EditorCommandActions& a) { a.toggleFixedPlayhead(); }},
    {"cycleClipHeight", [](EditorCommandActions& a) { a.cycleClipHeight(); }},
    {"toggleTimelineIndex", [](EditorCommandActions& a) { a.toggleTimelineIndex(); }},
    {"toggleInspector", [](EditorCommandActions& a) { a.toggleInspector(); }},
    {"toggleBrowser",
     [](EditorCommandActions& a) {
         a.session().updateWindowState([](EditorWindowState& w) { w.showSidebar = !w.showSidebar; });
     }},
    {"openAIInspector",
     [](EditorCommandActions& a) {
         a.session().updateWindowState([](EditorWindowState& w) {
             w.showInspector = true;
             w.inspectorTab = ORYNInspectorTab::ai;
         });
     }},
    {"showKeywords", [](EditorCommandActions& a) { EditorWindowRules::openKeywords(a.session()); }},
    {"toggleFavorite", [](EditorCommandActions& a) { EditorWindowRules::toggleFavoriteSelection(a.session()); }},
    {"clearLoop", [](EditorCommandActions& a) { EditorWindowRules::clearLoop(a.session()); }},
    {"toggleAudioAnimation", [](EditorCommandActions& a) { a.toggleAudioAnimationWithStatus(); }},
    {"toggleVideoAnimation", [](EditorCommandActions& a) { a.toggleVideoAnimationWithStatus(); }},
    {"toggleGradesBypass", [](EditorCommandActions& a) { a.toggleGradesBypass(); }},
    {"selectPreviousClip", [](EditorCommandActions& a) { a.selectPreviousClip(); }},
    {"selectNextClip", [](EditorCommandActions& a) { a.selectNextClip(); }},
    {"selectAllClipsInLane", [](EditorCommandActions& a) { a.selectAllClipsInLane(); }},
    {"insertGap", [](EditorCommandActions& a) { a.insertGapAtPlayhead(); }},
    {"toggleClipDisabled", [](EditorCommandActions& a) { a.toggleClipDisabled(); }},
    {"toggleClipMute", [](EditorCommandActions& a) { a.toggleClipMute(); }},
    {"toggleClipSolo", [](EditorCommandActions& a) { a.toggleClipSolo(); }},
    {"pasteEffects", [](EditorCommandActions& a) { a.pasteEffects(); }},
    {"removeAllEffects", [](EditorCommandActions& a) { a.removeAllEffects(); }},
    {"toggleAllEffects", [](EditorCommandActions& a) { a.toggleAllEffects(); }},
    {"copyClipAttributes", [](EditorCommandActions& a) { a.copyClipAttributes(); }},
    {"pasteClipAttributes", [](EditorCommandActions& a) { a.pasteClipAttributes(); }},
    {"addMarker", [](EditorCommandActions& a) { a.addMarker(); }},
    {"nextMarker", [](EditorCommandActions& a) { a.nextMarker(); }},
    {"previousMarker", [](EditorCommandActions& a) { a.previousMarker(); }},
    {"convertMarkerToChapter", [](EditorCommandActions& a) { a.convertMarkerToChapter(); }},
    {"convertMarkerToTodo", [](EditorCommandActions& a) { a.convertMarkerToTodo(); }},
    {"toggleTodoMarker", [](EditorCommandActions& a) { a.toggleTodoMarker(); }},
    {"makeCompoundClip", [](EditorCommandActions& a) { a.makeCompoundClip(); }},
    {"enterCompoundClip", [](EditorCommandActions& a) { a.enterCompoundClip(); }},
    {"exitCompoundClip", [](EditorCommandActions& a) { a.exitCompoundClip(); }},
    {"breakApartCompoundClip", [](EditorCommandActions& a) { a.breakApartCompoundClip(); }},
    {"openAIAssistantPanel", [](EditorCommandActions& a) { a.openAIAssistantPanel(); }},
    {"runAIAssistant", [](EditorCommandActions& a) { a.openAIAssistantPanel(); }},
    {"selectTool", [](EditorCommandActions& a) { a.setTool(EditorTool::select); }},
    {"trimTool", [](EditorCommandActions& a) { a.setTool(EditorTool::trim); }},
    {"bladeTool", [](EditorCommandActions& a) { a.setTool(EditorTool::blade); }},
    {"rangeTool", [](EditorCommandActions& a) { a.setTool(EditorTool::range); }},
    {"positionTool", [](EditorCommandActions& a) { a.setTool(EditorTool::position); }},
    {"zoomTool", [](EditorCommandActions& a) { a.setTool(EditorTool::zoom); }},
    {"handTool", [](EditorCommandActions& a) { a.setTool(EditorTool::hand); }},
    {"nudgeLeft1", [](EditorCommandActions& a) { a.nudgeSelectedClips(-1); }},
    {"nudgeRight1", [](EditorCommandActions& a) { a.nudgeSelectedClips(1); }},
    {"nudgeLeft10", [](EditorCommandActions& a) { a.nudgeSelectedClips(-10); }},
    {"nudgeRight10", [](EditorCommandActions& a) { a.nudgeSelectedClips(10); }},
};

// The AI command slots and the command text each one types for the user.
constexpr const char* kVideoScopesSlot = "showVideoScopes";
constexpr const char* kColorWheelsSlot = "showColorWheels";

constexpr std::pair<const char*, const char*> kAICommands[] = {
    {"generateAIDraft", "draft alternate edit"},
    {"applyAIDraft", "apply safe draft edits"},
    {"runAINextStep", "suggest next edit"},
    {"runAIMarketCheck", "check timeline readiness"},
    {"runAIQuickFix", "fix pacing color and audio safely"},
    {"generateChapterMarkers", "generate chapters"},
    {"duckMusicUnderDialogue", "duck music"},
    {"analyzeClipQuality", "analyze clip quality"},
    {"balanceColor", "balance colors for selected clip"},
    {"autoEnhanceColor", "auto enhance color for selected clip"},
};

} // namespace

EditorCommandActions::EditorCommandActions(EditorSession& session, const EditorWiringContext& context, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_context(context)
{
    connect(&AttributeClipboard::of(session.store()), &AttributeClipboard::changed, this,
            &EditorCommandActions::copiedAttributesChanged);
}

EditorCommandActions::~EditorCommandActions() = default;

const std::optional<ClipAttributesCopy>& EditorCommandActions::copiedAttributes() const
{
    return AttributeClipboard::of(m_session.store()).copy();
}

void EditorCommandActions::show(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::success);
}

void EditorCommandActions::refuse(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::blocked);
}

QStringList EditorCommandActions::boundSlotNames() const
{
    QStringList names;
    for (const SlotRow& row : kSlotRows)
        names.append(QString::fromLatin1(row.slot));
    names.append(QString::fromLatin1(EditorCommandCenter::kSetClipAppearance));
    if (m_context.handleAICommand) {
        for (const auto& [slot, text] : kAICommands)
            names.append(QString::fromLatin1(slot));
        names.append(QStringLiteral("matchColor"));
        names.append(QString::fromLatin1(EditorCommandCenter::kHandleAIQuery));
    }
    if (m_context.openReferenceWindow)
        names.append(QStringLiteral("openReferenceWindow"));
    for (const PanelSlot& panel : panelSlots())
        if (canBindPanelSlot(panel))
            names.append(QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size())));
    for (const char* stand : {kVideoScopesSlot, kColorWheelsSlot})
        if (!names.contains(QLatin1String(stand)))
            names.append(QString::fromLatin1(stand));
    return names;
}

void EditorCommandActions::bindSlots(EditorCommandCenter& commands)
{
    QPointer<EditorCommandActions> self(this);
    const auto bind = [&](const QString& slot, std::function<void(EditorCommandActions&)> action) {
        commands.setAction(slot, [self, action] {
            if (self)
                action(*self);
        });
    };
    for (const SlotRow& row : kSlotRows)
        bind(QString::fromLatin1(row.slot), row.run);
    commands.setSetClipAppearance([self](ORYNClipAppearancePreset preset) {
        if (self)
            self->applyClipAppearancePreset(preset);
    });
    if (m_context.handleAICommand) {
        for (const auto& [slot, text] : kAICommands) {
            const QString command = QString::fromLatin1(text);
            bind(QString::fromLatin1(slot), [command](EditorCommandActions& a) { a.runAICommand(command); });
        }
        bind(QStringLiteral("matchColor"), [](EditorCommandActions& a) { a.performMatchColor(); });
        commands.setHandleAIQuery([self](const QString& query) {
            if (self)
                self->runAICommand(query);
        });
    }
    if (m_context.openReferenceWindow)
        bind(QStringLiteral("openReferenceWindow"), [](EditorCommandActions& a) { a.openReferenceWindow(); });
    for (const PanelSlot& panel : panelSlots()) {
        if (!canBindPanelSlot(panel))
            continue;
        const PanelSlot* row = &panel;
        bind(QString::fromLatin1(panel.slot.data(), qsizetype(panel.slot.size())),
             [row](EditorCommandActions& a) { a.runPanelSlot(*row); });
    }
    // Without the floating scopes panel, View › Video Scopes shows the scopes the
    // viewer carries itself (as the timeline header's button does).
    if (!commands.hasAction(QLatin1String(kVideoScopesSlot)))
        bind(QString::fromLatin1(kVideoScopesSlot),
             [](EditorCommandActions& a) { a.togglePanelFlag(QStringLiteral("showVideoScopes")); });
    // Likewise Modify › Color Wheels… opens the wheels of the inspector's Video tab.
    if (!commands.hasAction(QLatin1String(kColorWheelsSlot)))
        bind(QString::fromLatin1(kColorWheelsSlot), [](EditorCommandActions& a) { a.openInspectorColorWheels(); });
}

void EditorCommandActions::openInspectorColorWheels()
{
    if (SessionReadouts::selectedClipID(m_session).isEmpty()) {
        refuse(QStringLiteral("Select a clip to open Color Wheels."));
        return;
    }
    m_session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::video;
    });
}

void EditorCommandActions::runAICommand(const QString& command)
{
    if (m_context.handleAICommand)
        m_context.handleAICommand(command);
}

void EditorCommandActions::performMatchColor()
{
    if (SessionReadouts::selectedClipID(m_session).isEmpty()) {
        refuse(QStringLiteral("Select a clip first."));
        return;
    }
    runAICommand(QString::fromLatin1(AICommandGrammar::kMatchColorToPlayhead));
}

void EditorCommandActions::openReferenceWindow()
{
    if (!m_context.openReferenceWindow)
        return;
    const auto& project = m_session.store().project();
    const QString name = project ? project->name : m_session.options().initialProjectName;
    m_context.openReferenceWindow(m_session.projectFilePath(), name, m_session.options().catalogTags);
}

} // namespace oryn
