/*
 * Replaces the sky of a decoded picture with one drawn from a preset. The kernel built by node()
 * collects masks for the frame and its neighbours and calls replace(), which averages them, scales
 * and feathers the result, and reads the horizon row from it. That row then steers the drawn sky,
 * the mirror search and the haze, so the mask must be finished before any of them. The sky's hue
 * and saturation are shifted before its mean colour is taken, because that mean tints the ground.
 * Reflection and haze are laid over the finished composite, in that order.
 */
#include "Core/Engine/Picture/SkyReplacementNode.h"

#include "Core/Engine/Picture/FilterKernels.h"
#include "Platform/Vision/SkyDetector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace oryn::SkyReplacementNode {

namespace {

// std::clamp hands NaN straight through, so settings pass through here before they are clamped.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// Unsigned arithmetic wraps, so negative coordinates cast to quint32 still give a defined value.
// The same position and seed give the same result, which keeps clouds and stars repeatable between
// renders.
quint32 hash(quint32 x, quint32 y, quint32 seed)
{
    quint32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Takes the low 16 bits over 65535, so both 0 and 1 can occur.
float lattice(int x, int y, quint32 seed)
{
    return float(hash(quint32(x), quint32(y), seed) & 0xffff) / 65535.0f;
}

// Smooth value noise, summed over octaves: 0…1.
float fractal(double x, double y, quint32 seed)
{
    float sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 5; ++octave) {
        // floor rather than a cast, which would round negative coordinates toward zero and push
        // the fraction out of 0…1.
        const double fx = std::floor(x), fy = std::floor(y);
        const float tx = float(x - fx), ty = float(y - fy);
        // The smoothstep has zero slope at both ends, so neighbouring cells join without a visible
        // crease.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const int ix = int(fx), iy = int(fy);
        // Each octave has its own seed; otherwise the octaves would share lattice values and their
        // patterns would line up near the origin.
        const float a = lattice(ix, iy, seed + quint32(octave)), b = lattice(ix + 1, iy, seed + quint32(octave));
        const float c = lattice(ix, iy + 1, seed + quint32(octave)),
                    d = lattice(ix + 1, iy + 1, seed + quint32(octave));
        sum += amplitude * ((a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy);
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    // The five weights 1, 0.5, 0.25, 0.125 and 0.0625 add up to 1.9375; dividing by that sum
    // brings the result back to 0…1.
    return sum / weight;
}

// Compares whole preset names, case included, so a preset whose name changes is drawn without
// clouds until the list here follows.
bool cloudy(const QString& name)
{
    return name == QLatin1String("Overcast Drama") || name == QLatin1String("Storm Clouds")
        || name == QLatin1String("Partly Cloudy");
}

// Only b is scaled by the gain: callers pass the ground pixel as a and its partner above the axis
// as b.
float meanDifference(const float* a, const float* b, float gain)
{
    return (std::abs(a[0] - gain * b[0]) + std::abs(a[1] - gain * b[1]) + std::abs(a[2] - gain * b[2])) / 3.0f;
}

// The row about which the ground below the horizon mirrors the picture above
// it, with the mirror's brightness gain; none when nothing below mirrors. The
// candidates are scored on a sparse grid: a true mirror matches its partner row
// pixel for pixel, texture included, once its light loss is taken out.
struct MirrorLine {
    int axis = -1; ///< rows axis + k and axis − 1 − k mirror each other
    float gain = 1;
};

// Searches coarse to fine: first each sy-th row below the horizon, then the single rows around the
// best one. The sampling steps grow with the picture, so the cost of one candidate stays bounded:
// 1920 × 1080 gives steps of 12 and 12, at most about 160 × 90 points.
MirrorLine findMirror(const FilterPicture& in, int horizon)
{
    const int w = in.width, h = in.height;
    const int sx = std::max(1, w / 160), sy = std::max(1, h / 90);
    const auto score = [&](int axis, float& gain) {
        double below = 0, above = 0;
        // The partner of row y is 2 · axis − 1 − y: with axis 700, row 700 pairs with 699 and row
        // 710 with 689. The loop ends at the bottom edge or where the partner would leave the top.
        for (int y = axis; y < h && 2 * axis - 1 - y >= 0; y += sy)
            for (int x = 0; x < w; x += sx) {
                below += FilterKernels::luma(in.at(x, y));
                above += FilterKernels::luma(in.at(x, 2 * axis - 1 - y));
            }
        // The light loss is estimated from the mean brightness of both sides. A black upper side
        // gives 1 instead of a division by zero, and the clamp keeps unrelated areas from being
        // scaled into a match.
        gain = above > 1e-6 ? std::clamp(float(below / above), 0.3f, 1.2f) : 1.0f;
        double sum = 0;
        for (int y = axis; y < h && 2 * axis - 1 - y >= 0; y += sy)
            for (int x = 0; x < w; x += sx) {
                const float d = meanDifference(in.at(x, y), in.at(x, 2 * axis - 1 - y), gain);
                // A difference of 0 counts as 1, 0.025 as a half, 0.05 or more as nothing. The sum
                // is not divided by the number of samples, so an axis with many matching rows
                // beats one near the bottom with few.
                sum += std::max(0.0f, 1 - d / 0.05f);
            }
        return sum;
    };
    MirrorLine best;
    double bestScore = 0;
    const auto consider = [&](int axis) {
        float gain = 1;
        // The strict comparison drops candidates that score 0 and keeps the earlier axis on a tie.
        if (const double s = score(axis, gain); s > bestScore)
            bestScore = s, best = {axis, gain};
    };
    for (int axis = horizon + 1; axis < h; axis += sy)
        consider(axis);
    if (best.axis < 0)
        return {};
    // Copied because consider() may change best.axis while the fine loop is still using it as its
    // centre.
    const int coarse = best.axis;
    for (int axis = std::max(horizon + 1, coarse - sy); axis <= std::min(h - 1, coarse + sy); ++axis)
        consider(axis);
    // A mirror covers a real share of the ground, not a few matching pixels.
    const double samples = double((h - horizon + sy - 1) / sy) * double((w + sx - 1) / sx);
    // The samples are the grid points between horizon and bottom. At 1920 × 1080 with the horizon
    // at row 540 they are 45 × 160 = 7200, so a mirror needs a score of at least 360.
    return bestScore >= 0.05 * samples ? best : MirrorLine{};
}

// The new sky laid into what mirrored the old one: each ground pixel that
// matches its mirror partner in the sky (smoothed, so noise does not count) takes
// the partner's new sky at the mirror's gain, by the strength.
void reflect(FilterPicture& out, const FilterPicture& in, const FilterPicture& mask, const FilterPicture& sky,
             int horizon, float strength)
{
    // The mirror is searched in the untouched input, since the composite already holds the new sky
    // and would no longer match the ground.
    const MirrorLine mirror = findMirror(in, horizon);
    if (mirror.axis < 0)
        return;
    const FilterPicture smooth = FilterKernels::boxBlur(in, 2);
    for (int y = mirror.axis; y < in.height; ++y) {
        // The partner row moves up as y moves down, so once it is negative the remaining rows have
        // none either.
        const int partner = 2 * mirror.axis - 1 - y;
        if (partner < 0)
            break;
        for (int x = 0; x < in.width; ++x) {
            const float skyShare = mask.at(x, partner)[0];
            if (skyShare <= 0)
                continue;
            const float d = meanDifference(smooth.at(x, y), smooth.at(x, partner), mirror.gain);
            // Likeness is full at a difference of 0, half at 0.04 and nothing from 0.08. The
            // partner's sky share keeps mirrored trees and buildings as they are, and the last
            // factor keeps the reflection out of pixels that are sky themselves.
            const float likeness = std::clamp(1 - d / 0.08f, 0.0f, 1.0f) * skyShare * (1 - mask.at(x, y)[0]);
            if (likeness <= 0)
                continue;
            // With strength 1, likeness 0.5, gain 0.8, a ground value of 0.3 and a sky value of
            // 0.5, the pixel becomes 0.3 · 0.5 + 0.8 · 0.5 · 0.5 = 0.35.
            const float a = strength * likeness;
            float* px = out.at(x, y);
            const float* s = sky.at(x, partner);
            for (int c = 0; c < 3; ++c)
                px[c] = std::clamp(px[c] * (1 - a) + mirror.gain * s[c] * a, 0.0f, 1.0f);
        }
    }
}

// Distance haze: the ground just under the horizon takes on the new sky's
// horizon colour, half at the horizon, falling off over a sixteenth of the
// height.
void fadeWithDepth(FilterPicture& out, const FilterPicture& mask, const FilterPicture& sky, int horizon)
{
    const int w = out.width, h = out.height;
    // The horizon row is read from the sky below and the width is a divisor, so both must be
    // valid.
    if (horizon < 0 || horizon >= h || w == 0)
        return;
    float haze[3] = {0, 0, 0};
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            haze[c] += sky.at(x, horizon)[c] / float(w);
    const float fall = std::max(1.0f, float(h) / 16.0f);
    for (int y = horizon + 1; y < h; ++y) {
        // For a height of 1080 the fall is 67.5 rows: the weight is about 0.49 one row under the
        // horizon and 0.18 after 68 rows. It drops under 1/512 at 375 rows, where the loop stops.
        const float weight = 0.5f * std::exp(-float(y - horizon) / fall);
        if (weight < 1.0f / 512.0f)
            break;
        for (int x = 0; x < w; ++x) {
            // Weighted by the ground share, so sky pixels that reach below the horizon row are not
            // hazed.
            const float a = weight * (1 - mask.at(x, y)[0]);
            float* px = out.at(x, y);
            for (int c = 0; c < 3; ++c)
                px[c] += (haze[c] - px[c]) * a;
        }
    }
}

} // namespace

void shiftColour(QImage& sky, double hueShift, double saturation)
{
    const double turn = finiteOr(hueShift, 0) * std::numbers::pi / 180.0;
    const double scale = 1 + std::clamp(finiteOr(saturation, 0), -1.0, 1.0);
    // With no turn and unchanged saturation the image is left bit for bit, without a format
    // conversion or rounding.
    if (sky.isNull() || (std::fmod(turn, 2 * std::numbers::pi) == 0 && scale == 1))
        return;
    // The loop reads each row as QRgb, which needs one of these 32-bit layouts.
    if (sky.format() != QImage::Format_RGB32 && sky.format() != QImage::Format_ARGB32)
        sky = sky.convertToFormat(QImage::Format_ARGB32);
    // Rotation and scaling are folded into one pair of factors. A saturation of −1 makes both 0,
    // which leaves only luma, a grey picture.
    const float c = float(std::cos(turn) * scale), s = float(std::sin(turn) * scale);
    for (int y = 0; y < sky.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sky.scanLine(y));
        for (int x = 0; x < sky.width(); ++x) {
            const float r = float(qRed(line[x])), g = float(qGreen(line[x])), b = float(qBlue(line[x]));
            const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
            const float cb = (b - luma) / 1.772f, cr = (r - luma) / 1.402f;
            const float cb2 = cb * c - cr * s, cr2 = cb * s + cr * c;
            const float r2 = luma + 1.402f * cr2, b2 = luma + 1.772f * cb2;
            // Green is solved from the luma equation rather than from its own chroma formula, so
            // luma holds exactly up to the clamping and rounding that follow.
            const float g2 = (luma - 0.299f * r2 - 0.114f * b2) / 0.587f;
            const auto code = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            line[x] = qRgba(code(r2), code(g2), code(b2), qAlpha(line[x]));
        }
    }
}

QImage drawSky(const SkyPreset& preset, QSize size, int horizon, qint64 frame)
{
    // RGB32 matches the QRgb row pointer below and lets shiftColour() work without converting.
    QImage sky(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return sky;
    const QColor top = preset.previewColor;
    const float tr = top.redF(), tg = top.greenF(), tb = top.blueF();
    // The horizon: the same colour lifted halfway toward white.
    const float hr = tr + (1 - tr) * 0.5f, hg = tg + (1 - tg) * 0.5f, hb = tb + (1 - tb) * 0.5f;
    const bool night = preset.category == SkyPreset::SkyCategory::night;
    const bool clouds = cloudy(preset.name);
    // The noise level at which cloud begins: the lower it is, the more of the sky is covered.
    const float cover = preset.category == SkyPreset::SkyCategory::storm ? 0.3f
        : preset.category == SkyPreset::SkyCategory::dramatic            ? 0.38f
                                                                         : 0.48f;
    const float cloudTone = preset.category == SkyPreset::SkyCategory::storm ? 0.45f : 0.95f;
    // The coarsest octave spans four cells across the width at any resolution, so a small preview
    // and a full-size picture of the same proportions show the same clouds.
    const double scale = 4.0 / std::max(size.width(), 1);
    // Each frame moves the sampling point by 0.002 cells, so the clouds travel left by one cell, a
    // quarter of the width, in 500 frames.
    const double drift = double(frame) * 0.002;
    // At least 1, because a horizon in row 0 would divide by zero.
    const int span = std::max(horizon, 1);
    for (int y = 0; y < size.height(); ++y) {
        // Rows below the horizon stay at 1 and keep the horizon colour, which fills mask pixels
        // that reach down there.
        const float t = std::clamp(float(y) / float(span), 0.0f, 1.0f);
        auto* line = reinterpret_cast<QRgb*>(sky.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            float r = tr + (hr - tr) * t, g = tg + (hg - tg) * t, b = tb + (hb - tb) * t;
            if (clouds) {
                const float n = fractal(x * scale + drift, y * scale * 2.2, 7);
                // Cloud fades in over 0.25 of noise above the cover and stops at 0.85, so some sky
                // colour always remains. With cover 0.3, noise of 0.425 gives 0.5 · 0.85 = 0.425.
                const float amount = std::clamp((n - cover) / 0.25f, 0.0f, 1.0f) * 0.85f;
                r += (cloudTone - r) * amount;
                g += (cloudTone - g) * amount;
                b += (cloudTone - b) * amount;
            }
            // About one pixel in 700 becomes a star. The frame is not part of the hash, so stars
            // stand still while clouds drift. The maximum lets a star brighten a pixel but never
            // darken it.
            if (night && (hash(quint32(x), quint32(y), 99) % 700) == 0) {
                const float star = 0.6f + 0.4f * lattice(x, y, 5);
                r = std::max(r, star), g = std::max(g, star), b = std::max(b, star);
            }
            line[x] = qRgb(int(std::lround(std::clamp(r, 0.0f, 1.0f) * 255)),
                           int(std::lround(std::clamp(g, 0.0f, 1.0f) * 255)),
                           int(std::lround(std::clamp(b, 0.0f, 1.0f) * 255)));
        }
    }
    return sky;
}

// Settings not passed here keep their defaults, so this form adds no reflection, haze or colour
// shift.
QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset, double edgeBlend,
               double lightingMatch, qint64 frame)
{
    SkyLayerSettings settings;
    settings.edgeBlend = edgeBlend;
    settings.lightingMatch = lightingMatch;
    return replace(picture, masks, preset, settings, frame);
}

QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset,
               const SkyLayerSettings& settings, qint64 frame)
{
    if (picture.isNull() || masks.isEmpty() || masks.front().isNull())
        return picture;
    const QSize reduced = masks.front().size();
    // The masks averaged, so a flicker of one frame does not show.
    FilterPicture mean(reduced.width(), reduced.height());
    int counted = 0;
    for (const QImage& m : masks) {
        // The first mask sets the size, so it is always counted; a mask of another size is left
        // out of the mean.
        if (m.size() != reduced)
            continue;
        const QImage g = m.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < reduced.height(); ++y) {
            const uchar* s = g.constScanLine(y);
            for (int x = 0; x < reduced.width(); ++x)
                mean.at(x, y)[0] += float(s[x]) / 255.0f;
        }
        ++counted;
    }
    bool any = false;
    for (size_t i = 0; i < mean.pixels.size(); i += 4) {
        mean.pixels[i] /= float(std::max(counted, 1));
        mean.pixels[i + 1] = mean.pixels[i + 2] = mean.pixels[i];
        mean.pixels[i + 3] = 1;
        // With three masks, a pixel marked in just one averages 0.33 and does not count as sky,
        // while two give 0.67. If no pixel reaches a half, the picture is returned untouched.
        any = any || mean.pixels[i] >= 0.5f;
    }
    if (!any)
        return picture;
    const int w = picture.width(), h = picture.height();
    // From here on the first channel of each pixel carries the mask at full picture size.
    QImage scaledMask = mean.toImage().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FilterPicture m = FilterPicture::from(scaledMask);
    // Leaning the soft edge toward the sky side, so the old sky's last rows do
    // not show through at the horizon.
    for (size_t i = 0; i < m.pixels.size(); i += 4) {
        // Mask values up to 0.1 become 0, 0.35 becomes 0.5, and 0.6 or more becomes 1.
        const float t = std::clamp((m.pixels[i] - 0.1f) / 0.5f, 0.0f, 1.0f);
        m.pixels[i] = t * t * (3 - 2 * t);
    }
    // At most 2 % of the height: an edge blend of 0.5 at 1080 rows gives 10.8.
    const double feather = std::clamp(finiteOr(settings.edgeBlend, 0.5), 0.0, 1.0) * 0.02 * h;
    m = FilterKernels::gaussianBlur(m, feather);
    // The horizon: the lowest row that is mostly sky.
    int horizon = 0;
    for (int y = 0; y < h; ++y) {
        int skyCount = 0;
        for (int x = 0; x < w; ++x)
            skyCount += m.at(x, y)[0] >= 0.5f;
        // Later rows overwrite earlier ones, so the lowest row with at least half sky wins;
        // without one the horizon stays at row 0.
        if (skyCount * 2 >= w)
            horizon = y;
    }
    QImage sky = drawSky(preset, picture.size(), horizon, frame);
    shiftColour(sky, settings.hueShift, settings.saturation);
    const float lm = float(std::clamp(finiteOr(settings.lightingMatch, 0), 0.0, 1.0));
    FilterPicture in = FilterPicture::from(picture);
    const FilterPicture skyPicture = FilterPicture::from(sky);
    // The sky's mean colour, as a tint relative to its own brightness.
    double sr = 0, sg = 0, sb = 0;
    for (size_t i = 0; i < skyPicture.pixels.size(); i += 4)
        sr += skyPicture.pixels[i], sg += skyPicture.pixels[i + 1], sb += skyPicture.pixels[i + 2];
    const double n = std::max(1.0, double(skyPicture.pixels.size() / 4));
    const float skyMean[3] = {float(sr / n), float(sg / n), float(sb / n)};
    // The floor keeps the tint finite when the sky is almost black.
    const float meanLuma = std::max(1e-3f, FilterKernels::luma(skyMean));
    FilterPicture out = in;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = m.at(x, y)[0];
            // The blur leaves traces far from the edge. Snapping them to 0 or 1 keeps ground
            // pixels outside the feather unchanged when lighting match is 0, and keeps the old sky
            // out of the new one.
            if (a < 1.0f / 255.0f)
                a = 0;
            if (a > 254.0f / 255.0f)
                a = 1;
            if (a == 0 && lm == 0)
                continue;
            float* px = out.at(x, y);
            const float* s = skyPicture.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // Moves at most a quarter of the way to the tinted colour. With full match, a
                // value of 0.4, a sky mean of 0.6 and a mean luma of 0.5, the target is 0.48 and
                // the result 0.42.
                const float tinted = px[c] + (px[c] * skyMean[c] / meanLuma - px[c]) * 0.25f * lm;
                px[c] = std::clamp(s[c] * a + tinted * (1 - a), 0.0f, 1.0f);
            }
        }
    const float reflection = float(std::clamp(finiteOr(settings.reflection, 0), 0.0, 1.0));
    if (reflection > 0)
        reflect(out, in, m, skyPicture, horizon, reflection);
    // Runs after the reflection, so mirrored sky near the horizon is hazed as well.
    if (settings.depthFade)
        fadeWithDepth(out, m, skyPicture, horizon);
    return out.toImageLike(picture);
}

EffectNode node()
{
    const auto text = [](const char* key, const char* label) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::text;
        s.defaultValue = QString();
        return s;
    };
    const auto number = [](const char* key, const char* label, double fallback) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.defaultValue = fallback;
        s.keyframable = true;
        return s;
    };
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    // One neighbour on each side, matching the offsets −1 and 1 that the kernel asks for.
    node.firstOnly = true;
    node.neighbourFrames = 1;
    // "intensity" is the panel's edge blend, "blendOpacity" its lighting match.
    EffectParameterSchema depthFade;
    depthFade.key = QStringLiteral("depthFade");
    depthFade.label = QStringLiteral("Depth Fade");
    depthFade.kind = EffectParameterSchema::Kind::flag;
    depthFade.defaultValue = false;
    EffectParameterSchema hue = number("hueShift", "Sky Hue", 0);
    hue.minimum = -180;
    hue.maximum = 180;
    EffectParameterSchema saturation = number("saturation", "Sky Saturation", 0);
    saturation.minimum = -1;
    node.parameters = {text("preset", "Sky"),
                       text("presetName", "Sky Name"),
                       number("intensity", "Edge Blend", 0.5),
                       number("blendOpacity", "Light Match", 0.8),
                       number("reflection", "Reflection", 0),
                       depthFade,
                       saturation,
                       hue};
    // The kernel may outlive this function, so it shares ownership of a copy of the schema. The
    // copy is taken before the kernel is set; it therefore holds no kernel and forms no ownership
    // cycle.
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const CodableValue name = values.value(QStringLiteral("presetName"));
        // A missing, non-text or unknown name gives no preset, and the picture goes back
        // unchanged.
        const std::optional<SkyPreset> preset = name.asString() ? SkyPreset::named(*name.asString()) : std::nullopt;
        if (picture.isNull() || !preset)
            return picture;
        // This frame's mask goes first, because replace() takes the reduced size from the first
        // mask. Neighbours that come back null are left out of the mean.
        QList<QImage> masks{SkyDetector::find(picture).mask};
        for (int offset : {-1, 1})
            if (const QImage n = context.neighbour(offset); !n.isNull())
                masks.append(SkyDetector::find(n).mask);
        SkyLayerSettings settings;
        settings.edgeBlend = schema->number(values, QStringLiteral("intensity"));
        settings.lightingMatch = schema->number(values, QStringLiteral("blendOpacity"));
        settings.reflection = schema->number(values, QStringLiteral("reflection"));
        const CodableValue fade = values.value(QStringLiteral("depthFade"));
        // A missing value or one that is not a boolean counts as off.
        settings.depthFade = fade.asBool() && *fade.asBool();
        settings.saturation = schema->number(values, QStringLiteral("saturation"));
        settings.hueShift = schema->number(values, QStringLiteral("hueShift"));
        return replace(picture, masks, *preset, settings, context.clipFrame);
    };
    return node;
}

} // namespace oryn::SkyReplacementNode
