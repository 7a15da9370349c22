#include "Core/Store/Inspector/EffectsCatalogue.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/TextCase.h"
#include "Core/Models/Timeline/Clip.h"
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
};

using Rows = std::initializer_list<std::pair<const char*, const char*>>;

void addCategory(CategoryTable& t, const char* category, Rows rows)
{
    const QString name = QString::fromUtf8(category);
    t.names.append(name);
    QList<EffectCatalogueEntry>& list = t.entries[name];
    for (const auto& [preset, tag] : rows)
        list.append({QString::fromUtf8(preset), QString::fromUtf8(tag)});
}

// The grading presets and the colour tools.
void addColourCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Color Grading Presets",
        {{"B&W Heavy Mids", "bw1"},
         {"B&W High Contrast", "bw2"},
         {"B&W Soft", "bw3"},
         {"Teal & Orange", "to1"},
         {"Bleach Bypass", "bb1"},
         {"Cross Process", "cp1"},
         {"Vintage Film", "vf1"},
         {"Cinematic Cold", "cc1"},
         {"Golden Hour", "gh1"},
         {"Faded Matte", "fm1"}});
    add("Color Board Presets",
        {{"Clean Neutral", "cbn"},
         {"Warm Daylight", "cbw"},
         {"Cool Shade", "cbc"},
         {"High Key", "cbh"},
         {"Low Key", "cbl"},
         {"Film Contrast", "cbf"}});
    add("Color",
        {{"Color Board", "cb"},
         {"Color Curves", "ccv"},
         {"Color Wheels", "cw"},
         {"Hue/Saturation Curves", "hsc"},
         {"Selective Color", "sc"}});
}

// Blurs, looks, stylizing and distortion.
void addPictureCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Blur",
        {{"Gaussian Blur", "gb"},
         {"Motion Blur", "mb"},
         {"Rack Focus", "rf"},
         {"Radial Blur", "rb"},
         {"Zoom Blur", "zb"}});
    add("Looks",
        {{"Cinema Scope", "cs"},
         {"Dreamy", "dr"},
         {"Film Noir", "fn"},
         {"Glitch", "gl"},
         {"Instagram", "ig"},
         {"Vignette", "vi"}});
    add("Stylize",
        {{"Aged Film", "af"},
         {"Bad TV", "btv"},
         {"Cartoon", "ct"},
         {"Comic", "cm"},
         {"Crystallize", "cr"},
         {"Film Grain", "fg"},
         {"Posterize", "po"},
         {"Sketch", "sk"}});
    add("Distortion",
        {{"Bulge", "bu"},
         {"Fisheye", "fe"},
         {"Fun House Mirror", "fhm"},
         {"Ripple", "ri"},
         {"Vortex", "vo"},
         {"Wave", "wa"}});
}

// Transitions, keys, masks and tiling.
void addCompositingCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Transitions",
        {{"Cross Dissolve", "dissolve"},
         {"Fade To Color", "fade"},
         {"Dip To Black", "dip"},
         {"Wipe Left", "wipe"},
         {"Push Right", "push"},
         {"Zoom Blur", "zoom"},
         {"Spin", "spin"},
         {"Page Curl", "pc"}});
    add("Keying", {{"Chroma Key", "ck"}, {"Luma Key", "lk"}, {"Alpha Matte", "am"}, {"Simple Chromakey", "sck"}});
    add("Masks", {{"Rectangle Mask", "rm"}, {"Circle Mask", "cim"}, {"Shape Mask", "sm"}, {"Draw Mask", "dm"}});
    add("Tiling", {{"Kaleidoscope", "ka"}, {"Mirror", "mi"}, {"Perspective Tile", "pt"}, {"Parallelogram", "pg"}});
}

// Light, sharpening, noise, grain and the themed packs.
void addFinishingCategories(CategoryTable& t)
{
    const auto add = [&t](const char* category, Rows rows) { addCategory(t, category, rows); };
    add("Light & Glow",
        {{"Lens Flare", "lf"},
         {"Glow", "glow"},
         {"Bloom", "bloom"},
         {"Rays", "ra"},
         {"Shine", "sh"},
         {"Anamorphic Streak", "as"},
         {"Light Wrap", "lw"}});
    add("Sharpening",
        {{"Sharpen", "sharp"}, {"Unsharp Mask", "um"}, {"Edge Detail", "ed"}, {"Luminance Sharpening", "ls"}});
    add("Noise Reduction",
        {{"Denoise", "dn"},
         {"Reduce Noise", "rn"},
         {"Temporal Noise Reduction", "tnr"},
         {"Chroma Noise Reduction", "cnr"}});
    add("Grain & Texture",
        {{"Film Grain Fine", "fgf"},
         {"Film Grain Heavy", "fgh"},
         {"Super 8 Grain", "s8"},
         {"16mm Grain", "16"},
         {"Halation", "ha"}});
    add("CineFlare HandHeld",
        {{"Cinematic Shake", "cfs"},
         {"Anamorphic Flare", "af2"},
         {"Light Leak Warm", "llw"},
         {"Light Leak Cool", "llc"},
         {"Handheld Camera", "hc"},
         {"Breathing Zoom", "bz"}});
    add("Comic Looks", {{"Halftone", "ht"}, {"Ink Outline", "io"}, {"Pop Art", "pa"}});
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

std::optional<QString> nameFromDragText(const QString& text)
{
    if (!text.startsWith(QLatin1String("effect:")))
        return std::nullopt;
    return text.mid(7);
}

} // namespace EffectsCatalogue

} // namespace oryn
