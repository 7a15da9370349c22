/*
 * Carries out the agent's creator operations: marking highlights and thumbnail frames, lifting the
 * opening, moving clips to their lanes and recommending music. The operations that edit choose
 * their targets from the timeline passed in, then run their commands between beginTransaction and
 * commitTransaction so the edits form one named step. The music recommendation only reads and
 * returns text. Highlights, music and the hook also take their limits from the shared
 * LearningModuleStore, resolved afresh on each run. Results list the ids that were edited or added
 * and, for highlights and relayering, the ids passed over.
 */
#include "AI/Agent/AgentCreatorOperations.h"

#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/AddMarkerCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/SemanticTrack.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::AgentCreatorOperations {
namespace {

using namespace AgentTimelineQuery;
using AgentChecks::truncated;
using AgentResults::failure;
using AgentResults::success;

/// The longest hook, in frames: more than a year at any rate, so a threshold
/// past any real one still gives a number the timeline can hold.
constexpr double kMaxHookFrames = 1e12;

// Whole-number text for messages, with the fraction dropped: 72.9 reads "72", and a value that is
// not a number reads "0".
QString number(double value)
{
    return QString::number(truncated(value));
}

/// A quality factor: at least 0.1, and 0.1 for a score that is not a number.
double factor(double score)
{
    // The floor keeps one zero score from wiping out every product it enters. The finite test
    // comes first because std::max would let NaN through when it is the first argument.
    return std::isfinite(score) ? std::max(score, 0.1) : 0.1;
}

// Holds copies of what a marker needs, so ranking and marker building do not go back to the clip.
struct Scored {
    QString clipID;
    qint64 startFrame = 0;
    double score = 0;
};

// Builds a title clip that starts where the scored clip starts and is connected to it as its
// child. `rank` counts from 1 and appears in the name.
Clip highlightMarker(const Scored& scored, qsizetype rank, qint64 length)
{
    Clip clip;
    clip.id = newUuidString();
    clip.type = NLEClipType::title;
    // Boosts can lift a score above 1, so the label stops at 100% while the ranking still uses the
    // full score. Confidence 0.95 with perfect colour and framing, sound and a bright picture
    // scores about 1.36 and reads 100%.
    const qint64 percent = truncated(std::min(scored.score, 1.0) * 100);
    clip.name = QStringLiteral("Highlight #") + QString::number(rank) + QStringLiteral(" (") + QString::number(percent)
        + QStringLiteral("%)");
    clip.timelineStartFrame = scored.startFrame;
    clip.connectionFrame = scored.startFrame;
    clip.durationFrames = length;
    // The source range is given the same length as the clip's duration, starting from 0.
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = length;
    clip.layerIndex = 3;
    clip.parentClipId = scored.clipID;
    ClipDetails& details = clip.editDetails();
    details.relationshipType = ClipRelationshipType::connected;
    details.semanticRole = QStringLiteral("highlight");
    details.aiGenerated = true;
    return clip;
}

// Made anew for every clip, so each effect has its own id.
Effect hookGain()
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::audioGain;
    effect.enabled = true;
    effect.parameters.insert(QStringLiteral("gain_db"), CodableValue(2.0));
    return effect;
}

/// A sound clip whose role names no lane, on neither sound layer of its own: no
/// lane is meant for it, so the relayer leaves it where the editor put it.
bool isUnroutedSound(const Clip& clip)
{
    // Sound on layer -1 or -2 already has a layer that can decide its lane, so autoRelayer goes on
    // to treat it like other clips.
    if (!ClipKind::isAudio(clip.type) || clip.layerIndex == -1 || clip.layerIndex == -2)
        return false;
    // A role that names a lane decides whatever the layer; any other gives
    // different lanes on the two sound layers.
    const auto& role = clip.details().semanticRole;
    return resolveSemanticTrack(role, clip.type, -1) != resolveSemanticTrack(role, clip.type, -2);
}

} // namespace

// Scores each storyline clip that has media by the shot at its middle, ranks the scores and puts
// title markers on the best. A missing analysis is a failure, while having nothing to score is a
// success with an explanation.
AIEditResult highlightDetection(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const QString name = intent.humanReadableName;
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph || graph->shots.isEmpty())
        return failure(QStringLiteral("No analysis data. Run Analyze Project first to enable highlight detection."),
                       name);

    // These pointers lead into `timeline`, so its storyline must not change until scoring is over.
    QList<const Clip*> candidates;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && clip.assetId)
            candidates.append(&clip);
    if (candidates.isEmpty())
        return success(name, QStringLiteral("No video clips to score."));

    const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
    const double minimum = thresholds.highlightMinConfidence;
    // Colour and framing belong to the whole cut, so they scale all clips alike: they shift the
    // percentages shown but not the ranking.
    const double colour = factor(graph->quality.colorScore);
    const double framing = factor(graph->quality.framingScore);

    const ShotAtFrame shots(graph->shots);
    QList<Scored> scored;
    QList<QString> skipped;
    for (const Clip* clip : std::as_const(candidates)) {
        // A clip that starts at 100 and runs 51 frames is judged at frame 125.
        const qint64 midpoint = clip->timelineStartFrame + clip->durationFrames / 2;
        const PerceptionShot* shot = shots.at(midpoint);
        // A clip with no shot at its middle goes into neither list, so scored and skipped clips
        // together can number fewer than the candidates.
        if (!shot)
            continue;
        // A confidence that is not a number never reaches the threshold.
        if (!std::isfinite(shot->confidence) || shot->confidence < minimum) {
            skipped.append(clip->id);
            continue;
        }
        // The factors multiply, so boosts build on one another. Confidence 0.8, colour 0.9 and
        // framing 0.5 give 0.36; audible sound lifts that to 0.468 and a bright picture to about
        // 0.515, which the marker shows as 51%.
        double score = shot->confidence * colour * framing;
        if (shot->audioPresent && shot->audioRMS > thresholds.silenceDBThreshold)
            score *= 1.3;
        if (shot->luminanceBand == LuminanceBand::bright)
            score *= 1.1;
        if (shot->motionLevel > 0.65)
            score *= 1.1;
        // The one factor that lowers a score: a very crowded picture loses 15%.
        if (shot->subjectDensity > 0.8)
            score *= 0.85;
        scored.append({clip->id, clip->timelineStartFrame, score});
    }

    const QString threshold = number(minimum * 100);
    if (scored.isEmpty()) {
        QString message = QStringLiteral("Could not score clips — check that Analyze Project has run successfully.");
        if (!skipped.isEmpty())
            message += QStringLiteral(" (") + CountText::of(skipped.size(), u"clip")
                + QStringLiteral(" below confidence threshold ") + threshold + QStringLiteral("%)");
        return success(name, message, {}, skipped);
    }

    // Stable, so clips with equal scores keep storyline order and the earlier one ranks higher.
    // Confidence and both factors were checked above, so no NaN can upset the comparison.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    // Keeps a fifth of the scored clips, but at least 3 and at most 10: 12 clips keep 3, 30 keep 6
    // and 80 keep 10.
    const qsizetype kept = std::min<qsizetype>(std::max<qsizetype>(qsizetype(double(scored.size()) * 0.2), 3), 10);
    // The second minimum matters for short lists: with two scored clips, resizing to 3 would add
    // an empty entry that then got a marker.
    scored.resize(std::min(kept, scored.size()));
    // Half a second, cut to whole frames and never less than one: 12 frames at 24 fps, 14 at
    // 29.97.
    const qint64 length = std::max<qint64>(qint64(fps(timeline) * 0.5), 1);

    QList<QString> affected;
    store.beginTransaction();
    for (qsizetype k = 0; k < scored.size(); ++k) {
        const Clip marker = highlightMarker(scored.at(k), k + 1, length);
        store.execute(std::make_shared<const AddClipCommand>(editTarget(store, timeline), marker, false));
        // The result lists the new markers, not the clips they point at.
        affected.append(marker.id);
    }
    store.commitTransaction(name, true);

    QString message = QStringLiteral("Detected ") + CountText::of(affected.size(), u"highlight moment")
        + QStringLiteral(" out of ") + CountText::of(candidates.size(), u"clip") + QStringLiteral(".");
    if (!skipped.isEmpty())
        message += QStringLiteral(" ") + QString::number(skipped.size()) + QStringLiteral(" skipped (below ")
            + threshold + QStringLiteral("% confidence).");
    return success(name, message, affected, skipped);
}

// Turns three learned values into text: pacing picks the genre and tempo, warmth the mood, and
// presence the advice on coverage. Nothing on the timeline changes.
AIEditResult musicStyleRecommendation(const Timeline& timeline, const AIEditIntent& intent)
{
    const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
    const double pacing = thresholds.pacingTargetMultiplier;
    const double presence = thresholds.musicPresenceTarget;
    const double warmth = thresholds.colorWarmthBias;

    // Each limit is exclusive, so a pacing of exactly 1.3 still gives pop, and exactly 0.8 falls
    // through to the orchestral choice.
    const QString genre = pacing > 1.3 ? QStringLiteral("hip-hop, trap, EDM")
        : pacing > 1.0                 ? QStringLiteral("pop, indie, upbeat electronic")
        : pacing > 0.8                 ? QStringLiteral("lo-fi, acoustic, ambient pop")
                                       : QStringLiteral("orchestral, ambient, cinematic score");
    // A bias of exactly 0.2 or -0.2 counts as neutral.
    const QString mood = warmth > 0.2 ? QStringLiteral("warm, uplifting, positive")
        : warmth < -0.2               ? QStringLiteral("cool, cinematic, atmospheric")
                                      : QStringLiteral("neutral, versatile, documentary-style");
    const QString percent = number(presence * 100);
    const QString presenceSentence = presence > 0.7 ? QStringLiteral("Music should be present for ") + percent
            + QStringLiteral("% of the timeline — use continuous tracks.")
                                                    : QStringLiteral("Sparse music is expected (") + percent
            + QStringLiteral("% target) — use short stingers or scene transitions.");
    // Counts connected clips whose role is exactly "music"; a music clip on the primary storyline
    // does not count.
    const auto tracks = std::count_if(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(),
                                      [](const Clip& c) { return c.details().semanticRole == u"music"; });
    const QString trackSentence = tracks > 0
        ? CountText::of(tracks, u"music track") + QStringLiteral(" already on timeline.")
        : QStringLiteral("No music tracks found on the timeline — add music via the Media Library.");
    // Pacing scales a base range of 80 to 130: a multiplier of 1.5 reads BPM 120–195.
    return success(intent.humanReadableName,
                   QStringLiteral("Music recommendation: ") + mood + QStringLiteral(" — genre: ") + genre
                       + QStringLiteral(" — BPM ") + number(80 * pacing) + QStringLiteral("–") + number(130 * pacing)
                       + QStringLiteral(". ") + presenceSentence + QStringLiteral(" ") + trackSentence);
}

// Adds a gain effect to the unprotected clips that lie wholly in the opening, then marks where the
// opening ends unless such a marker is already near. With no clip to lift it returns before the
// transaction opens, so no marker is added either.
AIEditResult strengthenHook(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const QString name = intent.humanReadableName;
    const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
    const double rate = fps(timeline);
    // The hook is never shorter than 5 seconds: a learned 3 becomes 5 and 8 stays 8. NaN needs its
    // own test because std::max with NaN as its first argument returns NaN.
    const double hookSeconds =
        std::isnan(thresholds.hookDurationSecs) ? 5.0 : std::max(thresholds.hookDurationSecs, 5.0);
    // At 30 fps a 5-second hook ends at frame 150. The cap is applied before the conversion to a
    // whole number.
    const qint64 hook = truncated(std::min(rate * hookSeconds, kMaxHookFrames));
    const QString seconds = number(std::min(hookSeconds, kMaxHookFrames));

    QList<QString> affected;
    // A clip must end by the hook's last frame to count: with a hook of 150, a clip from 100 to
    // 150 is lifted and one from 140 to 160 is left alone.
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && !isProtected(clip) && clip.timelineStartFrame + clip.durationFrames <= hook)
            affected.append(clip.id);
    if (affected.isEmpty())
        return success(name,
                       QStringLiteral("No clips found in the first ") + seconds
                           + QStringLiteral("s hook region; nothing was changed."));

    store.beginTransaction();
    for (const QString& id : std::as_const(affected))
        store.execute(std::make_shared<const AddEffectCommand>(editTarget(store, timeline), id, hookGain()));
    // Reads the timeline from the store again because the effects have just been added to it. A
    // snapshot built from the `timeline` passed in would lack them and undo them.
    if (const auto current = store.currentTimeline()) {
        const qint64 near = qint64(rate);
        // A marker named "Hook End" less than a second away stops another from being added, so
        // repeated runs do not pile up markers.
        const bool marked = std::any_of(current->markers.cbegin(), current->markers.cend(), [&](const Marker& m) {
            return std::abs(m.frame - hook) < near && m.name.startsWith(u"Hook End");
        });
        if (!marked) {
            Timeline after = *current;
            Marker marker;
            marker.id = newUuidString();
            marker.frame = hook;
            marker.name = QStringLiteral("Hook End (") + seconds + QStringLiteral("s)");
            marker.color = QStringLiteral("orange");
            marker.note = QStringLiteral("Creator style hook target.");
            after.markers.append(marker);
            // Puts the new marker in frame order; as it was appended last, it follows any marker
            // already on the same frame.
            std::stable_sort(after.markers.begin(), after.markers.end(),
                             [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
            store.execute(
                std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Hook Marker"), *current, after, true));
        }
    }
    store.commitTransaction(name, true);
    return success(name,
                   QStringLiteral("Hook strengthened: +2dB on ") + CountText::of(affected.size(), u"clip")
                       + QStringLiteral(" in the first ") + seconds + QStringLiteral("s. Hook-end marker placed."),
                   affected);
}

// Scores the middle frame of each usable video clip by place in the cut, shortness and origin,
// then adds a marker at the best three or fewer. No image is read, so the choice rests on timing
// alone.
AIEditResult thumbnailFrameExtraction(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const QString name = intent.humanReadableName;
    const double rate = fps(timeline);
    // The limit is exclusive: at 30 fps a clip of 15 frames is left out and one of 16 is taken.
    const qint64 shortest = qint64(rate * 0.5);
    QList<const Clip*> candidates;
    // The list is kept in a local because the candidates, and later the picks, point into it until
    // the last marker note is written.
    const QList<Clip> clips = allClips(timeline);
    for (const Clip& clip : clips)
        if (ClipKind::isVideo(clip.type) && clip.durationFrames > shortest && clip.assetId)
            candidates.append(&clip);
    if (candidates.isEmpty())
        return failure(
            QStringLiteral("No video clips with media assets found — add clips before extracting thumbnails."), name);

    // Positions are measured against the end of the last candidate, so clips that were filtered
    // out do not stretch the scale.
    qint64 end = 0;
    for (const Clip* clip : std::as_const(candidates))
        end = std::max(end, clip->timelineStartFrame + clip->durationFrames);
    struct Pick {
        const Clip* clip;
        qint64 frame;
        double score;
    };
    QList<Pick> picks;
    for (const Clip* clip : std::as_const(candidates)) {
        const qint64 middle = clip->timelineStartFrame + clip->durationFrames / 2;
        const double position = end > 0 ? double(middle) / double(end) : 0;
        // The first fifth earns the larger bonus, and the stretch from 65% up to 85% the smaller.
        const double bonus = position < 0.2 ? 0.35 : (position >= 0.65 && position < 0.85 ? 0.25 : 0);
        const double seconds = double(clip->durationFrames) / rate;
        // Shorter clips score higher, and this usually outweighs position. A 4-second clip not
        // made by AI, with its middle at 10%, gets 0.35 + 0.25 + 0.1 = 0.7; a 1-second AI clip
        // halfway through gets 1.0 and wins.
        const double brevity = seconds >= 0.1 ? 1 / seconds : 10;
        const double origin = clip->details().aiGenerated ? 0 : 0.1;
        picks.append({clip, middle, bonus + brevity + origin});
    }
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.score > b.score; });
    // The minimum keeps a shorter list as it is; growing it to three would add picks with no clip
    // behind them.
    picks.resize(std::min<qsizetype>(picks.size(), 3));

    QList<QString> affected;
    store.beginTransaction();
    for (const Pick& pick : std::as_const(picks)) {
        Marker marker;
        marker.id = newUuidString();
        marker.frame = pick.frame;
        marker.name = QStringLiteral("Thumbnail Candidate");
        marker.color = QStringLiteral("#b07ad8");
        marker.note =
            QStringLiteral("AI-selected thumbnail frame from clip \"") + pick.clip->name + QStringLiteral("\"");
        marker.kind = MarkerKind::chapter;
        store.execute(std::make_shared<const AddMarkerCommand>(editTarget(store, timeline), marker));
        affected.append(marker.id);
    }
    store.commitTransaction(name, true);
    return success(name,
                   QStringLiteral("Marked ") + CountText::of(picks.size(), u"thumbnail candidate frame")
                       + QStringLiteral(" — look for ◐ markers on the timeline. Export the "
                                        "best as a .jpg for YouTube."),
                   affected);
}

// Works out the lane each clip belongs to from its role, type and present layer, and moves those
// that sit elsewhere to that lane's home layer.
AIEditResult autoRelayer(EditorStore& store, const Timeline& timeline)
{
    const QString name = QStringLiteral("Auto-Relayer");
    // Taken before the first move, so the loop walks a fixed list while the store's timeline
    // changes.
    const QList<Clip> clips = allClips(timeline);
    const TimelineEditMode mode = store.viewState().editMode();
    QList<QString> affected;
    QList<QString> skipped;
    store.beginTransaction();
    for (const Clip& clip : clips) {
        const SemanticTrack track = resolveSemanticTrack(clip.details().semanticRole, clip.type, clip.layerIndex);
        const qint64 layer = homeLayer(track);
        // Three kinds of clip stay put: those that belong to the primary storyline, those already
        // on their home layer and sound that no lane claims. All are reported as skipped.
        if (track == SemanticTrack::primary || clip.layerIndex == layer || isUnroutedSound(clip)) {
            skipped.append(clip.id);
            continue;
        }
        // The start frame is passed back unchanged, so the command asks for a change of layer and
        // not of time.
        store.execute(std::make_shared<const MoveClipCommand>(editTarget(store, timeline), clip.id,
                                                              clip.timelineStartFrame, layer, mode));
        affected.append(clip.id);
    }
    store.commitTransaction(name, true);
    // The first message counts every clip on the timeline, including those left alone because no
    // lane claims them.
    const QString message = affected.isEmpty()
        ? QStringLiteral("All ") + CountText::of(clips.size(), u"clip") + QStringLiteral(" already on the right lane.")
        : QStringLiteral("Routed ") + CountText::of(affected.size(), u"clip")
            + QStringLiteral(" to their semantic lane.");
    return success(name, message, affected, skipped);
}

} // namespace oryn::AgentCreatorOperations
