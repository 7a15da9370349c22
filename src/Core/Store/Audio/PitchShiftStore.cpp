#include "Core/Store/Audio/PitchShiftStore.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

EffectType type()
{
    return PitchShiftStore::kEffectType;
}

} // namespace

PitchShiftStore::PitchShiftStore(QObject* parent)
    : QObject(parent)
{
}

PitchShiftStore::PitchShiftStore(EditorStore& store, QString clipID, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipID(std::move(clipID))
{
    const ClipEffectRecordEdits::Stored stored = ClipEffectRecordEdits::stored(store, m_clipID, type());
    PitchShiftSettings read;
    if (stored.record && fromJson(*stored.record, read))
        m_settings = read;
    else if (stored.present)
        m_notice = QStringLiteral("The clip's pitch shift could not be read; editing starts from the defaults.");
}

QString PitchShiftStore::noteLabel() const
{
    return noteLabel(m_settings);
}

QString PitchShiftStore::noteLabel(const PitchShiftSettings& s)
{
    const double total = s.semitones * 100.0 + s.cents;
    if (!std::isfinite(total) || std::fabs(total) < 0.5)
        return QStringLiteral("Original");
    return QString::asprintf(total > 0 ? "+%.0f st %.0f \u00a2" : "%.0f st %.0f \u00a2", s.semitones, s.cents);
}

void PitchShiftStore::setSettings(const PitchShiftSettings& settings, const QString& mergeKey)
{
    PitchShiftSettings next = settings;
    for (auto [field, old] :
         {std::pair{&next.semitones, m_settings.semitones}, std::pair{&next.cents, m_settings.cents},
          std::pair{&next.formantShift, m_settings.formantShift}})
        if (!std::isfinite(*field))
            *field = old;
    if (next == m_settings)
        return;
    m_settings = next;
    m_notice.clear();
    if (m_store && !m_clipID.isEmpty()) {
        const auto json = encodeJson(toJson(m_settings));
        ClipEffectRecordEdits::write(
            *m_store, m_clipID, type(),
            {{QStringLiteral("settingsJSON"), CodableValue(json ? QString::fromUtf8(*json) : QStringLiteral("{}"))},
             {QStringLiteral("semitones"), CodableValue(m_settings.semitones)},
             {QStringLiteral("cents"), CodableValue(m_settings.cents)},
             {QStringLiteral("formantShift"), CodableValue(m_settings.formantShift)}},
            QStringLiteral("Pitch Shift"), mergeKey);
    }
    Q_EMIT changed();
}

void PitchShiftStore::stepSemitones(int direction)
{
    PitchShiftSettings s = m_settings;
    s.semitones = direction > 0 ? std::min(s.semitones + 1.0, 12.0) : std::max(s.semitones - 1.0, -12.0);
    setSettings(s);
}

void PitchShiftStore::applyPreset(double semitones)
{
    PitchShiftSettings s = m_settings;
    s.semitones = semitones;
    s.cents = 0.0;
    setSettings(s);
}

void PitchShiftStore::resetShift()
{
    PitchShiftSettings s = m_settings;
    s.semitones = 0.0;
    s.cents = 0.0;
    s.formantShift = 0.0;
    setSettings(s);
}

} // namespace oryn
