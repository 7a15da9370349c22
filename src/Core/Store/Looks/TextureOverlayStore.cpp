#include "Core/Store/Looks/TextureOverlayStore.h"

#include <QLoggingCategory>
#include <QUuid>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcTextureOverlay, "oryn.textureOverlay")

namespace oryn {

namespace {

QList<TexturePreset> catalogue()
{
    using C = TextureCategory;
    struct Row {
        const char* name;
        C category;
        const char* icon;
        const char* description;
    };
    static constexpr Row rows[] = {
        {"Super 8 Grain", C::film, "S8", "Warm 8mm film grain"},
        {"16mm Natural", C::film, "16", "Natural 16mm grain"},
        {"35mm Fine", C::film, "35", "Cinema fine grain"},
        {"VHS Static", C::film, "VH", "VHS tape noise"},
        {"Old Paper", C::paper, "PP", "Aged paper texture"},
        {"Kraft Paper", C::paper, "KR", "Rough kraft texture"},
        {"Watercolor", C::paper, "WC", "Watercolor wash"},
        {"Urban Grunge", C::grunge, "UG", "Street texture"},
        {"Concrete", C::grunge, "CN", "Concrete surface"},
        {"Rust Overlay", C::grunge, "RO", "Oxidized metal"},
        {"Lens Flare Gold", C::light, "LF", "Golden light leak"},
        {"Prism Split", C::light, "PR", "Prism dispersion"},
        {"Dust Particles", C::dust, "DP", "Fine dust motes"},
        {"Scratch Pack", C::dust, "SC", "Film scratches"},
        {"Circular Bokeh", C::bokeh, "CB", "Round bokeh orbs"},
        {"Heart Bokeh", C::bokeh, "HB", "Heart-shaped bokeh"},
        {"Fog Low", C::smoke, "FG", "Low lying fog"},
        {"Smoke Wisps", C::smoke, "SW", "Wispy smoke"},
    };
    QList<TexturePreset> out;
    for (const Row& r : rows)
        out.append({QUuid::createUuid().toString(QUuid::WithoutBraces), QString::fromUtf8(r.name), r.category,
                    QString::fromLatin1(r.icon), QString::fromUtf8(r.description)});
    return out;
}

} // namespace

TextureOverlayStore::TextureOverlayStore(QObject* parent)
    : QObject(parent)
    , m_presets(catalogue())
{
}

QList<TexturePreset> TextureOverlayStore::filteredPresets() const
{
    QList<TexturePreset> out;
    for (const TexturePreset& p : m_presets)
        if (p.category == m_values.selectedCategory)
            out.append(p);
    return out;
}

void TextureOverlayStore::edit(const std::function<void(Values&)>& change)
{
    Values next = m_values;
    change(next);
    next.offsetX = m_values.offsetX;
    next.offsetY = m_values.offsetY;
    if (next == m_values)
        return;
    m_values = next;
    Q_EMIT changed();
}

int TextureOverlayStore::percentOf(double opacity)
{
    const double percent = opacity * 100;
    if (!std::isfinite(percent))
        return 0;
    return int(std::clamp(std::trunc(percent), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

void TextureOverlayStore::applyTexture()
{
    const TexturePreset* chosen = nullptr;
    if (m_values.selectedPresetId)
        for (const TexturePreset& p : m_presets)
            if (p.id == *m_values.selectedPresetId) {
                chosen = &p;
                break;
            }
    if (!chosen) {
        m_status = QStringLiteral("Select a texture first.");
        Q_EMIT changed();
        return;
    }
    m_isApplied = true;
    m_status = keptStatus();
    qCInfo(lcTextureOverlay, "Recorded: %s blend: %s opacity: %f", qUtf8Printable(chosen->name),
           qUtf8Printable(rawValue(m_values.blendMode)), m_values.opacity);
    Q_EMIT changed();
}

void TextureOverlayStore::removeTexture()
{
    m_isApplied = false;
    m_values.selectedPresetId.reset();
    m_status = QStringLiteral("Texture removed");
    Q_EMIT changed();
}

} // namespace oryn
