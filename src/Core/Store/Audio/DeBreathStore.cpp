#include "Core/Store/Audio/DeBreathStore.h"

#include "Core/Engine/Audio/Repair/BreathDetection.h"
#include "Core/Models/Media/MediaAsset.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

QList<DeBreathStore::DeBreathSensitivity> DeBreathStore::allSensitivities()
{
    return {DeBreathSensitivity::low, DeBreathSensitivity::medium, DeBreathSensitivity::high};
}

QString DeBreathStore::rawValue(DeBreathSensitivity sensitivity)
{
    switch (sensitivity) {
    case DeBreathSensitivity::low: return QStringLiteral("Low");
    case DeBreathSensitivity::medium: return QStringLiteral("Medium");
    case DeBreathSensitivity::high: return QStringLiteral("High");
    }
    return {};
}

double DeBreathStore::minimumConfidence(DeBreathSensitivity sensitivity)
{
    switch (sensitivity) {
    case DeBreathSensitivity::low: return 0.35;
    case DeBreathSensitivity::medium: return 0.55;
    case DeBreathSensitivity::high: return 0.75;
    }
    return 0.55;
}

DeBreathStore::DeBreathStore(QObject* parent)
    : QObject(parent)
{
}

DeBreathStore::~DeBreathStore() = default;

void DeBreathStore::setSensitivity(DeBreathSensitivity sensitivity)
{
    if (assign(m_sensitivity, sensitivity))
        Q_EMIT changed();
}

void DeBreathStore::setAttenuationDB(double db)
{
    if (std::isfinite(db) && assign(m_attenuationDB, std::clamp(db, -40.0, -6.0)))
        Q_EMIT changed();
}

void DeBreathStore::setFadeFrames(int frames)
{
    if (assign(m_fadeFrames, std::clamp(frames, 1, 15)))
        Q_EMIT changed();
}

void DeBreathStore::setEnableRoomToneFill(bool on)
{
    if (assign(m_roomTone, on))
        Q_EMIT changed();
}

void DeBreathStore::setRoomToneSampleStart(double seconds)
{
    if (std::isfinite(seconds) && assign(m_roomToneStart, std::clamp(seconds, 0.0, 5.0)))
        Q_EMIT changed();
}

void DeBreathStore::setGapThresholdDB(double db)
{
    if (std::isfinite(db) && assign(m_gapThresholdDB, std::clamp(db, -60.0, -20.0)))
        Q_EMIT changed();
}

void DeBreathStore::setBreathEnabled(int index, bool enabled)
{
    if (index < 0 || index >= m_breaths.size() || m_breaths[index].isEnabled == enabled)
        return;
    m_breaths[index].isEnabled = enabled;
    Q_EMIT changed();
}

void DeBreathStore::setAllEnabled(bool enabled)
{
    bool any = false;
    for (BreathDetectionResult& b : m_breaths)
        any |= assign(b.isEnabled, enabled);
    if (any)
        Q_EMIT changed();
}

int DeBreathStore::enabledCount() const
{
    return int(std::count_if(m_breaths.cbegin(), m_breaths.cend(), [](const auto& b) { return b.isEnabled; }));
}

QList<BreathDetectionResult> DeBreathStore::enabledBreaths() const
{
    QList<BreathDetectionResult> out;
    for (const BreathDetectionResult& b : m_breaths)
        if (b.isEnabled)
            out.append(b);
    return out;
}

void DeBreathStore::analyze(const MediaAsset& asset)
{
    m_isAnalyzing = true;
    m_breaths.clear();
    m_error.reset();
    Q_EMIT changed();
    m_job.start(
        [path = asset.filePath, fps = asset.frameRate,
         minimum = minimumConfidence(m_sensitivity)](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto levels =
                BreathDetection::measure(path, cancel.get(), [&context](double p) { context.setProgress(float(p)); });
            if (!levels)
                return Found{{}, levels.error()};
            auto breaths = BreathDetection::find(*levels, fps, minimum);
            if (!breaths)
                return Found{{}, breaths.error()};
            return Found{*breaths, std::nullopt};
        },
        [this](const Found& found) {
            m_isAnalyzing = false;
            m_breaths = found.breaths;
            m_error = found.error;
            Q_EMIT changed();
        });
}

} // namespace oryn
