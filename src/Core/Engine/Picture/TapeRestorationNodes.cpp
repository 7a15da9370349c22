/*
 * Builds and registers the picture nodes that repair old tape footage: one that runs several
 * repairs in a fixed order, and a set of single steps each driven by one intensity. Every kernel
 * passes a null picture through, does its repair and returns the result in the input's pixel
 * format. Steps that work on a pixel's surroundings run through ProjectScaleDrawing, while
 * stabilizing and flicker removal compare the picture with the neighbouring frames in the context.
 * Most pixel work is left to TapeRepair and VideoDenoiseKernel; brightness levelling and the
 * choice of the shift are worked out here.
 */
#include "Core/Engine/Picture/TapeRestorationNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/ProjectScaleDrawing.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Vision/TapeRepair.h"
#include "Platform/Vision/VideoDenoiseKernel.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn::TapeRestorationNodes {

namespace {

using namespace Qt::Literals::StringLiterals;

/// The strength the tracking repair of the one-step restoration works at: the
/// assistant's stack's own.
constexpr double kTrackingStrength = 0.65;
/// Project pixels of shake below which a picture is left where it is.
constexpr double kLeastShake = 0.5;

EffectParameterSchema flag(const char* key, const char* label)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.kind = EffectParameterSchema::Kind::flag;
    schema.defaultValue = CodableValue(false);
    return schema;
}

// A missing value or one that is not a boolean counts as off.
bool flagOf(const EffectValues& values, const QString& key)
{
    const CodableValue value = values.value(key);
    const bool* on = value.asBool();
    return on && *on;
}

// Strength runs from 0 to 1 and drives luma and chroma alike. The negated test also turns NaN
// away. Temporal denoising is off, so a frame's result does not depend on its neighbours.
QImage denoised(const QImage& picture, double strength)
{
    if (!(strength > 0) || picture.isNull())
        return picture;
    VideoDenoiseStrength s;
    s.luma = std::min(strength, 1.0);
    s.chroma = s.luma;
    s.temporal = false;
    return VideoDenoiseKernel::denoise(picture, {}, s);
}

// Mean brightness on the 0 to 255 scale with the Rec. 709 weights; a pure green picture gives
// about 182. The conversion to RGB32 is what allows a line to be read as QRgb. A null picture
// gives 0 instead of a division by zero.
double luma(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += 0.2126 * qRed(line[x]) + 0.7152 * qGreen(line[x]) + 0.0722 * qBlue(line[x]);
    }
    return rgb.isNull() ? 0 : sum / (double(rgb.width()) * rgb.height());
}

// The neighbours the renderer prepared that are of the picture's size.
QList<QImage> neighboursOf(const QImage& picture, const NodeContext& context)
{
    QList<QImage> out;
    // Other sizes are left out because both callers compare whole pictures. The list can come back
    // empty, and both then return the picture as it is.
    for (const QImage& n : context.neighbours)
        if (!n.isNull() && n.size() == picture.size())
            out.append(n);
    return out;
}

QImage flickerNormalized(const QImage& picture, double strength, const NodeContext& context)
{
    const QList<QImage> neighbours = neighboursOf(picture, context);
    const double own = luma(picture);
    // An almost black picture is left alone, since dividing by its brightness would give a huge
    // gain.
    if (neighbours.isEmpty() || own <= 1)
        return picture;
    double mean = own;
    for (const QImage& n : neighbours)
        mean += luma(n);
    mean /= double(neighbours.size() + 1);
    // Strength sets how far the brightness moves towards the mean of the picture and its
    // neighbours. With 100 here and neighbours at 120 and 110 the mean is 110; strength 0.5 then
    // gives a gain of 1.05, and a level of 200 becomes 210.
    const double gain = 1 + strength * (mean / own - 1);
    // Such a gain moves even level 255 by about a quarter step, which rounds back to the same
    // value.
    if (std::abs(gain - 1) < 1e-3)
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Clamped because a gain above 1 can pass the top: 250 at 1.05 would be 263, which
            // does not fit a channel.
            const auto one = [gain](int c) { return std::clamp(int(std::lround(c * gain)), 0, 255); };
            line[x] = qRgb(one(qRed(line[x])), one(qGreen(line[x])), one(qBlue(line[x])));
        }
    }
    return out;
}

QImage stabilized(const QImage& picture, double strength, const NodeContext& context)
{
    const QList<QImage> neighbours = neighboursOf(picture, context);
    if (neighbours.isEmpty() || strength <= 0)
        return picture;
    // Where the neighbours lie, seen from this picture, each way the median: a
    // shaken picture sits off all of them, while things moving in a steady shot
    // pull one or two of the estimates at most.
    QList<double> xs, ys;
    for (const QImage& n : neighbours) {
        const QPointF offset = TapeRepair::offsetOf(picture, n);
        xs.append(offset.x());
        ys.append(offset.y());
    }
    // Takes its list by value because it sorts it, and needs at least one entry, which the check
    // for neighbours above ensures. Offsets of 4, 5, 5 and -20 give 4.5, where the mean would be
    // -1.5.
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        const qsizetype n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    const QPointF path(median(xs), median(ys));
    // The least shake is in project pixels; the offsets are in the picture's.
    if (std::hypot(path.x(), path.y()) < kLeastShake * context.scale())
        return picture;
    // Strength moves the picture only part of the way: 0.65 of an offset of 10 pixels is a shift
    // of 6.5.
    return TapeRepair::shifted(picture, path * strength);
}

using Draw = QImage (*)(const QImage& picture, double intensity, const NodeContext& context);

/// `atProjectScale`: the step works on a pixel's neighbours (a denoiser's or a
/// sharpener's window), so a picture smaller than its project is drawn at the
/// project's scale (ProjectScaleDrawing).
EffectNode stackStep(EffectType type, Draw draw, int neighbourFrames = 0, bool atProjectScale = false)
{
    EffectNode node;
    node.type = type.name();
    node.onDecodedPicture = true;
    // Steps that read the context's neighbours must ask for them here; with 0 they would have
    // nothing to compare with and would return the picture unchanged.
    node.neighbourFrames = neighbourFrames;
    EffectParameterSchema strength = EffectParameterSchema::numberParameter("intensity", "Intensity", 0.65, 0, 1);
    strength.keyframable = true;
    node.parameters = {strength};
    node.kernel = [draw, atProjectScale](const QList<QImage>& inputs, const EffectValues& values,
                                         const NodeContext& context) {
        const QImage picture = inputs.value(0);
        // An absent intensity reads as 0 and leaves the picture as it is; the schema's 0.65 is not
        // used as the fallback.
        const double intensity = CodableNumber::in(values, u"intensity"_s, 0);
        if (picture.isNull() || !(intensity > 0))
            return picture;
        // Draws with the context handed in, not the outer one, so that a step reading the scale
        // gets the one belonging to the picture it works on.
        const auto step = [&](const QImage& at, const NodeContext& atContext) {
            return draw(at, std::min(intensity, 1.0), atContext);
        };
        const QImage drawn =
            atProjectScale ? ProjectScaleDrawing::draw(picture, context, step) : step(picture, context);
        // A step may answer in another format, as the flicker step does with RGB32, so the input's
        // format is restored.
        return drawn.format() == picture.format() ? drawn : drawn.convertToFormat(picture.format());
    };
    return node;
}

EffectNode oneStepRestoration()
{
    EffectNode node;
    node.type = EffectTypeName::tapeRestore.name();
    node.onDecodedPicture = true;
    // An absent strength reads as the in-house command's own default.
    node.parameters = {EffectParameterSchema::numberParameter("denoise", "Tape Denoise", 50, 0, 100),
                       flag("tracking", "Fix Tracking Lines"), flag("chroma", "Chroma Noise Reduction"),
                       // The stamp's own key, not an effect type.
                       EffectParameterSchema::numberParameter("sharpen", "Sharpen (unblur)", 0, 0, 100)};
    // Copied before the kernel is set, so the kernel can read its parameters' defaults without
    // holding a shared pointer to itself, which would never be freed.
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage input = inputs.value(0);
        if (input.isNull())
            return input;
        // Denoise and sharpen work on a pixel's neighbours: at the project's scale.
        const QImage restored = ProjectScaleDrawing::draw(input, context, [&](QImage picture, const NodeContext&) {
            // The order matters: each step works on the result of the one before, and sharpening
            // comes last so that it does not lift noise the denoiser has yet to remove.
            if (flagOf(values, u"tracking"_s))
                picture = TapeRepair::repairTrackingLines(picture, kTrackingStrength);
            if (flagOf(values, u"chroma"_s))
                picture = TapeRepair::reduceChromaNoise(picture, 1);
            // The stored percentage becomes a strength from 0 to 1: 50 gives 0.5, and 0 makes
            // denoised return the picture unchanged.
            picture = denoised(picture, schema->number(values, u"denoise"_s) / 100);
            return TapeRepair::sharpen(picture, schema->number(values, u"sharpen"_s) / 100);
        });
        return restored.format() == input.format() ? restored : restored.convertToFormat(input.format());
    };
    return node;
}

} // namespace

void registerAll(EffectNodeRegistry& registry)
{
    registry.add(oneStepRestoration());
    // Draw is a plain function pointer, so the lambdas registered here must not capture anything.
    registry.add(stackStep(EffectTypeName::aiTrackingRepair, [](const QImage& p, double s, const NodeContext&) {
        return TapeRepair::repairTrackingLines(p, s);
    }));
    // The 2 requests neighbouring frames, which this step and the flicker step below depend on.
    registry.add(stackStep(EffectTypeName::aiStabilize, stabilized, 2));
    // Deblur and denoise need no neighbouring frames but pass true to be drawn at the project's
    // scale, as their windows span several pixels.
    registry.add(stackStep(
        EffectTypeName::aiDeblur,
        [](const QImage& p, double s, const NodeContext&) { return TapeRepair::sharpen(p, s); }, 0, true));
    registry.add(stackStep(
        EffectTypeName::aiDenoise, [](const QImage& p, double s, const NodeContext&) { return denoised(p, s); }, 0,
        true));
    registry.add(stackStep(EffectTypeName::aiFlickerNormalize, flickerNormalized, 2));
    registry.add(stackStep(EffectTypeName::aiDropoutConceal, [](const QImage& p, double s, const NodeContext&) {
        return TapeRepair::concealDropouts(p, s);
    }));
    registry.add(stackStep(EffectTypeName::aiLineCleanup,
                           [](const QImage& p, double s, const NodeContext&) { return TapeRepair::cleanLines(p, s); }));
    registry.add(stackStep(EffectTypeName::aiLumaRecover, [](const QImage& p, double s, const NodeContext&) {
        return TapeRepair::recoverLuma(p, s);
    }));
    registry.add(stackStep(EffectTypeName::aiChromaRecover, [](const QImage& p, double s, const NodeContext&) {
        return TapeRepair::recoverChroma(p, s);
    }));
}

} // namespace oryn::TapeRestorationNodes
