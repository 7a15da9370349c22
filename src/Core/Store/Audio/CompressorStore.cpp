#include "Core/Store/Audio/CompressorStore.h"

#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/MeterReadingTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

namespace {

EffectType type()
{
    return CompressorStore::kEffectType;
}

/// The record's fields as plain effect parameters, by name.
QMap<QString, CodableValue> parametersOf(const CompressorSettings& s)
{
    QMap<QString, CodableValue> out;
    const Json j = toJson(s);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (it->is_boolean())
            out.insert(key, CodableValue(it->get<bool>()));
        else if (it->is_number())
            out.insert(key, CodableValue(it->get<double>()));
    }
    return out;
}

} // namespace

CompressorStore::CompressorStore(QObject* parent)
    : QObject(parent)
{
}

CompressorStore::CompressorStore(EditorStore& store, QString clipID, std::shared_ptr<MixMeterTaps> taps,
                                 QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipID(std::move(clipID))
    , m_taps(taps ? std::move(taps) : MixMeterTaps::shared())
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, m_clipID) : nullptr;
    if (!clip)
        return;
    for (const Effect& effect : clip->details().effects)
        if (effect.type == type()) {
            m_settings = CompressorProcessor::settingsOf(effect);
            break;
        }
}

CompressorStore::~CompressorStore() = default;

void CompressorStore::setSettings(const CompressorSettings& settings, const QString& mergeKey)
{
    CompressorSettings next = settings;
    for (auto [field, old] :
         {std::pair{&next.threshold, m_settings.threshold}, std::pair{&next.ratio, m_settings.ratio},
          std::pair{&next.attack, m_settings.attack}, std::pair{&next.release, m_settings.release},
          std::pair{&next.makeupGain, m_settings.makeupGain}, std::pair{&next.kneeWidth, m_settings.kneeWidth},
          std::pair{&next.limiterCeiling, m_settings.limiterCeiling},
          std::pair{&next.gateThreshold, m_settings.gateThreshold}, std::pair{&next.gateRange, m_settings.gateRange}})
        if (!std::isfinite(*field))
            *field = old;
    if (next == m_settings)
        return;
    m_settings = next;
    if (m_store && !m_clipID.isEmpty())
        ClipEffectRecordEdits::write(*m_store, m_clipID, type(), parametersOf(m_settings),
                                     QStringLiteral("Compressor / Dynamics"), mergeKey);
    Q_EMIT changed();
}

float CompressorStore::gainReductionDB() const
{
    return m_taps && !m_clipID.isEmpty() ? m_taps->clip(m_clipID).read() : 0.0f;
}

} // namespace oryn
