#include "Core/Store/Audio/SpectrogramStore.h"

#include "Core/Models/Media/MediaAsset.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace oryn {

QList<SpectrogramStore::SpectroColorMap> SpectrogramStore::allColorMaps()
{
    return {SpectroColorMap::heat, SpectroColorMap::mono, SpectroColorMap::turbo, SpectroColorMap::spectrum};
}

QString SpectrogramStore::rawValue(SpectroColorMap map)
{
    switch (map) {
    case SpectroColorMap::heat: return QStringLiteral("Heat");
    case SpectroColorMap::mono: return QStringLiteral("Mono");
    case SpectroColorMap::turbo: return QStringLiteral("Turbo");
    case SpectroColorMap::spectrum: return QStringLiteral("Spectrum");
    }
    return {};
}

SpectrogramStore::SpectrogramStore(QObject* parent)
    : QObject(parent)
{
    m_job.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

SpectrogramStore::~SpectrogramStore() = default;

void SpectrogramStore::setDynamicRange(double db)
{
    if (!std::isfinite(db))
        return;
    db = std::clamp(db, kMinRange, kMaxRange);
    if (db == m_dynamicRange)
        return;
    m_dynamicRange = db;
    Q_EMIT changed();
}

void SpectrogramStore::setColorMap(SpectroColorMap map)
{
    if (map == m_colorMap)
        return;
    m_colorMap = map;
    Q_EMIT changed();
}

void SpectrogramStore::cancel()
{
    m_job.cancel();
    if (!m_isAnalyzing)
        return;
    m_isAnalyzing = false;
    Q_EMIT changed();
}

void SpectrogramStore::stop()
{
    cancel();
    if (!m_isRunning && m_spectrogram.isEmpty())
        return;
    m_isRunning = false;
    m_spectrogram = {};
    Q_EMIT changed();
}

void SpectrogramStore::analyze(const std::optional<MediaAsset>& asset)
{
    if (!asset)
        return;
    cancel();
    m_isAnalyzing = true;
    m_progress = 0;
    m_spectrogram = {};
    m_isRunning = false;
    m_foundNoSound = false;
    Q_EMIT changed();
    m_job.start(
        [path = asset->filePath, fftSize = m_fftSize](JobContext& context) {
            return SpectrogramAnalysis::compute(path, fftSize, AudioAnalysisTask::progressOf(context));
        },
        [this](const Spectrogram& spectrogram) {
            m_spectrogram = spectrogram;
            m_isAnalyzing = false;
            m_isRunning = !m_spectrogram.isEmpty();
            m_foundNoSound = m_spectrogram.isEmpty();
            m_progress = 1;
            Q_EMIT changed();
        });
}

QColor SpectrogramStore::color(SpectroColorMap map, double v)
{
    v = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0);
    switch (map) {
    case SpectroColorMap::heat:
        if (v < 0.33)
            return QColor::fromRgbF(float(3 * v), 0, 0);
        if (v < 0.66)
            return QColor::fromRgbF(1, float(3 * (v - 0.33)), 0);
        return QColor::fromRgbF(1, 1, float(std::min(1.0, 3 * (v - 0.66))));
    case SpectroColorMap::mono: return QColor::fromRgbF(float(v), float(v), float(v));
    case SpectroColorMap::turbo: return QColor::fromHsvF(float((1 - v) * 0.7), 1, float(std::min(1.0, v + 0.2)));
    case SpectroColorMap::spectrum: return QColor::fromHsvF(float(0.8 * v), 0.9f, 0.9f);
    }
    return {};
}

} // namespace oryn
