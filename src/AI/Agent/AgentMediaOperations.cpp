#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Analysis/ColorMatchEngine.h"
#include "Core/Engine/Analysis/SmartReframeEngine.h"
#include "Core/Engine/Picture/VerticalReframeNode.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QFileInfo>
#include <QSet>

#include <expected>

// The operations that look at media first: colour match and smart reframe. Each
// analyses every clip it needs in one job off the GUI thread, with no transaction
// open, and applies what it found to the clips still on the timeline afterwards.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

/// A clip to analyse and the file behind it.
struct MediaTarget {
    QString clipID;
    Clip clip;
    QString path;
};

/// What one colour-match job measured: the source, or why it could not be
/// measured, and each target (none where its sample failed).
struct ColorSamples {
    std::optional<ColorHistogram> source;
    QString sourceError;
    QList<std::optional<ColorHistogram>> targets;
};

/// The time of the clip's middle source frame, in seconds of its file.
double middleSeconds(const Clip& clip, double rate)
{
    const qint64 in = clip.sourceInFrame;
    const qint64 out = std::max(clip.sourceOutFrame, in);
    return double(in + (out - in) / 2) / rate;
}

void addEffects(EditorStore& store, const Timeline& timeline, const QList<std::pair<QString, Effect>>& effects,
                QList<QString>& affected, QList<QString>& skipped)
{
    for (const auto& [clipID, effect] : effects) {
        const Timeline target = editTarget(store, timeline);
        if (!findClip(target, clipID)) {
            // The clip went while its media was analysed.
            skipped.append(clipID);
            continue;
        }
        store.execute(std::make_shared<const AddEffectCommand>(target, clipID, effect));
        affected.append(clipID);
    }
}

/// The subject reframe that follows `frames`, keyed from the clip's own start.
Effect reframeEffect(const QList<FrameReframeData>& frames, qint64 start)
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::smartReframe;
    effect.enabled = true;
    // The analysis counts timeline frames; the picture path samples a
    // clip's keyframes from the clip's own start.
    for (const FrameReframeData& frame : frames) {
        const std::pair<const char*, double> values[] = {
            {"positionX", (frame.normalizedX - 0.5) * VerticalReframeNode::kSmartFrame.width()},
            {"positionY", (frame.normalizedY - 0.5) * VerticalReframeNode::kSmartFrame.height()},
            {"scale", frame.scale}};
        for (const auto& [parameter, value] : values) {
            Keyframe keyframe;
            keyframe.id = newUuidString();
            keyframe.parameter = QString::fromLatin1(parameter);
            keyframe.frame = frame.frame - start;
            keyframe.value = CodableValue(value);
            keyframe.interpolation = KeyframeInterpolation::linear;
            effect.keyframes.append(keyframe);
        }
    }
    return effect;
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ColorMatch& edit, const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    const Timeline& timeline = request.timeline;
    const double rate = fps(timeline);
    const Clip* source = findClip(timeline, edit.sourceClipID);
    const auto sourceAsset = source && request.store ? assetOf(*request.store, *source) : std::nullopt;
    if (!sourceAsset)
        return AgentResults::ready(failure(QStringLiteral("Source clip or asset not found."), name));
    const double sourceSeconds = middleSeconds(*source, rate);
    const QString sourcePath = sourceAsset->filePath;

    const QSet<QString> listed(edit.targetClipIDs.cbegin(), edit.targetClipIDs.cend());
    QList<MediaTarget> targets;
    QList<QString> skipped;
    for (const Clip& clip : allClips(timeline)) {
        const bool wanted = listed.isEmpty() ? (clip.id != source->id && clip.assetId) : listed.contains(clip.id);
        if (!wanted)
            continue;
        const auto asset = assetOf(*request.store, clip);
        if (!asset) {
            skipped.append(clip.id);
            continue;
        }
        targets.append({clip.id, clip, asset->filePath});
    }

    auto work = [sourcePath, sourceSeconds, targets, rate](JobContext& job) {
        ColorSamples samples;
        const auto measured = ColorMatchEngine::sample(sourcePath, sourceSeconds);
        if (!measured) {
            samples.sourceError = ColorMatchEngine::description(measured.error());
            return samples;
        }
        samples.source = *measured;
        for (const MediaTarget& target : targets) {
            if (job.isCancelled())
                break;
            const auto sampled = ColorMatchEngine::sample(target.path, middleSeconds(target.clip, rate));
            samples.targets.append(sampled ? std::optional<ColorHistogram>(*sampled) : std::nullopt);
        }
        return samples;
    };
    return FutureThen::after(
        request.jobs->start(std::move(work), request.job).future(),
        [name, targets, skipped](const ColorSamples& samples) -> AgentApply {
            if (!samples.source) {
                const QString message = samples.sourceError.isEmpty() ? QStringLiteral("Could not sample source color.")
                                                                      : samples.sourceError;
                return [name, message](EditorStore&, const Timeline&) { return failure(message, name); };
            }
            if (samples.targets.size() < targets.size())
                return [](EditorStore&, const Timeline&) { return failure(QStringLiteral("No active timeline.")); };
            QList<std::pair<QString, Effect>> effects;
            QList<QString> unmeasured;
            for (qsizetype i = 0; i < targets.size(); ++i) {
                // A target that could not be measured gets no match: it would not change its look.
                if (!samples.targets.at(i)) {
                    unmeasured.append(targets.at(i).clipID);
                    continue;
                }
                const ColorHistogram& measured = *samples.targets.at(i);
                Effect effect;
                effect.id = newUuidString();
                effect.type = EffectTypeName::colorMatch;
                effect.enabled = true;
                effect.parameters = ColorMatchEngine::matchParameters(*samples.source, measured);
                effects.append({targets.at(i).clipID, effect});
            }
            return [name, effects, skipped, unmeasured](EditorStore& store, const Timeline& now) {
                QList<QString> affected;
                QList<QString> passed = skipped + unmeasured;
                store.beginTransaction();
                addEffects(store, now, effects, affected, passed);
                if (affected.isEmpty()) {
                    store.rollbackTransaction();
                    return failure(QStringLiteral("No clip was colour-matched: none of the targets could be measured "
                                                  "or is still on the timeline. Nothing was changed."),
                                   name, passed);
                }
                store.commitTransaction(name, false);
                return success(name,
                               QStringLiteral("Applied color match to ") + CountText::of(affected.size(), u"clip")
                                   + QStringLiteral("."),
                               affected, passed);
            };
        });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SmartReframe& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Subject Reframe");
    const Timeline& timeline = request.timeline;
    const QSet<QString> listed(edit.clipIDs.cbegin(), edit.clipIDs.cend());
    QList<Clip> chosen;
    for (const Clip& clip : allClips(timeline))
        if (listed.isEmpty() ? bool(clip.assetId) : listed.contains(clip.id))
            chosen.append(clip);
    if (chosen.isEmpty())
        return AgentResults::ready(failure(QStringLiteral("No clips to reframe."), name));
    QList<MediaTarget> targets;
    QList<QString> skipped;
    for (const Clip& clip : std::as_const(chosen)) {
        const auto asset = request.store ? assetOf(*request.store, clip) : std::nullopt;
        if (!asset || !QFileInfo(asset->filePath).isFile()) {
            skipped.append(clip.id);
            continue;
        }
        targets.append({clip.id, clip, asset->filePath});
    }
    const double rate = timeline.frameRate;
    const ReframeSubjectType subject = edit.subjectType;
    auto work = [targets, rate, subject](JobContext& job) {
        const auto detector = SubjectDetector::shared();
        QList<QList<FrameReframeData>> found;
        for (const MediaTarget& target : targets) {
            if (job.isCancelled())
                break;
            found.append(SmartReframeEngine::run(target.path, target.clip, rate, subject, *detector, &job));
        }
        return found;
    };
    return FutureThen::after(
        request.jobs->start(std::move(work), request.job).future(),
        [name, targets, skipped](const QList<QList<FrameReframeData>>& found) -> AgentApply {
            if (found.size() < targets.size())
                return [name](EditorStore&, const Timeline&) {
                    return failure(QStringLiteral("No active timeline."), name);
                };
            QList<std::pair<QString, Effect>> effects;
            QList<QString> passed = skipped;
            qsizetype filled = 0;
            for (qsizetype i = 0; i < targets.size(); ++i) {
                const QList<FrameReframeData>& frames = found.at(i);
                if (frames.isEmpty()) {
                    passed.append(targets.at(i).clipID);
                    continue;
                }
                // A subject that fills the frame everywhere gives no zoom, and so no
                // new picture: nothing to record.
                if (std::none_of(frames.cbegin(), frames.cend(),
                                 [](const FrameReframeData& f) { return f.scale > 1.0 + 1e-6; })) {
                    passed.append(targets.at(i).clipID);
                    ++filled;
                    continue;
                }
                effects.append({targets.at(i).clipID, reframeEffect(frames, targets.at(i).clip.timelineStartFrame)});
            }
            return [name, effects, passed, filled](EditorStore& store, const Timeline& now) {
                Timeline after = now;
                TimelineClipIndex clips(after);
                QList<QString> affected;
                QList<QString> skippedNow = passed;
                for (const auto& [clipID, effect] : effects) {
                    // A clip's earlier subject reframe gives way to the new one, which
                    // alone is drawn.
                    Clip* const clip = clips.find(clipID);
                    if (clip) {
                        QList<Effect>& list = clip->editDetails().effects;
                        list.removeIf([](const Effect& e) { return e.type == EffectTypeName::smartReframe; });
                        list.append(effect);
                    }
                    const bool there = clip != nullptr;
                    (there ? affected : skippedNow).append(clipID);
                }
                QString rest;
                if (filled > 0)
                    rest = u' ' + QString::number(filled)
                        + QStringLiteral(" with a subject that already fills the frame.");
                if (affected.isEmpty())
                    return failure(QStringLiteral("No clip was reframed: no subject was found to follow.") + rest, name,
                                   skippedNow);
                store.beginTransaction();
                store.execute(std::make_shared<const TimelineSnapshotCommand>(name, now, after, true));
                store.commitTransaction(name, true);
                return success(name,
                               QStringLiteral("Subject reframe applied to ") + CountText::of(affected.size(), u"clip")
                                   + QStringLiteral(".") + rest,
                               affected, skippedNow);
            };
        });
}

} // namespace oryn
