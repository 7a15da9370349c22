/*
 * Builds a mix request for one clip alone, measures a list of such requests in a background job,
 * and turns a reading into a gain. The pieces chain: the base request carries the shared mix
 * settings, each solo is a narrowed copy of it, and the measured results go through the audibility
 * test before a gain is worked out. Nothing here edits the timeline.
 */
#include "AI/Agent/AgentSoundMeasure.h"

#include "AI/Agent/AgentRequest.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobRegistry.h"

#include <algorithm>
#include <cmath>

namespace oryn::AgentSoundMeasure {

std::optional<AudioMixdownRequest> baseRequest(const AgentRequest& request)
{
    if (!request.store)
        return std::nullopt;
    std::optional<AudioMixdownRequest> base =
        AudioMixdownStore::snapshot(*request.store, AudioMixEdits::mixer(*request.store));
    if (base)
        base->timeline = request.timeline;
    return base;
}

AudioMixdownRequest soloRequest(const AudioMixdownRequest& base, const Clip& clip, bool onStoryline)
{
    AudioMixdownRequest solo = base;
    solo.timeline.primaryStoryline.clear();
    solo.timeline.connectedClips.clear();
    (onStoryline ? solo.timeline.primaryStoryline : solo.timeline.connectedClips).append(clip);
    // A frame rate of zero or less falls back to 30, so the divisions below stay finite.
    const double fps = base.timeline.frameRate > 0 ? base.timeline.frameRate : 30.0;
    const double rate = TimelineAudioMix::kSampleRate;
    // Frames become samples by way of seconds: at 30 fps, frame 45 is 1.5 s, so 1.5 × kSampleRate.
    // The start is never negative, and a clip of no length still asks for one sample.
    solo.startSample = std::max<qint64>(0, qint64(std::llround(double(clip.timelineStartFrame) / fps * rate)));
    solo.lengthSamples = std::max<qint64>(1, qint64(std::llround(double(clip.durationFrames) / fps * rate)));
    solo.exportStems = false;
    solo.stems.clear();
    return solo;
}

QFuture<QList<std::optional<LoudnessMeasurement>>> measure(const AgentRequest& request,
                                                           QList<AudioMixdownRequest> solos)
{
    auto work = [solos = std::move(solos)](JobContext& job) {
        QList<std::optional<LoudnessMeasurement>> measured;
        const auto cancel = job.cancelFlag();
        for (const AudioMixdownRequest& solo : solos) {
            if (job.isCancelled())
                break;
            const auto heard = AudioMixdown::measureFullMix(solo, *cancel);
            // Checked again after the mix, so that a solo interrupted by the cancel is left out
            // instead of being recorded as one that could not be mixed. The results therefore
            // match the first solos index by index.
            if (job.isCancelled())
                break;
            measured.append(heard ? std::optional(*heard) : std::nullopt);
        }
        return measured;
    };
    return request.jobs->start(std::move(work), request.job).future();
}

bool isHeard(const std::optional<LoudnessMeasurement>& measured)
{
    return measured && measured->integratedLUFS > -70;
}

Gain toward(const LoudnessMeasurement& heard, double targetLUFS, double truePeakDB)
{
    /// Closer than this to the target is the target.
    constexpr double kSameGainDB = 0.05;
    Gain gain{targetLUFS - heard.integratedLUFS, false};
    // Heard at -20 LUFS with a -3 dB peak, a target of -14 and a ceiling of -1 want 6 dB but allow
    // 2, so the gain is 2 and heldByPeak is true. A peak at or below -120 sets no limit.
    if (heard.truePeakDBFS > -120 && gain.gainDB > truePeakDB - heard.truePeakDBFS) {
        gain.gainDB = truePeakDB - heard.truePeakDBFS;
        gain.heldByPeak = gain.gainDB < targetLUFS - heard.integratedLUFS - kSameGainDB;
    }
    // Clamped after heldByPeak is decided, so a gain cut short by this limit alone is not reported
    // as held by the peak.
    gain.gainDB = std::clamp(gain.gainDB, -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
    return gain;
}

} // namespace oryn::AgentSoundMeasure
