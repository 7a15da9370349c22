#include "App/EditorCommandCenter.h"

#include "App/EditorCommands.h"
#include "Panels/CommandRegistry.h"
#include "Panels/PanelRegistry.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace oryn {

namespace {

// The slots of commands; the slots that open panels and sheets come from the
// panels' descriptors (PanelRegistry).
constexpr std::string_view kCommandSlotNames[] = {
    "importMedia",
    "importFCPXML",
    "importCaptionsSRT",
    "exportProject",
    "exportEDL",
    "exportMarkersCSV",
    "saveProject",
    "saveVersion",
    "undo",
    "redo",
    "playPause",
    "reversePlayback",
    "pausePlayback",
    "forwardPlayback",
    "previousFrame",
    "nextFrame",
    "previousTenFrames",
    "nextTenFrames",
    "bladeAtPlayhead",
    "deleteSelection",
    "deleteSelectionKeepGap",
    "duplicateSelection",
    "copySelection",
    "cutSelection",
    "addGapClip",
    "selectTool",
    "trimTool",
    "bladeTool",
    "rangeTool",
    "positionTool",
    "zoomTool",
    "handTool",
    "zoomInTimeline",
    "zoomOutTimeline",
    "fitTimeline",
    "pasteAtPlayhead",
    "jumpToPreviousEdit",
    "jumpToNextEdit",
    "setInPoint",
    "setOutPoint",
    "clearInPoint",
    "clearOutPoint",
    "clearIORange",
    "addMarker",
    "nextMarker",
    "previousMarker",
    "toggleTimelineSnapping",
    "toggleTimelineSkimming",
    "toggleTimelineAudioSkimming",
    "toggleFixedPlayhead",
    "generateAIDraft",
    "applyAIDraft",
    "runAIAssistant",
    "openAIAssistantPanel",
    "runAINextStep",
    "runAIMarketCheck",
    "runAIQuickFix",
    "generateChapterMarkers",
    "duckMusicUnderDialogue",
    "analyzeClipQuality",
    "openReferenceWindow",
    "handleAIQuery",
    "nudgeLeft1",
    "nudgeRight1",
    "nudgeLeft10",
    "nudgeRight10",
    "zoomToSelection",
    "copyGrade",
    "pasteGrade",
    "selectPreviousClip",
    "selectNextClip",
    "selectAllClipsInLane",
    "toggleClipDisabled",
    "toggleClipMute",
    "toggleClipSolo",
    "toggleLoop",
    "setLoopToSelection",
    "copyClipAttributes",
    "pasteClipAttributes",
    "toggleGradesBypass",
    "toggleAudioAnimation",
    "toggleVideoAnimation",
    "toggleInspector",
    "toggleTimelineIndex",
    "goToInPoint",
    "goToOutPoint",
    "cycleClipHeight",
    "exportCaptionsSRT",
    "exportCaptionsVTT",
    "matchFrame",
    "appendToTimeline",
    "insertAtPlayhead",
    "overwriteToTimeline",
    "fitToFill",
    "connectToStoryline",
    "revealInBrowser",
    "goToStart",
    "goToEnd",
    "makeCompoundClip",
    "breakApartCompoundClip",
    "enterCompoundClip",
    "exitCompoundClip",
    "convertMarkerToChapter",
    "convertMarkerToTodo",
    "toggleTodoMarker",
    "bladeAllAtPlayhead",
    "joinClipsAtPlayhead",
    "changeDuration",
    "showProjectProperties",
    "addAdjustmentLayer",
    "trimToSelection",
    "startVoiceoverRecord",
    "soloSelectedClip",
    "expandAudioInTimeline",
    "collapseAudioInTimeline",
    "selectClipsToEnd",
    "selectClipsBefore",
    "overwriteWithGap",
    "liftFromStoryline",
    "closeGapsInTimeline",
    "insertGap",
    "promoteToStoryline",
    "demoteFromStoryline",
    "createMulticamClip",
    "openAngleEditor",
    "pickNextAuditionTake",
    "pickPrevAuditionTake",
    "finalizeAudition",
    "addToAudition",
    "showRetimeEditor",
    "resetSpeed",
    "holdFrame",
    "setSpeed50",
    "setSpeed200",
    "setSpeedCustom",
    "reverseClip",
    "analyzeObjectTracker",
    "synchronizeClips",
    "extendEdit",
    "addCrossDissolve",
    "deleteIORange",
    "liftIORange",
    "extractIORange",
    "playInToOut",
    "setClipAppearance",
    "balanceColor",
    "matchColor",
    "autoEnhanceColor",
    "resetColorGrade",
    "conformToProjectRate",
    "pasteEffects",
    "removeAllEffects",
    "toggleAllEffects",
};

// Commands that need a part of the editor this build does not have. Their slots are
// declared (menus name them) and refused with the reason.
constexpr std::string_view kTypedAIRouterMissing =
    "Typed AI commands are not available yet: the typed AI command router is not built.";
constexpr CommandDescriptor kUnavailable[] = {
    {"generateAIDraft", "Generate AI Draft", kTypedAIRouterMissing},
    {"applyAIDraft", "Apply AI Draft", kTypedAIRouterMissing},
    {"runAINextStep", "Suggest Next Edit", kTypedAIRouterMissing},
    {"runAIMarketCheck", "Check Timeline Readiness", kTypedAIRouterMissing},
    {"runAIQuickFix", "Quick Fix", kTypedAIRouterMissing},
    {"generateChapterMarkers", "Generate Chapters", kTypedAIRouterMissing},
    {"duckMusicUnderDialogue", "Duck Music Under Dialogue", kTypedAIRouterMissing},
    {"analyzeClipQuality", "Analyze Clip Quality", kTypedAIRouterMissing},
    {"balanceColor", "Balance Color", kTypedAIRouterMissing},
    {"autoEnhanceColor", "Auto Enhance Color", kTypedAIRouterMissing},
    {"matchColor", "Match Color", kTypedAIRouterMissing},
    {EditorCommandCenter::kHandleAIQuery, "AI Query", kTypedAIRouterMissing},
    {"openReferenceWindow", "New Window", "A second window on the same project is not available yet."},
};

const CommandRegistry& programCommands()
{
    static const CommandRegistry registry = [] {
        CommandRegistry r;
        for (const std::string_view id : kCommandSlotNames) {
            const auto unavailable = std::find_if(std::begin(kUnavailable), std::end(kUnavailable),
                                                  [&](const CommandDescriptor& d) { return d.id == id; });
            r.declare(unavailable == std::end(kUnavailable) ? CommandDescriptor{id, {}, {}} : *unavailable);
        }
        r.declarePanelSlots(PanelRegistry::shared());
        Q_ASSERT_X(r.problems().isEmpty(), "EditorCommandCenter", "a command id is declared twice");
        return r;
    }();
    return registry;
}

const std::vector<std::string_view>& allSlotNames()
{
    return programCommands().ids();
}

const QSet<QString>& slotNameSet()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const std::string_view name : allSlotNames())
            set.insert(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        return set;
    }();
    return names;
}

bool isArgumentSlot(const QString& name)
{
    return name == QLatin1StringView(EditorCommandCenter::kHandleAIQuery)
        || name == QLatin1StringView(EditorCommandCenter::kSetClipAppearance);
}

} // namespace

const CommandRegistry& editorCommands()
{
    return programCommands();
}

std::function<void(const QString&)> typedAICommandHandler()
{
    // Nothing runs typed commands yet; the day a router lands it is returned here and
    // the AI commands leave the unavailable list.
    Q_ASSERT(!editorCommands().unavailableReason(QString::fromLatin1(EditorCommandCenter::kHandleAIQuery)).isEmpty());
    return {};
}

std::expected<void, QString> runCommandIntent(EditorCommandCenter& commands, const QString& id)
{
    const auto command = editorCommands().resolve(id);
    if (!command)
        return std::unexpected(command.error());
    if (const QString reason = editorCommands().unavailableReason(id); !reason.isEmpty())
        return std::unexpected(reason);
    if (isArgumentSlot(id) || !commands.call(id))
        return std::unexpected(QStringLiteral("\u201C%1\u201D cannot run now.").arg(id));
    return {};
}

std::span<const std::string_view> EditorCommandCenter::slotNames()
{
    return allSlotNames();
}

bool EditorCommandCenter::isSlotName(const QString& name)
{
    return slotNameSet().contains(name);
}

bool EditorCommandCenter::setAction(const QString& name, Action action)
{
    if (!isSlotName(name) || isArgumentSlot(name))
        return false;
    if (action)
        m_actions.insert(name, std::move(action));
    else
        m_actions.remove(name);
    return true;
}

bool EditorCommandCenter::hasAction(const QString& name) const
{
    if (name == QLatin1StringView(kHandleAIQuery))
        return bool(m_handleAIQuery);
    if (name == QLatin1StringView(kSetClipAppearance))
        return bool(m_setClipAppearance);
    return m_actions.contains(name);
}

bool EditorCommandCenter::call(const QString& name)
{
    const auto it = m_actions.constFind(name);
    if (it == m_actions.constEnd())
        return false;
    // A copy: the handler may clear the slots while it runs.
    const Action action = *it;
    action();
    return true;
}

bool EditorCommandCenter::callHandleAIQuery(const QString& query)
{
    if (!m_handleAIQuery)
        return false;
    const QueryAction action = m_handleAIQuery;
    action(query);
    return true;
}

bool EditorCommandCenter::callSetClipAppearance(ORYNClipAppearancePreset preset)
{
    if (!m_setClipAppearance)
        return false;
    const AppearanceAction action = m_setClipAppearance;
    action(preset);
    return true;
}

void EditorCommandCenter::clearEditorActions()
{
    m_actions.clear();
    m_handleAIQuery = {};
    m_setClipAppearance = {};
}

} // namespace oryn
