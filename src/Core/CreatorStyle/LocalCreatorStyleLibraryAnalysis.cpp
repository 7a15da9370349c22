// Channel analysis from sample clips: timing and music from the clips' own
// fields, colour warmth measured from their media off the main thread.

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"

#include "Core/CreatorStyle/ClipWarmthTotals.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/PictureMeasures.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Limits only the frame reading, which has to decode media. Cut length and music share are taken
// from all non-gap clips.
constexpr qsizetype kMaxMeasuredClips = 10;

/// One clip to measure: its media file and its source range in seconds.
struct WarmthSample {
    QString path;
    double inSeconds = 0;
    double outSeconds = 0;
};

// NaN, infinity and anything below 1 become 30, which keeps the later divisions by the rate
// finite: 0 gives 30, while 23.976 passes unchanged.
double usableRate(double fps)
{
    return std::isfinite(fps) && fps >= 1 ? fps : 30.0;
}

// Keeps the caller's order, which decides the clips that count as the first ten. Start and finish
// both filter through here, so they agree on which clips are left.
QList<Clip> nonGap(const QList<Clip>& clips)
{
    QList<Clip> out;
    std::copy_if(clips.cbegin(), clips.cend(), std::back_inserter(out),
                 [](const Clip& c) { return !ClipKind::isGap(c.type); });
    return out;
}

/// The warmth of one clip's media: CIE b* / 64 over three frames at 25, 50 and 75 %
/// of its source range, at most 320 pixels wide; none when no frame can be read.
std::optional<double> clipWarmth(const WarmthSample& sample, const JobContext& context)
{
    const QFileInfo info(sample.path);
    if (!info.isFile())
        return std::nullopt;
    auto generator = VideoFrameGenerator::open(sample.path);
    if (!generator)
        return std::nullopt;
    (*generator)->setMaximumSize(QSize(320, 4096));
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    // The sum covers only frames that were really read, so a failed read shrinks the divisor and
    // does not pull the mean towards zero.
    double sum = 0;
    int frames = 0;
    for (const double at : {0.25, 0.5, 0.75}) {
        // Asked before each frame, so a cancelled run reads at most the frame in progress; the
        // partial sum is dropped.
        if (context.isCancelled())
            return std::nullopt;
        // A range from 2 s to 10 s is read at 4, 6 and 8 s. An empty or reversed range counts as
        // length zero and gives the in point three times.
        const double seconds = sample.inSeconds + at * std::max(sample.outSeconds - sample.inSeconds, 0.0);
        auto image = (*generator)->copyImage(MediaTime::fromSeconds(std::max(seconds, 0.0)));
        if (!image || image->isNull())
            continue;
        sum += PictureMeasures::meanBStar(*image);
        ++frames;
    }
    if (frames == 0)
        return std::nullopt;
    // Three frames with b* adding up to 48 average 16, and 16 / 64 gives 0.25.
    return std::clamp(sum / frames / 64.0, -1.0, 1.0);
}

} // namespace

// Defined here and not in the header because destroying the map of job slots needs the complete
// JobSlot type, which the header only declares.
LocalCreatorStyleLibrary::~LocalCreatorStyleLibrary() = default;

bool LocalCreatorStyleLibrary::isAnalyzing(const QString& channelId) const
{
    // True from the moment the slot is stored until finishAnalysis() begins, so it is already
    // false while the last progress steps are published.
    return m_analyses.count(channelId) > 0;
}

// Goes through the setter so that each step is signalled. An empty value removes the entry, which
// is how listeners learn that the run has ended.
void LocalCreatorStyleLibrary::setProgressOf(const QString& channelId, std::optional<double> progress)
{
    QMap<QString, double> map = m_analysisProgress;
    if (progress)
        map.insert(channelId, *progress);
    else
        map.remove(channelId);
    setAnalysisProgress(std::move(map));
}

bool LocalCreatorStyleLibrary::analyzeClips(const QList<Clip>& clips, const QList<MediaAsset>& assets,
                                            const QString& channelId, double fpsIn)
{
    const auto it = std::find_if(m_profiles.cbegin(), m_profiles.cend(),
                                 [&](const ChannelStyleProfile& p) { return p.id == channelId; });
    if (it == m_profiles.cend() || isAnalyzing(channelId))
        return false;
    // The iterator belongs to m_profiles and can't be used to edit the copy made below, so the
    // position is carried over as an index.
    const qsizetype index = it - m_profiles.cbegin();
    const double fps = usableRate(fpsIn);
    QList<ChannelStyleProfile> profiles = m_profiles;
    profiles[index].state = ChannelStyleProfile::AnalysisState::analyzing;
    setProfiles(std::move(profiles));
    setProgressOf(channelId, 0.0);

    const QList<Clip> kept = nonGap(clips);
    setProgressOf(channelId, 0.25);

    // The first ten non-gap clips; one whose media cannot be found is skipped and
    // not replaced by a later one.
    QList<WarmthSample> samples;
    for (qsizetype i = 0; i < std::min(kept.size(), kMaxMeasuredClips); ++i) {
        const Clip& clip = kept[i];
        if (!clip.assetId || assets.isEmpty())
            continue;
        const auto asset =
            std::find_if(assets.cbegin(), assets.cend(), [&](const MediaAsset& a) { return a.id == *clip.assetId; });
        if (asset == assets.cend() || asset->filePath.isEmpty())
            continue;
        // Frames become seconds at the checked rate: source frames 48 to 240 at 24 fps give 2 s to
        // 10 s.
        samples.append({asset->filePath, double(clip.sourceInFrame) / fps, double(clip.sourceOutFrame) / fps});
    }

    auto slot = std::make_unique<JobSlot<ClipWarmthTotals>>();
    JobSlot<ClipWarmthTotals>* raw = slot.get();
    // Stored before the job starts, so isAnalyzing() already refuses a second run and
    // finishAnalysis() has an entry to erase. The raw pointer is needed because the unique_ptr has
    // been moved away.
    m_analyses.emplace(channelId, std::move(slot));
    // The job function works on its own copy of the samples and touches no member of the library;
    // its findings travel back only in the totals.
    raw->start(
        [samples](JobContext& context) {
            ClipWarmthTotals totals;
            for (const WarmthSample& sample : samples) {
                if (context.isCancelled())
                    break;
                if (const auto warmth = clipWarmth(sample, context)) {
                    // Only clips that gave a reading are counted, so unreadable media does not
                    // weaken the average.
                    ++totals.measured;
                    totals.warmthSum += *warmth;
                }
            }
            return totals;
        },
        [this, channelId, clips, fps](ClipWarmthTotals totals) { finishAnalysis(channelId, clips, fps, totals); });
    return true;
}

void LocalCreatorStyleLibrary::finishAnalysis(const QString& channelId, const QList<Clip>& clips, double fps,
                                              const ClipWarmthTotals& warmth)
{
    // The slot holds no part of this delivery (its continuation owns it), so it
    // can go now; a next run for the channel may start from here on.
    m_analyses.erase(channelId);
    const bool present = std::any_of(m_profiles.cbegin(), m_profiles.cend(),
                                     [&](const ChannelStyleProfile& p) { return p.id == channelId; });
    // The profile may have been deleted during the run. The progress entry still has to go, or the
    // channel would look busy for good.
    if (!present) {
        setProgressOf(channelId, std::nullopt);
        return;
    }
    setProgressOf(channelId, 0.5);
    const QList<Clip> kept = nonGap(clips);
    const qsizetype n = kept.size();
    qint64 frames = 0;
    qsizetype music = 0;
    for (const Clip& c : kept) {
        frames += c.durationFrames;
        // Roles match by lower-case substring, and a clip counts once however many words match:
        // "Music Bed" adds one. A clip without a role matches nothing.
        const QString role = c.details().semanticRole.value_or(QString()).toLower();
        if (role.contains(QLatin1String("music")) || role.contains(QLatin1String("sfx"))
            || role.contains(QLatin1String("bed")))
            ++music;
    }
    // Three clips with 360 frames in total at 30 fps average 4 s. Without clips the value is 5 s,
    // as in a new channel.
    const double avgCut = n > 0 ? double(frames) / double(n) / fps : 5.0;
    const double w = warmth.measured > 0 ? std::clamp(warmth.warmthSum / double(warmth.measured), -1.0, 1.0) : 0.0;
    const double musicShare = n > 0 ? double(music) / double(n) : 0.5;
    setProgressOf(channelId, 0.75);
    // An average of zero arises when the durations add up to nothing; 10 cuts a minute then stands
    // in for the division.
    const double cutsPerMinute = avgCut > 0 ? 60 / avgCut : 10.0;
    // Twelve cuts a minute, one every 5 s, is pacing 1. Cuts of 4 s give 15 / 12 = 1.25 and "cut";
    // 3 s gives 1.67, held at 1.6, and "flash"; 10 s gives 0.5, raised to 0.7, and "crossfade".
    const double pacing = std::clamp(cutsPerMinute / 12, 0.7, 1.6);
    const QString transition = pacing > 1.3 ? QStringLiteral("flash")
        : pacing < 0.9                      ? QStringLiteral("crossfade")
                                            : QStringLiteral("cut");
    // Copied afresh here, after the progress signals, so that changes made by their listeners are
    // not overwritten.
    QList<ChannelStyleProfile> profiles = m_profiles;
    const auto target =
        std::find_if(profiles.begin(), profiles.end(), [&](const ChannelStyleProfile& p) { return p.id == channelId; });
    target->avgCutLengthSecs = avgCut;
    target->pacingMultiplier = pacing;
    target->colorWarmth = w;
    target->musicPresence = musicShare;
    target->preferredTransition = transition;
    // Takes the rate before clamping, so it can show faster or slower cutting than the pacing
    // does.
    target->bRollFrequency = cutsPerMinute;
    target->clipCount = n;
    // With no clips left the profile is marked empty, yet the fallbacks are still written: 5 s
    // cuts, pacing 1, music 0.5 and warmth 0.
    target->state = n == 0 ? ChannelStyleProfile::AnalysisState::empty : ChannelStyleProfile::AnalysisState::ready;
    target->lastAnalyzed = QDateTime::currentDateTimeUtc();
    // The list is moved away next, so the merge and the log below need their own copy.
    const ChannelStyleProfile written = *target;
    setProfiles(std::move(profiles));
    setProgressOf(channelId, 1.0);

    // Without clips the numbers are only fallbacks and must not reach the learning thresholds.
    if (n > 0) {
        LearningModuleStore& learning = m_learning ? *m_learning : LearningModuleStore::shared();
        // The confidence grows with the profile's analysis count: 1 gives 0.43, 5 gives 0.95, and
        // higher counts stay at 0.95.
        learning.mergeThresholds(written.asLearningThresholds(),
                                 std::min(double(written.analysisCount) * 0.13 + 0.3, 0.95), written.channelName);
        // The merged override is what the editor now tunes by: it survives a restart.
        learning.persistOverrideIfNeeded();
    }
    if (m_activityLog) {
        // The count is tested first because w is 0 both for neutral pictures and when nothing was
        // measured. Exactly 0.25 or -0.25 still reads as neutral.
        const QString tone = warmth.measured == 0 ? QStringLiteral("unknown")
            : w > 0.25                            ? QStringLiteral("warm")
            : w < -0.25                           ? QStringLiteral("cool")
                                                  : QStringLiteral("neutral");
        m_activityLog(QStringLiteral("Style analyzed: ") + written.channelName,
                      CountText::of(n, u"clip") + QStringLiteral(" · ") + QString::asprintf("%.1f", pacing)
                          + QStringLiteral("× pacing · ") + tone + QStringLiteral(" tone"));
    }
    // Saves user profiles only; results written to a catalogue entry last until the process ends.
    persist();
    // Removed last, so progress stays at 1 while the merge, the log and the save run.
    setProgressOf(channelId, std::nullopt);
}

} // namespace oryn
