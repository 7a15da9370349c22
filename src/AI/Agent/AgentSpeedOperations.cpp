#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Models/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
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

constexpr qsizetype kMaxRampSegments = 1000;
constexpr double kMaxSpeed = 64;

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
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, speed, std::chars_format::fixed, 1);
    return QString::fromLatin1(text, written.ptr - text) + QStringLiteral("×");
}

/// Adds one new effect to each clip and commits the whole as `name`, AI marked.
void addEffectToEach(EditorStore& store, const Timeline& timeline, const QList<QString>& clipIDs,
                     const std::function<Effect()>& make, const QString& name)
{
    QList<std::pair<QString, Effect>> effects;
    for (const QString& id : clipIDs)
        effects.append({id, make()});
    store.beginTransaction();
    AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect"), true);
    store.commitTransaction(name, true);
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AudioSpeechDuck& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.duckDB, -96, 12, QStringLiteral("The duck level in dB")))
        return AgentResults::ready(failure(*refused));
    if (const auto refused = AgentChecks::number(edit.fadeInSec, 0, 60, QStringLiteral("The fade-in in seconds")))
        return AgentResults::ready(failure(*refused));
    if (const auto refused = AgentChecks::number(edit.fadeOutSec, 0, 60, QStringLiteral("The fade-out in seconds")))
        return AgentResults::ready(failure(*refused));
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
        std::stable_sort(words.begin(), words.end(),
                         [](const TranscriptWord& a, const TranscriptWord& b) { return a.startFrame < b.startFrame; });
        const qint64 tolerance = qint64(rate * 0.5);
        QList<SpeechRegion> regions;
        for (const TranscriptWord& word : std::as_const(words)) {
            if (!regions.isEmpty() && frames::minus(word.startFrame, regions.last().end) <= tolerance) {
                regions.last().end = std::max(regions.last().end, word.endFrame);
                continue;
            }
            regions.append({word.startFrame, word.endFrame});
        }
        static const QSet<QString> roles{QStringLiteral("music"), QStringLiteral("sfx"), QStringLiteral("ambience")};
        QList<qsizetype> ducked;
        for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i) {
            const Clip& clip = timeline.connectedClips.at(i);
            if (!clip.disabled && !isLocked(clip) && roles.contains(clip.details().semanticRole.value_or(QString())))
                ducked.append(i);
        }
        if (ducked.isEmpty())
            return failure(QStringLiteral("No music or SFX clips found to duck. Add background music first."), name);
        const double volume = std::pow(10.0, duck.duckDB / 20.0);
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
                const qint64 duckStart = std::max(s, frames::minus(region.start, fadeIn));
                const qint64 duckEnd = std::min(frames::plus(region.end, fadeOut), e);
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
            std::stable_sort(keys.begin(), keys.end(),
                             [](const VolumeKeyframe& a, const VolumeKeyframe& b) { return a.frame < b.frame; });
            after.connectedClips[i].editDetails().audio.volumeKeyframes = keys;
            affected.append(clip.id);
        }
        if (!affected.isEmpty()) {
            store.beginTransaction();
            store.execute(std::make_shared<const TimelineSnapshotCommand>(name, timeline, after, true));
            store.commitTransaction(name, true);
        }
        const qsizetype n = affected.size();
        const qsizetype r = regions.size();
        return success(name,
                       QStringLiteral("Ducked ") + QString::number(n) + QStringLiteral(" music/SFX track")
                           + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" during ")
                           + QString::number(r) + QStringLiteral(" speech window")
                           + (r == 1 ? QString() : QStringLiteral("s")) + QStringLiteral("."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SpeedRamp& edit, const AgentRequest& request)
{
    if (edit.segments.size() > kMaxRampSegments)
        return AgentResults::ready(failure(QStringLiteral("A speed ramp takes at most ")
                                           + QString::number(kMaxRampSegments) + QStringLiteral(" segments.")));
    for (const SpeedRampSegment& segment : edit.segments) {
        if (const auto refused =
                AgentChecks::number(segment.startFraction, 0, 1, QStringLiteral("A segment's start fraction")))
            return AgentResults::ready(failure(*refused));
        if (const auto refused = AgentChecks::number(segment.endFraction, segment.startFraction, 1,
                                                     QStringLiteral("A segment's end fraction")))
            return AgentResults::ready(failure(*refused));
        if (const auto refused = AgentChecks::number(segment.speed, 0, kMaxSpeed, QStringLiteral("A segment's speed")))
            return AgentResults::ready(failure(*refused));
    }
    const AIEditKinds::SpeedRamp ramp = edit;
    const QString name = request.intent.humanReadableName;
    return AgentResults::ready([ramp, name](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const Clip* clip = findClip(timeline, ramp.clipID);
        if (!clip)
            return failure(QStringLiteral("Clip not found for variable speed."));
        if (clip->type != NLEClipType::video)
            return failure(QStringLiteral("Variable speed only applies to video clips."));
        CodableValue::Array segments;
        QStringList speeds;
        for (const SpeedRampSegment& segment : ramp.segments) {
            segments.append(CodableValue(CodableValue::Object{
                {QStringLiteral("start"), CodableValue(segment.startFraction)},
                {QStringLiteral("end"), CodableValue(segment.endFraction)},
                {QStringLiteral("speed"), CodableValue(segment.speed)},
                {QStringLiteral("easing"), CodableValue(rawValue(segment.easing))},
            }));
            speeds.append(speedText(segment.speed));
        }
        const auto make = [&] {
            Effect effect;
            effect.id = newUuidString();
            effect.type = EffectTypeName::speedRamp;
            effect.enabled = true;
            effect.parameters.insert(QStringLiteral("segments"), CodableValue(segments));
            return effect;
        };
        addEffectToEach(store, timeline, {clip->id}, make, name);
        return success(name,
                       QStringLiteral("Variable speed applied to ") + clip->name + QStringLiteral(": ")
                           + speeds.join(QStringLiteral(" → ")),
                       {clip->id});
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SetSpeed& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.rate, 0.01, kMaxSpeed, QStringLiteral("The speed")))
        return AgentResults::ready(failure(*refused));
    const AIEditKinds::SetSpeed speed = edit;
    const QString name = request.intent.humanReadableName;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([speed, name, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QSet<QString> listed(speed.clipIDs.cbegin(), speed.clipIDs.cend());
        bool anyTarget = false;
        QList<QString> affected;
        for (const Clip& clip : allClips(timeline)) {
            if (clip.type != NLEClipType::video || (!listed.isEmpty() && !listed.contains(clip.id)))
                continue;
            anyTarget = true;
            if (respect && isProtected(clip))
                continue;
            affected.append(clip.id);
        }
        if (!anyTarget)
            return failure(QStringLiteral("No video clips to speed change."));
        const auto make = [&] {
            Effect effect;
            effect.id = newUuidString();
            effect.type = EffectTypeName::speedChange;
            effect.enabled = true;
            effect.parameters.insert(QStringLiteral("rate"), CodableValue(speed.rate));
            effect.parameters.insert(QStringLiteral("preservePitch"), CodableValue(speed.preservePitch));
            return effect;
        };
        addEffectToEach(store, timeline, affected, make, name);
        return success(name,
                       QStringLiteral("Speed set to ") + speedText(speed.rate) + QStringLiteral(" on ")
                           + QString::number(affected.size()) + QStringLiteral(" clip(s), pitch ")
                           + (speed.preservePitch ? QStringLiteral("preserved") : QStringLiteral("shifted"))
                           + QStringLiteral("."),
                       affected);
    });
}

} // namespace oryn
