/*
 * Evens out brightness flicker in a timelapse clip's frames and, for a hyperlapse or when
 * stabilisation is on, steadies them afterwards. make() puts this into one node with two
 * callbacks: clipPass plans the steadying for the clip as a whole, while the kernel draws a single
 * frame and reads its plan from context.analyses. Both ask steadies() whether to steady and both
 * use default StabilizationSettings, so a change to either belongs in both callbacks. Deflicker
 * needs no plan, as it compares the frame with the neighbours in the NodeContext.
 */
#include "Core/Engine/Picture/TimelapseNode.h"

#include "Core/Engine/Analysis/StabilizationPassSource.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/RenderClip.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Core/Engine/Picture/StabilizationPlan.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/TimelapseSettings.h"

#include <algorithm>
#include <cmath>

namespace oryn::TimelapseNode {

namespace {

// Frames after the current one that join the deflicker mean. make() asks for the same number as
// neighbourFrames, so the request and the window grow together.
constexpr int kWindowAfter = 4;

// Mean luma of the stored pixel values, 0…255, since the three weights add up to 1. A picture
// without pixels gives 0, because the divisor is at least 1.
double meanLuma(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += 0.2126 * qRed(line[x]) + 0.7152 * qGreen(line[x]) + 0.0722 * qBlue(line[x]);
    }
    return sum / std::max(1.0, double(rgb.width()) * rgb.height());
}

// Multiplies the whole picture by one factor. A frame of mean 100 followed by frames of 120, 120,
// 110 and 100 has a window mean of 110; strength 0.7 then gives 1 + 0.7 × (1.1 − 1) = 1.07, and a
// channel value of 200 becomes 214.
QImage deflickered(const QImage& picture, const NodeContext& context, double strength)
{
    const double own = meanLuma(picture);
    // The factor divides by this mean, and a black frame has nothing to scale.
    if (own <= 0)
        return picture;
    // Neighbours come as frames −n…−1 then +1…+n: the window is this frame and the
    // ones after it that the media gives.
    const qsizetype n = context.neighbours.size() / 2;
    double sum = own;
    int count = 1;
    for (qsizetype k = n; k < context.neighbours.size() && k < n + kWindowAfter; ++k) {
        const QImage& next = context.neighbours[k];
        // Skipped frames count in neither the sum nor the divisor. With no usable neighbour the
        // mean is the frame's own, the factor 1, and the picture comes back unchanged.
        if (next.isNull() || next.size() != picture.size())
            continue;
        sum += meanLuma(next);
        ++count;
    }
    const double factor = 1 + strength * (sum / count / own - 1);
    if (!std::isfinite(factor) || std::abs(factor - 1) < 1e-6)
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // qRgb keeps only the low eight bits, so without the clamp a bright 267 would wrap
            // round to a dark 11.
            const auto scaled = [&](int v) { return std::clamp(int(std::lround(v * factor)), 0, 255); };
            line[x] = qRgb(scaled(qRed(line[x])), scaled(qGreen(line[x])), scaled(qBlue(line[x])));
        }
    }
    return out;
}

EffectParameterSchema parameter(const char* key, const char* label, EffectParameterSchema::Kind kind,
                                CodableValue fallback)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.kind = kind;
    schema.defaultValue = std::move(fallback);
    return schema;
}

// A hyperlapse, or a timelapse with stabilisation on, is steadied as it plays.
bool steadies(const EffectValues& values)
{
    const CodableValue on = values.value(QStringLiteral("stabilizationEnabled"));
    const CodableValue mode = values.value(QStringLiteral("mode"));
    return (on.asBool() && *on.asBool())
        || (mode.asString()
            && enumFromRaw<TimelapseSettings::TimelapseMode>(QStringView(*mode.asString()))
                == TimelapseSettings::TimelapseMode::hyperlapse);
}

// The pass measures the frames the timelapse shows: every step-th frame of the
// file, the step being the multiplier, so the stabiliser sees the motion between
// the frames that play one after the other.
int stepOf(const RenderClip& clip, const QMap<QString, CodableValue>& stored)
{
    // A constant, positive clip rate wins over the stored multiplier, which serves for ramps and
    // defaults to 1.
    const double speed = clip.time.isConstant() && clip.time.rate() > 0
        ? clip.time.rate()
        : CodableNumber::in(stored, QStringLiteral("speedMultiplier"), 1.0);
    // At least 1, so slow rates still step forward: 7.6 gives 8, 0.3 gives 1.
    return std::isfinite(speed) ? int(std::clamp(std::lround(speed), 1L, 100000L)) : 1;
}

} // namespace

EffectNode make()
{
    EffectNode node;
    node.type = EffectTypeName::timelapse.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.neighbourFrames = kWindowAfter;
    node.parameters = {
        parameter("deflickerEnabled", "Deflicker", EffectParameterSchema::Kind::flag, CodableValue(true)),
        parameter("deflickerStrength", "Deflicker Strength", EffectParameterSchema::Kind::number, CodableValue(0.7)),
        parameter("stabilizationEnabled", "Stabilization", EffectParameterSchema::Kind::flag, CodableValue(false)),
        parameter("mode", "Mode", EffectParameterSchema::Kind::text, CodableValue(QStringLiteral("Timelapse"))),
    };
    // An empty result means there is nothing to steady. The choice is made once for the clip, from
    // the effect's values sampled at 0.
    node.clipPass = [](const RenderClip& clip, double timelineRate, bool waits) -> QVariant {
        if (clip.filePath.isEmpty() || clip.missing)
            return {};
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const Effect* effect = EffectNodeRegistry::firstEnabled(clip.clip.details().effects, EffectTypeName::timelapse);
        if (!effect)
            return {};
        const EffectValues values = registry.sample(*effect, 0);
        if (!steadies(values))
            return {};
        StabilizationPassSource source = StabilizationNode::sourceOf(clip, timelineRate, StabilizationSettings{});
        source.frameStep = stepOf(clip, effect->parameters);
        return QVariant::fromValue(StabilizationNode::planOf(source, waits));
    };
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        if (inputs.isEmpty())
            return QImage();
        const CodableValue on = values.value(QStringLiteral("deflickerEnabled"));
        QImage picture = inputs.front();
        // Deflicker comes before the steadying, so the frame's luma is measured before the
        // stabiliser has moved it.
        if (on.asBool() && *on.asBool()) {
            const double strength =
                std::clamp(CodableNumber::in(values, QStringLiteral("deflickerStrength"), 0.7), 0.0, 1.0);
            picture = deflickered(picture, context, strength);
        }
        if (!steadies(values))
            return picture;
        // Without a stored plan of this type, value() yields a default-constructed one.
        const auto plan = context.analyses.value(QStringLiteral("timelapse")).value<StabilizationPlan>();
        return StabilizationNode::steadied(picture, plan, StabilizationSettings{}, context.sourceSeconds);
    };
    return node;
}

} // namespace oryn::TimelapseNode
