// Writes the built-in looks as 33³ cube files, run by the build:
//
//     oryn-looks <folder>
//
// Technical conversions (camera log to Rec.709) take the camera curve and gamut
// from OpenColorIO's built-in transforms where it has them (ARRI LogC, S-Log3,
// V-Log) and from the makers' published curves otherwise (S-Log2, D-Log, Cineon),
// then map scene light to the display with one gentle highlight shoulder and the
// BT.1886 curve. The creative and film-emulation looks are our own recipes: no
// measured film-stock data is used, and each file says so in its comment lines.

#include "Core/Engine/Picture/BuiltInLookFiles.h"

#include <OpenColorIO/OpenColorIO.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OCIO = OCIO_NAMESPACE;

namespace {

using Rgb = std::array<double, 3>;
using Recipe = std::function<Rgb(const Rgb&)>;

// NaN and both infinities become 0, not just NaN, so whatever passes through here can be printed
// as a finite number in a cube file.
double clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

double luma(const Rgb& c)
{
    // Rec.709 luma weights. They sum to 1, so a neutral grey has its own value as luma and passes
    // through saturate unchanged.
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// Moves each channel away from or towards the pixel's luma: 0 gives grey, 1 changes nothing, above
// 1 adds colour. With luma 0.4 and amount 1.1, a channel at 0.8 becomes 0.84. Results may leave 0
// to 1; nothing is clamped here.
Rgb saturate(const Rgb& c, double amount)
{
    const double l = luma(c);
    return {l + (c[0] - l) * amount, l + (c[1] - l) * amount, l + (c[2] - l) * amount};
}

// An S-curve about mid grey: 0 none, 1 a full smoothstep.
double contrast(double x, double amount)
{
    // The cubic below turns back outside 0 to 1, so input is clamped first. Tints or gains that
    // overshoot before this step are therefore cut off here.
    x = clamp01(x);
    const double s = x * x * (3 - 2 * x);
    // Blends the input with the smoothstep. For x = 0.25 the curve gives 0.156, and amount 0.2
    // takes 0.25 to about 0.231; 0, 0.5 and 1 stay where they are.
    return x + (s - x) * amount;
}

Rgb eachChannel(const Rgb& c, const std::function<double(double)>& f)
{
    return {f(c[0]), f(c[1]), f(c[2])};
}

// Tints the shadows and the highlights (weights fall off towards the mids).
Rgb splitTone(const Rgb& c, const Rgb& shadow, const Rgb& highlight)
{
    // The weights come from clamped luma, so an overshooting colour cannot get a weight above 1.
    // Black takes the whole shadow tint, white the whole highlight tint, and luma 0.5 a quarter of
    // each.
    const double l = clamp01(luma(c));
    const double ws = (1 - l) * (1 - l);
    const double wh = l * l;
    return {c[0] + shadow[0] * ws + highlight[0] * wh, c[1] + shadow[1] * ws + highlight[1] * wh,
            c[2] + shadow[2] * ws + highlight[2] * wh};
}

Rgb lift(const Rgb& c, double black)
{
    return eachChannel(c, [black](double x) { return black + (1 - black) * x; });
}

// Plain per-channel multiplication without a clamp. A gain above 1 can push bright values past 1;
// they keep their ratio for later steps and are cut off only when the file is written.
Rgb gains(const Rgb& c, double r, double g, double b)
{
    return {c[0] * r, c[1] * g, c[2] * b};
}

// Scene light (Rec.709 primaries, 0.18 mid grey) to display code values: linear up
// to 0.6, then a shoulder that reaches 1 smoothly, then BT.1886's inverse curve.
double toDisplay(double x)
{
    // Negative light, which the gamut matrices and the log curves can both produce, ends as black.
    // It has to be caught before the power below, which gives NaN for a negative base.
    if (!std::isfinite(x) || x <= 0)
        return 0;
    // The shoulder starts with slope 1, so it joins the straight part without a kink, and it
    // approaches 0.6 + 0.4 = 1 without passing it. Scene light 1.0 becomes about 0.853, then about
    // 0.936 after the power; mid grey 0.18 stays on the straight part and becomes about 0.49.
    const double shouldered = x <= 0.6 ? x : 0.6 + 0.4 * (1 - std::exp(-(x - 0.6) / 0.4));
    return std::pow(clamp01(shouldered), 1 / 2.4);
}

// Camera code values to scene-linear Rec.709 through OpenColorIO: the camera's
// built-in transform to ACES2065-1, then to CIE XYZ (D65) and Rec.709 primaries.
Recipe camera(const char* builtin)
{
    // The group applies its transforms in the order they are appended, so the three steps must
    // stay in this sequence: each expects the colour space that the one before it delivers.
    auto group = OCIO::GroupTransform::Create();
    auto toAces = OCIO::BuiltinTransform::Create();
    toAces->setStyle(builtin);
    group->appendTransform(toAces);
    auto toXyz = OCIO::BuiltinTransform::Create();
    toXyz->setStyle("UTILITY - ACES-AP0_to_CIE-XYZ-D65_BFD");
    group->appendTransform(toXyz);
    auto to709 = OCIO::MatrixTransform::Create();
    // CIE XYZ (D65) to linear Rec.709, row by row as a 4x4 matrix. The last row and column leave
    // alpha alone.
    const double m[16] = {3.2409699419,
                          -1.5373831776,
                          -0.4986107603,
                          0,
                          -0.9692436363,
                          1.8759675015,
                          0.0415550574,
                          0,
                          0.0556300797,
                          -0.2039769589,
                          1.0569715142,
                          0,
                          0,
                          0,
                          0,
                          1};
    to709->setMatrix(m);
    group->appendTransform(to709);
    // A raw config is enough because the transforms are given directly and no named colour spaces
    // are looked up. The processor is built once, while the recipe is created, so an unknown style
    // name throws from there and not in the middle of a file.
    auto processor = OCIO::Config::CreateRaw()->getProcessor(group)->getDefaultCPUProcessor();
    // The lambda holds a shared pointer to the processor, which keeps it alive for as long as any
    // copy of the recipe exists.
    return [processor](const Rgb& c) {
        float px[3] = {float(c[0]), float(c[1]), float(c[2])};
        // Works in place on single-precision values, hence the copy into a local array. Colours
        // outside Rec.709 come out with negative channels, which toDisplay turns into 0.
        processor->applyRGB(px);
        return Rgb{toDisplay(px[0]), toDisplay(px[1]), toDisplay(px[2])};
    };
}

// Display-referred HLG (BT.2100, 1000 nit) to SDR Rec.709 through OpenColorIO's
// display transform, inverted.
Recipe hlgToSdr()
{
    auto group = OCIO::GroupTransform::Create();
    auto hlg = OCIO::BuiltinTransform::Create();
    hlg->setStyle("DISPLAY - CIE-XYZ-D65_to_REC.2100-HLG-1000nit");
    // The built-in style runs from XYZ to HLG code values; the inverse direction decodes HLG back
    // to XYZ, which is what the matrix below takes as input.
    hlg->setDirection(OCIO::TRANSFORM_DIR_INVERSE);
    group->appendTransform(hlg);
    auto to709 = OCIO::MatrixTransform::Create();
    // The same XYZ to Rec.709 matrix as in camera(); a change to one belongs in the other as well.
    const double m[16] = {3.2409699419,
                          -1.5373831776,
                          -0.4986107603,
                          0,
                          -0.9692436363,
                          1.8759675015,
                          0.0415550574,
                          0,
                          0.0556300797,
                          -0.2039769589,
                          1.0569715142,
                          0,
                          0,
                          0,
                          0,
                          1};
    to709->setMatrix(m);
    group->appendTransform(to709);
    auto processor = OCIO::Config::CreateRaw()->getProcessor(group)->getDefaultCPUProcessor();
    return [processor](const Rgb& c) {
        float px[3] = {float(c[0]), float(c[1]), float(c[2])};
        processor->applyRGB(px);
        // 1.0 is 100 nit; SDR reference white sits at about 203 nit in HLG.
        return Rgb{toDisplay(px[0] * 0.5), toDisplay(px[1] * 0.5), toDisplay(px[2] * 0.5)};
    };
}

// A published one-dimensional log curve, taken with Rec.709 primaries.
Recipe logCurve(double (*toLinear)(double))
{
    // The curve runs on each channel separately and no gamut matrix follows. Only the function
    // pointer is captured, so any plain double-to-double function can be passed in.
    return [toLinear](const Rgb& c) { return eachChannel(c, [toLinear](double x) { return toDisplay(toLinear(x)); }); };
}

// Sony S-Log2 (full-range code values; S-Gamut taken as Rec.709 primaries).
double slog2(double x)
{
    // Rescales so that 10-bit code 64 becomes 0 and code 940 becomes 1.
    const double y = (x - 64.0 / 1023) / (876.0 / 1023);
    // Both branches reach about 0 at the switch point, so the curve has no jump there. Below it
    // the straight branch goes negative, and toDisplay shows that as black.
    const double linear = y >= 0.030001222851889303
        ? 219.0 * (std::pow(10.0, (y - 0.616596 - 0.03) / 0.432699) - 0.037584) / 155.0
        : (y - 0.030001222851889303) / 3.53881278538813;
    return linear * 0.9;
}

// DJI D-Log (D-Gamut taken as Rec.709 primaries).
double dlog(double x)
{
    // The two pieces meet at x = 0.14, where both give about 0.0078. Codes below 0.0929 decode to
    // negative light and end as black.
    return x <= 0.14 ? (x - 0.0929) / 6.025 : (std::pow(10.0, 3.89616 * x - 2.27752) - 0.0108) / 0.9892;
}

// Kodak Cineon: 10-bit printing density, black 95, white 685, 0.002 per code, gamma 0.6.
double cineon(double x)
{
    // The undecoded value of code 95, about 0.0108. Subtracting it and dividing by the rest puts
    // code 95 at 0 and code 685 at 1, before the final 0.9. Codes above 685 go well beyond that
    // and rely on the shoulder in toDisplay.
    const double black = std::pow(10.0, (95.0 - 685.0) * 0.002 / 0.6);
    return (std::pow(10.0, (1023.0 * x - 685.0) * 0.002 / 0.6) - black) / (1 - black) * 0.9;
}

// A log curve of our own with Blackmagic Film's look (flat, lifted blacks); an
// approximation, not the maker's curve.
double bmdLike(double x)
{
    // At x = 0.38 the power is 1, which gives 0.94 * 0.2 = 0.188, close to mid grey. Below about x
    // = 0.01 the result is negative and ends as black.
    return (std::pow(10.0, (x - 0.38) * 3.3) - 0.06) * 0.2;
}

// One cube file: the title and comment go into its header, the recipe fills its lattice. Both
// texts are written unescaped, so keep line breaks out of them and double quotes out of the title.
// A recipe gets channels from 0 to 1 and may return values outside that range.
struct LookRecipe {
    std::string title;
    std::string comment;
    Recipe recipe;
};

const char* kOwn = "Our own approximation of this look; no measured film-stock or maker data is used.";
const char* kCreative = "A creative look of our own recipe.";

using Looks = std::map<std::string, LookRecipe>;

// The returned function keeps a reference to the map, so it must not outlive it. Adding a file
// name twice replaces the earlier look. The name must match an entry of BuiltInLookFiles::kFiles
// exactly: main looks recipes up by that list and never writes one that is not on it.
auto lookAdder(Looks& r)
{
    return [&r](const char* file, const char* title, const char* comment, Recipe recipe) {
        r[file] = LookRecipe{title, comment, std::move(recipe)};
    };
}

// Log and HDR camera footage to Rec.709.
void addCameraConversions(Looks& r)
{
    const auto add = lookAdder(r);
    add("log_rec709.cube", "Log to Rec.709",
        "ARRI LogC (EI 800, ALEXA Wide Gamut) to Rec.709 through OpenColorIO's built-in camera transform.",
        camera("ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1"));
    // Starts from the finished display values of the same conversion as log_rec709.cube, so
    // contrast and gains act after the shoulder and the display curve. Pure display white would
    // end as 1, 1, 0.97, the red gain being cut off.
    add("arri_alf2.cube", "ARRI ALF-2",
        "ARRI LogC to Rec.709 through OpenColorIO, with a contrast and warmth of our own; an approximation of the "
        "look, not ARRI's LUT.",
        [c = camera("ARRI_ALEXA-LOGC-EI800-AWG_to_ACES2065-1")](const Rgb& in) {
            const Rgb v = c(in);
            return gains(eachChannel(v, [](double x) { return contrast(x, 0.25); }), 1.02, 1.0, 0.97);
        });
    add("slog3_rec709.cube", "S-Log3 to Rec.709",
        "Sony S-Log3 / S-Gamut3 to Rec.709 through OpenColorIO's built-in camera transform.",
        camera("SONY_SLOG3-SGAMUT3_to_ACES2065-1"));
    add("vlog_rec709.cube", "V-Log to Rec.709",
        "Panasonic V-Log / V-Gamut to Rec.709 through OpenColorIO's built-in camera transform.",
        camera("PANASONIC_VLOG-VGAMUT_to_ACES2065-1"));
    add("slog2_rec709.cube", "S-Log2 to Rec.709",
        "Sony's published S-Log2 curve to Rec.709; S-Gamut is taken as Rec.709 primaries (an approximation).",
        logCurve(slog2));
    add("dlog_rec709.cube", "D-Log to Rec.709",
        "DJI's published D-Log curve to Rec.709; D-Gamut is taken as Rec.709 primaries (an approximation).",
        logCurve(dlog));
    add("cineon_log.cube", "Cineon Log", "Kodak's published Cineon printing-density curve to Rec.709.",
        logCurve(cineon));
    add("bmd_film.cube", "BMD Film",
        "A flat log-to-Rec.709 curve of our own in the manner of Blackmagic Film; an approximation, not the maker's "
        "curve.",
        logCurve(bmdLike));
    add("hlg_sdr.cube", "HLG to SDR",
        "BT.2100 HLG (1000 nit) to SDR Rec.709 through OpenColorIO's display transform, inverted.", hlgToSdr());
}

// Film stocks and graded looks.
void addFilmAndCreativeLooks(Looks& r)
{
    const auto add = lookAdder(r);
    // From here on the recipes decode no log curve: they work directly on the incoming code
    // values, as for a picture that is already in display form.
    add("film_clean.cube", "Film - Clean", kOwn,
        [](const Rgb& c) { return saturate(eachChannel(c, [](double x) { return contrast(x, 0.2); }), 0.95); });
    // White becomes 1.05, 1.02, 0.96 after the tint and 1.092, 1.02, 0.893 after the gains, so in
    // the file only blue stays below 1.
    add("film_warm.cube", "Film - Warm", kOwn, [](const Rgb& c) {
        return gains(
            splitTone(eachChannel(c, [](double x) { return contrast(x, 0.2); }), {0.0, 0.0, 0.02}, {0.05, 0.02, -0.04}),
            1.04, 1.0, 0.93);
    });
    // Saturation comes last and so strengthens the tints as well. Black ends near 0, 0.032, 0.076,
    // because the negative red is cut off on writing.
    add("teal_orange.cube", "Teal & Orange", kCreative, [](const Rgb& c) {
        return saturate(splitTone(eachChannel(c, [](double x) { return contrast(x, 0.15); }), {-0.06, 0.03, 0.07},
                                  {0.07, 0.02, -0.06}),
                        1.1);
    });
    // Two compressions in a row: black goes to 0.05 and then 0.088, white to 0.95 and then 0.952.
    add("matte_lift.cube", "Matte Lift", kCreative,
        [](const Rgb& c) { return lift(eachChannel(c, [](double x) { return 0.05 + x * 0.9; }), 0.04); });
    // Luma is taken before the contrast, so the curve acts on one grey value and no colour cast
    // can appear.
    add("noir.cube", "Noir", kCreative, [](const Rgb& c) {
        const double l = contrast(luma(c), 0.6);
        return Rgb{l, l, l};
    });
    add("arctic.cube", "Arctic", kCreative, [](const Rgb& c) { return gains(saturate(c, 0.7), 0.92, 1.0, 1.1); });
    add("velvia.cube", "Velvia", kOwn,
        [](const Rgb& c) { return saturate(eachChannel(c, [](double x) { return contrast(x, 0.3); }), 1.35); });
    // The lift comes after the gains, so black is a neutral 0.06 while white keeps its warm cast.
    add("vintage.cube", "Vintage", kCreative,
        [](const Rgb& c) { return lift(gains(saturate(c, 0.75), 1.05, 1.0, 0.85), 0.06); });
    // An exponent below 1 brightens the mids: 0.5 becomes about 0.536.
    add("hdr_vivid.cube", "HDR Vivid", kCreative, [](const Rgb& c) {
        return saturate(eachChannel(c, [](double x) { return std::pow(clamp01(x), 0.9); }), 1.25);
    });
    // The gains come first, so the tint weights are measured on the already warmed colour.
    add("golden_hour.cube", "Golden Hour", kCreative, [](const Rgb& c) {
        return splitTone(gains(c, 1.08, 1.0, 0.85), {0.02, 0.0, -0.02}, {0.06, 0.03, -0.03});
    });
    // The factor 0.95 leaves room for the highlight tint: white ends near 0.977, 0.95, 0.986
    // without being cut off.
    add("night_city.cube", "Night City", kCreative, [](const Rgb& c) {
        return splitTone(saturate(eachChannel(c, [](double x) { return contrast(x, 0.3) * 0.95; }), 0.85),
                         {-0.02, 0.0, 0.06}, {0.03, 0.0, 0.04});
    });
    add("high_contrast.cube", "High Contrast", kCreative,
        [](const Rgb& c) { return eachChannel(c, [](double x) { return contrast(x, 0.7); }); });
    // Averaging with luma is the same as saturate with 0.5; the strong contrast follows on the
    // half-coloured result.
    add("bleach_bypass.cube", "Bleach Bypass", kOwn, [](const Rgb& c) {
        const double l = luma(c);
        const Rgb mixed{(c[0] + l) / 2, (c[1] + l) / 2, (c[2] + l) / 2};
        return eachChannel(mixed, [](double x) { return contrast(x, 0.55); });
    });
    // The zero highlight tint leaves white unchanged; only the darker tones turn blue.
    add("cool_shadow.cube", "Cool Shadows", kCreative, [](const Rgb& c) {
        return splitTone(c, {-0.03, 0.0, 0.08}, {0.0, 0.0, 0.0});
    });
    add("warm_skin.cube", "Warm Skin", kCreative, [](const Rgb& c) {
        return splitTone(gains(c, 1.04, 1.0, 0.96), {0.0, 0.0, 0.0}, {0.04, 0.015, -0.02});
    });
    // The lift follows the tint and rescues the shadows: red at -0.02 comes back to about 0.0004
    // instead of being cut off. The final saturation then softens the tints a little.
    add("kodak_2383.cube", "Kodak 2383", kOwn, [](const Rgb& c) {
        return saturate(lift(splitTone(eachChannel(c, [](double x) { return contrast(x, 0.35); }), {-0.02, 0.01, 0.03},
                                       {0.04, 0.02, -0.03}),
                             0.02),
                        0.9);
    });
    // Both tints carry the same green, so black and white each gain 0.02 before the lift, but mid
    // grey only 0.01.
    add("fuji_3510.cube", "Fuji 3510", kOwn, [](const Rgb& c) {
        return saturate(lift(splitTone(eachChannel(c, [](double x) { return contrast(x, 0.3); }), {0.0, 0.02, 0.03},
                                       {0.0, 0.02, 0.01}),
                             0.015),
                        0.92);
    });
}

// Looks named for the platforms they suit, and a few more film stocks.
void addSocialLooks(Looks& r)
{
    const auto add = lookAdder(r);
    add("tiktok_pop.cube", "TikTok Pop", kCreative,
        [](const Rgb& c) { return saturate(eachChannel(c, [](double x) { return contrast(x, 0.35); }), 1.3); });
    add("instagram_fade.cube", "Instagram Fade", kCreative,
        [](const Rgb& c) { return lift(gains(saturate(c, 0.85), 1.03, 1.0, 0.97), 0.08); });
    add("youtube_crisp.cube", "YouTube Crisp", kCreative,
        [](const Rgb& c) { return saturate(eachChannel(c, [](double x) { return contrast(x, 0.25); }), 1.1); });
    add("reels_warm.cube", "Reels Warm", kCreative,
        [](const Rgb& c) { return saturate(gains(c, 1.07, 1.01, 0.9), 1.08); });
    add("muted_film.cube", "Muted Film", kOwn, [](const Rgb& c) {
        return lift(saturate(eachChannel(c, [](double x) { return contrast(x, 0.15); }), 0.7), 0.04);
    });
    add("vsco_a6.cube", "VSCO A6", kOwn,
        [](const Rgb& c) { return lift(gains(saturate(c, 0.8), 1.0, 1.02, 1.04), 0.07); });
    add("super8.cube", "Super 8", kOwn, [](const Rgb& c) {
        return lift(gains(saturate(eachChannel(c, [](double x) { return contrast(x, 0.3); }), 0.85), 1.08, 1.0, 0.82),
                    0.05);
    });
    // Blue skips the contrast curve and is squeezed into 0.1 to 0.85, which turns black bluish and
    // white yellowish.
    add("cross_process.cube", "Cross Process", kOwn, [](const Rgb& c) {
        return Rgb{contrast(c[0], 0.5), contrast(c[1], 0.3) * 1.03, 0.1 + c[2] * 0.75};
    });
    // The small gains on a single grey value give a faint warm tone: white ends as 1, 1, 0.97.
    add("silver_gelatin.cube", "Silver Gelatin", kOwn, [](const Rgb& c) {
        const double l = contrast(luma(c), 0.45);
        return Rgb{l * 1.01, l, l * 0.97};
    });
}

// Builds the whole table, including the OpenColorIO processors, so it can throw OCIO::Exception
// and has to be called where main catches it.
Looks recipes()
{
    Looks r;
    addCameraConversions(r);
    addFilmAndCreativeLooks(r);
    addSocialLooks(r);
    return r;
}

// Writes under a temporary name and renames at the end, so an interrupted run leaves no
// half-written cube under the final name. An existing file is replaced by the rename.
bool write(const std::filesystem::path& path, const LookRecipe& look)
{
    const std::filesystem::path partial = path.string() + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "# %s\n# Made by the ORYN look generator.\nTITLE \"%s\"\nLUT_3D_SIZE %d\n", look.comment.c_str(),
                 look.title.c_str(), oryn::BuiltInLookFiles::kLatticeSize);
    const int n = oryn::BuiltInLookFiles::kLatticeSize;
    // The cube format wants red to change fastest and blue slowest, so the nesting order is part
    // of the file format.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Dividing by n - 1 makes the first and last lattice points exactly 0 and 1; with
                // 33 points, index 16 is 0.5.
                const Rgb v = look.recipe({double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)});
                // The final clamp for every look, and the reason recipes may overshoot.
                std::fprintf(file, "%.6f %.6f %.6f\n", clamp01(v[0]), clamp01(v[1]), clamp01(v[2]));
            }
    // Flushing first makes buffered text reach the disk layer while errors can still be seen;
    // ferror also reports any earlier failed print.
    const bool ok = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    std::error_code error;
    if (ok)
        std::filesystem::rename(partial, path, error);
    return ok && !error;
}

} // namespace

// Exit codes for the build: 0 when all files are written, 1 for a failed look, 2 for wrong
// arguments.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: oryn-looks <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error is not examined here: if the folder does not exist afterwards, the first write
    // fails and reports the path.
    std::filesystem::create_directories(folder, error);
    // Covers both building the processors and running them on the lattice.
    try {
        const auto all = recipes();
        // The shared file list drives the loop, so a listed file without a recipe stops the build.
        // Files written before a failure stay in place.
        for (const auto& file : oryn::BuiltInLookFiles::kFiles) {
            const std::string name(file.fileName);
            const auto it = all.find(name);
            if (it == all.end()) {
                std::fprintf(stderr, "oryn-looks: no recipe for %s\n", name.c_str());
                return 1;
            }
            if (!write(folder / name, it->second)) {
                std::fprintf(stderr, "oryn-looks: cannot write %s\n", (folder / name).c_str());
                return 1;
            }
        }
    } catch (const OCIO::Exception& e) {
        std::fprintf(stderr, "oryn-looks: %s\n", e.what());
        return 1;
    }
    return 0;
}
