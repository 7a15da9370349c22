/*
 * Turns a music file into a tempo and beat grid in two stages that share no state outside their
 * arguments. Decoding folds the samples of all channels into one loudness value per window, as
 * chunks arrive. The envelope stage then picks onsets, derives the tempo from their spacing and
 * lays the grid from the first onset.
 */
#include "AI/BeatSync/BeatOnsetDetector.h"

#include "Platform/Foundation/Job.h"
#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>

namespace oryn {

BeatSyncResult BeatOnsetDetector::fallback()
{
    BeatSyncResult r;
    r.bpm = 120;
    return r;
}

BeatSyncResult BeatOnsetDetector::fromEnvelope(const QList<double>& energies, qint64 frames, double rate)
{
    const qsizetype k = energies.size();
    // Nine windows of 512 make the 4,608-frame minimum. The negated comparison also turns away a
    // NaN rate.
    if (k < 9 || !(rate > 0))
        return fallback();
    double sum = 0;
    for (const double e : energies)
        sum += e;
    const double threshold = sum / double(k) * 1.4;

    QList<double> onsets;
    // The first and last windows lack a neighbour and are skipped. Two equally loud windows side
    // by side yield no onset, as both comparisons are strict.
    for (qsizetype j = 1; j + 1 < k; ++j) {
        const double e = energies.at(j);
        if (!(e > threshold && e > energies.at(j - 1) && e > energies.at(j + 1)))
            continue;
        const double time = double(j) * kWindow / rate;
        if (onsets.isEmpty() || time - onsets.last() >= 0.2)
            onsets.append(time);
    }

    double tempo = 120;
    double confidence = 0;
    if (onsets.size() >= 5) {
        QList<double> gaps;
        for (qsizetype i = 1; i < onsets.size(); ++i) {
            const double gap = onsets.at(i) - onsets.at(i - 1);
            if (gap >= 0.2 && gap <= 2.0)
                gaps.append(gap);
        }
        if (!gaps.isEmpty()) {
            std::sort(gaps.begin(), gaps.end());
            // An even count takes the upper middle gap. A gap of 0.4 s gives 150 BPM; 1.5 s gives
            // 40, doubled to 80; 0.25 s gives 240, halved to 120.
            double raw = 60.0 / gaps.at(gaps.size() / 2);
            while (raw < 60)
                raw *= 2;
            while (raw > 180)
                raw /= 2;
            tempo = std::round(raw * 10) / 10;
            // Four gaps give 0.08 + 0.15 = 0.23; the 0.95 cap is reached at 40 gaps.
            confidence = std::min(double(gaps.size()) / 40.0 * 0.8 + 0.15, 0.95);
        }
    }

    BeatSyncResult r;
    r.bpm = tempo;
    r.confidence = confidence;
    const double duration = double(frames) / rate;
    const double period = 60.0 / tempo;
    double t = onsets.isEmpty() ? 0.0 : onsets.first();
    for (qint64 beat = 0; t < duration; ++beat, t += period) {
        r.beatPositions.append(t);
        if (beat % 4 == 0)
            r.downbeatPositions.append(t);
    }
    // The first 30 onsets in time order, not the loudest 30.
    r.energyPeaks = onsets.mid(0, 30);
    return r;
}

BeatSyncResult BeatOnsetDetector::detect(const QString& path, JobContext* job)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return fallback();
    const int rate = (*reader)->sampleRate();
    const int channels = (*reader)->channelCount();
    if (rate <= 0 || channels <= 0)
        return fallback();
    const qint64 limit = qint64(double(rate) * kMaxSeconds);
    QList<double> energies;
    energies.reserve(qsizetype(limit / kWindow + 1));
    qint64 frames = 0;
    double windowSum = 0;
    int windowFrames = 0;
    bool cancelled = false;
    // Chunks need not line up with windows, so the partial sum and its frame count live outside
    // the callback and carry over.
    const auto read = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if (job && job->isCancelled()) {
            cancelled = true;
            return false;
        }
        if (planes.isEmpty())
            return true;
        const qint64 n = std::min<qint64>(qint64(planes.first().size()), limit - frames);
        qint64 i = 0;
        while (i < n) {
            // The rest of the current window, or of the chunk when that is shorter.
            const qint64 take = std::min<qint64>(kWindow - windowFrames, n - i);
            for (const std::span<const float>& plane : planes) {
                const float* s = plane.data() + i;
                for (qint64 f = 0; f < take; ++f) {
                    const double v = s[f];
                    windowSum += v * v;
                }
            }
            windowFrames += int(take);
            i += take;
            if (windowFrames == kWindow) {
                // An unfinished last window is never appended, though its frames still count
                // towards the duration.
                energies.append(std::sqrt(windowSum / (double(planes.size()) * kWindow)));
                windowSum = 0;
                windowFrames = 0;
            }
        }
        frames += n;
        if (job)
            job->setProgress(float(double(frames) / double(limit)));
        return frames < limit;
    });
    // A read error after some frames were delivered still analyses what arrived.
    if (cancelled || (!read && frames == 0))
        return fallback();
    return fromEnvelope(energies, frames, rate);
}

} // namespace oryn
