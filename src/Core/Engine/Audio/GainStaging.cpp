/*
 * Plans, evaluates and applies loudness matching for audio clips. gainStagingJobs lists what to
 * measure, trackGainInfo joins a job with its report, normalizedGain derives the gain from that
 * row, and applyGainStaging writes gains into a copy of the timeline. The clip id ties the steps
 * together, and nothing here measures sound or changes its input.
 */
#include "Core/Engine/Audio/GainStaging.h"

#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

QList<GainStagingJob> gainStagingJobs(const Timeline& timeline, const QList<MediaAsset>& assets)
{
    const double fps = std::max(timeline.frameRate, 1.0);
    QList<GainStagingJob> jobs;
    int index = 0;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!ClipKind::isAudio(clip.type))
            continue;
        GainStagingJob job;
        job.clipId = clip.id;
        job.clipName = clip.name;
        // The index counts audio clips only, so the fourth one is "Track 1" again whatever lies
        // between them.
        job.trackLabel = QStringLiteral("Track %1").arg(index % 3 + 1);
        job.role = clip.details().subrole.value_or(QStringLiteral("Dialogue"));
        if (clip.assetId) {
            const auto asset =
                std::find_if(assets.begin(), assets.end(), [&](const MediaAsset& a) { return a.id == *clip.assetId; });
            if (asset != assets.end())
                job.filePath = asset->filePath;
        }
        job.startSeconds = std::max<qint64>(0, clip.sourceInFrame) / fps;
        // At 25 fps, source frames 50 to 150 become 2 s to 6 s; an end before the start collapses
        // onto the start.
        job.endSeconds = std::max(job.startSeconds, clip.sourceOutFrame / fps);
        jobs.push_back(job);
        ++index;
    }
    return jobs;
}

TrackGainInfo trackGainInfo(const GainStagingJob& job, const LoudnessReport& report)
{
    TrackGainInfo row;
    row.id = job.clipId;
    row.clipName = job.clipName;
    row.trackLabel = job.trackLabel;
    row.role = job.role;
    // A report at the floor still fills in the levels below, but the row counts as unmeasured and
    // gets no gain.
    row.measured = report.measured() && report.integrated > LoudnessReport::kFloor;
    if (report.measured()) {
        row.rmsDB = report.integrated;
        row.peakDB = std::min(report.truePeak, 0.0);
    }
    return row;
}

double normalizedGain(const TrackGainInfo& row, double targetLUFS)
{
    if (!row.measured || !std::isfinite(targetLUFS))
        return 0;
    // With a target of -23, a row at -30 gets +7 dB, while one at -60 would need +37 and is held
    // to the limit.
    return std::clamp(targetLUFS - row.rmsDB, -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
}

QString gainStagingCommandName(int clipCount)
{
    return QStringLiteral("Gain Staging (") + CountText::of(clipCount, u"clip") + QStringLiteral(")");
}

Timeline applyGainStaging(const Timeline& timeline, const QMap<QString, double>& gains)
{
    Timeline result = timeline;
    for (auto it = gains.cbegin(); it != gains.cend(); ++it) {
        // A non-finite gain leaves its clip as it was, including any gain set earlier.
        if (!std::isfinite(it.value()))
            continue;
        const double gain = std::clamp(it.value(), -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
        Clip* target = nullptr;
        // The primary storyline is searched first, and the search ends at the first match; an id
        // found in neither list is skipped.
        for (ClipList* lane : {&result.primaryStoryline, &result.connectedClips}) {
            for (Clip& clip : *lane) {
                if (clip.id == it.key()) {
                    target = &clip;
                    break;
                }
            }
            if (target)
                break;
        }
        if (!target)
            continue;
        QMap<QString, CodableValue> parameters{{QStringLiteral("gainAdjustDB"), CodableValue(gain)}};
        const auto effect = std::find_if(target->editDetails().effects.begin(), target->editDetails().effects.end(),
                                         [](const Effect& e) { return e.type == EffectTypeName::gainStaging; });
        if (effect != target->editDetails().effects.end()) {
            // The whole parameter map is replaced, not merged, so repeated runs don't accumulate.
            // The effect keeps its id and its enabled state, and a further effect of this type on
            // the clip is not touched.
            effect->parameters = parameters;
        } else {
            Effect added;
            added.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            added.type = EffectTypeName::gainStaging;
            added.enabled = true;
            added.parameters = parameters;
            target->editDetails().effects.push_back(added);
        }
    }
    return result;
}

} // namespace oryn
