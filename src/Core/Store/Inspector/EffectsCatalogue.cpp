#include "Core/Store/Inspector/EffectsCatalogue.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/TextCase.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>

namespace oryn {

QString EffectCatalogueEntry::tileKey() const
{
    return (tag == u"saved" ? QStringLiteral("saved:") : QStringLiteral("catalogue:")) + name;
}

namespace EffectsCatalogue {
namespace {

struct CategoryTable {
    QStringList names;
    QHash<QString, QList<EffectCatalogueEntry>> entries;
    /// What each catalogue tile does, by its tag.
    QHash<QString, EffectTileAction> actions;
};

using Parameters = QMap<QString, CodableValue>;

// What a row of the table below does when picked.
struct Does {
    EffectTileAction action;
};

Parameters valuesOf(std::initializer_list<std::pair<const char*, double>> numbers)
{
    Parameters out;
    for (const auto& [key, value] : numbers)
        out.insert(QString::fromLatin1(key), CodableValue(value));
    return out;
}

/// Adds the effect `type` draws, at these values (a key the node's schema knows;
/// one left out takes the schema's default).
Does draws(EffectType type, std::initializer_list<std::pair<const char*, double>> numbers = {})
{
    return {{EffectTileAction::Kind::effect, type, valuesOf(numbers), {}}};
}

/// The colour grade with a built-in look file (`BuiltInLookFiles`) at full strength.
Does gradeLook(const char* lookID)
{
    Parameters p;
    p.insert(QStringLiteral("lutID"), CodableValue(QString::fromLatin1(lookID)));
    p.insert(QStringLiteral("lutStrength"), CodableValue(1.0));
    return {{EffectTileAction::Kind::effect, EffectTypeName::colorGrade, p, {}}};
}

/// The film look stage switched on, at these values.
Does filmLook(std::initializer_list<std::pair<const char*, double>> numbers)
{
    Does d = draws(EffectTypeName::filmGrain, numbers);
    d.action.parameters.insert(QStringLiteral("enabled"), CodableValue(true));
    return d;
}

/// A curve through `points` on the luma channel of the colour curves node.
Does lumaCurve(std::initializer_list<std::pair<double, double>> points)
{
    CodableValue::Array list;
    for (const auto& [x, y] : points)
        list.append(CodableValue(
            CodableValue::Object{{QStringLiteral("x"), CodableValue(x)}, {QStringLiteral("y"), CodableValue(y)}}));
    return {{EffectTileAction::Kind::effect,
             EffectTypeName::colorCurves,
             Parameters{{QStringLiteral("curve_Luma"), CodableValue(list)}},
             {}}};
}

/// The clip's out transition of that name (`EffectStackHandlers::setTransition`).
Does transition()
{
    return {{EffectTileAction::Kind::transition, {}, {}, {}}};
}

/// Nothing the editor draws gives this tile's look: picking it adds nothing and says why.
Does notDrawn(const char* reason)
{
    return {{EffectTileAction::Kind::refused, {}, {}, QString::fromUtf8(reason)}};
}

struct Row {
    const char* name;
    const char* tag;
    Does does;
};
using Rows = std::initializer_list<Row>;

void addCategory(CategoryTable& t, const char* category, Rows rows)
{
    const QString name = QString::fromUtf8(category);
    t.names.append(name);
    QList<EffectCatalogueEntry>& list = t.entries[name];
    for (const Row& row : rows) {
        list.append({QString::fromUtf8(row.name), QString::fromUtf8(row.tag)});
        t.actions.insert(list.last().tag, row.does.action);
    }
}

using N = EffectTypeName;

// The grading presets and the colour tools. The presets are values of the colour
// grade (-100…100 each, 0 no change) or its built-in look files.
void addColourCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    const auto grade = [](std::initializer_list<std::pair<const char*, double>> numbers) {
        return draws(N::colorGrade, numbers);
    };
    add("Color Grading Presets",
        {{"B&W Heavy Mids", "bw1", grade({{"saturation", -100}, {"contrast", 25}, {"brightness", -10}})},
         {"B&W High Contrast", "bw2", grade({{"saturation", -100}, {"contrast", 70}})},
         {"B&W Soft", "bw3", grade({{"saturation", -100}, {"contrast", -35}, {"shadows", 20}})},
         {"Teal & Orange", "to1", gradeLook("teal_orange")},
         {"Bleach Bypass", "bb1", gradeLook("bleach_bypass")},
         {"Cross Process", "cp1", grade({{"hue", 12}, {"saturation", 35}, {"contrast", 25}, {"tint", -25}})},
         {"Vintage Film", "vf1", gradeLook("lut_vintage")},
         {"Cinematic Cold", "cc1", grade({{"temperature", -45}, {"contrast", 20}, {"saturation", -15}})},
         {"Golden Hour", "gh1", gradeLook("golden_hour")},
         {"Faded Matte", "fm1", gradeLook("matte_lift")}});
    add("Color Board Presets",
        {{"Clean Neutral", "cbn",
          notDrawn("Clean Neutral is the neutral board: it would change nothing, so nothing "
                   "was added. Make a correction in the Color Board panel.")},
         {"Warm Daylight", "cbw", grade({{"temperature", 35}, {"tint", 5}})},
         {"Cool Shade", "cbc", grade({{"temperature", -35}, {"tint", -5}})},
         {"High Key", "cbh", grade({{"exposure", 25}, {"shadows", 30}, {"contrast", -15}})},
         {"Low Key", "cbl", grade({{"exposure", -25}, {"highlights", -20}, {"contrast", 20}})},
         {"Film Contrast", "cbf", grade({{"contrast", 35}, {"saturation", -10}, {"shadows", -10}})}});
    add("Color",
        {{"Color Board", "cb",
          notDrawn("Color Board starts neutral, so adding it would change nothing: make a correction in the Color "
                   "Board panel.")},
         {"Color Curves", "ccv", lumaCurve({{0, 0}, {0.25, 0.18}, {0.75, 0.82}, {1, 1}})},
         {"Color Wheels", "cw",
          notDrawn("Color Wheels start neutral, so adding them would change nothing: turn the wheels in the Color "
                   "Wheels panel.")},
         {"Hue/Saturation Curves", "hsc",
          notDrawn("Hue/Saturation Curves start flat, so adding them would change nothing: shape them in the Color "
                   "Curves panel.")},
         {"Selective Color", "sc",
          notDrawn("Selective Color is not drawn by the editor: nothing was added. Use a secondary correction in the "
                   "Advanced Color panel.")}});
}

// Blurs, looks, stylizing and distortion, each the filter that draws its look.
void addPictureCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Blur",
        {{"Gaussian Blur", "gb", draws(N::gaussianBlur)},
         {"Motion Blur", "mb", draws(N::motionBlur)},
         {"Rack Focus", "rf",
          notDrawn("Rack Focus is a focus pull the editor does not animate for you: nothing was added. Add Gaussian "
                   "Blur and keyframe its radius.")},
         {"Radial Blur", "rb", draws(N::zoomBlurFilter, {{"amount", 40}})},
         {"Zoom Blur", "zb", draws(N::zoomBlurFilter)}});
    add("Looks",
        {{"Cinema Scope", "cs",
          notDrawn("Cinema Scope bars are not drawn by the editor: nothing was added. Set the project's aspect in "
                   "Project Settings.")},
         {"Dreamy", "dr", draws(N::glow, {{"radius", 40}, {"threshold", 40}})},
         {"Film Noir", "fn",
          filmLook({{"grainAmount", 0.1}, {"saturationShift", -1}, {"contrastBoost", 0.6}, {"vignetteAmount", 0.5}})},
         {"Glitch", "gl", draws(N::chromaticAberration, {{"amount", 12}})},
         {"Instagram", "ig", gradeLook("instagram_fade")},
         {"Vignette", "vi", draws(N::vignette)}});
    add("Stylize",
        {{"Aged Film", "af", filmLook({{"grainAmount", 0.3}, {"vignetteAmount", 0.4}, {"saturationShift", -0.4}})},
         {"Bad TV", "btv", draws(N::ripple, {{"amplitude", 4}, {"wavelength", 8}})},
         {"Cartoon", "ct", draws(N::posterize, {{"levels", 5}})},
         {"Comic", "cm", draws(N::comicBook)},
         {"Crystallize", "cr", draws(N::pixelate, {{"scale", 12}})},
         {"Film Grain", "fg", filmLook({})},
         {"Posterize", "po", draws(N::posterize)},
         {"Sketch", "sk", draws(N::emboss)}});
    add("Distortion",
        {{"Bulge", "bu", draws(N::bump)},
         {"Fisheye", "fe", draws(N::fisheye)},
         {"Fun House Mirror", "fhm", draws(N::bump, {{"scale", -0.6}})},
         {"Ripple", "ri", draws(N::ripple)},
         {"Vortex", "vo", draws(N::twirl)},
         {"Wave", "wa", draws(N::warp)}});
}

// Transitions, keys, masks and tiling.
void addCompositingCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Transitions",
        {{"Cross Dissolve", "dissolve", transition()},
         {"Fade To Color", "fade", transition()},
         {"Dip To Black", "dip", transition()},
         {"Wipe Left", "wipe", transition()},
         {"Push Right", "push", transition()},
         {"Zoom Blur", "zoom", transition()},
         {"Spin", "spin", transition()},
         {"Page Curl", "pc", transition()}});
    const auto maskTile = [](const char* name) {
        return Does{{EffectTileAction::Kind::refused,
                     {},
                     {},
                     QString::fromUtf8(name)
                         + QStringLiteral(" is not drawn on its own: nothing was added. Masks limit a clip's colour "
                                          "grade; make them in the Effect Masks panel.")}};
    };
    add("Keying",
        {{"Chroma Key", "ck", draws(N::chromaKey)},
         {"Luma Key", "lk", draws(N::lumaKey)},
         {"Alpha Matte", "am",
          notDrawn("Alpha Matte is not drawn by the editor: nothing was added. Key the clip with Luma Key.")},
         {"Simple Chromakey", "sck", draws(N::chromaKey, {{"hueRange", 45}})}});
    add("Masks",
        {{"Rectangle Mask", "rm", maskTile("Rectangle Mask")},
         {"Circle Mask", "cim", maskTile("Circle Mask")},
         {"Shape Mask", "sm", maskTile("Shape Mask")},
         {"Draw Mask", "dm", maskTile("Draw Mask")}});
    add("Tiling",
        {{"Kaleidoscope", "ka", draws(N::kaleidoscope)},
         {"Mirror", "mi", draws(N::kaleidoscope, {{"count", 2}})},
         {"Perspective Tile", "pt", notDrawn("Perspective Tile is not drawn by the editor: nothing was added.")},
         {"Parallelogram", "pg", notDrawn("Parallelogram is not drawn by the editor: nothing was added.")}});
}

// Light, sharpening, noise, grain and the themed packs.
void addFinishingCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Light & Glow",
        {{"Lens Flare", "lf", notDrawn("Lens Flare is not drawn on clips by the editor: nothing was added.")},
         {"Glow", "glow", draws(N::glow)},
         {"Bloom", "bloom", draws(N::bloom)},
         {"Rays", "ra",
          notDrawn("Rays are not drawn by the editor: nothing was added. Glow brightens the "
                   "highlights.")},
         {"Shine", "sh", draws(N::glow, {{"brightness", 80}, {"threshold", 30}})},
         {"Anamorphic Streak", "as", notDrawn("Anamorphic Streak is not drawn by the editor: nothing was added.")},
         {"Light Wrap", "lw", notDrawn("Light Wrap is not drawn by the editor: nothing was added.")}});
    add("Sharpening",
        {{"Sharpen", "sharp", draws(N::sharpen)},
         {"Unsharp Mask", "um", draws(N::unsharpMask)},
         {"Edge Detail", "ed", draws(N::unsharpMask, {{"radius", 1}, {"amount", 2}})},
         {"Luminance Sharpening", "ls", draws(N::sharpen, {{"amount", 1}})}});
    // Noise reduction at the strength the denoiser starts from, switched on.
    const auto denoise = [](double luma, double chroma) {
        VideoDenoiseSettings s;
        s.enabled = true;
        s.lumaAmount = luma;
        s.chromaAmount = chroma;
        Parameters p{{QStringLiteral("lumaAmount"), CodableValue(luma)},
                     {QStringLiteral("chromaAmount"), CodableValue(chroma)}};
        if (const auto text = s.toJson())
            p.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*text)));
        return Does{{EffectTileAction::Kind::effect, N::videoDenoise, p, {}}};
    };
    const VideoDenoiseSettings start;
    add("Noise Reduction",
        {{"Denoise", "dn", denoise(start.lumaAmount, start.chromaAmount)},
         {"Reduce Noise", "rn", denoise(0.6, 0.6)},
         {"Temporal Noise Reduction", "tnr",
          notDrawn("Temporal Noise Reduction is not drawn by the editor: nothing was added. Denoise works on each "
                   "frame.")},
         {"Chroma Noise Reduction", "cnr", denoise(0, 0.8)}});
    add("Grain & Texture",
        {{"Film Grain Fine", "fgf", filmLook({{"grainAmount", 0.1}, {"grainSize", 0.8}})},
         {"Film Grain Heavy", "fgh", filmLook({{"grainAmount", 0.4}, {"grainSize", 2.5}})},
         {"Super 8 Grain", "s8",
          filmLook({{"grainAmount", 0.35}, {"grainSize", 3}, {"vignetteAmount", 0.3}, {"saturationShift", -0.2}})},
         {"16mm Grain", "16", filmLook({{"grainAmount", 0.25}, {"grainSize", 2}})},
         {"Halation", "ha", filmLook({{"grainAmount", 0}, {"halationAmount", 0.6}})}});
    add("CineFlare HandHeld",
        {{"Cinematic Shake", "cfs", notDrawn("Cinematic Shake is not drawn by the editor: nothing was added.")},
         {"Anamorphic Flare", "af2", notDrawn("Anamorphic Flare is not drawn by the editor: nothing was added.")},
         {"Light Leak Warm", "llw", notDrawn("Light Leak Warm is not drawn by the editor: nothing was added.")},
         {"Light Leak Cool", "llc", notDrawn("Light Leak Cool is not drawn by the editor: nothing was added.")},
         {"Handheld Camera", "hc", notDrawn("Handheld Camera is not drawn by the editor: nothing was added.")},
         {"Breathing Zoom", "bz", notDrawn("Breathing Zoom is not drawn by the editor: nothing was added.")}});
    add("Comic Looks",
        {{"Halftone", "ht", draws(N::halftone)},
         {"Ink Outline", "io", draws(N::comicBook, {{"edges", 3}, {"levels", 64}})},
         {"Pop Art", "pa", draws(N::posterize, {{"levels", 3}})}});
}

const CategoryTable& table()
{
    // Built once, on first use; a function-local static is safe from any thread.
    static const CategoryTable built = [] {
        CategoryTable t;
        addColourCategories(t);
        addPictureCategories(t);
        addCompositingCategories(t);
        addFinishingCategories(t);
        return t;
    }();
    return built;
}

bool containsExactly(const QStringList& list, const QString& value)
{
    // QStringList::contains compares case-sensitively by default; spelled out here
    // because the rule is part of the contract.
    return list.contains(value, Qt::CaseSensitive);
}

} // namespace

const QStringList& categories()
{
    return table().names;
}

QString initialCategory()
{
    return QStringLiteral("Color Grading Presets");
}

const QList<EffectCatalogueEntry>& entries(const QString& category)
{
    static const QList<EffectCatalogueEntry> none;
    const auto& t = table().entries;
    const auto found = t.constFind(category);
    return found == t.constEnd() ? none : *found;
}

QList<EffectCatalogueEntry> displayPresets(const QString& category, const QStringList& savedPresets)
{
    QList<EffectCatalogueEntry> shown;
    const QList<EffectCatalogueEntry>& own = entries(category);
    shown.reserve(savedPresets.size() + own.size());
    for (const QString& name : savedPresets)
        shown.append({name, QStringLiteral("saved")});
    shown.append(own);
    return shown;
}

QString itemCountText(qsizetype count)
{
    return CountText::of(count, u"item");
}

std::optional<EffectTileAction> tileAction(const EffectCatalogueEntry& entry)
{
    if (entry.tag == u"saved")
        return std::nullopt;
    const auto& actions = table().actions;
    const auto found = actions.constFind(entry.tag);
    if (found == actions.cend())
        return std::nullopt;
    // A tag names its tile only together with the tile's name.
    for (const QString& category : table().names)
        for (const EffectCatalogueEntry& e : entries(category))
            if (e == entry)
                return *found;
    return std::nullopt;
}

std::optional<EffectCatalogueEntry> tileNamed(const QString& name)
{
    std::optional<EffectCatalogueEntry> transitionTile;
    for (const QString& category : table().names) {
        for (const EffectCatalogueEntry& e : entries(category)) {
            if (e.name != name)
                continue;
            const auto action = table().actions.constFind(e.tag);
            if (action != table().actions.cend() && action->kind == EffectTileAction::Kind::transition) {
                if (!transitionTile)
                    transitionTile = e;
                continue;
            }
            return e;
        }
    }
    return transitionTile;
}

bool hasKeyer(const std::optional<Clip>& clip)
{
    if (!clip)
        return false;
    for (const Effect& effect : clip->details().effects) {
        if (effect.type == EffectTypeName::chromaKey || effect.type == EffectTypeName::lumaKey)
            return true;
    }
    return false;
}

bool showsKeyer(const std::optional<Clip>& clip, const QString& selectedCategory)
{
    return hasKeyer(clip) || selectedCategory == u"Keying";
}

QString rowTitle(EffectType effectType)
{
    QString spaced = effectType.name();
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return TextCase::capitalizedWords(spaced);
}

const QStringList& transitionEffectTypes()
{
    static const QStringList types{QStringLiteral("cross_dissolve"), QStringLiteral("fade_to_color"),
                                   QStringLiteral("dip_to_black"),   QStringLiteral("wipe"),
                                   QStringLiteral("push"),           QStringLiteral("zoom_blur")};
    return types;
}

const QStringList& editableEffectTypes()
{
    static const QStringList types = [] {
        QStringList t;
        for (const char* name : {"Vignette",
                                 "vi",
                                 "Film Grain",
                                 "fg",
                                 "Film Grain Fine",
                                 "fgf",
                                 "Film Grain Heavy",
                                 "fgh",
                                 "Gaussian Blur",
                                 "gb",
                                 "Glow",
                                 "glow",
                                 "Bloom",
                                 "bloom",
                                 "Sharpen",
                                 "sharp",
                                 "Lens Flare",
                                 "lf",
                                 "Brightness/Contrast",
                                 "Aged Film",
                                 "af",
                                 "Teal & Orange",
                                 "to1",
                                 "Color Board",
                                 "cb"})
            t.append(QString::fromUtf8(name));
        return t;
    }();
    return types;
}

bool isTransitionType(EffectType effectType)
{
    return containsExactly(transitionEffectTypes(), effectType.name());
}

bool isEditableType(EffectType effectType)
{
    return containsExactly(editableEffectTypes(), effectType.name());
}

QStringList moved(const QStringList& ids, const QList<qsizetype>& fromOffsets, qsizetype toOffset)
{
    QList<bool> picked(ids.size(), false);
    for (qsizetype at : fromOffsets)
        if (at >= 0 && at < ids.size())
            picked[at] = true;
    toOffset = std::clamp<qsizetype>(toOffset, 0, ids.size());
    QStringList before, moving, after;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (picked[i])
            moving.append(ids[i]);
        else if (i < toOffset)
            before.append(ids[i]);
        else
            after.append(ids[i]);
    }
    return before + moving + after;
}

bool allEnabled(const Clip& clip)
{
    for (const Effect& effect : clip.details().effects)
        if (!effect.enabled)
            return false;
    return true;
}

QString dragText(const QString& name)
{
    return QStringLiteral("effect:") + name;
}

QString dragText(const EffectCatalogueEntry& entry)
{
    // A catalogue tile carries its tag too: two tiles may share a name ("Zoom Blur").
    if (entry.tag == u"saved")
        return dragText(entry.name);
    return dragText(entry.name) + QLatin1Char('\t') + entry.tag;
}

std::optional<EffectCatalogueEntry> tileFromDragValue(const QString& value)
{
    const qsizetype tab = value.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0)
        return std::nullopt;
    const EffectCatalogueEntry entry{value.left(tab), value.mid(tab + 1)};
    if (!tileAction(entry))
        return std::nullopt;
    return entry;
}

std::optional<QString> nameFromDragText(const QString& text)
{
    if (!text.startsWith(QLatin1String("effect:")))
        return std::nullopt;
    return text.mid(7);
}

} // namespace EffectsCatalogue

} // namespace oryn
