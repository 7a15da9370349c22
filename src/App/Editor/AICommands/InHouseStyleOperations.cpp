// Colour, creator style and panel commands of the in-house workflow.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Analysis/AdaptiveGrade.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/InspiredEdit.h"
#include "Platform/Foundation/CountText.h"

namespace oryn::InHouseOperations {

namespace {

using Tone = WorkspaceActionTone;

} // namespace

// Window panels are not opened directly: the change is a callback handed to the session, which
// applies it to the window state. This panel is switched by a flag looked up by name, so the
// string has to match the one the panel is shown by.
void openThumbnailExporter(InHouseWorkflowRouter& router, const AICommandText&)
{
    router.session().updateWindowState(
        [](EditorWindowState& w) { w.setFlag(QStringLiteral("showThumbnailExporterPanel"), true); });
}

void openSettings(InHouseWorkflowRouter& router, const AICommandText&)
{
    router.session().updateWindowState([](EditorWindowState& w) { w.showSettingsPanel = true; });
}

void clearCreatorStyle(InHouseWorkflowRouter& router, const AICommandText&)
{
    // There is no check for an existing override first, so the success status appears whether or
    // not one was set.
    LearningModuleStore::shared().clearThresholdOverride();
    router.showStatus(QStringLiteral("Creator style override cleared."), Tone::success);
}

void openCreatorLibrary(InHouseWorkflowRouter& router, const AICommandText&)
{
    router.session().updateWindowState([](EditorWindowState& w) { w.showCreatorStyleLibrary = true; });
}

// A finishing style grades every storyline video clip to its look, adapted to the
// shot under the clip when the project is analysed, as one step.
void finishingStyle(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // The style is read in two steps, first a name from the normalized text, then the preset for
    // that name. Either an absent timeline or an unmatched name ends the command before anything
    // is copied or recorded.
    const std::optional<StylePreset> preset =
        InHouseCommandReadings::finishingStyle(InHouseCommandReadings::styleName(text.normalized));
    if (!preset)
        return;
    // Built once ahead of the loop, so every clip is looked up against the same analysis.
    const ShotAtFrame shots(store.analysis().perceptionGraph());
    // The edit is made on a copy, because the untouched timeline is needed as the "before" half of
    // the recorded step.
    Timeline after = *timeline;
    // The index is built over the copy, so the slots it returns are clips of that copy. The loop
    // below walks the original instead, which keeps the iteration apart from the writes, and the
    // copy's storyline must not gain or lose clips while the slots are in use.
    TimelineClipIndex index(after);
    qint64 graded = 0;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isVideo(clip.type))
            continue;
        // The grade is taken at the clip's first frame, so a clip that runs across several shots
        // still gets one grade.
        const GradeParams g = AdaptiveGrade::adaptAt(*preset, shots, clip.timelineStartFrame);
        if (Clip* slot = index.find(clip.id))
            SetColorGradeCommand::applyTo(*slot, g.exposure, g.contrast, g.brightness, g.highlights, g.shadows,
                                          g.saturation, 0);
        ++graded;
    }
    // With no video clip on the storyline the command stops before recording, so no empty step
    // lands in the history.
    if (graded == 0) {
        router.showStatus(QStringLiteral("No video clips on the storyline to grade."), Tone::blocked);
        return;
    }
    InHouseTimelineEdits::record(store, QStringLiteral("Apply ") + preset->name + QStringLiteral(" Style"), *timeline,
                                 after, true);
    router.showStatus(QStringLiteral("Applied %1 style to %2.").arg(preset->name, CountText::of(graded, u"clip")),
                      Tone::success);
}

void inspiredEdit(InHouseWorkflowRouter& router, const AICommandText& text)
{
    const QString name = InHouseCommandReadings::styleName(text.normalized);
    // The profile is looked up by the name read from the command; a miss answers with sample
    // phrases and leaves the store untouched.
    const std::optional<ChannelStyleProfile> profile = LocalCreatorStyleLibrary::shared().profile(name);
    if (!profile) {
        router.showStatus(QStringLiteral("Style not found. Try: 'edit like clean tech', 'apply kinetic vlog style'."),
                          Tone::blocked);
        return;
    }
    // The style's edits are one step named for it, and none when they change nothing.
    EditorStore& store = router.store();
    const QString step = QStringLiteral("Inspired Edit: ") + profile->channelName;
    // The outer transaction has to open before the inner one and close after it. The inner commit
    // gathers what the generator did, and the outer commit then reports whether a step remained.
    store.beginNestedTransaction();
    store.beginTransaction();
    // This count only feeds the status text. Whether the command did anything is decided by the
    // result of the outer commit below.
    const qint64 made = InspiredEdit::generate(store, *profile);
    store.commitTransaction(step, true);
    if (!store.commitNestedTransaction(step)) {
        router.showStatus(QStringLiteral("Inspired edit — %1 found nothing to change.").arg(profile->channelName),
                          Tone::info);
        return;
    }
    router.showStatus(
        QStringLiteral("Inspired edit — %1 · %2 applied.").arg(profile->channelName, CountText::of(made, u"edit")),
        Tone::success);
}

void colorCodeClips(InHouseWorkflowRouter& router, const AICommandText&)
{
    // The store helper does the grouping and returns how many clips it changed; anything below one
    // is reported as nothing to label.
    const qint64 changed = AssistiveEditRuns::clipGroups(router.store());
    if (changed < 1)
        router.showStatus(QStringLiteral("All clips already have color labels or no roles assigned."), Tone::blocked);
    else
        router.showStatus(QStringLiteral("Color-coded %1 by role.").arg(CountText::of(changed, u"clip")),
                          Tone::success);
}

void copyGrade(InHouseWorkflowRouter& router, const AICommandText&)
{
    // The inspector's clip is the earliest selected clip in timeline order, never
    // whichever id a set happens to give first.
    const QString source = SessionReadouts::selectedClipID(router.session());
    // An empty id means there is no source clip, so the request for a selection is shown before
    // the grade helper is called.
    if (source.isEmpty()) {
        router.showStatus(QStringLiteral("Select the clip whose grade you want to copy, plus other target clips."),
                          Tone::blocked);
        return;
    }
    // The source is passed by id and the helper finds the targets from the store's selection. A
    // count of zero leads to the hint that at least two clips must be selected.
    const qint64 copied = AssistiveEditRuns::matchGradeToSelection(router.store(), source);
    if (copied > 0)
        router.showStatus(QStringLiteral("Grade copied to %1.").arg(CountText::of(copied, u"clip")), Tone::success);
    else
        router.showStatus(QStringLiteral("Select 2+ clips — first selected is the grade source."), Tone::blocked);
}

} // namespace oryn::InHouseOperations
