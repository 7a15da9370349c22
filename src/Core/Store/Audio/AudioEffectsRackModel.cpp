/*
 * Builds a rack in memory and puts it on the clip only when apply() is called. The constructor
 * reads the clip's stored record once; from then on the setters change this object alone, so rack
 * and clip may differ until the next apply(). Setters that take a value compare it with the
 * present one and emit changed() only on a difference. Rack entries are found by id, and the
 * selection is such an id, kept pointing at an entry that is in the rack.
 */
#include "Core/Store/Audio/AudioEffectsRackModel.h"

#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AudioEffectsRackModel::AudioEffectsRackModel(QObject* parent)
    : QObject(parent)
{
}

AudioEffectsRackModel::AudioEffectsRackModel(EditorStore& store, QString clipID, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipID(std::move(clipID))
{
    const ClipEffectRecordEdits::Stored stored =
        ClipEffectRecordEdits::stored(store, m_clipID, EffectsRackProcessor::kEffectType);
    if (!stored.present)
        return;
    // Decoded into a local, so whatever a failed decode leaves behind stays out of m_rack, which
    // then keeps its initial values.
    EffectsRackSettings read;
    if (stored.record && fromJson(*stored.record, read))
        m_rack = read;
    else
        m_status = QStringLiteral("The clip's stored rack could not be read; it is left as it was.");
}

int AudioEffectsRackModel::activeCount() const
{
    // Master bypass plays no part here: three entries with one switched off count as 2, bypassed
    // or not.
    return int(
        std::count_if(m_rack.effects.begin(), m_rack.effects.end(), [](const AudioEffect& e) { return e.enabled; }));
}

QList<AudioEffect> AudioEffectsRackModel::visibleCatalog() const
{
    QList<AudioEffect> out;
    for (const AudioEffect& e : AudioEffect::catalogue()) {
        if (m_category != AudioEffectCategory::all && e.category != m_category)
            continue;
        if (!m_search.isEmpty() && !e.name.contains(m_search, Qt::CaseInsensitive))
            continue;
        out.append(e);
    }
    return out;
}

void AudioEffectsRackModel::setCategory(AudioEffectCategory category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void AudioEffectsRackModel::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT changed();
}

void AudioEffectsRackModel::addEffect(const AudioEffect& catalogueEntry)
{
    AudioEffect entry = catalogueEntry;
    // The same catalogue entry can be added twice, and the copies must differ by id:
    // removeEffect() drops every entry with the given id, and toggleEffect() stops at the first
    // one.
    entry.id = newUuidString();
    entry.enabled = true;
    m_rack.effects.append(entry);
    m_status = QStringLiteral("Added: ") + entry.name;
    Q_EMIT changed();
}

void AudioEffectsRackModel::removeEffect(const QString& id)
{
    const qsizetype removed = m_rack.effects.removeIf([&](const AudioEffect& e) { return e.id == id; });
    // Worked out before the reset, because `id` may refer to the very string held in m_selected,
    // which selectedEffect() hands out by reference. It is not read after the reset.
    const bool wasSelected = m_selected == id;
    if (wasSelected)
        m_selected.reset();
    if (removed > 0 || wasSelected)
        Q_EMIT changed();
}

void AudioEffectsRackModel::toggleEffect(const QString& id)
{
    for (AudioEffect& e : m_rack.effects) {
        if (e.id == id) {
            e.enabled = !e.enabled;
            Q_EMIT changed();
            return;
        }
    }
}

void AudioEffectsRackModel::selectEffect(const std::optional<QString>& id)
{
    std::optional<QString> next;
    if (id
        && std::any_of(m_rack.effects.begin(), m_rack.effects.end(), [&](const AudioEffect& e) { return e.id == *id; }))
        next = id;
    // Compares the checked `next`, not `id`: an unknown id while nothing is selected leaves both
    // empty and emits nothing.
    if (next == m_selected)
        return;
    m_selected = next;
    Q_EMIT changed();
}

void AudioEffectsRackModel::setOutputLevel(double dB)
{
    // Must come before the clamp, which lets NaN through. Infinity is refused too, not held to the
    // limit. A finite 15 becomes 12, and a following 20 also becomes 12 and emits nothing.
    if (!std::isfinite(dB))
        return;
    dB = std::clamp(dB, -12.0, 12.0);
    if (dB == m_rack.outputLevel)
        return;
    m_rack.outputLevel = dB;
    Q_EMIT changed();
}

void AudioEffectsRackModel::setMasterBypass(bool bypass)
{
    if (bypass == m_rack.masterBypass)
        return;
    m_rack.masterBypass = bypass;
    Q_EMIT changed();
}

void AudioEffectsRackModel::apply()
{
    const QString applied =
        QStringLiteral("Audio rack applied (") + QString::number(activeCount()) + QStringLiteral(" active)");
    if (!m_store || m_clipID.isEmpty()) {
        m_status = QStringLiteral("Select a clip to apply the rack to.");
    } else {
        const auto text = encodeJson(toJson(m_rack));
        // Held in a local because `clip` comes from this timeline and is still read below.
        const std::optional<Timeline> timeline = m_store->currentTimeline();
        const Clip* clip = timeline ? findClip(*timeline, m_clipID) : nullptr;
        // A rack that passes the sound through, on a clip without a rack of its own,
        // would be a step that changes nothing one hears.
        const bool passesThrough = (m_rack.masterBypass || activeCount() == 0) && m_rack.outputLevel == 0;
        // A silent rack must still be written over an existing one: if the clip has a rack and the
        // user switches all entries off at 0 dB, skipping the write would leave the earlier rack
        // in force.
        const bool clipHasRack = clip
            && std::any_of(clip->details().effects.cbegin(), clip->details().effects.cend(),
                           [](const Effect& e) { return e.type == EffectsRackProcessor::kEffectType; });
        if (!text || !clip) {
            m_status = QStringLiteral("The clip is no longer on the timeline; nothing was applied.");
        } else if (passesThrough && !clipHasRack) {
            // The bypass is named as the reason only when the rack has entries; an empty rack gets
            // the second text even with the bypass on.
            m_status = m_rack.masterBypass && !m_rack.effects.isEmpty()
                ? QStringLiteral("Nothing was applied: the rack is bypassed, so the clip would sound as it does.")
                : QStringLiteral("Nothing was applied: the rack holds no active effect and its output is at 0 dB.");
        } else {
            ClipEffectRecordEdits::write(*m_store, m_clipID, EffectsRackProcessor::kEffectType,
                                         {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*text))}},
                                         QLatin1String(kUndoName));
            m_status = applied;
        }
    }
    // Emitted in every case, as each branch above has set the status.
    Q_EMIT changed();
}

} // namespace oryn
