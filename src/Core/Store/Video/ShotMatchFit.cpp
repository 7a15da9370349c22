/*
 * Samples a clip into one small stacked picture and searches for the grade values whose graded
 * statistics land on a goal. A caller samples the pixels, measures them through settingsOf, blends
 * that measurement with the reference's in goal, and passes the blend to fit. Inside fit,
 * residuals turns the distance to the goal into scaled differences, cost sums their squares, and
 * solve gives the step that should lower the sum. Nothing is kept between calls; a raised cancel
 * flag makes sample return a null image, while fit returns the best values it has reached.
 */
#include "Core/Store/Video/ShotMatchFit.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/GradeSettings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn::ShotMatchFit {

namespace {

// What one unit of each residual is worth: about one 8-bit code value for levels
// and colour differences, a few degrees for hue.
constexpr double kLevel = 1.0 / 255.0;
constexpr double kHueDegrees = 3.0;
// Hue is compared only where both shots have a colour to speak of.
constexpr double kMinHueWeight = 0.04;

// The signed shorter way round the hue circle. From 10 to 350, fmod leaves 340 and taking off 360
// gives −20, so hues on either side of zero count as near.
double hueDifference(double to, double from)
{
    // fmod keeps the sign and stays inside ±360, so one correction below is enough to land in
    // −180…180.
    double d = std::fmod(to - from, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// fit uses these bounds for the starting values, the probing steps and the trial steps alike, so
// no grade is measured outside them.
std::pair<double, double> rangeOf(const QString& key)
{
    // A negative highlight amount does nothing (the stage only pulls highlights down).
    if (key == QLatin1String("highlights"))
        return {0.0, 100.0};
    return {-100.0, 100.0};
}

// Entries follow the order of allCases, not the set's hash order, so index i means the same from
// call to call. A mean luma of 0.50 against a goal of 0.54 gives −0.04 × 255, about −10.2.
std::vector<double> residuals(const ShotStatistics& s, const ShotStatistics& goal,
                              const QSet<MatchProperty>& properties)
{
    std::vector<double> r;
    for (MatchProperty p : allCases<MatchProperty>()) {
        if (!properties.contains(p))
            continue;
        switch (p) {
        case MatchProperty::exposure: r.push_back((s.meanLuma - goal.meanLuma) / kLevel); break;
        case MatchProperty::contrast: r.push_back((s.lumaSpread - goal.lumaSpread) / kLevel); break;
        case MatchProperty::highlights: r.push_back((s.highLuma - goal.highLuma) / kLevel); break;
        case MatchProperty::shadows: r.push_back((s.lowLuma - goal.lowLuma) / kLevel); break;
        case MatchProperty::saturation: r.push_back((s.saturation - goal.saturation) / kLevel); break;
        case MatchProperty::hue:
            // This entry depends on the graded shot too: a grade that drains the colour drops it
            // and shortens the vector. fit compares lengths for this reason before it accepts a
            // step.
            if (goal.hueWeight >= kMinHueWeight && s.hueWeight >= kMinHueWeight)
                r.push_back(hueDifference(s.meanHue, goal.meanHue) / kHueDegrees);
            break;
        case MatchProperty::temperature:
            r.push_back((s.meanCb - goal.meanCb) / kLevel);
            r.push_back((s.meanCr - goal.meanCr) / kLevel);
            break;
        }
    }
    return r;
}

double cost(const std::vector<double>& r)
{
    double c = 0;
    for (double v : r)
        c += v * v;
    return c;
}

/// Solves the n × n system `a x = b` in place (Gaussian elimination, partial pivoting).
bool solve(std::vector<double>& a, std::vector<double>& b, size_t n)
{
    for (size_t col = 0; col < n; ++col) {
        // Dividing by the largest entry left in the column keeps the factors at or below 1 in
        // size, which limits rounding error.
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row)
            if (std::abs(a[row * n + col]) > std::abs(a[pivot * n + col]))
                pivot = row;
        // By this point a and b may be partly reduced, so the caller must not reuse them after a
        // failure; fit makes new copies for each attempt.
        if (std::abs(a[pivot * n + col]) < 1e-12)
            return false;
        if (pivot != col) {
            for (size_t k = 0; k < n; ++k)
                std::swap(a[col * n + k], a[pivot * n + k]);
            std::swap(b[col], b[pivot]);
        }
        for (size_t row = col + 1; row < n; ++row) {
            const double f = a[row * n + col] / a[col * n + col];
            for (size_t k = col; k < n; ++k)
                a[row * n + k] -= f * a[col * n + k];
            b[row] -= f * b[col];
        }
    }
    // Back substitution from the last row up. The test runs before the decrement, so the unsigned
    // index stops after 0 without wrapping, and each b[k] read below already holds a solved value.
    for (size_t col = n; col-- > 0;) {
        double v = b[col];
        for (size_t k = col + 1; k < n; ++k)
            v -= a[col * n + k] * b[k];
        b[col] = v / a[col * n + col];
    }
    return true;
}

} // namespace

QImage sample(const QString& path, double startSeconds, double durationSeconds, const std::atomic<bool>* cancel)
{
    // Decoded larger, then every so many pixels kept (not averaged): a grade that
    // clips treats a picture's pixels one by one, so the sample must keep them as
    // the full picture has them, edges and highlights included.
    ClipPictureSampler sampler(path, startSeconds, durationSeconds, kSampleSize * 6);
    if (!sampler.isOpen())
        return {};
    QList<QImage> pictures;
    for (int i = 0; i < kSampleFrames; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        // Reads the middle of eight equal parts: an 8 second clip is read at 0.5, 1.5 and so on to
        // 7.5, never at its very ends. A moment that gives no picture is skipped, and the rest
        // still count.
        if (auto picture = sampler.at(durationSeconds * (i + 0.5) / kSampleFrames))
            pictures.append(picture->convertToFormat(QImage::Format_RGB32)
                                .scaled(kSampleSize, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    if (pictures.isEmpty())
        return {};
    // Eight pictures of 96 × 54 make a stack of 96 × 432.
    int width = 0, height = 0;
    for (const QImage& p : pictures) {
        width = std::max(width, p.width());
        height += p.height();
    }
    // Pictures of one file share a size; a narrower one leaves no gap, as the
    // stack is measured only where pictures were drawn.
    QImage stack(width, height, QImage::Format_RGB32);
    int y = 0;
    QPainter painter(&stack);
    for (const QImage& p : pictures) {
        // A new QImage holds undefined pixels, so each strip must fill the full width; otherwise
        // leftover memory would enter the statistics.
        painter.drawImage(0, y, p.width() == width ? p : p.scaled(width, p.height()));
        y += p.height();
    }
    return stack;
}

// Wraps the values in a temporary effect so that ColorGradeProcessor does the mapping to stages,
// with no second mapping here to keep in step.
GradeSettings settingsOf(const GradeValues& values)
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    for (auto it = values.begin(); it != values.end(); ++it)
        grade.parameters.insert(it.key(), CodableValue(it.value()));
    return ColorGradeProcessor::settings(grade);
}

// The strings must match those in rangeOf and in the clip's grade parameters. Temperature brings
// two keys, just as it brings two residuals, Cb and Cr.
QStringList keysOf(MatchProperty property)
{
    switch (property) {
    case MatchProperty::exposure: return {QStringLiteral("exposure")};
    case MatchProperty::contrast: return {QStringLiteral("contrast")};
    case MatchProperty::highlights: return {QStringLiteral("highlights")};
    case MatchProperty::shadows: return {QStringLiteral("shadows")};
    case MatchProperty::saturation: return {QStringLiteral("saturation")};
    case MatchProperty::hue: return {QStringLiteral("hue")};
    case MatchProperty::temperature: return {QStringLiteral("temperature"), QStringLiteral("tint")};
    }
    return {};
}

// Works on a copy, so the user's ticks survive. The result can be empty, for example when only
// contrast is ticked and the film look is preserved.
QSet<MatchProperty> effectiveProperties(const QSet<MatchProperty>& ticked, bool preserveFilmLook)
{
    QSet<MatchProperty> out = ticked;
    if (preserveFilmLook) {
        out.remove(MatchProperty::contrast);
        out.remove(MatchProperty::saturation);
    }
    return out;
}

ShotStatistics goal(const ShotStatistics& clip, const ShotStatistics& reference, double fraction)
{
    // std::clamp lets NaN through, which would spoil every mixed value. A fraction that is not
    // finite becomes 0, and the goal is then the clip's own look.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const auto mix = [f](double a, double b) { return a + f * (b - a); };
    ShotStatistics g;
    g.meanLuma = mix(clip.meanLuma, reference.meanLuma);
    g.lumaSpread = mix(clip.lumaSpread, reference.lumaSpread);
    g.lowLuma = mix(clip.lowLuma, reference.lowLuma);
    g.highLuma = mix(clip.highLuma, reference.highLuma);
    g.saturation = mix(clip.saturation, reference.saturation);
    // Takes the short way round: halfway from 350 to 20 is 350 + 15 = 365, which the next line
    // wraps to 5.
    double hue = clip.meanHue + f * hueDifference(reference.meanHue, clip.meanHue);
    g.meanHue = hue < 0 ? hue + 360 : hue >= 360 ? hue - 360 : hue;
    // The lower weight wins, so residuals compares hue only if both the clip and the reference are
    // colourful enough.
    g.hueWeight = std::min(clip.hueWeight, reference.hueWeight);
    g.meanCb = mix(clip.meanCb, reference.meanCb);
    g.meanCr = mix(clip.meanCr, reference.meanCr);
    g.temperature = mix(clip.temperature, reference.temperature);
    return g;
}

GradeValues fit(const QImage& pixels, const GradeValues& current, const ShotStatistics& goal,
                const QSet<MatchProperty>& properties, const std::atomic<bool>* cancel)
{
    QStringList keys;
    for (MatchProperty p : allCases<MatchProperty>())
        if (properties.contains(p))
            keys += keysOf(p);
    GradeValues values = current;
    if (keys.isEmpty() || pixels.isNull())
        return values;
    for (const QString& key : keys) {
        const auto [low, high] = rangeOf(key);
        // A key the clip lacks reads as 0 and is inserted here. Values out of range are pulled in
        // first, so a highlights value of −20 starts the fit at 0.
        values[key] = std::clamp(std::isfinite(values.value(key)) ? values.value(key) : 0.0, low, high);
    }
    const auto residualsAt = [&](const GradeValues& v) {
        return residuals(ShotStatistics::of(pixels, settingsOf(v)), goal, properties);
    };
    const size_t n = size_t(keys.size());
    std::vector<double> r = residualsAt(values);
    double best = cost(r);
    double damping = 1e-2;
    constexpr double kStep = 1.0;
    constexpr double kMaxStep = 12.0;
    // A cost of 0.05 equals a single level residual of about 0.22 code values, too small to be
    // worth another round of measuring.
    for (int iteration = 0; iteration < 60 && best > 0.05; ++iteration) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const size_t m = r.size();
        // Forward differences, stepping away from a bound.
        std::vector<double> jacobian(m * n);
        for (size_t j = 0; j < n; ++j) {
            GradeValues moved = values;
            const auto [low, high] = rangeOf(keys[qsizetype(j)]);
            // At 99.5 a step up would pass 100, so h becomes −1 and the probe sits at 98.5. The
            // difference is divided by the signed h, which keeps the slope's sign right.
            const double h = values[keys[qsizetype(j)]] + kStep > high ? -kStep : kStep;
            moved[keys[qsizetype(j)]] = std::clamp(values[keys[qsizetype(j)]] + h, low, high);
            const std::vector<double> rm = residualsAt(moved);
            for (size_t i = 0; i < m && i < rm.size(); ++i)
                jacobian[i * n + j] = (rm[i] - r[i]) / h;
        }
        // The normal equations of the least squares problem. The minus sign is already in jtr, so
        // the solved step is added to the values.
        std::vector<double> jtj(n * n, 0.0), jtr(n, 0.0);
        for (size_t a = 0; a < n; ++a) {
            for (size_t i = 0; i < m; ++i)
                jtr[a] -= jacobian[i * n + a] * r[i];
            for (size_t b = 0; b < n; ++b)
                for (size_t i = 0; i < m; ++i)
                    jtj[a * n + b] += jacobian[i * n + a] * jacobian[i * n + b];
        }
        bool improved = false;
        // A rejected step leaves values, r and the slopes as they were, so a retry needs only more
        // damping, for instance 0.01, 0.08, 0.64, which makes the step shorter and more cautious.
        for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
            std::vector<double> a = jtj, step = jtr;
            // Damping scales with each key's own influence. The small constant keeps the diagonal
            // above zero for a key that moves no statistic.
            for (size_t d = 0; d < n; ++d)
                a[d * n + d] += damping * (jtj[d * n + d] + 1e-6);
            if (!solve(a, step, n)) {
                damping *= 10;
                continue;
            }
            // A trust region: a step moves no value by more than kMaxStep, so the fit
            // follows the nearest grade that reaches the goal rather than leaping to
            // a far one that does so by clipping.
            double longest = 0;
            for (double v : step)
                longest = std::max(longest, std::abs(v));
            // All parts shrink by one factor, so the direction holds: a step of 30 and −6 becomes
            // 12 and −2.4.
            if (longest > kMaxStep)
                for (double& v : step)
                    v *= kMaxStep / longest;
            GradeValues trial = values;
            for (size_t j = 0; j < n; ++j) {
                const auto [low, high] = rangeOf(keys[qsizetype(j)]);
                trial[keys[qsizetype(j)]] = std::clamp(values[keys[qsizetype(j)]] + step[j], low, high);
            }
            const std::vector<double> rt = residualsAt(trial);
            const double c = cost(rt);
            // A vector that lost its hue entry would look cheaper merely by having fewer terms, so
            // lengths must match. A NaN cost also fails the comparison and is rejected.
            if (rt.size() == r.size() && c < best) {
                values = trial;
                r = rt;
                best = c;
                // The floor keeps damping above zero, so that multiplying can still raise it
                // later.
                damping = std::max(1e-6, damping / 4);
                improved = true;
            } else {
                damping *= 8;
            }
        }
        if (!improved)
            break;
    }
    // Runs after a cancel as well. Only fitted keys are rounded, so 12.3456 becomes 12.35 while
    // the clip's other values stay exact.
    for (const QString& key : keys)
        values[key] = std::round(values[key] * 100.0) / 100.0;
    return values;
}

} // namespace oryn::ShotMatchFit
