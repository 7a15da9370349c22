/*
 * Prepares whole-programme edits in two stages: each prepare method returns a future for a
 * function that later receives the store and a timeline and does the work. Requests with numeric
 * limits are checked in the first stage, so a refusal comes back before the store is touched. The
 * highlight reel also waits for the perception graph, whose shots it scores and matches to
 * storyline clips by overlap. Music and voice-over share one clip builder and differ in how they
 * set length, start and layer. The platform edit looks up a rule set, then reports on length and
 * replaces reframe records.
 */
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/AI/ProductionStyle.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Foundation/WordCase.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

// Shaping the programme as a whole: a highlight reel of the best-scoring shots,
// requests for a generated music bed and voice-over, and the checks and reframe
// records a publishing platform asks for. The generated clips carry their
// request as an effect record and name no media yet.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentChecks::decimal;
using AgentResults::failure;
using AgentResults::success;

/// The longest generated clip or highlight reel, in seconds: a day.
constexpr double kMaxSeconds = 24 * 60 * 60;

// The weights of each style add up to 1, so inputs from 0 to 1 give a score in the same range. For
// tension 0.8, density 0.5 and motion 0.2, energetic gives 0.5, cinematic 0.71 and balanced 0.635.
double highlightScore(const PerceptionShot& shot, AIIntentHighlightStyle style)
{
    const double t = shot.tensionScore;
    const double s = shot.subjectDensity;
    const double m = shot.motionLevel;
    double score = 0;
    switch (style) {
    case AIIntentHighlightStyle::energetic: score = 0.4 * t + 0.4 * m + 0.2 * s; break;
    // Motion counts in reverse here: a still shot earns the full 0.2 and a shot at motion 1 earns
    // nothing from it.
    case AIIntentHighlightStyle::cinematic: score = 0.5 * t + 0.3 * s + 0.2 * (1 - m); break;
    // The fixed 0.15 gives even a shot with all scores at zero some weight, which matters when the
    // result is held against the minimum.
    case AIIntentHighlightStyle::balanced: score = 0.35 * t + 0.35 * s + 0.15 * m + 0.15; break;
    }
    // A score that is not a number is never chosen and keeps the sort well ordered.
    return std::isnan(score) ? -std::numeric_limits<double>::infinity() : score;
}

// The ids stand in the order they were picked, best shot first, which need not be their order on
// the timeline.
struct ReelPick {
    QList<QString> selected;
    // Counts whole clips, even where a shot covers just a part of one.
    qint64 totalFrames = 0;
};

/// The storyline clips that cover the best shots, best first, until `target`
/// frames are reached or the scores fall under `minimum`.
ReelPick pickHighlights(const PerceptionGraph& graph, const Timeline& timeline, AIIntentHighlightStyle style,
                        qint64 target, double minimum)
{
    // The pairs point into `graph.shots`, so the graph must stay unchanged while they are in use.
    QList<std::pair<double, const PerceptionShot*>> candidates;
    candidates.reserve(graph.shots.size());
    for (const PerceptionShot& shot : graph.shots)
        candidates.append({highlightScore(shot, style), &shot});
    // Shots with equal scores keep the graph's order, so the same input gives the same reel.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ReelPick pick;
    QSet<QString> chosen;
    for (const auto& [score, shot] : std::as_const(candidates)) {
        // A threshold that is not a number lets no shot through.
        if (!(score >= minimum) || pick.totalFrames >= target)
            break;
        // One shot may bring in several clips, and the target is not looked at again until the
        // next shot. With a target of 300 frames and two clips of 200, the total ends at 400. A
        // clip already chosen for a better shot is skipped and not counted twice.
        for (const Clip& clip : timeline.primaryStoryline) {
            if (ClipKind::isGap(clip.type) || chosen.contains(clip.id))
                continue;
            // Ends are exclusive on both sides: a clip over frames 0–50 does not overlap a shot
            // over 50–90.
            if (clip.timelineStartFrame < shot->endFrame
                && shot->startFrame < clip.timelineStartFrame + clip.durationFrames) {
                chosen.insert(clip.id);
                pick.selected.append(clip.id);
                pick.totalFrames += clip.durationFrames;
            }
        }
    }
    return pick;
}

/// A generated sound clip on no parent, carrying `request`.
Clip generatedAudio(const QString& id, const QString& assetID, const QString& name, qint64 start, qint64 duration)
{
    Clip clip;
    clip.id = id;
    clip.type = NLEClipType::audio;
    clip.assetId = assetID;
    clip.name = name;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    // The source range starts at 0 and is as long as the clip, so timeline frames and source
    // frames match one to one.
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.editDetails().aiGenerated = true;
    return clip;
}

/// The non-empty pieces of `script` between single spaces (other white space
/// joins words).
qsizetype wordCount(const QString& script)
{
    // A word is counted when its first character is met, so runs of spaces add nothing. An empty
    // script gives 0, and two words parted by two spaces give 2.
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : script) {
        if (c == u' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

// An empty field switches its step off: no limit means no length check, no aspect means no
// reframe, and no note adds no text.
struct PlatformRules {
    QString displayName;
    std::optional<qint64> limitSeconds;
    /// None keeps 16:9.
    std::optional<QString> aspect;
    std::optional<QString> note;
};

PlatformRules rulesFor(const QString& platform)
{
    const QString shortForm =
        QStringLiteral("Short-form optimization: hook must be in first 2s, cut frequency ≥ 30/min");
    const QString vertical = QStringLiteral("9:16");
    // A platform name that is not recognised is treated as YouTube, which has no limit, aspect or
    // note, so such a request changes no clip.
    switch (enumFromRaw<TargetPlatform>(platform).value_or(TargetPlatform::youtube)) {
    case TargetPlatform::youtube: break;
    case TargetPlatform::reels: return {QStringLiteral("Instagram Reels"), 90, vertical, shortForm};
    case TargetPlatform::shorts: return {QStringLiteral("YouTube Shorts"), 60, vertical, shortForm};
    case TargetPlatform::tiktok: return {QStringLiteral("TikTok"), 180, vertical, shortForm};
    case TargetPlatform::linkedin:
        return {QStringLiteral("LinkedIn"), 600, QStringLiteral("1:1"),
                QStringLiteral("Professional format: clean lower thirds, moderate pacing")};
    // Has a length limit but no aspect, so this platform can bring a remark about length and never
    // a reframe.
    case TargetPlatform::x: return {QStringLiteral("X / Twitter"), 140, std::nullopt, std::nullopt};
    case TargetPlatform::custom: return {QStringLiteral("Custom"), std::nullopt, std::nullopt, std::nullopt};
    }
    return {QStringLiteral("YouTube"), std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::HighlightReel& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Highlight Reel");
    if (const auto refused =
            AgentChecks::number(edit.targetDurationSec, 0, kMaxSeconds, QStringLiteral("The highlight reel's length")))
        return AgentResults::ready(failure(*refused, name));
    // The values needed later are copied into locals, because the function handed on runs after
    // `edit` and `request` may be gone.
    const AIIntentHighlightStyle style = edit.style;
    const double rate = fps(request.timeline);
    // Fractions of a frame are cut off; 12.5 seconds at 30 frames a second is 375 frames. The
    // length was checked against its upper bound first, which keeps the product small enough for
    // the cast.
    const qint64 target = qint64(rate * edit.targetDurationSec);
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::afterGraph(request, true, [=](const PerceptionGraph& graph) -> AgentApply {
        return [graph, style, rate, target, respect, name](EditorStore& store, const Timeline& timeline) {
            // The threshold is read when the edit is applied, so a value learned since the request
            // was prepared takes effect.
            const double minimum = LearningModuleStore::shared().resolveThresholds().highlightMinConfidence;
            const ReelPick pick = pickHighlights(graph, timeline, style, target, minimum);
            // Leaving here before any change matters: with nothing selected, the step below would
            // switch off the storyline's unprotected clips.
            if (pick.selected.isEmpty())
                return failure(
                    QStringLiteral("No highlight moments found. Run Analyze Project or lower the highlight threshold."),
                    name);
            // Everything else on the storyline is switched off, as one change.
            const QSet<QString> selected(pick.selected.cbegin(), pick.selected.cend());
            QSet<QString> off;
            // Gaps are left as they are, and protected clips stay on when the request asks for
            // that, even though they are not part of the selection.
            for (const Clip& clip : timeline.primaryStoryline)
                if (!ClipKind::isGap(clip.type) && !selected.contains(clip.id) && !(respect && isProtected(clip)))
                    off.insert(clip.id);
            store.beginTransaction();
            // The ids come from the timeline passed in, but the change is made on the store's
            // current one and starts from its state. Clips are matched by id, so one that has
            // since gone is simply passed over.
            if (const auto current = store.currentTimeline()) {
                Timeline after = *current;
                for (Clip& clip : after.primaryStoryline)
                    if (off.contains(clip.id))
                        clip.disabled = true;
                // No command is run when the clips concerned were already off, though the result
                // still reports the selection.
                if (after != *current)
                    store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Disable Clip"),
                                                                                  *current, after, false));
            }
            store.commitTransaction(QStringLiteral("Edit"), false);
            return success(name,
                           QStringLiteral("Selected ") + CountText::of(pick.selected.size(), u"highlight clip")
                               + QStringLiteral(" (~") + AgentChecks::fixed(double(pick.totalFrames) / rate, 0)
                               + QStringLiteral("s) in ") + rawValue(style) + QStringLiteral(" style."),
                           pick.selected);
        };
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AddMusicTrack& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Add Music Track");
    if (const auto refused = AgentChecks::number(edit.energyLevel, 0, 1, QStringLiteral("The music's energy")))
        return AgentResults::ready(failure(*refused, name));
    if (const auto refused =
            AgentChecks::number(edit.durationSeconds, 0, kMaxSeconds, QStringLiteral("The music track's length")))
        return AgentResults::ready(failure(*refused, name));
    const qint64 frames = qint64(edit.durationSeconds * fps(request.timeline));
    // The range check lets zero and tiny lengths through. At 30 frames a second, 0.02 seconds
    // comes to 0.6, is cut to 0 frames, and is refused here.
    if (frames < 1)
        return AgentResults::ready(failure(QStringLiteral("The music track must last at least one frame."), name));
    // Copied because `edit` is a reference and the lambda below outlives this call.
    const AIEditKinds::AddMusicTrack music = edit;
    return AgentResults::ready([music, frames, name](EditorStore& store, const Timeline&) {
        // The level as a whole percentage, so 0.5 becomes "50". The asset id, the clip's name and
        // the message share this text, while the effect record takes the level itself.
        const QString energy = QString::number(qint64(music.energyLevel * 100));
        Clip clip = generatedAudio(QStringLiteral("music_") + newUuidString().left(8),
                                   QStringLiteral("royalty_free_") + music.mood + QStringLiteral("_") + energy,
                                   QStringLiteral("Music — ") + WordCase::capitalisedWords(music.mood)
                                       + QStringLiteral(" (") + energy + QStringLiteral("% energy)"),
                                   0, frames);
        // One layer below the voice-over, which uses -1, so the two kinds of generated sound get
        // different layers.
        clip.layerIndex = -2;
        ClipDetails& details = clip.editDetails();
        details.audio.volume = 0.35;
        details.audio.role = QStringLiteral("music");
        details.semanticRole = QStringLiteral("background_music");
        details.effects.append(
            AgentEffects::record(EffectTypeName::musicGenerator,
                                 {{QStringLiteral("mood"), CodableValue(music.mood)},
                                  {QStringLiteral("energy"), CodableValue(decimal(music.energyLevel))},
                                  {QStringLiteral("source"), CodableValue(QStringLiteral("musicgen_local"))},
                                  {QStringLiteral("license"), CodableValue(QStringLiteral("royalty_free"))}},
                                 QStringLiteral("musicgen_") + newUuidString().left(6)));
        // The clip is inserted last, with its audio settings and effect record already in place,
        // so the store receives it complete.
        store.insertConnectedClip(clip);
        return success(name,
                       QStringLiteral("Added ") + music.mood + QStringLiteral(" music track at ") + energy
                           + QStringLiteral("% energy, ") + QString::number(qint64(music.durationSeconds))
                           + QStringLiteral("s duration."),
                       {clip.id});
    });
}

// Nothing is checked up front and no frame count is worked out here, since the length follows from
// the script and the frame rate when the edit is applied.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AutoVoiceover& edit, const AgentRequest&)
{
    const AIEditKinds::AutoVoiceover voiceover = edit;
    return AgentResults::ready([voiceover](EditorStore& store, const Timeline& timeline) {
        const qsizetype words = wordCount(voiceover.script);
        // Speech is reckoned at 150 words a minute, with 3 seconds as the least. A script of 300
        // words gets 120 seconds; one of 7 words would get 2.8 and is raised to 3, as is an empty
        // one.
        const double seconds = std::max(double(words) / 150 * 60, 3.0);
        // The voice starts with the first storyline clip, which need not lie at frame 0. An empty
        // storyline gives 0.
        const qint64 start =
            timeline.primaryStoryline.isEmpty() ? 0 : timeline.primaryStoryline.first().timelineStartFrame;
        // Uses the rate of the timeline passed in at this point, whereas the music track fixes its
        // frame count from the request's timeline beforehand.
        const qint64 frames = qint64(fps(timeline) * seconds);
        // The clip id and the asset id take separate random parts, so two voice-overs with the
        // same voice do not share an asset id.
        Clip clip =
            generatedAudio(QStringLiteral("vo_") + newUuidString().left(8),
                           QStringLiteral("tts_") + voiceover.voiceID + QStringLiteral("_") + newUuidString().left(6),
                           QStringLiteral("Voiceover — ") + voiceover.voiceID, start, frames);
        clip.layerIndex = -1;
        ClipDetails& details = clip.editDetails();
        details.audio.volume = 1.0;
        details.audio.role = QStringLiteral("dialogue");
        details.semanticRole = QStringLiteral("voiceover");
        details.effects.append(
            AgentEffects::record(EffectTypeName::textToSpeech,
                                 {{QStringLiteral("script"), CodableValue(voiceover.script)},
                                  {QStringLiteral("voiceID"), CodableValue(voiceover.voiceID)},
                                  {QStringLiteral("engine"), CodableValue(QStringLiteral("coqui_xtts_local"))},
                                  {QStringLiteral("language"), CodableValue(QStringLiteral("en"))}},
                                 QStringLiteral("tts_") + newUuidString().left(6)));
        store.insertConnectedClip(clip);
        return success(QStringLiteral("Auto Voiceover"),
                       QStringLiteral("Generated voiceover (") + CountText::of(words, u"word") + QStringLiteral(", ~")
                           + QString::number(qint64(seconds)) + QStringLiteral("s) with voice '") + voiceover.voiceID
                           + QStringLiteral("'."),
                       {clip.id});
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::OptimizeForPlatform& edit, const AgentRequest&)
{
    // Copied so that the lambda does not hold on to `edit`.
    const QString platform = edit.platform;
    return AgentResults::ready([platform](EditorStore& store, const Timeline& timeline) {
        const PlatformRules rules = rulesFor(platform);
        QList<QString> changes;
        if (rules.limitSeconds) {
            // The programme's length is the furthest end of its storyline clips, gaps and
            // switched-off clips included. With a limit of 90 seconds, an end at frame 2760 and 30
            // frames a second gives 92, which adds a remark and cuts nothing.
            qint64 end = 0;
            for (const Clip& clip : timeline.primaryStoryline)
                end = std::max(end, clip.timelineStartFrame + clip.durationFrames);
            const double seconds = double(end) / fps(timeline);
            if (seconds > double(*rules.limitSeconds))
                changes.append(QStringLiteral("Duration ") + QString::number(qint64(seconds))
                               + QStringLiteral("s exceeds ") + rules.displayName + QStringLiteral(" max of ")
                               + QString::number(*rules.limitSeconds) + QStringLiteral("s — flagged for trim"));
        }
        QList<QString> affected;
        if (rules.aspect) {
            const bool vertical = *rules.aspect == u"9:16";
            QMap<QString, CodableValue> parameters{{QStringLiteral("targetAspect"), CodableValue(*rules.aspect)},
                                                   {QStringLiteral("platform"), CodableValue(platform)}};
            // Subject tracking goes with 9:16 alone, so a 1:1 record has no such key.
            if (vertical)
                parameters.insert(QStringLiteral("subjectTracking"), CodableValue(QStringLiteral("true")));
            // The record is drawn: the clip's picture is cut to the platform's shape.
            // A clip with no picture of its own, or already cut so, is left alone.
            Timeline after = timeline;
            // The index finds clips in the copy `after`, which is edited while the loop walks the
            // untouched `timeline`. The index must not outlive that copy.
            TimelineClipIndex clips(after);
            qsizetype already = 0, noPicture = 0;
            for (const Clip& clip : timeline.primaryStoryline) {
                if (!ClipKind::isVideo(clip.type)) {
                    ++noPicture;
                    continue;
                }
                // These are the effects as they were before the edit, since they are read from
                // `timeline` and not from `after`.
                const QList<Effect>& effects = clip.details().effects;
                const auto own = std::find_if(effects.cbegin(), effects.cend(), [](const Effect& e) {
                    return e.enabled && e.type == EffectTypeName::platformReframe;
                });
                // The platform's name is not compared: a clip reframed to 9:16 for one short-form
                // platform counts as done for another. For 1:1 the tracking key is absent on both
                // sides, and two absent values compare equal. A record left over from 9:16 differs
                // in aspect and is replaced.
                if (own != effects.cend()
                    && own->parameters.value(QStringLiteral("targetAspect"))
                        == parameters.value(QStringLiteral("targetAspect"))
                    && own->parameters.value(QStringLiteral("subjectTracking"))
                        == parameters.value(QStringLiteral("subjectTracking"))) {
                    ++already;
                    continue;
                }
                const Effect record = AgentEffects::record(EffectTypeName::platformReframe, parameters,
                                                           QStringLiteral("reframe_") + clip.id + QStringLiteral("_")
                                                               + newUuidString().left(6));
                // Earlier reframe records are removed whether enabled or not, so the clip ends up
                // with exactly one. The new record goes to the end of the list, after the clip's
                // other effects.
                if (Clip* c = clips.find(clip.id)) {
                    QList<Effect>& list = c->editDetails().effects;
                    list.removeIf([](const Effect& e) { return e.type == EffectTypeName::platformReframe; });
                    list.append(record);
                }
                affected.append(clip.id);
            }
            // The reframes go into the store as one command from `timeline` to `after`, so they
            // are applied together. When no clip needs one, no transaction is opened.
            if (!affected.isEmpty()) {
                const QString step = QStringLiteral("Reframe to ") + *rules.aspect;
                store.beginTransaction();
                store.execute(std::make_shared<const TimelineSnapshotCommand>(step, timeline, after, true));
                store.commitTransaction(step, true);
                QString applied = QStringLiteral("Applied ") + *rules.aspect
                    + (vertical ? QStringLiteral(" reframe to ") : QStringLiteral(" crop to "))
                    + CountText::of(affected.size(), u"clip");
                // Clips left alone are named beside the count of changed ones, so the message does
                // not suggest that the whole storyline was reframed.
                if (already > 0)
                    applied += QStringLiteral(" (") + QString::number(already) + QStringLiteral(" already ")
                        + *rules.aspect + u')';
                if (noPicture > 0)
                    applied += QStringLiteral("; ") + QString::number(noPicture)
                        + QStringLiteral(" with no picture to reframe");
                changes.append(applied);
            } else if (already > 0) {
                // Reached when no clip was changed and at least one had the shape already. A
                // storyline without video clips adds no line here.
                changes.append(QStringLiteral("All ") + CountText::of(already, u"clip") + QStringLiteral(" already ")
                               + *rules.aspect);
            }
        }
        if (rules.note)
            changes.append(*rules.note);
        const QString name = QStringLiteral("Optimize for ") + rules.displayName;
        // A flag for trim and the platform's note change no clip: with nothing
        // reframed the run says so, and no count of zero passes for a change.
        if (affected.isEmpty())
            return success(name,
                           (changes.isEmpty() ? QStringLiteral("No platform-specific changes needed")
                                              : changes.join(QStringLiteral(". ")))
                               + QStringLiteral("; nothing was changed."));
        // The ids cover the reframed clips, not those skipped for having the shape already or
        // having no picture.
        return success(name, changes.join(QStringLiteral(". ")), affected);
    });
}

} // namespace oryn
