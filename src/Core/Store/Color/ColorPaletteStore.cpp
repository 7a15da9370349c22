/*
 * Extracts a colour palette from a clip and keeps the settings it is made with. extract() copies
 * those settings into a job in m_slot, which samples pixels and then clusters them; its completion
 * stores either the palette or the failure text. The export methods format whatever palette is
 * held at the time. Changing a setting does not start a new run.
 */
#include "Core/Store/Color/ColorPaletteStore.h"

#include "Core/Engine/Analysis/PaletteExtraction.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>

namespace oryn {

ColorPaletteStore::ColorPaletteStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<QList<ColorSwatch>, QString>>>(jobs))
{
}

ColorPaletteStore::~ColorPaletteStore() = default;

void ColorPaletteStore::setSwatchCount(int count)
{
    // Clamped before the comparison, so asking for 20 when 12 is already set counts as no change.
    const int v = std::clamp(count, 3, 12);
    if (v == m_swatchCount)
        return;
    m_swatchCount = v;
    Q_EMIT changed();
}

void ColorPaletteStore::setSampleMode(PaletteSampleMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void ColorPaletteStore::select(const QString& swatchID)
{
    if (m_selected == swatchID)
        return;
    m_selected = swatchID;
    Q_EMIT changed();
}

QString ColorPaletteStore::exportHex() const
{
    return PaletteExtraction::exportHex(m_palette);
}

QString ColorPaletteStore::exportCSS() const
{
    return PaletteExtraction::exportCSS(m_palette);
}

QString ColorPaletteStore::exportASE() const
{
    return PaletteExtraction::exportASE(m_palette);
}

void ColorPaletteStore::extract(const std::optional<ClipAnalysisSource>& source)
{
    // Without a source the held palette and failure stay as they are, and a running job goes on.
    if (!source)
        return;
    m_isExtracting = true;
    m_palette.clear();
    m_failure.reset();
    Q_EMIT changed();
    m_slot->start(
        [s = *source, mode = m_mode, k = m_swatchCount](JobContext& job) -> std::expected<QList<ColorSwatch>, QString> {
            const auto cancel = job.cancelFlag();
            auto pixels =
                PaletteExtraction::samplePixels(s.filePath, s.startSeconds, s.durationSeconds, mode, cancel.get());
            if (!pixels)
                return std::unexpected(pixels.error());
            return PaletteExtraction::palette(*pixels, k);
        },
        [this](std::expected<QList<ColorSwatch>, QString> result) {
            if (result)
                m_palette = std::move(*result);
            else
                m_failure = result.error();
            m_isExtracting = false;
            Q_EMIT changed();
        });
}

void ColorPaletteStore::cancel()
{
    m_slot->cancel();
    // extract() has already cleared the palette, so a cancelled run leaves it empty rather than
    // bringing the old one back.
    if (m_isExtracting) {
        m_isExtracting = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
