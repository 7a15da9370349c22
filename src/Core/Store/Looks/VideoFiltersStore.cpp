#include "Core/Store/Looks/VideoFiltersStore.h"

#include <QUuid>

namespace oryn {

VideoFiltersStore::VideoFiltersStore(QObject* parent)
    : QObject(parent)
    , m_filters(builtInFilters())
{
}

QList<VideoFilter> VideoFiltersStore::builtInFilters()
{
    using C = VideoFilterCategory;
    struct Row {
        const char* name;
        C category;
        const char* icon;
        int count;
    };
    static constexpr Row rows[] = {
        {"Brightness & Contrast", C::basics, "sun.max", 2},
        {"Hue/Saturation", C::basics, "paintpalette", 3},
        {"Levels", C::basics, "slider.horizontal.3", 5},
        {"Curves", C::basics, "waveform.path.ecg", 4},
        {"Vignette", C::basics, "circle.dashed", 3},
        {"Sharpen", C::basics, "diamond.fill", 1},
        {"Gaussian Blur", C::blur, "aqi.low", 1},
        {"Motion Blur", C::blur, "arrow.right.and.line.vertical.and.arrow.left", 2},
        {"Prism Blur", C::blur, "rays", 2},
        {"Zoom Blur", C::blur, "arrow.up.and.down.and.arrow.left.and.right", 2},
        {"Bump", C::distort, "circle.fill", 3},
        {"Fisheye", C::distort, "viewfinder.circle", 2},
        {"Twirl", C::distort, "tornado", 3},
        {"Ripple", C::distort, "water.waves", 2},
        {"Posterize", C::stylize, "square.grid.3x3", 1},
        {"Pixelate", C::stylize, "squareshape.split.2x2", 1},
        {"Halftone", C::stylize, "circle.grid.3x3", 2},
        {"Emboss", C::stylize, "perspective", 2},
        {"Comic Book", C::stylize, "bubble.left.and.bubble.right", 2},
        {"Chromakey", C::keying, "camera.metering.matrix", 4},
        {"Luma Key", C::keying, "sun.min", 3},
        {"Keyer", C::keying, "key", 5},
        {"Checker", C::tile, "checkerboard.rectangle", 2},
        {"Kaleidoscope", C::tile, "triangle.lefthalf.filled", 3},
        {"Color Solid", C::generate, "rectangle.fill", 1},
        {"Noise", C::generate, "waveform", 2},
    };
    QList<VideoFilter> out;
    for (const Row& r : rows) {
        VideoFilter f;
        f.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        f.name = QString::fromUtf8(r.name);
        f.category = r.category;
        f.icon = QString::fromLatin1(r.icon);
        f.parameterCount = r.count;
        out.append(f);
    }
    return out;
}

QList<VideoFilter> VideoFiltersStore::filteredFilters() const
{
    QList<VideoFilter> out;
    for (const VideoFilter& f : m_filters) {
        if (m_category != VideoFilterCategory::all && f.category != m_category)
            continue;
        if (!m_search.isEmpty() && !f.name.contains(m_search, Qt::CaseInsensitive))
            continue;
        out.append(f);
    }
    return out;
}

VideoFilter* VideoFiltersStore::find(const QString& id)
{
    for (VideoFilter& f : m_filters)
        if (f.id == id)
            return &f;
    return nullptr;
}

void VideoFiltersStore::setSelectedCategory(VideoFilterCategory category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void VideoFiltersStore::setSearchText(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

void VideoFiltersStore::setSelectedFilterId(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

void VideoFiltersStore::setPreviewEnabled(bool on)
{
    if (on == m_preview)
        return;
    m_preview = on;
    Q_EMIT changed();
}

void VideoFiltersStore::toggleFavorite(const QString& id)
{
    if (VideoFilter* f = find(id)) {
        f->isFavorite = !f->isFavorite;
        Q_EMIT changed();
    }
}

void VideoFiltersStore::applyFilter(const QString& id)
{
    VideoFilter* f = find(id);
    if (!f)
        return;
    const bool listed =
        std::any_of(m_applied.begin(), m_applied.end(), [&](const VideoFilter& a) { return a.id == id; });
    if (!listed)
        m_applied.append(*f);
    f->isApplied = true;
    Q_EMIT changed();
}

void VideoFiltersStore::removeApplied(const QString& id)
{
    const qsizetype removed = m_applied.removeIf([&](const VideoFilter& a) { return a.id == id; });
    VideoFilter* f = find(id);
    if (f)
        f->isApplied = false;
    if (removed > 0 || f)
        Q_EMIT changed();
}

} // namespace oryn
