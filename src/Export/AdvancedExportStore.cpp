/*
 * Holds the panel's settings as plain values and reports changes through the one `changed` signal,
 * which the setters skip when the value is equal. The estimate is a stored number, not derived on
 * reading: after `setConfig` it stays as it was until `updateEstimate` is called with a duration,
 * whereas `applyPreset` refreshes it itself.
 */
#include "Export/AdvancedExportStore.h"

#include <cmath>

namespace oryn {

AdvancedExportStore::AdvancedExportStore(QObject* parent)
    : QObject(parent)
{
    buildPresets();
    updateEstimate(300);
}

QString AdvancedExportStore::av1PresetName()
{
    return AdvancedExportConfig::isAvailable(AdvancedExportConfig::VideoCodec::av1)
        ? QStringLiteral("AV1 Streaming")
        : QStringLiteral("AV1 Streaming (Coming Soon)");
}

void AdvancedExportStore::setConfig(const AdvancedExportConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void AdvancedExportStore::setOutputFileName(const QString& name)
{
    if (name == m_outputFileName)
        return;
    m_outputFileName = name;
    Q_EMIT changed();
}

void AdvancedExportStore::setExporting(bool exporting)
{
    if (exporting == m_isExporting)
        return;
    m_isExporting = exporting;
    // Reset before the signal, so listeners see the new state and 0 together.
    if (exporting)
        m_exportProgress = 0;
    Q_EMIT changed();
}

void AdvancedExportStore::setExportProgress(double fraction)
{
    // A NaN would pass through `std::clamp` and, being unequal to itself, signal on every call;
    // infinities also become 0.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (clamped == m_exportProgress)
        return;
    m_exportProgress = clamped;
    Q_EMIT changed();
}

void AdvancedExportStore::buildPresets()
{
    using C = AdvancedExportConfig;
    AdvancedExportConfig web;
    web.container = C::VideoContainer::mp4;
    web.videoCodec = C::VideoCodec::h264;
    web.audioBitrate = 192;
    web.videoBitrateMbps = 8.0;
    AdvancedExportConfig edit;
    edit.container = C::VideoContainer::mov;
    edit.videoCodec = C::VideoCodec::prores422;
    edit.audioBitrate = 320;
    edit.videoBitrateMbps = 220.0;
    AdvancedExportConfig streaming;
    streaming.container = C::VideoContainer::webm;
    streaming.videoCodec = C::VideoCodec::av1;
    streaming.audioBitrate = 128;
    streaming.audioCodec = C::AudioCodec::opus;
    streaming.videoBitrateMbps = 4.0;
    // `applyPreset` matches whole names, so the third preset has to be asked for under whatever
    // `av1PresetName` returns.
    m_presets = {
        {QStringLiteral("Web H.264"), web}, {QStringLiteral("ProRes 422 Edit"), edit}, {av1PresetName(), streaming}};
    Q_EMIT changed();
}

void AdvancedExportStore::updateEstimate(double durationSeconds)
{
    // `std::max` with a NaN as its first argument returns the NaN, hence the separate test.
    const double d = std::isnan(durationSeconds) ? 1.0 : std::max(durationSeconds, 1.0);
    const double rate = m_config.videoBitrateMbps + double(m_config.audioBitrate) / 1000.0;
    // The 0.125 turns megabits into megabytes: "Web H.264" at 300 s gives 300 × 8.192 × 0.125 =
    // 307.2.
    const double estimate = d * rate * 0.125;
    if (estimate == m_estimatedFileSizeMB)
        return;
    m_estimatedFileSizeMB = estimate;
    Q_EMIT changed();
}

void AdvancedExportStore::applyPreset(const QString& name, double durationSeconds)
{
    for (const Preset& preset : m_presets) {
        if (preset.first != name)
            continue;
        // Set directly, not through `setConfig`, so that settings and name change under one
        // signal; the estimate reads `m_config` and must follow.
        m_config = preset.second;
        m_selectedPresetName = name;
        Q_EMIT changed();
        updateEstimate(durationSeconds);
        return;
    }
}

QString AdvancedExportStore::estimatedLabel() const
{
    if (m_estimatedFileSizeMB < 1000)
        return QString::asprintf("~%.0f MB", m_estimatedFileSizeMB);
    // 8262 MB shows as "~8.1 GB", and exactly 1000 MB as "~1.0 GB".
    return QString::asprintf("~%.1f GB", m_estimatedFileSizeMB / 1024.0);
}

} // namespace oryn
