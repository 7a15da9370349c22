/*
 * Edits an equaliser's band list and writes each real change to the clip it is bound to.
 * setSelectedBand, toggleEnabled and flat each alter a copy of the list and pass it to setBands,
 * which ignores an equal list and otherwise stores, writes and signals. dragTo turns a canvas
 * point into band values and goes through setSelectedBand. Without an EditorStore the edits stay
 * in memory.
 */
#include "Core/Store/Audio/EQBandsStore.h"

#include "Core/Engine/Audio/Dynamics/EQPlot.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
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
    return EQBandsStore::kEffectType;
}

// Types not listed here keep their gain during a drag; only their frequency moves.
bool hasGain(EQBand::BandType t)
{
    using T = EQBand::BandType;
    return t == T::lowShelf || t == T::bell || t == T::highShelf;
}

} // namespace

EQBandsStore::EQBandsStore(QObject* parent)
    : QObject(parent)
{
}

EQBandsStore::EQBandsStore(EditorStore& store, QString clipID, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipID(std::move(clipID))
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, m_clipID) : nullptr;
    // Without a timeline or the clip, the default bands stay and no notice is set.
    if (!clip)
        return;
    for (const Effect& effect : clip->details().effects) {
        if (effect.type != type())
            continue;
        // Three outcomes: stored bands replace the defaults, an empty stored list keeps the
        // defaults silently, and an unreadable one keeps them with a notice. Only the first effect
        // of this type is looked at.
        if (std::optional<QList<EQBand>> stored = ParametricEQProcessor::bandsOf(effect); stored && !stored->isEmpty())
            m_bands = std::move(*stored);
        else if (!stored)
            m_notice = QStringLiteral("The clip's equaliser could not be read; editing starts from the default bands.");
        break;
    }
}

std::optional<EQBand> EQBandsStore::selectedBand() const
{
    if (m_selected)
        for (const EQBand& band : m_bands)
            if (band.id == *m_selected)
                return band;
    return std::nullopt;
}

int EQBandsStore::enabledCount() const
{
    return int(std::count_if(m_bands.begin(), m_bands.end(), [](const EQBand& b) { return b.isEnabled; }));
}

void EQBandsStore::select(const QString& bandID)
{
    if (m_selected == bandID)
        return;
    // The id is not checked against the list; selectedBand() returns none if no band has it.
    m_selected = bandID;
    Q_EMIT changed();
}

void EQBandsStore::setSelectedBand(const EQBand& band, const QString& mergeKey)
{
    QList<EQBand> next = m_bands;
    for (EQBand& b : next) {
        if (!m_selected || b.id != *m_selected)
            continue;
        const EQBand old = b;
        b = band;
        // The id survives the replacement, so the selection still finds this band whatever id the
        // caller passed.
        b.id = old.id;
        // Each number is checked on its own: a NaN q falls back to the old q while a valid new
        // frequency is still taken.
        for (auto [field, was] :
             {std::pair{&b.frequency, old.frequency}, std::pair{&b.gain, old.gain}, std::pair{&b.q, old.q}})
            if (!std::isfinite(*field))
                *field = was;
        break;
    }
    setBands(next, mergeKey);
}

void EQBandsStore::toggleEnabled(const QString& bandID)
{
    QList<EQBand> next = m_bands;
    for (EQBand& b : next)
        if (b.id == bandID)
            b.isEnabled = !b.isEnabled;
    setBands(next, {});
}

void EQBandsStore::flat()
{
    QList<EQBand> next = m_bands;
    for (EQBand& b : next)
        b.gain = 0.0;
    setBands(next, {});
}

void EQBandsStore::dragTo(double x, double y, double width, double height, const QString& mergeKey)
{
    std::optional<EQBand> band = selectedBand();
    // Written as !(width > 0.0) so that NaN is turned away along with zero and negative sizes.
    if (!band || !(width > 0.0) || !(height > 0.0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    band->frequency = EQPlot::frequencyOfX(x, width);
    // The top edge is +24 dB, the middle 0 and the bottom −24. At height 200, y = 50 gives 0.75 ×
    // 48 − 24 = 12 dB; y = −20 gives 28.8, held to 24.
    if (hasGain(band->type))
        band->gain = std::clamp((1.0 - y / height) * 48.0 - 24.0, -24.0, 24.0);
    setSelectedBand(*band, mergeKey);
}

void EQBandsStore::writeToClip()
{
    // Skips the comparison in setBands, so default bands that were never edited can be written
    // too.
    write({});
}

void EQBandsStore::setBands(const QList<EQBand>& bands, const QString& mergeKey)
{
    if (bands == m_bands)
        return;
    // Must come before write(), which encodes m_bands rather than taking a list.
    m_bands = bands;
    m_notice.clear();
    write(mergeKey);
    Q_EMIT changed();
}

void EQBandsStore::write(const QString& mergeKey)
{
    if (!m_store || m_clipID.isEmpty())
        return;
    const auto json = encodeJson(toJson(m_bands));
    if (!json)
        return;
    ClipEffectRecordEdits::write(*m_store, m_clipID, type(),
                                 {{QStringLiteral("bands"), CodableValue(QString::fromUtf8(*json))}},
                                 QStringLiteral("Parametric EQ"), mergeKey);
}

} // namespace oryn
