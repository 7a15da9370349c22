/*
 * Turns a timeline and its media into one perception graph, asynchronously. A build copies its
 * inputs into a shared state, then a background task starts the picture sampler and measures the
 * sound while the pictures are read. When the last hold on the build is released, the measures are
 * merged into shots, the shots are split at the cuts found inside clips, and scenes, tracks,
 * tension and quality scores are derived from them. Clip index is the key that joins all measures,
 * so the clip list is fixed before any pass starts. The small colour, time and verdict helpers
 * keep no state.
 */
#include "AI/Provider/PerceptionGraphBuilder.h"

#include "AI/Provider/PerceptionMedia.h"
#include "AI/Provider/PerceptionPictureSampler.h"
#include "Core/Engine/Analysis/TensionScoring.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QDateTime>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

namespace {

/// Gives each shot the tension of the first score (in the curve's order) whose span
/// holds it. Scores in order of their starts whose ends never fall back (consecutive
/// scenes) are searched by halving, any others one by one.
void takeTensions(QList<PerceptionShot>& shots, const QList<PerceptionTensionScore>& scores)
{
    // Looks for a neighbouring pair whose start or end falls back; finding none allows the halving
    // search. Equal starts or ends are fine.
    const bool consecutive = std::adjacent_find(scores.cbegin(), scores.cend(),
                                                [](const auto& a, const auto& b) {
                                                    return b.startFrame < a.startFrame || b.endFrame < a.endFrame;
                                                })
        == scores.cend();
    for (PerceptionShot& shot : shots) {
        const auto holds = [&](const PerceptionTensionScore& score) {
            return shot.startFrame >= score.startFrame && shot.endFrame <= score.endFrame;
        };
        auto found = scores.cend();
        if (consecutive) {
            // The scores that start at or before the shot are a prefix; of them the
            // first that ends at or after it is the first whose end does.
            const auto started = std::partition_point(
                scores.cbegin(), scores.cend(), [&](const auto& score) { return score.startFrame <= shot.startFrame; });
            const auto ended = std::partition_point(scores.cbegin(), started,
                                                    [&](const auto& score) { return score.endFrame < shot.endFrame; });
            // With scores over 0–100 and 100–250 and a shot at 120–200, both have started and the
            // second is the first to end late enough. If none of the started scores reaches the
            // shot's end, `ended` equals `started` and must not be read.
            if (ended != started && holds(*ended))
                found = ended;
        } else {
            found = std::find_if(scores.cbegin(), scores.cend(), holds);
        }
        // A shot that no single score holds keeps the tension it came with.
        if (found != scores.cend())
            shot.tensionScore = found->tension;
    }
}

/// Everything one build reads and what its passes found; shared by the passes,
/// each of which writes only its own result.
struct BuildState {
    QString projectID;
    QString timelineID;
    Timeline timeline;
    QMap<QString, MediaAsset> assets;
    QList<TranscriptWord> words;
    // Sorted once by `build`. Positions in this list are the keys of the sound, density, shot type
    // and cut results.
    QList<Clip> clips;
    double fps = 1;
    std::shared_ptr<PerceptionMedia> media;
    std::shared_ptr<const SubjectDetector> detector;
    FrameGate* gate = nullptr;
    // Never null once `build` has filled the state, so it is read without a check.
    std::shared_ptr<std::atomic<bool>> cancel;
    std::function<void(float)> progress;
    // Atomic because the sound pass and the picture sampler can tick at the same time.
    std::atomic<qint64> stepsDone{0};
    /// Progress steps of the whole build: the sound of each clip and the sampler's.
    double steps = 1;

    // Stays empty when the build's task is dropped before it runs; `assemble` and the cut search
    // both check for that.
    std::shared_ptr<PerceptionPictureSampler> pictures;
    /// One per clip once the pictures are read: the cuts inside it.
    std::vector<ClipCuts> cuts;
    AudioQuality audio;
    FutureSource<PerceptionGraph> promise;

    // Hands out raw pointers and a callback that captures `this`, so a context must not be used
    // after the state is gone.
    PassContext pass()
    {
        PassContext context;
        context.media = media.get();
        context.detector = detector.get();
        context.gate = gate;
        context.cancel = cancel.get();
        // Without a progress receiver `clipDone` stays empty. The share is capped at 1 should
        // there be more ticks than counted steps.
        if (progress)
            context.clipDone = [this] { progress(float(std::min(double(++stepsDone) / steps, 1.0))); };
        return context;
    }
};

// Merges all results in dependency order: values per clip, then the split into shots, then scenes,
// then tension, then the quality summary. It runs after the passes have ended, so it reads their
// results without locks.
PerceptionGraph assemble(BuildState& state)
{
    const qsizetype n = state.clips.size();
    // No measures at all when the build was dropped before it started.
    const std::vector<ClipPictureMeasures> none(state.pictures ? 0 : size_t(n));
    const std::vector<ClipPictureMeasures>& measures = state.pictures ? state.pictures->measures() : none;
    const SubjectsResult found = subjectsFromMeasures(state.clips, measures);
    QList<PerceptionShot> shots = shotsFromMeasures(state.clips, state.assets, measures);
    // Here shot i still belongs to clip i, which is what lets the results keyed by clip index be
    // applied.
    for (qsizetype i = 0; i < shots.size() && i < n; ++i) {
        PerceptionShot& shot = shots[i];
        const Clip& clip = state.clips.at(i);
        const auto asset = clip.assetId ? state.assets.constFind(*clip.assetId) : state.assets.constEnd();
        const auto entry = state.audio.perClip.constFind(int(i));
        const bool hasEntry = entry != state.audio.perClip.constEnd();
        // What the asset says about having sound wins over the measurement; the measured entry
        // decides only when the asset is unknown or does not say.
        if (asset != state.assets.constEnd() && asset->hasAudio)
            shot.audioPresent = *asset->hasAudio;
        else
            shot.audioPresent = hasEntry && entry->present;
        shot.audioRMS = hasEntry ? entry->rms : -60.0;
        shot.subjectDensity = found.densityByClipIndex.value(int(i), 0.0);
        // Needs the sound flag, level and density set just above, so it must stay after them.
        std::tie(shot.lipSyncFlag, shot.lipSyncConfidence) =
            lipSyncVerdict(shot.audioPresent, shot.audioRMS, shot.subjectDensity);
        shot.shotType = found.shotTypeByClipIndex.value(int(i), QStringLiteral("unknown"));
    }
    // Only after the per-clip values are in place: a clip with cuts yields several shots, and from
    // here on a shot's position no longer equals its clip's. The later shots take over those
    // values from their clip.
    shots = splitShotsAtCuts(shots, state.clips, state.cuts);

    PerceptionGraph graph;
    graph.projectID = state.projectID;
    graph.timelineID = state.timelineID;
    graph.transcriptWords = state.words;
    graph.speakers = deriveSpeakers(state.words, state.clips, state.fps);
    // Uses the split shots, so a hard cut inside a clip can also open a scene.
    graph.scenes = groupScenes(shots, state.clips);
    auto [subjects, tracks] = buildSubjectTracks(found.subjects);
    graph.subjects = std::move(subjects);
    graph.subjectTracks = std::move(tracks);
    graph.beats = extractBeats(state.timeline, state.fps);
    graph.tensionCurve = TensionScoring::buildCurve(graph.scenes, shots, state.fps);
    // A shot's tension is that of the first scene holding it on the curve.
    takeTensions(shots, graph.tensionCurve.scores);
    graph.shots = shots;

    PerceptionQualitySummary& quality = graph.quality;
    quality.pacingScore = scorePacing(state.timeline);
    quality.audioScore = state.audio.aggregate;
    quality.colorScore = colourFromMeasures(measures);
    // Divided by the number of clips, not of shots, so cuts inside a clip do not lower the score.
    quality.framingScore = framingScore(graph.subjects, n);
    // Lists what came out empty, so a reader can tell a missing signal from a measured low value.
    if (graph.shots.isEmpty())
        quality.missingSignals.append(PerceptionSignal::shots);
    if (graph.scenes.isEmpty())
        quality.missingSignals.append(PerceptionSignal::scenes);
    if (graph.subjects.isEmpty())
        quality.missingSignals.append(PerceptionSignal::subjects);
    if (graph.beats.isEmpty())
        quality.missingSignals.append(PerceptionSignal::beats);
    if (state.words.isEmpty())
        quality.missingSignals.append(PerceptionSignal::transcript);
    graph.generatedAtISO8601 = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return graph;
}

/// Once the pictures are read (the cuts inside the clips with them): the graph.
void findCutsThenAssemble(const std::shared_ptr<BuildState>& state)
{
    // A cancelled build skips the cut search; `cuts` stays empty and each clip remains one shot.
    // The promise is settled in either case, so whoever waits on the future gets a graph.
    if (state->pictures && !state->cancel->load())
        state->cuts = state->pictures->cuts();
    state->promise.settle(assemble(*state));
}

} // namespace

// The order made here numbers the clips for the whole build. Clips with the same start keep their
// storyline order, so the numbering is repeatable.
QList<Clip> analysedClips(const Timeline& timeline)
{
    QList<Clip> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            clips.append(clip);
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    return clips;
}

double workingFrameRate(const Timeline& timeline)
{
    // The finite test comes first because an infinite or NaN rate would pass through `std::max`.
    // Other code divides by this rate and relies on at least 1.
    return std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
}

QString usableFilePath(const Clip& clip, const QMap<QString, MediaAsset>& assets)
{
    if (!clip.assetId || assets.isEmpty())
        return {};
    const auto asset = assets.constFind(*clip.assetId);
    return asset == assets.constEnd() ? QString() : asset->filePath;
}

double sampleTime(const Clip& clip, double fps, double fraction)
{
    // For a clip with in point 48 and length 96 at 24 fps, a fraction of 0.25 gives 2 + 4 × 0.25 =
    // 3 seconds. A fraction of 1 is the clip's exclusive end.
    return double(clip.sourceInFrame) / fps + double(clip.durationFrames) / fps * fraction;
}

std::optional<std::array<int, 3>> areaAverage(const QImage& picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    // One known layout of three bytes per pixel, whatever the source format. Rows are fetched by
    // scan line because QImage may pad them.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // 64 bits wide: a 32-bit sum would overflow at about 16.8 million fully bright pixels.
    quint64 sums[3] = {0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            for (int c = 0; c < 3; ++c)
                sums[c] += line[3 * x + c];
    }
    const double count = double(rgb.width()) * double(rgb.height());
    std::array<int, 3> mean{};
    for (int c = 0; c < 3; ++c)
        mean[size_t(c)] = int(std::lround(double(sums[c]) / count));
    return mean;
}

LumaWarmth averageLuminanceAndWarmth(const QImage& picture)
{
    const auto mean = areaAverage(picture);
    if (!mean)
        return {};
    const double r = (*mean)[0] / 255.0, g = (*mean)[1] / 255.0, b = (*mean)[2] / 255.0;
    LumaWarmth result;
    result.luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Channels 0.8, 0.5 and 0.2 give 0.6 / 1.5 × 1.5 = 0.6. The floor of 0.001 keeps black from
    // dividing by zero and makes its warmth 0.
    result.warmth = std::max(std::min((r - b) / std::max(r + g + b, 0.001) * 1.5, 1.0), -1.0);
    return result;
}

Lab srgbToLab(double r, double g, double b)
{
    // Undoes the sRGB curve. This must come before the matrix below, which holds only for linear
    // light.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    r = linear(r);
    g = linear(g);
    b = linear(b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Cube root with a straight segment near black, where the root would be too steep. For white y
    // is 1, so L is 116 − 16 = 100.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

std::pair<PerceptionLipSyncFlag, double> lipSyncVerdict(bool audioPresent, double audioRMS, double density)
{
    const bool talking = density > 0.08;
    if (!audioPresent)
        return talking ? std::pair{PerceptionLipSyncFlag::talkingNoAudio, 0.75}
                       : std::pair{PerceptionLipSyncFlag::ok, 0.9};
    if (audioRMS > -25 && density < 0.02)
        return {PerceptionLipSyncFlag::audioNoTalker, 0.6};
    if (talking && audioRMS < -35)
        return {PerceptionLipSyncFlag::lowConfidenceSync, 0.55};
    return {PerceptionLipSyncFlag::ok, 0.9};
}

double framingScore(const QList<PerceptionSubject>& subjects, qsizetype clipCount)
{
    if (clipCount == 0)
        return 1.0;
    QSet<QString> clipsWithSubjects;
    for (const PerceptionSubject& subject : subjects) {
        // The second part of the id names the clip, so face_3_0 and face_3_1 count as one clip.
        // Ids without an underscore are not counted.
        const QStringList parts = subject.id.split(QLatin1Char('_'));
        if (parts.size() >= 2)
            clipsWithSubjects.insert(parts[1]);
    }
    return std::min(double(clipsWithSubjects.size()) / double(clipCount), 1.0);
}

// Copies the inputs into a state shared by the tasks, so the caller may drop its own once this
// returns. The work itself is handed to the media pool.
QFuture<PerceptionGraph> build(const QString& projectID, const QString& timelineID, const Timeline& timeline,
                               const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords,
                               PerceptionBuildOptions options)
{
    auto state = std::make_shared<BuildState>();
    state->projectID = projectID;
    state->timelineID = timelineID;
    state->timeline = timeline;
    state->assets = assets;
    state->words = transcriptWords;
    state->clips = analysedClips(timeline);
    state->fps = workingFrameRate(timeline);
    state->media = options.media ? std::move(options.media) : PerceptionMedia::files();
    state->detector = std::move(options.detector);
    state->gate = options.gate ? options.gate : &FrameGate::shared();
    // A private flag when the caller gave none, so the passes and the merge can always read it.
    state->cancel = options.cancel ? std::move(options.cancel) : std::make_shared<std::atomic<bool>>(false);
    state->progress = std::move(options.progress);

    // Whoever lets go of the build's last hold merges what the passes measured: the
    // last task to end, or the pool that drops one unstarted. Every pass writes only
    // its own results before it lets go.
    auto finisher = std::shared_ptr<void>(nullptr, [state](void*) { findCutsThenAssemble(state); });
    QFuture<PerceptionGraph> future = state->promise.future();
    DirectWork::start(DirectWork::media(), [state, finisher] {
        state->pictures =
            std::make_shared<PerceptionPictureSampler>(state->clips, state->assets, state->fps, state->pass());
        // Set before the sampler starts, because progress ticks divide by it. The floor of 1
        // covers a timeline without clips.
        state->steps = std::max(double(state->clips.size() + state->pictures->steps()), 1.0);
        // The sampler gets its own hold on the finisher, while this task keeps one until the sound
        // below is measured. Whichever finishes first, the merge cannot run before `audio` is
        // written.
        state->pictures->start(finisher);
        state->audio = scoreAudioQualityWithPerClip(state->clips, state->assets, state->fps, state->pass());
    });
    return future;
}

QFuture<PerceptionGraph> buildForJob(const QString& projectID, const QString& timelineID, const Timeline& timeline,
                                     const QMap<QString, MediaAsset>& assets,
                                     const QList<TranscriptWord>& transcriptWords, JobContext& job)
{
    PerceptionBuildOptions options;
    options.cancel = job.cancelFlag();
    // The job is captured by reference, so it must outlive the build's future. Cancelling through
    // the job's flag still yields a graph, made of what was read by then.
    options.progress = [&job](float fraction) { job.setProgress(fraction); };
    return build(projectID, timelineID, timeline, assets, transcriptWords, std::move(options));
}

} // namespace oryn::PerceptionGraphBuilder
