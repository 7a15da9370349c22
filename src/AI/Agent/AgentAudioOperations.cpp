#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

#include <QHash>

#include <algorithm>

// The timeline's sound: loudness normalisation, denoising and the dialogue edit
// that ducks every audible clip no speech overlaps. Each writes effect records
// marked as the AI's; none renders sound here.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentChecks::decimal;
using AgentResults::success;

/// Storyline then connected clips whose type is sound or whose level is above 0.
QList<Clip> audibleClips(const Timeline& timeline)
{
    QList<Clip> audible;
    for (const Clip& clip : allClips(timeline))
        if (clip.type == NLEClipType::audio || clip.details().audio.volume > 0)
            audible.append(clip);
    return audible;
}

Effect aiRecord(const QString& type, QMap<QString, CodableValue> parameters, const QString& displayName)
{
    parameters.insert(QStringLiteral("_name"), CodableValue(displayName));
    parameters.insert(QStringLiteral("_category"), CodableValue(QStringLiteral("AI")));
    return AgentEffects::record(type, std::move(parameters));
}

/// Adds a record made by `make` to every target that is not protected (when
/// protection is respected) as one step inside its own transaction "Edit"; the
/// ids of the clips that received one, a clip named twice twice.
QList<QString> addRecords(EditorStore& store, const Timeline& timeline, const QList<Clip>& targets, bool respect,
                          const QString& type, const std::function<Effect()>& make)
{
    QList<std::pair<QString, Effect>> records;
    for (const Clip& clip : targets)
        if (!(respect && isProtected(clip)))
            records.append({clip.id, make()});
    store.beginTransaction();
    const QList<QString> affected =
        AgentEffects::addToClips(store, timeline, records, QStringLiteral("Add Effect (") + type + u')', false);
    store.commitTransaction(QStringLiteral("Edit"), false);
    return affected;
}

struct SpeechRegion {
    qint64 start = 0;
    qint64 end = 0;
    QString speaker;
};

/// Frames of [start, end) that the speaker's segments cover.
qint64 spokenFrames(const PerceptionSpeaker& speaker, qint64 start, qint64 end)
{
    qint64 covered = 0;
    for (const SpeakerSegment& segment : speaker.segments) {
        const qint64 from = std::max(start, segment.startFrame);
        const qint64 to = std::min(end, segment.endFrame);
        if (to > from)
            covered += to - from;
    }
    return covered;
}

/// The label of the speaker whose segments cover most of the region (the first
/// of equals); empty when none overlaps it.
QString speakerOf(const PerceptionGraph& graph, qint64 start, qint64 end)
{
    QString label;
    qint64 best = 0;
    for (const PerceptionSpeaker& speaker : graph.speakers) {
        const qint64 covered = spokenFrames(speaker, start, std::max(end, start + 1));
        if (covered > best) {
            best = covered;
            label = speaker.label;
        }
    }
    return label;
}

/// Runs of words (timeline frames) no more than `gapLimit` frames after the end
/// of the region before them, each labelled with the graph speaker heard most in it.
QList<SpeechRegion> speechRegions(const QList<TranscriptWord>& words, qint64 gapLimit, const PerceptionGraph& graph)
{
    QList<SpeechRegion> regions;
    if (words.isEmpty())
        return regions;
    qint64 regionStart = words.first().startFrame;
    for (qsizetype k = 1; k < words.size(); ++k) {
        const TranscriptWord& word = words.at(k);
        const qint64 lastEnd = regions.isEmpty() ? 0 : regions.last().end;
        if (word.startFrame - lastEnd > gapLimit) {
            const TranscriptWord& previous = words.at(k - 1);
            regions.append({regionStart, previous.endFrame > 0 ? previous.endFrame : word.startFrame, {}});
            regionStart = word.startFrame;
        }
    }
    regions.append({regionStart, words.last().endFrame, {}});
    for (SpeechRegion& region : regions)
        region.speaker = speakerOf(graph, region.start, region.end);
    return regions;
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::NormalizeAudio& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Normalize Audio");
    if (const auto refused = AgentChecks::number(edit.targetLUFS, -70, 0, QStringLiteral("The loudness target")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    if (const auto refused = AgentChecks::number(edit.truePeak, -20, 0, QStringLiteral("The true-peak limit")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    const AIEditKinds::NormalizeAudio normalize = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([normalize, respect, name](EditorStore& store, const Timeline& timeline) {
        const QList<Clip> audible = audibleClips(timeline);
        if (audible.isEmpty())
            return success(name, QStringLiteral("No audio clips to normalize."));
        const QList<QString> affected =
            addRecords(store, timeline, audible, respect, QStringLiteral("audio_normalize"), [&] {
                return aiRecord(QStringLiteral("audio_normalize"),
                                {{QStringLiteral("targetLUFS"), CodableValue(normalize.targetLUFS)},
                                 {QStringLiteral("truePeakLimit"), CodableValue(normalize.truePeak)},
                                 {QStringLiteral("algorithm"), CodableValue(QStringLiteral("ITU-R_BS.1770-4"))}},
                                QStringLiteral("AI Loudness Normalize"));
            });
        return success(name,
                       QStringLiteral("Normalized ") + QString::number(affected.size()) + QStringLiteral(" clip(s) to ")
                           + QString::number(qint64(normalize.targetLUFS)) + QStringLiteral(" LUFS (peak: ")
                           + decimal(normalize.truePeak) + QStringLiteral(" dBTP)."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::DenoiseAudio& edit, const AgentRequest& request)
{
    const QString name = QStringLiteral("Denoise Audio");
    if (const auto refused =
            AgentChecks::number(edit.aggressiveness, 0, 1, QStringLiteral("The denoise aggressiveness")))
        return AgentResults::ready(AgentResults::failure(*refused, name));
    const AIEditKinds::DenoiseAudio denoise = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([denoise, respect, name](EditorStore& store, const Timeline& timeline) {
        const double floor = LearningModuleStore::shared().resolveThresholds().audioDenoiseFloorDB;
        QList<Clip> targets;
        if (denoise.clipIDs.isEmpty()) {
            targets = audibleClips(timeline);
        } else {
            for (const QString& id : denoise.clipIDs)
                if (const Clip* clip = findClip(timeline, id))
                    targets.append(*clip);
        }
        const QList<QString> affected =
            addRecords(store, timeline, targets, respect, QStringLiteral("audio_denoise"), [&] {
                return aiRecord(QStringLiteral("audio_denoise"),
                                {{QStringLiteral("aggressiveness"), CodableValue(denoise.aggressiveness)},
                                 {QStringLiteral("floorDB"), CodableValue(floor)},
                                 {QStringLiteral("preserveSpeech"), CodableValue(true)}},
                                QStringLiteral("AI Denoise"));
            });
        return success(name,
                       QStringLiteral("Denoised ") + QString::number(affected.size()) + QStringLiteral(" clip(s) at ")
                           + QString::number(qint64(denoise.aggressiveness * 100))
                           + QStringLiteral("% aggressiveness."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SmartDialogueEdit& edit,
                                                 const AgentRequest& request)
{
    const std::optional<QString> isolate = edit.isolateSpeaker;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::afterGraph(request, true, [isolate, respect](const PerceptionGraph& graph) -> AgentApply {
        return [graph, isolate, respect](EditorStore& store, const Timeline& timeline) {
            const QList<SpeechRegion> all =
                speechRegions(store.analysis().transcriptWords(), wholeFps(timeline), graph);
            QList<SpeechRegion> kept;
            for (const SpeechRegion& region : all)
                if (!isolate || region.speaker.contains(*isolate, Qt::CaseInsensitive))
                    kept.append(region);
            const double duck = LearningModuleStore::shared().resolveThresholds().speechDuckLevelDB;
            QList<Clip> quiet;
            for (const Clip& clip : audibleClips(timeline)) {
                const qint64 start = clip.timelineStartFrame;
                const qint64 end = start + clip.durationFrames;
                const bool speech = std::any_of(kept.cbegin(), kept.cend(), [&](const SpeechRegion& region) {
                    return region.start < end && start < region.end;
                });
                if (!speech)
                    quiet.append(clip);
            }
            const QList<QString> affected =
                addRecords(store, timeline, quiet, respect, QStringLiteral("audio_duck"), [&] {
                    return aiRecord(QStringLiteral("audio_duck"), {{QStringLiteral("duckDB"), CodableValue(duck)}},
                                    QStringLiteral("AI Dialogue Duck"));
                });
            return success(QStringLiteral("Smart Dialogue Edit"),
                           QStringLiteral("Processed ") + QString::number(kept.size())
                               + QStringLiteral(" speech region(s), ducked ") + QString::number(affected.size())
                               + QStringLiteral(" non-speech clip(s)."),
                           affected);
        };
    });
}

} // namespace oryn
