/*
 * Turns the pucks stored in an effect into one set of numbers per tonal range and grades a picture
 * with them in place. The kernel built by `make` reads the pucks with `correctionOf` and hands the
 * result to `apply`, which fetches a plan of lookup tables and draws the rows band by band. The
 * power and transfer functions are worked out in the plan, so a pixel costs table reads and a
 * little arithmetic. Plans sit in a small static list behind a mutex and are constant once built,
 * so bands read them without locking.
 */
#include "Core/Engine/Picture/ColorBoardNode.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Engine/Picture/FourLanes.h"
#include "Core/Models/Color/ColorBoardPuck.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/FramePool.h"
#include "Platform/Media/PictureBands.h"

#include <QColor>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace oryn::ColorBoardNode {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

// The zero-luma colour of a hue at full saturation (display-encoded).
std::array<float, 3> chromaOf(double hueDegrees)
{
    // The nested `fmod` brings a finite hue of either sign into one turn: −30 stays −30, becomes
    // 330, and 330 / 360 ≈ 0.917 is the fraction of a turn that `fromHsvF` expects.
    const QColor c = QColor::fromHsvF(float(std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 360.0), 1, 1);
    const float r = float(c.redF()), g = float(c.greenF()), b = float(c.blueF());
    // The luma weights sum to 1, so taking y off each channel leaves a colour whose own luma is 0,
    // and adding it later tints without brightening. Pure red has y = 0.2126 and gives (0.7874,
    // −0.2126, −0.2126).
    const float y = kLumaR * r + kLumaG * g + kLumaB * b;
    return {r - y, g - y, b - y};
}

} // namespace

std::array<double, 3> tonalWeights(double y)
{
    // The three weights expand ((1 − c) + c)², which is why they sum to 1; the clamp keeps them
    // from going negative. For y = 0.25 they are 0.5625, 0.375 and 0.0625.
    const double c = std::clamp(y, 0.0, 1.0);
    return {(1 - c) * (1 - c), 2 * c * (1 - c), c * c};
}

ColorBoardCorrection correctionOf(const EffectValues& values)
{
    ColorBoardCorrection out;
    bool repaired = false;
    const auto pucks = colorBoardPucksOf(values, &repaired);
    for (auto mode = pucks.cbegin(); mode != pucks.cend(); ++mode) {
        for (const ColorBoardPuck& puck : mode.value()) {
            // The tonal value is used directly as an array index, so its numbering has to follow
            // the order of `ColorBoardCorrection`, with the master at 0.
            const auto t = size_t(puck.tonal);
            // Half height means no correction: a y of 0.5 gives 0, 1 gives 1 and 0.25 gives −0.5.
            const double s = (puck.y - 0.5) * 2;
            switch (mode.key()) {
            case ColorBoardMode::color:
                // The hue is kept even when the push is 0. `isNeutral` ignores it, but `==`
                // compares it, so two boards that differ just in such a hue get separate plans.
                out.hueDegrees[t] = puck.x * 360;
                out.push[t] = s;
                break;
            case ColorBoardMode::saturation: out.saturation[t] = s; break;
            case ColorBoardMode::exposure: out.exposure[t] = s; break;
            }
        }
    }
    if (repaired)
        ColourFaults::logOnce(u"Color board: a puck off the board, not a number or of no tonal range was brought "
                              u"back to the board to draw it."_s);
    return out;
}

namespace {

// Everything a pixel needs depends on its 8-bit codes and its luma code only, so
// it is worked out once per correction and kept for the frames that follow.
struct BoardPlan {
    // `rangedExposure` tells `drawRow` whether `exposed` holds 256 rows or one; the other two
    // flags let it skip a step that would change nothing.
    bool rangedExposure = false;
    bool saturation = false;
    bool colour = false;
    // Rows of encoded → encoded values after exposure: one row for the master
    // alone (the grade's own table), else one per luma code.
    std::vector<float> exposed;
    // Per luma code: the saturation factor and each channel's colour push.
    alignas(64) std::array<float, 256> factor{};
    alignas(64) std::array<std::array<float, 256>, 3> push{};
};

// Folds the four ranges into tables indexed by 8-bit codes. The cost is a fixed number of entries
// whatever the picture's size, at most 256 × 256 floats for the exposure.
std::shared_ptr<const BoardPlan> makePlan(const ColorBoardCorrection& k)
{
    auto plan = std::make_shared<BoardPlan>();
    std::array<std::array<float, 3>, 256> weights{};
    for (int i = 0; i < 256; ++i) {
        const auto w = tonalWeights(i / 255.0);
        weights[i] = {float(w[0]), float(w[1]), float(w[2])};
    }
    // Without a range exposure the gain is the same at every luma, so a single row of 256 values
    // is enough.
    const bool rangedExposure = k.exposure[1] != 0 || k.exposure[2] != 0 || k.exposure[3] != 0;
    const bool exposure = rangedExposure || k.exposure[0] != 0;
    plan->rangedExposure = rangedExposure;
    std::array<float, 256> linear{};
    for (int i = 0; i < 256; ++i)
        linear[i] = ColorGradeKernel::srgbToLinear(static_cast<float>(i) / 255.0f);
    plan->exposed.resize(size_t(rangedExposure ? 256 : 1) * 256);
    for (int row = 0; row < (rangedExposure ? 256 : 1); ++row) {
        double ev = k.exposure[0];
        if (rangedExposure)
            for (int t = 0; t < 3; ++t)
                ev += double(weights[row][t]) * k.exposure[t + 1];
        // The range exposures add up in EV before becoming a gain. With master 0.5 and shadows 1,
        // row 0 (weights 1, 0, 0) has 1.5 EV and a gain of about 2.83, while row 255 (weights 0,
        // 0, 1) keeps 0.5 EV and about 1.41.
        const float gain = static_cast<float>(std::exp2(ev));
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) / 255.0f;
            // With no exposure set the code passes through as i / 255, which spares it the
            // rounding of a trip to linear light and back.
            plan->exposed[size_t(row) * 256 + i] = exposure ? ColorGradeKernel::linearToSrgb(linear[i] * gain) : v;
        }
    }
    plan->saturation = std::any_of(k.saturation.cbegin(), k.saturation.cend(), [](double s) { return s != 0; });
    plan->colour = std::any_of(k.push.cbegin(), k.push.cend(), [](double s) { return s != 0; });
    std::array<std::array<float, 3>, 4> pushes{};
    for (int t = 0; t < 4; ++t) {
        const auto c = chromaOf(k.hueDegrees[t]);
        for (int i = 0; i < 3; ++i)
            pushes[t][i] = float(k.push[t] * kColorPush) * c[i];
    }
    const float masterSaturation = float(1 + k.saturation[0]);
    for (int code = 0; code < 256; ++code) {
        const auto& w = weights[code];
        const float ranged =
            1.0f + w[0] * float(k.saturation[1]) + w[1] * float(k.saturation[2]) + w[2] * float(k.saturation[3]);
        // The result multiplies the distance from grey, so a negative factor would turn colours
        // into their complements. Master 0.5 with shadows −1 gives 1.5 × 0 = 0 at code 0, which is
        // grey, and 1.5 at code 255.
        plan->factor[code] = std::max(0.0f, masterSaturation * ranged);
        for (int i = 0; i < 3; ++i)
            plan->push[i][code] = pushes[0][i] + w[0] * pushes[1][i] + w[1] * pushes[2][i] + w[2] * pushes[3][i];
    }
    return plan;
}

// The plans of the last few corrections drawn: a still board makes its plan once.
std::shared_ptr<const BoardPlan> planFor(const ColorBoardCorrection& k)
{
    // The lock covers the list, not the building of a plan. Two threads that miss together may
    // both build and add the same plan, which costs time and a slot but draws the same.
    static QMutex mutex;
    static std::vector<std::pair<ColorBoardCorrection, std::shared_ptr<const BoardPlan>>> recent;
    {
        QMutexLocker lock(&mutex);
        for (const auto& [correction, plan] : recent)
            if (correction == k)
                return plan;
    }
    auto plan = makePlan(k);
    QMutexLocker lock(&mutex);
    // The front entry is the one added first, since a hit does not reorder the list. A caller
    // still drawing with a dropped plan keeps it alive through its `shared_ptr`.
    if (recent.size() >= 8)
        recent.erase(recent.begin());
    recent.emplace_back(k, plan);
    return plan;
}

// Four pixels' values side by side.
using BoardLanes = FourLanes::Floats;
using BoardLaneInts = FourLanes::Ints;
using FourLanes::bytesOf;
using FourLanes::loaded;
using FourLanes::stored;

// Pixels are read a chunk at a time into channel arrays (the table reads), the
// arithmetic then runs four pixels a step over the whole chunk, and the chunk is
// packed back. The same operations in the same order as one pixel at a time.
constexpr int kChunk = 64;

// Scratch space that `drawRow` overwrites as it goes, so bands must not share one. The 16-byte
// alignment matches four 32-bit values a step.
struct BoardChunk {
    alignas(16) float r[kChunk];
    alignas(16) float g[kChunk];
    alignas(16) float b[kChunk];
    alignas(16) float factor[kChunk];
    alignas(16) float pushR[kChunk];
    alignas(16) float pushG[kChunk];
    alignas(16) float pushB[kChunk];
    alignas(16) int codes[3][kChunk];
};

__attribute__((target_clones("avx2", "default"))) void drawRow(QRgb* line, int width, const BoardPlan& plan,
                                                               BoardChunk& k)
{
    for (int x0 = 0; x0 < width; x0 += kChunk) {
        QRgb* px = line + x0;
        const int n = std::min(kChunk, width - x0);
        for (int i = 0; i < n; ++i) {
            const QRgb v = px[i];
            const quint32 r8 = (v >> 16) & 0xffu, g8 = (v >> 8) & 0xffu, b8 = v & 0xffu;
            // Integer rounding to the nearest luma code. The weights sum to 10000, so white gives
            // 2555000 / 10000 = 255 and the index stays inside the tables; pure red gives 547130 /
            // 10000 = 54. The code comes from the pixel before exposure, so all three corrections
            // weigh the tonal ranges alike.
            const quint32 lumaCode = (2126 * r8 + 7152 * g8 + 722 * b8 + 5000) / 10000;
            const float* row = plan.exposed.data() + (plan.rangedExposure ? size_t(lumaCode) * 256 : 0);
            k.r[i] = row[r8];
            k.g[i] = row[g8];
            k.b[i] = row[b8];
            k.factor[i] = plan.factor[lumaCode];
            k.pushR[i] = plan.push[0][lumaCode];
            k.pushG[i] = plan.push[1][lumaCode];
            k.pushB[i] = plan.push[2][lumaCode];
        }
        // Runs over the full chunk rather than n, so no separate loop is needed for a width that
        // is not a multiple of four.
        for (int i = 0; i < kChunk; i += 4) {
            BoardLanes r = loaded(k.r + i), g = loaded(k.g + i), b = loaded(k.b + i);
            if (plan.saturation) {
                const BoardLanes f = loaded(k.factor + i);
                // This luma is taken after exposure, unlike `lumaCode`, so that scaling around it
                // keeps the exposed brightness. A factor of 0 leaves grey, 1 leaves the colour as
                // it is.
                const BoardLanes luma = kLumaR * r + kLumaG * g + kLumaB * b;
                r = luma + (r - luma) * f;
                g = luma + (g - luma) * f;
                b = luma + (b - luma) * f;
            }
            if (plan.colour) {
                r += loaded(k.pushR + i);
                g += loaded(k.pushG + i);
                b += loaded(k.pushB + i);
            }
            const BoardLaneInts cr = bytesOf(r), cg = bytesOf(g), cb = bytesOf(b);
            std::memcpy(k.codes[0] + i, &cr, sizeof cr);
            std::memcpy(k.codes[1] + i, &cg, sizeof cg);
            std::memcpy(k.codes[2] + i, &cb, sizeof cb);
        }
        // Writes back n pixels only, since going on to `kChunk` would run past the row's end. The
        // alpha byte is carried over from the source.
        for (int i = 0; i < n; ++i)
            px[i] = (px[i] & 0xff000000u) | (quint32(k.codes[0][i]) << 16) | (quint32(k.codes[1][i]) << 8)
                | quint32(k.codes[2][i]);
    }
}

} // namespace

void apply(QImage& picture, const ColorBoardCorrection& k)
{
    if (picture.isNull() || k.isNeutral())
        return;
    // `drawRow` reads 32-bit pixels with straight alpha, so other layouts, premultiplied ones
    // included, are converted first.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const std::shared_ptr<const BoardPlan> plan = planFor(k);
    const int width = picture.width();
    FramePool::detach(picture);
    // Taken once ahead of the bands, because `bits()` may itself detach a shared image and so must
    // not be called from inside them.
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        // A chunk's unused tail stays defined (it is worked on and thrown away).
        BoardChunk chunk{};
        for (int y = first; y < end; ++y)
            drawRow(reinterpret_cast<QRgb*>(bits + bpl * y), width, *plan, chunk);
    });
}

EffectNode make()
{
    EffectNode node;
    node.type = EffectTypeName::colorBoard.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    for (const auto& [key, label] :
         {std::pair{u"pucks"_s, u"Pucks"_s}, {u"pucksByMode"_s, u"Pucks by Mode"_s}, {u"mode"_s, u"Mode"_s}}) {
        EffectParameterSchema schema;
        schema.key = key;
        schema.label = label;
        schema.kind = EffectParameterSchema::Kind::text;
        schema.defaultValue = QString();
        node.parameters.append(schema);
    }
    // `value(0)` yields a null picture when there are no inputs, and `apply` returns at once on
    // it. The copy shares its pixels with the input until `apply` detaches it, so the input stays
    // unchanged.
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        apply(picture, correctionOf(values));
        return picture;
    };
    return node;
}

} // namespace oryn::ColorBoardNode
