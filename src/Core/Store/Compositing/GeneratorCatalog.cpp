#include "Core/Store/Compositing/GeneratorCatalog.h"

#include <algorithm>

namespace oryn::GeneratorCatalog {

namespace {

GeneratorClipTemplate row(const char* id, const char* name, const char* category, const char* icon,
                          std::optional<GeneratorClipTemplate::GeneratorColor> color = std::nullopt)
{
    return {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(category), QString::fromLatin1(icon),
            color};
}

} // namespace

const QList<GeneratorClipTemplate>& catalog()
{
    static const QList<GeneratorClipTemplate> rows{
        row("gen_solid", "Custom Color", "Elements", "paintbrush.fill", GeneratorClipTemplate::GeneratorColor{0, 0, 0}),
        row("gen_gradient", "Gradient", "Elements", "paintpalette.fill"),
        row("gen_bars", "Color Bars", "Elements", "square.3.layers.3d"),
        row("gen_white", "White", "Elements", "sun.max.fill", GeneratorClipTemplate::GeneratorColor{1, 1, 1}),
        row("gen_black", "Black", "Elements", "moon.fill", GeneratorClipTemplate::GeneratorColor{0, 0, 0}),
        row("gen_1khz", "1 kHz Tone", "Elements", "waveform"),
        row("gen_countdown", "Countdown", "Leaders", "timer"),
        row("gen_slate", "Slate", "Leaders", "doc.text.fill"),
        row("gen_noise", "Noise", "Textures", "circle.grid.hex.fill"),
        row("gen_caustic", "Caustics", "Textures", "water.waves"),
        row("gen_cellular", "Cellular", "Textures", "hexagon.fill"),
        row("gen_clouds", "Clouds", "Textures", "cloud.fill"),
        row("gen_shapes", "Shapes", "Elements", "square.on.circle"),
        row("gen_grid", "Grid", "Elements", "grid"),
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
    out.prepend(QStringLiteral("All"));
    return out;
}

QList<GeneratorClipTemplate> filtered(const QString& category, const QString& search)
{
    QList<GeneratorClipTemplate> out;
    for (const GeneratorClipTemplate& t : catalog()) {
        if (category != u"All" && category != t.category)
            continue;
        if (!search.isEmpty() && !t.name.contains(search, Qt::CaseInsensitive))
            continue;
        out.append(t);
    }
    return out;
}

} // namespace oryn::GeneratorCatalog
