/*
 * Builds the colour table for a recipe by filling a grid with evenly spaced inputs, converting it
 * to Rec.709, passing each point through the curves and adjustments, and converting to the output
 * space. The same buffer is rewritten at every stage, so the stages must run in this order.
 */
#include "Core/Engine/CustomLUTLattice.h"

#include "Platform/Foundation/Job.h"
#include "Platform/Media/LutColourSpaces.h"

#include <algorithm>
#include <cmath>

namespace oryn::CustomLUTLattice {
namespace {

// std::clamp would hand NaN back unchanged, so non-finite values are caught first. Infinity also
// becomes 0, not 1.
double clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

double applyCurve(const QList<LUTCurvePoint>& points, double x)
{
    if (points.isEmpty())
        return x;
    QList<LUTCurvePoint> sorted = points;
    // Stability matters for points sharing an input: with outputs 0.2 then 0.8 at an inner input
    // 0.5, x = 0.5 gives 0.2, and values just above start from 0.8.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LUTCurvePoint& a, const LUTCurvePoint& b) { return a.input < b.input; });
    if (x <= sorted.first().input)
        return sorted.first().output;
    if (x >= sorted.last().input)
        return sorted.last().output;
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const LUTCurvePoint& a = sorted[i];
        const LUTCurvePoint& b = sorted[i + 1];
        if (a.input <= x && x <= b.input)
            return a.output + (x - a.input) / std::max(b.input - a.input, 0.000000001) * (b.output - a.output);
    }
    // Reached when the comparisons above all fail, as they do for a NaN x.
    return x;
}

std::array<double, 3> applyHue(double r, double g, double b, double degrees)
{
    const double most = std::max({r, g, b});
    const double least = std::min({r, g, b});
    // Greys have no hue to turn, and returning here also avoids dividing by a zero `d` below.
    if (degrees == 0 || most == least)
        return {r, g, b};
    const double d = most - least;
    double h6 = 0;
    if (most == r)
        h6 = (g - b) / d + (g < b ? 6 : 0);
    else if (most == g)
        h6 = (b - r) / d + 2;
    else
        h6 = (r - g) / d + 4;
    // Red turned by 120 degrees: h is 1/3, l is 0.5 and s is 1, so q is 1 and p is 0, which gives
    // green. fmod keeps the sign, so a negative turn needs the added 1: red by -30 gives -1/12,
    // then 11/12.
    double h = std::fmod(degrees / 360 + h6 / 6, 1.0);
    if (h < 0)
        h += 1;
    const double l = (most + least) / 2;
    const double s = l > 0.5 ? d / (2 - most - least) : d / (most + least);
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const auto h2rgb = [p, q](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 1.0 / 2)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return {clamp01(h2rgb(h + 1.0 / 3)), clamp01(h2rgb(h)), clamp01(h2rgb(h - 1.0 / 3))};
}

std::array<double, 3> colourAt(const CustomLUTRecipe& recipe, double r, double g, double b)
{
    // A channel without an entry yields an empty list, which applyCurve treats as identity.
    const QList<LUTCurvePoint> master = recipe.curves.value(LUTChannel::all);
    r = applyCurve(master, applyCurve(recipe.curves.value(LUTChannel::red), r));
    g = applyCurve(master, applyCurve(recipe.curves.value(LUTChannel::green), g));
    b = applyCurve(master, applyCurve(recipe.curves.value(LUTChannel::blue), b));
    if (recipe.contrast != 0) {
        // At 50 the factor is 1.5, so 0.7 becomes 0.8; at -100 every channel becomes 0.5.
        const double c = 1 + recipe.contrast / 100;
        r = clamp01(c * (r - 0.5) + 0.5);
        g = clamp01(c * (g - 0.5) + 0.5);
        b = clamp01(c * (b - 0.5) + 0.5);
    }
    if (recipe.saturation != 0) {
        // At -100 the factor is 0 and each channel becomes the luma, so pure red turns into a grey
        // of 0.2126.
        const double s = 1 + recipe.saturation / 100;
        const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        r = clamp01(l + s * (r - l));
        g = clamp01(l + s * (g - l));
        b = clamp01(l + s * (b - l));
    }
    if (recipe.hue != 0) {
        const auto turned = applyHue(r, g, b, recipe.hue);
        r = turned[0];
        g = turned[1];
        b = turned[2];
    }
    return {clamp01(r), clamp01(g), clamp01(b)};
}

std::optional<std::vector<double>> lattice(const CustomLUTRecipe& recipe, JobContext* context)
{
    // The lower bound keeps n - 1 from being zero in the divisions below; the upper one caps the
    // grid at 6,440,067 numbers.
    const int n = std::clamp(recipe.size, 2, 129);
    const QString working = QStringLiteral("Rec.709");
    const QString in = recipe.inputSpace.isEmpty() ? working : recipe.inputSpace;
    const QString out = recipe.outputSpace.isEmpty() ? working : recipe.outputSpace;
    std::vector<double> grid;
    grid.reserve(size_t(n) * n * n * 3);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                grid.insert(grid.end(), {double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)});
    if (!LutColourSpaces::convert(grid, in, working))
        return std::nullopt;
    // Blue is the slowest index, so one blue step is a contiguous block: 3,267 numbers for n = 33.
    // Cancellation and progress are handled once per block, not per point.
    const size_t perSlice = size_t(n) * n * 3;
    for (int b = 0; b < n; ++b) {
        if (context) {
            if (context->isCancelled())
                return std::nullopt;
            // Stays below 0.9, leaving the rest of the range for the output conversion.
            context->setProgress(0.9F * float(b) / float(n));
        }
        for (size_t i = perSlice * size_t(b); i < perSlice * size_t(b + 1); i += 3) {
            const auto c = colourAt(recipe, grid[i], grid[i + 1], grid[i + 2]);
            grid[i] = c[0];
            grid[i + 1] = c[1];
            grid[i + 2] = c[2];
        }
    }
    if (!LutColourSpaces::convert(grid, working, out))
        return std::nullopt;
    // The conversion can leave 0…1, so its results are clamped again; without one, colourAt has
    // already clamped them.
    if (out != working)
        for (double& v : grid)
            v = clamp01(v);
    return grid;
}

} // namespace oryn::CustomLUTLattice
