/*
 * Builds a fixed catalogue of cell layouts at construction and keeps the selection, border width
 * and cell gap for it. The selection is an id that selectedLayout() looks up in the list, so it
 * may be empty or match nothing. The setters signal only when the stored value really changes.
 */
#include "Core/Store/Video/MosaicLayoutStore.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {

namespace {

// One row of the table below. Each cell is x, y, width and height as fractions of the whole
// picture, with y growing downwards.
struct CatalogueEntry {
    const char16_t* name;
    const char* thumbnail;
    QList<std::array<double, 4>> cells;
};

} // namespace

MosaicLayoutStore::MosaicLayoutStore(QObject* parent)
    : QObject(parent)
{
    buildLayouts();
}

void MosaicLayoutStore::buildLayouts()
{
    // Cells that tile the picture must add up to 1 in each direction, which is why the last third
    // is 0.334: 0.666 + 0.334 = 1. The picture-in-picture rows overlap on purpose, with the full
    // picture first and the inset second; the right inset ends at 0.72 + 0.26 = 0.98, leaving a
    // margin of 0.02.
    const CatalogueEntry catalogue[] = {
        {u"Side by Side", "rectangle.split.2x1", {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}}},
        {u"Top / Bottom", "rectangle.split.1x2", {{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}}},
        {u"PiP \u2014 Bottom Right", "pip.enter", {{0, 0, 1, 1}, {0.72, 0.68, 0.26, 0.28}}},
        {u"PiP \u2014 Bottom Left", "pip.exit", {{0, 0, 1, 1}, {0.02, 0.68, 0.26, 0.28}}},
        {u"Triptych", "rectangle.split.3x1", {{0, 0, 0.333, 1}, {0.333, 0, 0.333, 1}, {0.666, 0, 0.334, 1}}},
        {u"2+1 Right", "rectangle.split.2x1.fill", {{0, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0, 0.5, 1}}},
        {u"2+1 Top", "rectangle.split.1x2.fill", {{0, 0, 1, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}},
        {u"Quad", "square.grid.2x2", {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}},
        {u"Reaction Cam", "person.2.wave.2", {{0, 0, 1, 0.75}, {0, 0.75, 0.5, 0.25}, {0.5, 0.75, 0.5, 0.25}}},
        {u"Feature + 3 Tiles",
         "rectangle.3.offgrid",
         {{0, 0, 0.65, 1}, {0.65, 0, 0.35, 0.333}, {0.65, 0.333, 0.35, 0.333}, {0.65, 0.666, 0.35, 0.334}}},
    };
    QList<MosaicLayout> layouts;
    for (const CatalogueEntry& entry : catalogue) {
        MosaicLayout layout;
        // Names go through UTF-16 because some hold a long dash; the thumbnail names are plain
        // ASCII, so Latin-1 is enough.
        layout.name = QString::fromUtf16(entry.name);
        layout.thumbnail = QString::fromLatin1(entry.thumbnail);
        for (const auto& [x, y, w, h] : entry.cells) {
            LayoutCell cell;
            cell.x = x;
            cell.y = y;
            cell.w = w;
            cell.h = h;
            layout.cells.append(cell);
        }
        layouts.append(layout);
    }
    m_layouts = layouts;
    // Ids differ from store to store, so the starting selection is read from the list just built
    // and cannot be a constant.
    if (!m_layouts.isEmpty())
        m_selectedLayoutID = m_layouts.first().id;
    Q_EMIT changed();
}

void MosaicLayoutStore::setSelectedLayoutID(const std::optional<QString>& id)
{
    if (id == m_selectedLayoutID)
        return;
    m_selectedLayoutID = id;
    Q_EMIT changed();
}

std::optional<MosaicLayout> MosaicLayoutStore::selectedLayout() const
{
    if (!m_selectedLayoutID)
        return std::nullopt;
    for (const MosaicLayout& layout : m_layouts)
        if (layout.id == *m_selectedLayoutID)
            return layout;
    return std::nullopt;
}

void MosaicLayoutStore::setBorderWidth(double width)
{
    // NaN would pass through the clamp and, being unequal to everything, would be stored and
    // signalled on each call.
    if (!std::isfinite(width))
        return;
    width = std::clamp(width, 0.0, 8.0);
    // Compared after the clamp, so asking for 12 when the width is already 8 signals nothing.
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    Q_EMIT changed();
}

void MosaicLayoutStore::setCellGap(double gap)
{
    if (!std::isfinite(gap))
        return;
    // The same order as for the border: 25 is held to 20 first, then compared.
    gap = std::clamp(gap, 0.0, 20.0);
    if (gap == m_cellGap)
        return;
    m_cellGap = gap;
    Q_EMIT changed();
}

} // namespace oryn
