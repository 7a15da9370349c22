#include "Core/Store/Audio/NoiseReductionStore.h"

#include "Core/Engine/Audio/Repair/BreathDetection.h"
#include "Core/Models/Media/MediaAsset.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QList<NoiseReductionStore::NoiseReductionMode> NoiseReductionStore::allModes()
{
    return {NoiseReductionMode::automatic, NoiseReductionMode::voice, NoiseReductionMode::music,
            NoiseReductionMode::broadband};
}

QString NoiseReductionStore::rawValue(NoiseReductionMode mode)
{
    switch (mode) {
    case NoiseReductionMode::automatic: return QStringLiteral("Auto");
    case NoiseReductionMode::voice: return QStringLiteral("Voice");
    case NoiseReductionMode::music: return QStringLiteral("Music");
    case NoiseReductionMode::broadband: return QStringLiteral("Broadband");
    }
    return {};
}

NoiseReductionStore::NoiseReductionStore(QObject* parent)
    : QObject(parent)
{
}

NoiseReductionStore::~NoiseReductionStore() = default;

void NoiseReductionStore::setSettings(const NoiseReductionSettings& settings)
{
    NoiseReductionSettings s = settings;
    for (auto [field, old] :
         {std::pair{&s.threshold, m_settings.threshold}, std::pair{&s.reduction, m_settings.reduction},
          std::pair{&s.sensitivity, m_settings.sensitivity}, std::pair{&s.lowCutoff, m_settings.lowCutoff},
          std::pair{&s.highCutoff, m_settings.highCutoff}})
        if (!std::isfinite(*field))
            *field = old;
    if (s == m_settings)
        return;
    m_settings = s;
    Q_EMIT changed();
}

void NoiseReductionStore::applyPreset(NoiseReductionMode mode)
{
    NoiseReductionSettings s = m_settings;
    s.mode = rawValue(mode);
    switch (mode) {
    case NoiseReductionMode::automatic:
        s.threshold = m_floor.value_or(-60.0);
        s.reduction = 12;
        s.sensitivity = 0.5;
        s.lowBandEnabled = s.midBandEnabled = s.highBandEnabled = true;
        break;
    case NoiseReductionMode::voice:
        s.threshold = -55;
        s.reduction = 18;
        s.sensitivity = 0.35;
        s.lowBandEnabled = s.midBandEnabled = true;
        s.highBandEnabled = false;
        break;
    case NoiseReductionMode::music:
        s.threshold = -65;
        s.reduction = 6;
        s.sensitivity = 0.7;
        s.lowBandEnabled = false;
        s.midBandEnabled = s.highBandEnabled = true;
        break;
    case NoiseReductionMode::broadband:
        s.threshold = -50;
        s.reduction = 24;
        s.sensitivity = 0.5;
        s.lowBandEnabled = s.midBandEnabled = s.highBandEnabled = true;
        break;
    }
    setSettings(s);
}

void NoiseReductionStore::autoMeasureFloor(const MediaAsset& asset, std::optional<double> fromSeconds,
                                           std::optional<double> toSeconds)
{
    m_isAnalyzing = true;
    m_floorError.clear();
    Q_EMIT changed();
    m_job.start(
        [path = asset.filePath, fromSeconds, toSeconds](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto levels =
                BreathDetection::measure(path, cancel.get(), [&context](double p) { context.setProgress(float(p)); });
            if (!levels)
                return Measured{std::nullopt, levels.error()};
            const double perSecond = double(levels->sampleRate) / levels->window;
            const auto count = qint64(levels->levels.size());
            const qint64 a = std::clamp<qint64>(fromSeconds ? qint64(*fromSeconds * perSecond) : 0, 0, count);
            const qint64 b =
                std::clamp<qint64>(toSeconds ? qint64(std::ceil(*toSeconds * perSecond)) : count, a, count);
            if (b <= a)
                return Measured{std::nullopt, QStringLiteral("The clip's range holds no sound.")};
            std::vector<float> range(levels->levels.begin() + a, levels->levels.begin() + b);
            const size_t tenth = size_t(0.1 * double(range.size()));
            std::nth_element(range.begin(), range.begin() + qsizetype(tenth), range.end());
            return Measured{double(range[tenth]), {}};
        },
        [this](const Measured& measured) {
            m_isAnalyzing = false;
            if (measured.floor) {
                m_floor = measured.floor;
                if (m_settings.mode == QLatin1String("Auto")) {
                    NoiseReductionSettings s = m_settings;
                    s.threshold = *m_floor;
                    m_settings = s;
                }
            } else {
                m_floorError = QStringLiteral("Could not measure the noise floor: ") + measured.error;
            }
            Q_EMIT changed();
        });
}

} // namespace oryn
