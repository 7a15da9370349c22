/*
 * Prepares three edits: lowering music under transcribed speech, writing a speed ramp on one clip,
 * and setting one speed on many clips. Each prepare overload checks its numbers first and answers
 * with a ready failure when one is out of range; otherwise it returns a function that does the
 * work later on the store and timeline it is given. That function builds its result apart from the
 * store, then commits it in a single named transaction marked as AI. Failures, and runs that
 * change nothing, return before any transaction is opened.
 */
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/RetimeMode.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <charconv>
#include <cmath>

// Ducking music under speech, and the speed effects.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

// Each segment writes two points, and two more when normal speed fills the space before it, so
// this also bounds the stored ramp at fewer than 4000 points.
constexpr qsizetype kMaxRampSegments = 1000;
// The upper limit for a ramp segment and for a whole clip's speed alike.
constexpr double kMaxSpeed = 64;

// A stretch of speech in timeline frames, joined from words that lie close together.
struct SpeechRegion {
    qint64 start = 0;
    qint64 end = 0;
};

bool isLocked(const Clip& clip)
{
    const auto& constraints = clip.details().constraints;
    return constraints && constraints->locked;
}

/// One decimal rounded as C's printf rounds it (1.25 reads 1.2) whatever the
/// locale, then the times sign.
QString speedText(double speed)
{
    // Large enough for any double in fixed notation: the largest has 309 digits before the point.
    // This matters because SetSpeed formats its rate before checking its range.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, speed, std::chars_format::fixed, 1);
    return QString::fromLatin1(text, written.ptr - text) + QStringLiteral("×");
}

/// Adds one new effect to each clip and commits the whole as `name`, AI marked.
void addEffectToEach(EditorStore& store, const Timeline& timeline, const QList<QString>& clipIDs,
                     const std::function<Effect()>& make, const QString& name)
{
    // `make` runs once per clip, so each clip gets an effect with an id of its own.
    QList<std::pair<QString, Effect>> effects;
    for (const QString& id : clipIDs)
        effects.append({id, make()});
    store.beginTransaction();
    AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect"), true);
    store.commitTransaction(name, true);
}

/// Makes the clip's sound keep its pitch or follow the speed: the retime record
/// the Retime editor writes carries that choice (without one the pitch follows
/// the speed, as on tape). Its speed and direction follow the clip's.
void keepPitchChoice(Clip& clip, bool preservePitch)
{
    QList<Effect>& effects = clip.editDetails().effects;
    // Only an enabled record counts. A disabled one is left as it is, and a new record may be
    // added beside it.
    const auto found = std::find_if(effects.begin(), effects.end(),
                                    [](const Effect& e) { return e.enabled && e.type == EffectTypeName::videoRetime; });
    if (found == effects.end() && !preservePitch)
        return;
    // Defaults for a clip without a record, or whose stored text is missing or does not decode. A
    // record that decodes replaces them whole, so its other choices, such as the quality, survive.
    ClipRetimingSettings settings;
    settings.quality = RetimeQuality::frame;
    if (found != effects.end()) {
        const CodableValue stored = found->parameters.value(QStringLiteral("settingsJSON"));
        if (const QString* text = stored.asString())
            settings = decodeValue<ClipRetimingSettings>(text->toUtf8()).value_or(settings);
    }
    // Speed and direction are taken from the clip and overwrite what the record held, so the
    // clip's new speed must be set before this function is called.
    settings.speed = clip.details().speed.value_or(1.0);
    settings.reversed = clip.details().reversed.value_or(false);
    settings.preservePitch = preservePitch;
    const auto json = encodeValue(settings);
    // When the settings cannot be encoded, the clip's effects stay as they were.
    if (!json)
        return;
    Effect record;
    if (found != effects.end()) {
        // Starting from the existing record keeps its id and the parameters not rewritten below.
        record = *found;
    } else {
        record.id = newUuidString();
        record.type = EffectTypeName::videoRetime;
        record.enabled = true;
    }
    // Speed and direction are held twice, inside the JSON and as plain parameters. They are
    // written together from the same settings so that the two agree.
    record.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*json)));
    record.parameters.insert(QStringLiteral("speed"), CodableValue(settings.speed));
    record.parameters.insert(QStringLiteral("reversed"), CodableValue(settings.reversed));
    if (found != effects.end())
        *found = record;
    else
        effects.append(record);
}

} // namespace

// Joins the transcript's words into speech regions, then gives each unlocked, enabled music, sfx
// or ambience clip that meets a region a new set of volume keyframes. Only connected clips are
// considered, never the storyline.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AudioSpeechDuck& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.duckDB, -96, 12, QStringLiteral("The duck level in dB")))
        return AgentResults::ready(failure(*refused));
    if (const auto refused = AgentChecks::number(edit.fadeInSec, 0, 60, QStringLiteral("The fade-in in seconds")))
        return AgentResults::ready(failure(*refused));
    if (const auto refused = AgentChecks::number(edit.fadeOutSec, 0, 60, QStringLiteral("The fade-out in seconds")))
        return AgentResults::ready(failure(*refused));
    // The returned function runs later, so it holds copies instead of references to the edit and
    // the request.
    const AIEditKinds::AudioSpeechDuck duck = edit;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([duck, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const auto& graph = store.analysis().perceptionGraph();
        QList<TranscriptWord> words = graph ? graph->transcriptWords : QList<TranscriptWord>{};
        if (words.isEmpty())
            return failure(
                QStringLiteral("No transcript found. Transcribe dialogue first so speech regions can be detected."),
                name);
        const double rate = fps(timeline);
        // The joining below compares a word with the last region only, which works only when the
        // words come in order of their start.
        std::stable_sort(words.begin(), words.end(),
                         [](const TranscriptWord& a, const TranscriptWord& b) { return a.startFrame < b.startFrame; });
        // Half a second, in whole frames. At 30 fps this is 15: after a word ending at frame 100,
        // one starting at 115 extends the region and one starting at 116 opens a new one.
        const qint64 tolerance = qint64(rate * 0.5);
        QList<SpeechRegion> regions;
        for (const TranscriptWord& word : std::as_const(words)) {
            if (!regions.isEmpty() && frames::minus(word.startFrame, regions.last().end) <= tolerance) {
                // The larger end is kept because a word may end before the one it follows, and the
                // region must not shrink.
                regions.last().end = std::max(regions.last().end, word.endFrame);
                continue;
            }
            regions.append({word.startFrame, word.endFrame});
        }
        static const QSet<QString> roles{QStringLiteral("music"), QStringLiteral("sfx"), QStringLiteral("ambience")};
        // Positions, not pointers: the working copy made below has its clips in the same order, so
        // one index serves both timelines.
        QList<qsizetype> ducked;
        for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i) {
            const Clip& clip = timeline.connectedClips.at(i);
            if (!clip.disabled && !isLocked(clip) && roles.contains(clip.details().semanticRole.value_or(QString())))
                ducked.append(i);
        }
        if (ducked.isEmpty())
            return failure(QStringLiteral("No music or SFX clips found to duck. Add background music first."), name);
        // Decibels to linear amplitude: 0 dB gives 1, -20 dB gives 0.1. The result is the volume
        // written during speech, not a factor applied to the clip's own level.
        const double volume = std::pow(10.0, duck.duckDB / 20.0);
        // At least one frame, so that even with a fade of 0 seconds the ramp begins a frame ahead
        // of the speech. The fade-out gets the same minimum.
        const qint64 fadeIn = std::max<qint64>(qint64(duck.fadeInSec * rate), 1);
        const qint64 fadeOut = std::max<qint64>(qint64(duck.fadeOutSec * rate), 1);
        Timeline after = timeline;
        QList<QString> affected;
        for (const qsizetype i : std::as_const(ducked)) {
            const Clip& clip = timeline.connectedClips.at(i);
            const qint64 s = clip.timelineStartFrame;
            const qint64 e = frames::plus(s, clip.durationFrames);
            const double level = clip.details().audio.volume;
            QList<VolumeKeyframe> keys;
            using Curve = VolumeKeyframe::KeyframeCurve;
            for (const SpeechRegion& region : std::as_const(regions)) {
                // Keyframes count from the clip's start. For a clip over 100 to 400, speech from
                // 200 to 260 and fades of 15 and 30 frames, the keys fall at 85 (clip level), 100
                // and 160 (ducked) and 190 (clip level). Both outer keys are held within the clip.
                const qint64 duckStart = std::max(s, frames::minus(region.start, fadeIn));
                const qint64 duckEnd = std::min(frames::plus(region.end, fadeOut), e);
                // Ranges that merely touch do not overlap, so a fade that ends exactly where the
                // clip starts adds no keys.
                if (!(duckStart < e && s < duckEnd))
                    continue;
                keys.append({newUuidString(), duckStart - s, level, Curve::smooth});
                keys.append({newUuidString(), frames::minus(region.start, s), volume, Curve::smooth});
                keys.append({newUuidString(), frames::minus(region.end, s), volume, Curve::linear});
                keys.append({newUuidString(), duckEnd - s, level, Curve::smooth});
            }
            // Music that no speech overlaps keeps its own automation.
            if (keys.isEmpty())
                continue;
            // Keys are added region by region. Where the fades are longer than the pause between
            // two regions, the later region's first key can precede the earlier one's last, so the
            // list is put in frame order here.
            std::stable_sort(keys.begin(), keys.end(),
                             [](const VolumeKeyframe& a, const VolumeKeyframe& b) { return a.frame < b.frame; });
            // The new keys replace all volume automation the clip had.
            after.connectedClips[i].editDetails().audio.volumeKeyframes = keys;
            affected.append(clip.id);
        }
        // Speech that misses every candidate clip is reported as a success without affected clips,
        // and no step is recorded.
        if (affected.isEmpty())
            return success(name,
                           QStringLiteral("No music/SFX track plays during the ")
                               + CountText::of(regions.size(), u"speech window")
                               + QStringLiteral("; nothing was changed."));
        store.beginTransaction();
        // One snapshot holds the change to all the ducked clips, so they are applied together.
        store.execute(std::make_shared<const TimelineSnapshotCommand>(name, timeline, after, true));
        store.commitTransaction(name, true);
        const qsizetype n = affected.size();
        const qsizetype r = regions.size();
        return success(name,
                       QStringLiteral("Ducked ") + CountText::of(n, u"music/SFX track") + QStringLiteral(" during ")
                           + CountText::of(r, u"speech window") + u'.',
                       affected);
    });
}

// Checks the segments up front, then turns them into a list of speed points stored as JSON in a
// single speed ramp effect on the clip.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SpeedRamp& edit, const AgentRequest& request)
{
    if (edit.segments.size() > kMaxRampSegments)
        return AgentResults::ready(failure(QStringLiteral("A speed ramp takes at most ")
                                           + CountText::of(kMaxRampSegments, u"segment") + QStringLiteral(".")));
    for (const SpeedRampSegment& segment : edit.segments) {
        if (const auto refused =
                AgentChecks::number(segment.startFraction, 0, 1, QStringLiteral("A segment's start fraction")))
            return AgentResults::ready(failure(*refused));
        // The lower bound is the segment's own start, so a segment may have no length but cannot
        // run backwards.
        if (const auto refused = AgentChecks::number(segment.endFraction, segment.startFraction, 1,
                                                     QStringLiteral("A segment's end fraction")))
            return AgentResults::ready(failure(*refused));
        // Zero is accepted here, whereas SetSpeed asks for at least 0.01.
        if (const auto refused = AgentChecks::number(segment.speed, 0, kMaxSpeed, QStringLiteral("A segment's speed")))
            return AgentResults::ready(failure(*refused));
    }
    // Comparing neighbours is enough, since each segment's end is already known not to precede its
    // start. Segments may touch: one ending at 0.5 can be followed by one starting at 0.5.
    for (qsizetype i = 1; i < edit.segments.size(); ++i)
        if (edit.segments.at(i).startFraction < edit.segments.at(i - 1).endFraction)
            return AgentResults::ready(
                failure(QStringLiteral("A speed ramp's segments must follow one another without overlapping.")));
    const AIEditKinds::SpeedRamp ramp = edit;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([ramp, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        // Looked up in the timeline given when the edit is applied, so a clip that is not in it is
        // reported here and not while preparing.
        const Clip* clip = findClip(timeline, ramp.clipID);
        if (!clip)
            return failure(QStringLiteral("Clip not found for variable speed."));
        if (!ClipKind::isVideo(clip->type))
            return failure(QStringLiteral("Variable speed only applies to video clips."));
        // The ramp is written as the speed ramp editor writes it, as points on the
        // clip's length that the time map plays: each segment holds its speed from
        // its start to its end, and between segments the clip plays at normal speed.
        QList<SpeedRampPoint> points;
        QStringList speeds;
        // The end of the last segment written, which is where a stretch at normal speed would
        // begin.
        double reached = 0;
        for (const SpeedRampSegment& segment : ramp.segments) {
            const bool easeIn =
                segment.easing == SpeedRampEasing::easeIn || segment.easing == SpeedRampEasing::easeInOut;
            const bool easeOut =
                segment.easing == SpeedRampEasing::easeOut || segment.easing == SpeedRampEasing::easeInOut;
            // Segments 0 to 0.25 at 2 and 0.5 to 1 at 0.5 give the points (0, 2), (0.25, 2),
            // (0.25, 1), (0.5, 1), (0.5, 0.5) and (1, 0.5). Two points at one position make the
            // speed jump there. No filler is written before the first segment or after the last.
            if (!points.isEmpty() && segment.startFraction > reached) {
                points.append(SpeedRampPoint{newUuidString(), reached, 1.0, false, false});
                points.append(SpeedRampPoint{newUuidString(), segment.startFraction, 1.0, false, false});
            }
            // Easing in marks the segment's first point and easing out its last, each setting both
            // of that point's flags.
            points.append(SpeedRampPoint{newUuidString(), segment.startFraction, segment.speed, easeIn, easeIn});
            points.append(SpeedRampPoint{newUuidString(), segment.endFraction, segment.speed, easeOut, easeOut});
            reached = segment.endFraction;
            speeds.append(speedText(segment.speed));
        }
        // Encoded before the store is touched, so a failure here leaves nothing to undo.
        const auto pointsText = encodeValue(points);
        if (!pointsText)
            return failure(QStringLiteral("The speed ramp could not be written."));
        const auto make = [&] {
            Effect effect;
            effect.id = newUuidString();
            effect.type = EffectTypeName::speedRamp;
            effect.enabled = true;
            effect.parameters.insert(QStringLiteral("mode"), CodableValue(rawValue(RetimeMode::variableSpeed)));
            effect.parameters.insert(QStringLiteral("pointCount"), CodableValue(double(points.size())));
            effect.parameters.insert(QStringLiteral("pointsJSON"), CodableValue(QString::fromUtf8(*pointsText)));
            return effect;
        };
        addEffectToEach(store, timeline, {clip->id}, make, name);
        return success(name,
                       QStringLiteral("Variable speed applied to ") + clip->name + QStringLiteral(": ")
                           + speeds.join(QStringLiteral(" → ")),
                       {clip->id});
    });
}

// Retimes the listed video clips in one working copy and sorts every candidate into changed,
// already at that speed, or protected, so that the answer can account for each.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SetSpeed& edit, const AgentRequest& request)
{
    // Made before the check because the refusal carries this name too.
    const QString name = QStringLiteral("Set Speed to ") + speedText(edit.rate);
    if (const auto refused = AgentChecks::number(edit.rate, 0.01, kMaxSpeed, QStringLiteral("The speed")))
        return AgentResults::ready(failure(*refused, name));
    const AIEditKinds::SetSpeed speed = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([speed, name, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        // An empty list means every video clip in the timeline.
        const QSet<QString> listed(speed.clipIDs.cbegin(), speed.clipIDs.cend());
        QList<QString> targets;
        qsizetype guarded = 0;
        for (const Clip& clip : allClips(timeline)) {
            if (!ClipKind::isVideo(clip.type) || (!listed.isEmpty() && !listed.contains(clip.id)))
                continue;
            if (respect && isProtected(clip))
                ++guarded;
            else
                targets.append(clip.id);
        }
        // When protected clips are all that was found, the run goes on to the later answer, which
        // says how many there were.
        if (targets.isEmpty() && guarded == 0)
            return failure(QStringLiteral("No video clips to speed change."), name);
        // The clip is retimed as the Retime menu retimes it: its speed and its length.
        // Every clip changes in one working copy, found through one index: one
        // snapshot for the whole set, not a timeline copy and a search per clip.
        const double rate = fps(timeline);
        Timeline after = timeline;
        // The index works on the copy, so it is built after the copy is made, and writes through
        // it leave `timeline` as it was for the snapshot's earlier state.
        TimelineClipIndex index(after);
        QList<QString> affected;
        qsizetype already = 0;
        for (const QString& id : std::as_const(targets)) {
            // Copied by value to keep the earlier state for the comparison below. `peek` serves
            // for reading; `find` is called only once a clip is known to have changed.
            const Clip was = *index.peek(id);
            Clip now = was;
            // The speed is set first because keepPitchChoice reads it back from the clip. Passing
            // the present direction keeps a reversed clip reversed.
            SetClipSpeedCommand::applyTo(now, speed.rate, was.details().reversed.value_or(false));
            keepPitchChoice(now, speed.preservePitch);
            // A clip whose length and time map come out unchanged is only counted, so it is not
            // written to the copy or listed as affected.
            if (now.durationFrames == was.durationFrames && ClipTimeMap::of(now, rate) == ClipTimeMap::of(was, rate)) {
                ++already;
                continue;
            }
            *index.find(id) = std::move(now);
            affected.append(id);
        }
        // Shared by the failure and the success text, for example "2 already at 2.0×, 1
        // protected".
        QStringList rest;
        if (already > 0)
            rest << QString::number(already) + QStringLiteral(" already at ") + speedText(speed.rate);
        if (guarded > 0)
            rest << QString::number(guarded) + QStringLiteral(" protected");
        // The reasons cannot be empty here: each target is either affected or counted as already
        // there, and having neither targets nor protected clips was answered above.
        if (affected.isEmpty())
            return failure(QStringLiteral("Nothing was retimed: ") + rest.join(QStringLiteral(", ")) + u'.', name);
        store.beginTransaction();
        store.execute(std::make_shared<const TimelineSnapshotCommand>(name, timeline, after, true));
        store.commitTransaction(name, true);
        QString message = QStringLiteral("Speed set to ") + speedText(speed.rate) + QStringLiteral(" on ")
            + CountText::of(affected.size(), u"clip") + QStringLiteral(", pitch ")
            + (speed.preservePitch ? QStringLiteral("preserved") : QStringLiteral("shifted")) + u'.';
        if (!rest.isEmpty())
            message += u' ' + rest.join(QStringLiteral(", ")) + u'.';
        return success(name, message, affected);
    });
}

} // namespace oryn
