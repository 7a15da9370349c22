/*
 * Answers queries about the generator templates from one constant table that is filled on first
 * use. Two overloaded helpers build its rows, one taking the id as literal text and the other
 * taking it from an effect type's name. The category list and the narrowed row lists are worked
 * out by a new scan of the table on each call. Filtered rows keep table order, while the
 * categories are sorted.
 */
#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <algorithm>

namespace oryn::GeneratorCatalog {

namespace {

// Only the name is read as UTF-8, so it alone may hold text beyond Latin-1.
GeneratorClipTemplate row(const char* id, const char* name, const char* category, const char* icon,
                          std::optional<GeneratorClipTemplate::GeneratorColor> color = std::nullopt)
{
    return {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(category), QString::fromLatin1(icon),
            color};
}

// A row whose clip is drawn by the generator effect of that type.
GeneratorClipTemplate row(EffectType type, const char* name, const char* category, const char* icon,
                          std::optional<GeneratorClipTemplate::GeneratorColor> color = std::nullopt)
{
    return {type.name(), QString::fromUtf8(name), QString::fromLatin1(category), QString::fromLatin1(icon), color};
}

} // namespace

const QList<GeneratorClipTemplate>& catalog()
{
    // Built once, on the first call, so the returned reference stays valid for callers that keep
    // it.
    static const QList<GeneratorClipTemplate> rows{
        row(EffectTypeName::genSolid, "Custom Color", "Elements", "paintbrush.fill",
            GeneratorClipTemplate::GeneratorColor{0, 0, 0}),
        row(EffectTypeName::genGradient, "Gradient", "Elements", "paintpalette.fill"),
        row(EffectTypeName::genBars, "Color Bars", "Elements", "square.3.layers.3d"),
        row(EffectTypeName::genWhite, "White", "Elements", "sun.max.fill",
            GeneratorClipTemplate::GeneratorColor{1, 1, 1}),
        row(EffectTypeName::genBlack, "Black", "Elements", "moon.fill", GeneratorClipTemplate::GeneratorColor{0, 0, 0}),
        row("gen_1khz", "1 kHz Tone", "Elements", "waveform"),
        row(EffectTypeName::genCountdown, "Countdown", "Leaders", "timer"),
        row(EffectTypeName::genSlate, "Slate", "Leaders", "doc.text.fill"),
        row(EffectTypeName::genNoise, "Noise", "Textures", "circle.grid.hex.fill"),
        row(EffectTypeName::genCaustic, "Caustics", "Textures", "water.waves"),
        row(EffectTypeName::genCellular, "Cellular", "Textures", "hexagon.fill"),
        row(EffectTypeName::genClouds, "Clouds", "Textures", "cloud.fill"),
        row(EffectTypeName::genShapes, "Shapes", "Elements", "square.on.circle"),
        row(EffectTypeName::genGrid, "Grid", "Elements", "grid"),
    };
    return rows;
}

QStringList categories()
{
    QStringList out;
    for (const GeneratorClipTemplate& t : catalog())
        if (!out.contains(t.category))
            out.append(t.category);
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // Added after the sort so that it leads whatever the category names are; the present rows give
    // All, Elements, Leaders, Textures.
    out.prepend(QStringLiteral("All"));
    return out;
}

QList<GeneratorClipTemplate> filtered(const QString& category, const QString& search)
{
    QList<GeneratorClipTemplate> out;
    for (const GeneratorClipTemplate& t : catalog()) {
        // All switches this test off and an empty search switches off the next one; a row must
        // pass both. Elements with "gr" gives Gradient, then Grid.
        if (category != u"All" && category != t.category)
            continue;
        if (!search.isEmpty() && !t.name.contains(search, Qt::CaseInsensitive))
            continue;
        out.append(t);
    }
    return out;
}

} // namespace oryn::GeneratorCatalog
