/*
 * Reduces a timeline or a set of learning thresholds to the same six axes from 0 to 1, then scores
 * how close two such results are. Both conversions use the same scales for pacing and loudness,
 * which is what makes them comparable, so a scale changed in one has to change in the other.
 */
#include "Core/CreatorStyle/StyleDNAMetrics.h"

#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

// NaN becomes 0 here but 1 in clampAbove.
double clampBelow(double v)
{
    return std::isnan(v) || v < 0 ? 0.0 : v;
}
double clampAbove(double v)
{
    return std::isnan(v) ? 1.0 : std::min(v, 1.0);
}
// The order decides what NaN gives: clampBelow turns it into 0 before clampAbove could turn it
// into 1.
double clampUnit(double v)
{
    return clampAbove(clampBelow(v));
}

} // namespace

double StyleDNAMetrics::value(Dimension dimension) const
{
    switch (dimension) {
    case Dimension::pacing: return pacing;
    case Dimension::loudness: return loudness;
    case Dimension::bRoll: return bRoll;
    case Dimension::colorWarmth: return colorWarmth;
    case Dimension::hookStrength: return hookStrength;
    case Dimension::speechDuck: return speechDuck;
    }
    return 0;
}

StyleDNAMetrics StyleDNAMetrics::from(const ClipList& clips, double fps)
{
    const double rate = std::isnan(fps) ? 1.0 : std::max(fps, 1.0);
    QList<const Clip*> video;
    qint64 end = 0;
    double volumeSum = 0;
    int voiced = 0;
    for (const Clip& clip : clips) {
        if (ClipKind::isVideo(clip.type))
            video.append(&clip);
        // A clip whose end leaves the 64-bit range ends at the range's end.
        qint64 clipEnd = 0;
        if (__builtin_add_overflow(clip.timelineStartFrame, clip.durationFrames, &clipEnd))
            clipEnd = clip.durationFrames > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        // `end` starts at 0, so clips lying wholly before frame 0 leave the length at zero.
        end = std::max(end, clipEnd);
        if (ClipKind::isVideo(clip.type) || ClipKind::isAudio(clip.type)) {
            volumeSum += clip.details().audio.volume;
            ++voiced;
        }
    }
    const double seconds = static_cast<double>(end) / rate;
    // 30 video clips over 60 s are 30 cuts per minute, a pacing of 0.25. A timeline without length
    // counts as 20, which also avoids dividing by zero.
    const double cuts = seconds > 0 ? static_cast<double>(video.size()) / seconds * 60.0 : 20.0;
    // An average volume of 1 stands for -18 dB and each further 1 adds 6 dB: volume 2 gives -12
    // dB, a loudness of 4 / 18 = 0.22.
    const double level = voiced > 0 ? (volumeSum / voiced - 1.0) * 6.0 - 18.0 : -18.0;

    StyleDNAMetrics m;
    m.pacing = clampAbove(cuts / 120.0);
    m.loudness = clampUnit((-8.0 - level) / 18.0);
    if (!video.isEmpty()) {
        const auto broll = std::count_if(video.cbegin(), video.cend(), [](const Clip* clip) {
            return clip->details().semanticRole && *clip->details().semanticRole == QLatin1String("broll");
        });
        m.bRoll = clampUnit(static_cast<double>(broll) / static_cast<double>(video.size()));
    }
    double hook = 5;
    if (!video.isEmpty()) {
        const double first = static_cast<double>(video.first()->durationFrames) / rate;
        // The opening shot is the first video clip in list order, not the one with the lowest
        // start frame. Shots under 2 s count as 2 s, so the measured strength tops out at 58 / 60.
        // Without video the 5 s above stand.
        hook = first < 2 ? 2 : std::min(first, 60.0);
    }
    m.hookStrength = clampBelow(1.0 - hook / 60.0);
    m.colorWarmth = 0.5;
    m.speechDuck = 0.5;
    return m;
}

StyleDNAMetrics StyleDNAMetrics::from(const LearningThresholds& t)
{
    StyleDNAMetrics m;
    m.pacing = clampAbove(t.cutsPerMinute / 120.0);
    m.loudness = clampUnit((-8.0 - t.loudnessTargetDB) / 18.0);
    m.bRoll = clampUnit(t.brollCoverageRatio);
    m.colorWarmth = clampUnit((t.colorWarmthBias + 1.0) * 0.5);
    const double hook = t.hookDurationSecs / 60.0;
    // NaN fails the comparison and gives 0. A hook of 15 s gives 0.75.
    m.hookStrength = hook < 1 ? 1.0 - hook : 0.0;
    m.speechDuck = clampUnit((-6.0 - t.speechDuckLevelDB) / 24.0);
    return m;
}

double styleDNAMatchScore(const StyleDNAMetrics& current, const StyleDNAMetrics& target)
{
    double sum = 0;
    for (StyleDNAMetrics::Dimension d : allCases<StyleDNAMetrics::Dimension>())
        sum += std::abs(current.value(d) - target.value(d));
    // The 6 is the number of dimensions summed above and must follow the enum. One axis off by 0.6
    // with the others equal scores 0.9.
    return clampBelow(1.0 - sum / 6.0);
}

} // namespace oryn
