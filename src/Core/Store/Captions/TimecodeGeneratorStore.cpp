/*
 * Composes a timecode overlay configuration and a sample line for it, which is rebuilt only by
 * updatePreview().
 */
#include "Core/Store/Captions/TimecodeGeneratorStore.h"

namespace oryn {

TimecodeGeneratorStore::TimecodeGeneratorStore(QObject* parent)
    : QObject(parent)
{
    // Gives the preview its text for the default configuration, before any setter runs.
    updatePreview();
}

void TimecodeGeneratorStore::setConfig(const TimecodeOverlayConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void TimecodeGeneratorStore::setApplying(bool applying)
{
    if (applying == m_isApplying)
        return;
    m_isApplying = applying;
    Q_EMIT changed();
}

void TimecodeGeneratorStore::updatePreview()
{
    QString text = previewSample(m_config.primaryMode);
    // The mode is optional, so the flag alone is not enough: dereferencing an absent mode would be
    // undefined.
    if (m_config.showSecondary && m_config.secondaryMode)
        text += QLatin1String(kSeparator) + previewSample(*m_config.secondaryMode);
    if (text == m_previewText)
        return;
    m_previewText = text;
    Q_EMIT changed();
}

} // namespace oryn
