/*
 * Carries out typed AI commands for color matching, creator looks, reframing, rough cuts,
 * transcription and object trackers. A handler works out its clips or style from the router's
 * session and the command text, then hands the work to the router's continuations, or for the
 * tracker commands to its clip actions. Color matching can span two commands: one samples a source
 * clip, whose id the continuations keep, and a later one reads that id back. A true result means
 * the command was dealt with, which includes ending in a toast or doing nothing, so it is no sign
 * that an edit was made.
 */
#include "App/Editor/AICommands/AICommandGrammar.h"

#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "TimelineCanvas/ClipContextAction.h"

#include <cstring>

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

/// The style whose channel name is the active override's label, else the first
/// whose name (without " style") the label contains.
const ChannelStyleProfile* activeCreatorStyle(const QString& label, const QList<ChannelStyleProfile>& profiles)
{
    // The exact, case-sensitive pass runs over the whole list first, so a loose match early in the
    // list cannot beat an exact one further down.
    for (const ChannelStyleProfile& p : profiles)
        if (p.channelName == label)
            return &p;
    if (label.isEmpty())
        return nullptr;
    const QString lower = label.toLower();
    // Both sides are lower-cased before the suffix is cut, so a channel named "Vlog Style" becomes
    // "vlog" and matches the label "Warm Vlog Look". With several matches the first in list order
    // wins. The result points into `profiles`, so that list has to outlive its use.
    for (const ChannelStyleProfile& p : profiles) {
        QString name = p.channelName.toLower();
        name.remove(QStringLiteral(" style"));
        // Every string contains the empty string, so without the first test a channel named just "
        // style" would match whatever the label says.
        if (!name.isEmpty() && lower.contains(name))
            return &p;
    }
    return nullptr;
}

} // namespace

bool creatorColorStyle(AICommandRouter& router, const AICommandText&)
{
    const ChannelStyleProfile* profile = activeCreatorStyle(LearningModuleStore::shared().thresholdOverrideLabel(),
                                                            LocalCreatorStyleLibrary::shared().profiles());
    if (!profile) {
        toast(router, false, QStringLiteral("Creator Color Style"), {},
              QStringLiteral("No creator style active. Select one in the AI panel first."));
        return true;
    }
    const QString name = AIFreeTextTask::summaryName(profile->channelName + QStringLiteral(" Color Grade"),
                                                     QStringLiteral("Creator Color Grade"));
    // The intent takes the profile's id and the name built from it here, so nothing below reads
    // `profile` again.
    const AIEditIntent intent =
        AIFreeTextTask::intentFor(name, AIEditType{AIEditKinds::ApplyCreatorColorStyle{profile->id}});
    router.resolveAgent();
    // With no timeline open the command ends without a toast and no intent is run.
    if (!router.session().store().currentTimeline())
        return true;
    router.continuations().runAgentIntent(intent);
    return true;
}

bool sampleColor(AICommandRouter& router, const AICommandText& text)
{
    // Two different failures come back: no value means the text's clip reference was refused and
    // the toast is already up, while an empty id means that neither the text nor the inspector
    // gave a clip, which still needs its own toast below.
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Sample Color"));
    if (!chosen)
        return true;
    const QString id = *chosen;
    if (id.isEmpty()) {
        toast(router, false, QStringLiteral("Sample Color"), {},
              QStringLiteral("Select a clip before sampling its color."));
        return true;
    }
    router.continuations().sampleColor(id);
    return true;
}

namespace {

/// Modify › Match Color…: the selected clips take the look of the storyline clip
/// under the playhead.
bool matchColorToPlayhead(AICommandRouter& router)
{
    const QString title = QStringLiteral("Match Color");
    EditorStore& store = router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return true;
    // A clip covers its start frame but not its end: one starting at 100 and lasting 50 frames
    // holds playheads 100 to 149, and 150 belongs to the next. Gaps are passed over, so a playhead
    // in a gap finds no reference. `reference` points into the local `timeline`, which therefore
    // has to stay alive and unchanged until the intent is built.
    const qint64 playhead = store.playheadFrame();
    const Clip* reference = nullptr;
    for (const Clip& c : timeline->primaryStoryline)
        if (!ClipKind::isGap(c.type) && c.timelineStartFrame <= playhead
            && playhead - c.timelineStartFrame < c.durationFrames)
            reference = &c;
    if (!reference) {
        toast(router, false, title, {}, QStringLiteral("Move the playhead over the clip to match to."));
        return true;
    }
    // Ids that are not on this timeline and repeats drop out first, then the reference, which must
    // not be matched to itself. A selection of A, B, A with B under the playhead leaves A; B alone
    // leaves nothing and asks for a selection.
    QList<QString> targets = clipsOnTimeline(*timeline, targetClips(router));
    targets.removeAll(reference->id);
    if (targets.isEmpty()) {
        toast(router, false, title, {},
              QStringLiteral("Select the clips to match to %1, the clip at the playhead.").arg(reference->name));
        return true;
    }
    router.resolveAgent();
    router.continuations().runAgentIntent(
        AIFreeTextTask::intentFor(title, AIEditType{AIEditKinds::ColorMatch{reference->id, targets}}),
        QStringLiteral("Matching colors..."));
    return true;
}

} // namespace

// Handles two forms of the command: text with the playhead prefix takes its reference from under
// the playhead and needs no sample, and other text depends on a clip sampled earlier.
bool colorMatch(AICommandRouter& router, const AICommandText& text)
{
    if (text.startsWith(kMatchColorToPlayhead))
        return matchColorToPlayhead(router);
    const std::optional<QString>& source = router.continuations().colorMatchSourceClipID();
    std::optional<Timeline> timeline = router.session().store().currentTimeline();
    if (!source || !timeline) {
        toast(router, false, QStringLiteral("Color Match"), {}, QStringLiteral("Sample a source clip first."));
        return true;
    }
    router.resolveAgent();
    // Read again after resolveAgent(), so that clip references and targets are worked out on the
    // timeline as it stands after that call.
    timeline = router.session().store().currentTimeline();
    // The clips the command names, else every clip but the source.
    const NamedClips named = namedClips(*timeline, text);
    // A refusal comes with no ids, so it has to end the command here; further down its reason
    // would be lost.
    if (!named.refusal.isEmpty()) {
        toast(router, false, QStringLiteral("Color Match"), {}, named.refusal);
        return true;
    }
    QList<QString> targets;
    // Connected clips count too, not just the storyline. With clip 1 as the source, "clips 1 and
    // 3" leaves clip 3, and text that names no clip takes every clip except clip 1.
    for (const Clip* c : allClips(*timeline))
        if (c->id != *source && (!named.named || named.ids.contains(c->id)))
            targets.append(c->id);
    if (targets.isEmpty()) {
        toast(router, false, QStringLiteral("Color Match"), {},
              QStringLiteral("The clip named is the sampled source itself; name another clip to match to it; nothing "
                             "was changed."));
        return true;
    }
    router.continuations().runAgentIntent(
        AIFreeTextTask::intentFor(QStringLiteral("Color Match"), AIEditType{AIEditKinds::ColorMatch{*source, targets}}),
        QStringLiteral("Matching colors..."));
    return true;
}

// Works on one clip, the one named in the text or else the inspector's, although the intent takes
// a list; a text naming several clips is refused with a toast.
bool subjectReframe(AICommandRouter& router, const AICommandText& text)
{
    const std::optional<QString> chosen = oneClipOrRefuse(router, text, QStringLiteral("Subject Reframe"));
    if (!chosen)
        return true;
    const QString id = *chosen;
    if (id.isEmpty()) {
        toast(router, false, QStringLiteral("Subject Reframe"), {},
              QStringLiteral("Select a clip to apply Subject Reframe."));
        return true;
    }
    router.continuations().runAgentIntent(
        AIFreeTextTask::intentFor(QStringLiteral("Subject Reframe"),
                                  AIEditType{AIEditKinds::SmartReframe{{id}, ReframeSubjectType::automatic}}),
        QStringLiteral("Analyzing subjects..."));
    return true;
}

bool roughCutVariants(AICommandRouter& router, const AICommandText&)
{
    router.continuations().generateRoughCutVariants();
    return true;
}

bool transcriptPanel(AICommandRouter& router, const AICommandText&)
{
    // The panel's flag is set before transcription is started, so the window state already asks
    // for the panel when the work begins.
    router.session().updateWindowState(
        [](EditorWindowState& w) { w.setFlag(QStringLiteral("showTranscriptPanel"), true); });
    router.continuations().transcribe();
    return true;
}

bool analyzeObjectTracker(AICommandRouter& router, const AICommandText& text)
{
    // The id keeps its case: it is read from the cut text.
    const QString id = text.cut.mid(qsizetype(std::strlen("analyze object tracker "))).trimmed();
    // Text that ends at the prefix leaves an empty id, and the command then ends quietly, without
    // reaching the clip action.
    if (id.isEmpty())
        return true;
    const ClipContextAction action = ClipContextAction::plain(ClipContextAction::Kind::analyzeObjectTracker);
    // When the clip action reports false, the answer comes from notAvailable(), so unlike the
    // handlers above this one does not return a fixed true.
    return router.runClipAction(id, action) || notAvailable(router, text);
}

bool applyTrackerToEffect(AICommandRouter& router, const AICommandText& text)
{
    const QStringList pieces =
        text.cut.mid(qsizetype(std::strlen("apply_tracker_to_effect "))).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly two words are needed, the clip id and then the text passed along with the action:
    // "c7 glow" runs the action on clip c7 with "glow". Extra spaces between them do no harm, but
    // a missing or third word ends the command without a toast.
    if (pieces.size() != 2)
        return true;
    const ClipContextAction action =
        ClipContextAction::withText(ClipContextAction::Kind::applyTrackerToEffect, pieces.at(1));
    return router.runClipAction(pieces.at(0), action) || notAvailable(router, text);
}

} // namespace oryn::AICommandGrammar
