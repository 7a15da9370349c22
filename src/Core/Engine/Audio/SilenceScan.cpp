/*
 * Measures loudness in 10 ms windows, joins quiet windows into runs, turns the runs into frame
 * ranges on the timeline and cuts the approved ranges out. scan picks the clips, has silentSpans
 * read each one's source range, and rounds the seconds it gets back to whole frames.
 * removeSilences takes those results later and edits a copy of the timeline. Nothing is kept
 * between the two steps: a result finds its place again by clip id and start frame alone, so it is
 * skipped once the clip no longer covers it.
 */
#include "Core/Engine/Audio/SilenceScan.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/AudioPcmReader.h"

#include <algorithm>
#include <cmath>

namespace oryn::SilenceScan {

namespace {

// An unset speed counts as 1. scan depends on this, since it turns source seconds into timeline
// frames with the frame rate alone.
bool playsAtNormalSpeed(const Clip& clip)
{
    const auto& d = clip.details();
    return (!d.speed || std::abs(*d.speed - 1.0) < 1e-9) && d.speedKeyframes.isEmpty();
}

} // namespace

QList<std::pair<double, double>> silentSpans(const QString& path, double fromSeconds, double toSeconds,
                                             double thresholdDB, double minSeconds, const AnalysisProgress& progress)
{
    QList<std::pair<double, double>> spans;
    auto reader = AudioPcmReader::open(path);
    if (!reader || !(toSeconds > fromSeconds))
        return spans;
    // The file's own rate where its 10 ms windows are whole (every common rate):
    // the mean square of a window is the same measure at any rate, and no
    // resampling costs more than the scan itself.
    const int ownRate = (*reader)->sampleRate();
    // 44,100 Hz gives windows of exactly 441 samples and is kept, while 22,050 Hz would need 220.5
    // and is read at kAnalysisRate instead.
    const int rate = ownRate >= 8000 && ownRate <= 192000 && ownRate % 100 == 0 ? ownRate : kAnalysisRate;
    const int windowSamples = rate / 100;
    const double threshold = std::pow(10.0, thresholdDB / 20.0) * 32768.0;
    // The limit is on the sum of squares, so no window needs a root or a division. At −40 dB the
    // threshold is 327.68, and with 480 samples per window (48 kHz) the limit is about 51.5
    // million.
    const double limit = threshold * threshold * windowSamples;
    const double length = toSeconds - fromSeconds;
    qint64 window = 0;
    // Whole squares of 16-bit samples, summed exactly (a window holds at most
    // 1,920 of them, each below 2^30).
    qint64 sum = 0;
    int filled = 0;
    // Index of the first window of the open silent run, or -1 when no run is open.
    qint64 runStart = -1;
    // `end` is the window after the run: windows 50 up to 120 give the span 0.5 to 1.2 s, kept if
    // minSeconds is at most 0.7. Without an open run this does nothing.
    const auto closeRun = [&](qint64 end) {
        if (runStart >= 0 && double(end - runStart) / 100.0 >= minSeconds)
            spans.append({double(runStart) / 100.0, double(end) / 100.0});
        runStart = -1;
    };
    bool stopped = false;
    (void)(*reader)->readMonoS16Range(rate, fromSeconds, length, [&](std::span<const qint16> chunk) {
        // `sum` and `filled` live outside the callback, so a window may straddle two chunks. An
        // incomplete window at the very end is never judged.
        for (qint16 s : chunk) {
            sum += qint64(s) * qint64(s);
            if (++filled < windowSamples)
                continue;
            const bool silent = double(sum) < limit;
            if (silent && runStart < 0)
                runStart = window;
            else if (!silent)
                closeRun(window);
            ++window;
            sum = 0;
            filled = 0;
        }
        if (progress && !progress(std::min(double(window) / 100.0 / length, 1.0))) {
            stopped = true;
            return false;
        }
        return true;
    });
    // Silence that lasts to the end of the range is closed here. After a stop the open run is
    // dropped, because its true end was not reached.
    if (!stopped)
        closeRun(window);
    return spans;
}

QList<SilenceDetectionResult> scan(const Timeline& timeline, const QHash<QString, QString>& assetPaths,
                                   double thresholdDB, qint64 minFrames, const AnalysisProgress& progress)
{
    QList<SilenceDetectionResult> results;
    const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate >= 1 ? timeline.frameRate : 30.0;
    QList<const Clip*> clips;
    for (const Clip& c : timeline.primaryStoryline)
        if ((ClipKind::isAudio(c.type) || ClipKind::isVideo(c.type)) && c.assetId && !c.disabled && c.durationFrames > 0
            && playsAtNormalSpeed(c) && assetPaths.contains(*c.assetId))
            clips.append(&c);
    // Progress is weighted by clip length, so a long clip moves it further than a short one.
    double total = 0;
    for (const Clip* c : clips)
        total += double(c->durationFrames);
    double done = 0;
    for (const Clip* c : clips) {
        const double from = double(c->sourceInFrame) / fps;
        const double to = from + double(c->durationFrames) / fps;
        bool stop = false;
        const auto spans = silentSpans(assetPaths.value(*c->assetId), from, to, thresholdDB,
                                       double(std::max<qint64>(minFrames, 1)) / fps, [&](double f) {
                                           if (!progress)
                                               return true;
                                           // The flag outlives the call, so the spans closed
                                           // before the stop still become results below, and only
                                           // then does the loop over the clips end.
                                           stop = !progress((done + f * double(c->durationFrames)) / total);
                                           return !stop;
                                       });
        for (const auto& [a, b] : spans) {
            // Whole frames inside the silent run.
            const qint64 first = qint64(std::ceil(a * fps - 1e-6));
            // Rounding goes inwards so no sounding frame is cut: at 30 fps a span of 0.51 to 1.24
            // s gives frames 16 to 37. The 1e-6 keeps an edge that lies on a whole frame from
            // losing one to floating-point error.
            const qint64 last = std::min<qint64>(qint64(std::floor(b * fps + 1e-6)), c->durationFrames);
            // A span long enough in seconds can fall short here: with a minimum of 10 frames at 30
            // fps, 0.51 to 0.85 s passes silentSpans but holds only frames 16 to 25, which is 9.
            if (last - first < std::max<qint64>(minFrames, 1))
                continue;
            SilenceDetectionResult r;
            r.id = newUuidString();
            r.clipID = c->id;
            r.startFrame = c->timelineStartFrame + first;
            r.durationFrames = last - first;
            r.frameRate = fps;
            results.append(r);
        }
        done += double(c->durationFrames);
        if (stop)
            break;
    }
    return results;
}

Timeline removeSilences(const Timeline& timeline, const QList<SilenceDetectionResult>& results)
{
    QList<SilenceDetectionResult> approved;
    for (const SilenceDetectionResult& r : results)
        if (r.approved && r.durationFrames > 0)
            approved.append(r);
    // From the end backwards, so a removal never moves a range still to come.
    std::sort(approved.begin(), approved.end(), [](const SilenceDetectionResult& a, const SilenceDetectionResult& b) {
        return a.startFrame > b.startFrame;
    });
    Timeline t = timeline;
    for (const SilenceDetectionResult& r : approved) {
        const qint64 from = r.startFrame;
        const qint64 to = r.startFrame + r.durationFrames;
        // For a further result on the same clip to be found, the part left of the earlier cut must
        // still carry the clip's id.
        const auto holder = std::find_if(t.primaryStoryline.begin(), t.primaryStoryline.end(), [&](const Clip& c) {
            return c.id == r.clipID && c.timelineStartFrame <= from && to <= c.timelineStartFrame + c.durationFrames;
        });
        if (holder == t.primaryStoryline.end())
            continue;
        // Both ends are copied out first, because `holder` points into `t` and is no longer valid
        // once `t` is assigned below.
        const qint64 clipStart = holder->timelineStartFrame;
        const qint64 clipEnd = clipStart + holder->durationFrames;
        // With a clip at 100 to 200 and a result at 130 to 150, the blades at 130 and 150 leave
        // before = 100–130, middle = 130–150 and after = 150–200. The pieces are recognised by
        // their exact start and end, not by assuming which one kept the id.
        QString middle = holder->id;
        QString before;
        if (from > clipStart) {
            t = TimelineEngine::bladeClip(middle, from, t);
            for (const Clip& c : t.primaryStoryline) {
                if (c.timelineStartFrame == clipStart && c.timelineStartFrame + c.durationFrames == from)
                    before = c.id;
                if (c.timelineStartFrame == from && c.timelineStartFrame + c.durationFrames == clipEnd)
                    middle = c.id;
            }
        }
        QString after;
        if (to < clipEnd) {
            t = TimelineEngine::bladeClip(middle, to, t);
            for (const Clip& c : t.primaryStoryline) {
                if (c.timelineStartFrame == from && c.timelineStartFrame + c.durationFrames == to)
                    middle = c.id;
                if (c.timelineStartFrame == to && c.timelineStartFrame + c.durationFrames == clipEnd)
                    after = c.id;
            }
        }
        // Empty when the silence fills the whole clip; connected clips then keep their parent as
        // it is.
        const QString keeper = !before.isEmpty() ? before : after;
        // This must come before the deletion, while the connected clips can still be matched to
        // the piece that is about to go.
        for (Clip& c : t.connectedClips)
            if (c.parentClipId == middle && !keeper.isEmpty())
                c.parentClipId = keeper;
        t = TimelineEngine::deleteClips({middle}, t, TimelineEditMode::constrained);
    }
    // The storyline closed up: the timeline ends earlier with its content.
    t.durationFrames = TimelineEngine::lengthAfterEdit(timeline, t);
    return t;
}

} // namespace oryn::SilenceScan
