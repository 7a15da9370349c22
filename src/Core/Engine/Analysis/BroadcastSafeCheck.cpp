/*
 * Counts pixels of decoded YCbCr frames that break a broadcast standard's limits, and turns the
 * counts into findings with advice. run picks sample times, decodes each frame's code values,
 * measures it and adds it to a total; issues later reads that total. measure works on the stored
 * codes and not on a converted RGB picture, because a conversion would usually clip the excursions
 * being looked for. A result with zero frames means "nothing measured" throughout.
 */
#include "Core/Engine/Analysis/BroadcastSafeCheck.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/YCbCrFrame.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace oryn {

void BroadcastLevels::add(const BroadcastLevels& o)
{
    // An unmeasured result carries zeros as its extremes, and those must not enter the minimum or
    // maximum.
    if (o.frames == 0)
        return;
    // The first counts are taken over as they are. Compared with the initial zeros, a lowest luma
    // of 12 would be lost to 0.
    if (frames == 0) {
        lowestLuma = o.lowestLuma;
        highestLuma = o.highestLuma;
        lowestComponent = o.lowestComponent;
        highestComponent = o.highestComponent;
        lowestCode = o.lowestCode;
        highestCode = o.highestCode;
    } else {
        lowestLuma = std::min(lowestLuma, o.lowestLuma);
        highestLuma = std::max(highestLuma, o.highestLuma);
        lowestComponent = std::min(lowestComponent, o.lowestComponent);
        highestComponent = std::max(highestComponent, o.highestComponent);
        lowestCode = std::min(lowestCode, o.lowestCode);
        highestCode = std::max(highestCode, o.highestCode);
    }
    pixels += o.pixels;
    blackPixels += o.blackPixels;
    whitePixels += o.whitePixels;
    saturatedPixels += o.saturatedPixels;
    outOfRange += o.outOfRange;
    frames += o.frames;
    blackFrames += o.blackFrames;
    whiteFrames += o.whiteFrames;
    saturatedFrames += o.saturatedFrames;
    // Appended, so the times stay in order only when runs are added in order.
    frameTimes += o.frameTimes;
}

namespace BroadcastSafeCheck {

namespace {

// A component may stray 5 % beyond 0…1 before its pixel counts as over-saturated.
constexpr double kSaturationLow = -0.05;
constexpr double kSaturationHigh = 1.05;

// Nits of a PQ signal (0…1).
double pqNits(double signal)
{
    constexpr double m1 = 2610.0 / 16384.0;
    constexpr double m2 = 2523.0 / 4096.0 * 128.0;
    constexpr double c1 = 3424.0 / 4096.0;
    constexpr double c2 = 2413.0 / 4096.0 * 32.0;
    constexpr double c3 = 2392.0 / 4096.0 * 32.0;
    // Clamped because a negative base with a fractional exponent gives NaN. Codes below black thus
    // read as 0 nits, and codes above nominal white as 10000.
    const double e = std::pow(std::clamp(signal, 0.0, 1.0), 1.0 / m2);
    // At signal 0 the numerator would be negative without the max. At signal 1 numerator and
    // denominator are both 0.1640625, which gives exactly the 10000 nits of full scale.
    return 10000.0 * std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1.0 / m1);
}

// Shares of red and blue in luma; green's share is what remains to 1.
struct Coefficients {
    double kr;
    double kb;
};

Coefficients coefficientsOf(YCbCrFrame::Matrix m)
{
    switch (m) {
    case YCbCrFrame::Matrix::bt601: return {0.299, 0.114};
    case YCbCrFrame::Matrix::bt709: return {0.2126, 0.0722};
    case YCbCrFrame::Matrix::bt2020: return {0.2627, 0.0593};
    }
    // Reached only by a value outside the enum, which is treated as BT.709.
    return {0.2126, 0.0722};
}

QString number(double value)
{
    // Whole numbers are shown without decimals, others with one: 100 and 7.5. The decimal sign
    // follows the user's default locale.
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    return QLocale().toString(value, 'f', whole ? 0 : 1);
}

/// The code values of a frame's bit depth and range.
struct CodeLevels {
    int codes = 0;
    // Video range (what signal meters count as in range), at this bit depth.
    int lumaLow = 0;
    int lumaHigh = 0;
    int chromaLow = 0;
    int chromaHigh = 0;
    // Normalised luma (0 black, 1 nominal white) and colour difference (−0.5…0.5).
    double yBlack = 0;
    double yScale = 0;
    double cMid = 0;
    double cScale = 0;
};

CodeLevels codeLevelsOf(const YCbCrFrame& frame)
{
    // Bounds the shifts below: a depth under 8 would shift by a negative amount.
    const int depth = std::clamp(frame.bitDepth, 8, 16);
    // The 8-bit limits scale by this factor. At 10 bits it is 4, so luma runs from 64 to 940 and
    // chroma from 64 to 960.
    const double k = double(1 << (depth - 8));
    const int codes = 1 << depth;
    const double top = double(codes - 1);
    CodeLevels l;
    l.codes = codes;
    // These limits are the video range even for a full-range frame, since the out-of-range count
    // is defined against it. Only the normalisation below follows the frame's own range.
    l.lumaLow = int(16 * k);
    l.lumaHigh = int(235 * k);
    l.chromaLow = int(16 * k);
    l.chromaHigh = int(240 * k);
    l.yBlack = frame.fullRange ? 0.0 : 16 * k;
    l.yScale = frame.fullRange ? top : 219 * k;
    l.cMid = frame.fullRange ? double(codes / 2) : 128 * k;
    l.cScale = frame.fullRange ? top : 224 * k;
    return l;
}

/// Per luma code: its value on the standard's scale and whether it is legal.
struct LumaCodes {
    std::vector<float> scaleOf;
    std::vector<quint8> kind; // 1 black, 2 white
};

// Works out each possible code once, so the loop over the pixels only looks values up. At 10 bits
// that is 1024 evaluations of the costly PQ curve instead of one for each pixel.
LumaCodes lumaCodes(const YCbCrFrame& frame, BroadcastStandard standard, const CodeLevels& levels)
{
    const int codes = levels.codes;
    const int lumaLow = levels.lumaLow;
    const int lumaHigh = levels.lumaHigh;
    const double yBlack = levels.yBlack;
    const double yScale = levels.yScale;
    LumaCodes out;
    std::vector<float>& scaleOf = out.scaleOf;
    std::vector<quint8>& kind = out.kind;
    scaleOf.resize(static_cast<size_t>(codes));
    kind.resize(static_cast<size_t>(codes));
    // From percent to the 0…1 scale of `y`.
    const double setup = minLegalLuma(standard) / 100.0;
    for (int c = 0; c < codes; ++c) {
        const double y = (c - yBlack) / yScale;
        double value = 0;
        bool black = false;
        bool white = false;
        switch (standard) {
        case BroadcastStandard::hdr10:
            value = pqNits(y);
            // Full range puts black at code 0, so no code can lie below it.
            black = frame.fullRange ? false : c < lumaLow;
            // White is judged in nits against the standard's limit, not by the code. The small
            // margin keeps rounding from flagging a value exactly at the limit.
            white = value > maxLegalLuma(standard) + 1e-9;
            break;
        case BroadcastStandard::hlg:
            value = y * 1000.0;
            black = frame.fullRange ? y < 0 : c < lumaLow;
            white = frame.fullRange ? y > 1.0 : c > lumaHigh;
            break;
        default:
            value = y * 100.0;
            // In video range a standard with a raised black level is tested against that level;
            // with a minimum of 0, the codes under the video range are the illegal ones. At 8 bits
            // code 10 then has y = -6 / 219, about -2.7 %, and counts as black.
            black = frame.fullRange ? y < setup - 1e-9 : (setup > 0 ? y < setup - 1e-9 : c < lumaLow);
            white = frame.fullRange ? y > 1.0 + 1e-9 : c > lumaHigh;
            break;
        }
        scaleOf[size_t(c)] = float(value);
        kind[size_t(c)] = black ? 1 : white ? 2 : 0;
    }
    return out;
}

} // namespace

// Every pixel is visited once, and luma legality, range and colour excursion are counted
// separately, so one pixel may appear in several counts.
BroadcastLevels measure(const YCbCrFrame& frame, BroadcastStandard standard)
{
    BroadcastLevels out;
    // The loops index the planes without further checks, so planes whose sizes do not match the
    // frame are refused here. The returned zero frames make BroadcastLevels::add ignore the
    // result.
    if (frame.isNull() || frame.luma.size() != size_t(frame.width) * size_t(frame.height)
        || frame.cb.size() != size_t(frame.chromaWidth()) * size_t(frame.chromaHeight())
        || frame.cr.size() != frame.cb.size())
        return out;
    const CodeLevels levels = codeLevelsOf(frame);
    const int codes = levels.codes;
    const int lumaLow = levels.lumaLow;
    const int lumaHigh = levels.lumaHigh;
    const int chromaLow = levels.chromaLow;
    const int chromaHigh = levels.chromaHigh;
    const double yBlack = levels.yBlack;
    const double yScale = levels.yScale;
    const double cMid = levels.cMid;
    const double cScale = levels.cScale;
    // Has to come from the same levels as the loop below, because its size is the number of codes
    // that the pixel values are capped to.
    const LumaCodes table = lumaCodes(frame, standard, levels);
    const std::vector<float>& scaleOf = table.scaleOf;
    const std::vector<quint8>& kind = table.kind;
    const auto [kr, kb] = coefficientsOf(frame.matrix);
    const double kg = 1.0 - kr - kb;
    // Colour differences are scaled to ±0.5, so these factors restore R − Y and B − Y. For BT.709
    // they are 1.5748 and 1.8556.
    const double crToR = 2.0 * (1.0 - kr);
    const double cbToB = 2.0 * (1.0 - kb);
    qint64 black = 0, white = 0, saturated = 0, outside = 0;
    // Both start outside the table, so the first pixel replaces them; they serve as table indices
    // after the loop.
    int lowCode = codes, highCode = -1;
    double lowComponent = std::numeric_limits<double>::max();
    double highComponent = std::numeric_limits<double>::lowest();
    for (int y = 0; y < frame.height; ++y) {
        const quint16* lumaLine = frame.luma.data() + size_t(y) * size_t(frame.width);
        for (int x = 0; x < frame.width; ++x) {
            // Samples are 16 bits wide whatever the depth, so a value beyond the depth's top code
            // is capped to keep the table lookup in bounds.
            const int code = std::min<int>(lumaLine[x], codes - 1);
            // Chroma planes have their own size, so neighbouring pixels may share one chroma
            // sample.
            const qsizetype ci = frame.chromaIndex(x, y);
            const int u = frame.cb[size_t(ci)];
            const int v = frame.cr[size_t(ci)];
            lowCode = std::min(lowCode, code);
            highCode = std::max(highCode, code);
            const quint8 kd = kind[size_t(code)];
            black += kd == 1;
            white += kd == 2;
            // The comparison adds 0 or 1, so a pixel with several components out of range still
            // counts once.
            outside +=
                code < lumaLow || code > lumaHigh || u < chromaLow || u > chromaHigh || v < chromaLow || v > chromaHigh;
            // The colour's own excursion: luma outside the range is the luma rows'
            // business, so a sub-black grey is not counted as over-saturated.
            const double yy = std::clamp((code - yBlack) / yScale, 0.0, 1.0);
            const double pb = (u - cMid) / cScale;
            const double pr = (v - cMid) / cScale;
            const double r = yy + crToR * pr;
            const double b = yy + cbToB * pb;
            // Solves Y = kr·R + kg·G + kb·B for green, which has no difference signal of its own.
            const double g = (yy - kr * r - kb * b) / kg;
            const double lo = std::min({r, g, b});
            const double hi = std::max({r, g, b});
            lowComponent = std::min(lowComponent, lo);
            highComponent = std::max(highComponent, hi);
            // An 8-bit video-range BT.709 pixel with luma 16, Cb 128 and Cr 240 gives red 0.787
            // and green -0.234, so it counts as over-saturated although each of its codes is
            // within range.
            saturated += lo < kSaturationLow || hi > kSaturationHigh;
        }
    }
    out.pixels = qint64(frame.width) * frame.height;
    out.blackPixels = black;
    out.whitePixels = white;
    out.saturatedPixels = saturated;
    out.outOfRange = outside;
    out.frames = 1;
    // A single offending pixel is enough to mark the frame.
    out.blackFrames = black > 0;
    out.whiteFrames = white > 0;
    out.saturatedFrames = saturated > 0;
    out.lowestCode = lowCode;
    out.highestCode = highCode;
    // The scale never falls as the code rises, so the extreme codes also give the extreme luma
    // values.
    out.lowestLuma = scaleOf[size_t(lowCode)];
    out.highestLuma = scaleOf[size_t(highCode)];
    out.lowestComponent = lowComponent * 100.0;
    out.highestComponent = highComponent * 100.0;
    return out;
}

// The counts are shares of all pixels in all measured frames, so a fault in one frame weighs less
// the more frames were added. `standard` should be the one the levels were measured with, as it
// only selects the wording here.
QList<BroadcastCheckResult> issues(const BroadcastLevels& levels, BroadcastStandard standard)
{
    QList<BroadcastCheckResult> out;
    if (levels.pixels <= 0)
        return out;
    const auto add = [&](BroadcastIssue kind, qint64 count, int frames, double extreme) {
        const double share = double(count) / double(levels.pixels);
        // A share exactly at the threshold is not reported either, and no finding is made for it.
        if (share <= kReportShare)
            return;
        // Severity is ten times the share, at most 1: 2 % of the pixels give 0.2, and 10 % or more
        // give 1.
        out.append({kind, std::min(10.0 * share, 1.0), count, frames, extreme, recommendation(kind, standard)});
    };
    add(BroadcastIssue::illegalBlacks, levels.blackPixels, levels.blackFrames, levels.lowestLuma);
    add(BroadcastIssue::illegalWhites, levels.whitePixels, levels.whiteFrames, levels.highestLuma);
    // The component farthest outside −5…105 %.
    const double over = levels.highestComponent - kSaturationHigh * 100.0;
    // With components from -9 to 112 %, the excess is 7 above and 4 below, so 112 is reported. On
    // a tie the upper one wins.
    const double under = kSaturationLow * 100.0 - levels.lowestComponent;
    add(BroadcastIssue::oversaturated, levels.saturatedPixels, levels.saturatedFrames,
        over >= under ? levels.highestComponent : levels.lowestComponent);
    return out;
}

QString recommendation(BroadcastIssue issue, BroadcastStandard standard)
{
    switch (issue) {
    case BroadcastIssue::illegalBlacks:
        return QStringLiteral("Lift shadows above IRE ") + number(minLegalLuma(standard)) + QLatin1Char('.');
    case BroadcastIssue::illegalWhites:
        return QStringLiteral("Limit highlights to ") + number(maxLegalLuma(standard)) + lumaUnit(standard)
            + QLatin1Char('.');
    case BroadcastIssue::oversaturated: return QStringLiteral("Reduce saturation or apply broadcast-safe limiter.");
    case BroadcastIssue::gamutViolation:
        return QStringLiteral("Apply gamut mapping for ") + rawValue(standard) + QStringLiteral(" output.");
    }
    return {};
}

QList<double> sampleTimes(double duration)
{
    QList<double> out;
    if (!std::isfinite(duration) || duration <= 0)
        return out;
    // One sample for each whole second, but at least one, so a clip of 0.4 s is still measured at
    // its start.
    const int seconds = std::max(1, int(std::floor(duration)));
    const int count = std::min(seconds, kMaxFrames);
    // The step stretches to cover the whole duration: 4.5 s with four samples are read at 0,
    // 1.125, 2.25 and 3.375 s. When the cap on frames applies, the step grows instead of the tail
    // being left out.
    const double step = duration / count;
    for (int i = 0; i < count; ++i)
        out.append(std::min(duration, step * i));
    return out;
}

// Times passed in are seconds in the file for the start and a length from there. Cancelling keeps
// what was measured so far; a run fails only when its input is unusable, the file does not open or
// no frame was measured.
std::expected<BroadcastLevels, QString> run(const QString& path, double startSeconds, double durationSeconds,
                                            BroadcastStandard standard, const std::function<void(double)>& progress,
                                            const std::atomic<bool>* cancel)
{
    const QList<double> times = sampleTimes(durationSeconds);
    if (times.isEmpty() || !std::isfinite(startSeconds) || startSeconds < 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    VideoFrameGenerator& generator = **opened;
    // The frame shown at each time, or the first key frame within half a second after it.
    generator.setTolerance(MediaTime::zero(), MediaTime::fromSeconds(0.5));
    generator.setPrefersKeyFrames(true);
    BroadcastLevels total;
    for (int i = 0; i < times.size(); ++i) {
        if (cancel && cancel->load())
            break;
        // A little inside the clip's end, so the last sample is still the clip's.
        const double at = std::clamp(times[i], 0.0, std::max(0.0, durationSeconds - 0.001));
        MediaTime actual;
        auto planes = generator.copyCodeValues(MediaTime::fromSeconds(startSeconds + at), &actual);
        if (planes) {
            BroadcastLevels one = measure(*planes, standard);
            // A frame whose planes were refused is skipped, so it adds neither counts nor a time.
            if (one.frames > 0) {
                // Stores the time the generator reports, which may be later than the one asked for
                // because of the tolerance.
                one.frameTimes = {actual.seconds()};
                total.add(one);
            }
        } else if (generator.reachedEnd()) {
            break;
        }
        if (progress)
            progress(double(i + 1) / double(times.size()));
    }
    if (total.frames == 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    return total;
}

} // namespace BroadcastSafeCheck

} // namespace oryn
