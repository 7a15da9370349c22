/*
 * Holds an ordered list of creative audio effects and a category filter for the palette, all in
 * memory. Edits find their entry by id, except for move, which works on positions. Each method
 * that changes something emits changed() once, after the new state is in place, and a call that
 * changes nothing stays silent.
 */
#include "Core/Store/Audio/AudioCreativeStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AudioCreativeStore::AudioCreativeStore(QObject* parent)
    : QObject(parent)
{
}

const QStringList& AudioCreativeStore::categories()
{
    static const QStringList list{QStringLiteral("All"), QStringLiteral("Time/Pitch"), QStringLiteral("Distortion"),
                                  QStringLiteral("Character")};
    return list;
}

QList<AudioCreativeEffect> AudioCreativeStore::filteredEffects() const
{
    QList<AudioCreativeEffect> out;
    // The filter text is not checked against categories(), so an unknown category simply yields an
    // empty list.
    for (AudioCreativeEffect e : allCases<AudioCreativeEffect>())
        if (m_category == QLatin1String("All") || creativeCategory(e) == m_category)
            out.append(e);
    return out;
}

void AudioCreativeStore::addEffect(AudioCreativeEffect effect)
{
    m_applied.append(AudioCreativeEffectSettings::make(effect));
    Q_EMIT changed();
}

void AudioCreativeStore::setSelectedCategory(const QString& category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void AudioCreativeStore::remove(const QString& id)
{
    if (m_applied.removeIf([&](const AudioCreativeEffectSettings& s) { return s.id == id; }) > 0)
        Q_EMIT changed();
}

void AudioCreativeStore::move(const QList<int>& positions, int destination)
{
    // Positions outside the chain and repeated ones are dropped first, so each entry is taken at
    // most once.
    QList<int> from;
    for (int p : positions)
        if (p >= 0 && p < m_applied.size() && !from.contains(p))
            from.append(p);
    if (from.isEmpty())
        return;
    std::sort(from.begin(), from.end());
    destination = std::clamp(destination, 0, int(m_applied.size()));
    QList<AudioCreativeEffectSettings> moved, rest;
    int insertAt = 0;
    for (int i = 0; i < m_applied.size(); ++i) {
        if (from.contains(i)) {
            moved.append(m_applied[i]);
        } else {
            // `destination` counts in the old chain, so the insert point is the number of staying
            // entries before it. Moving {0, 2} of A B C D to 3 leaves B D with insertAt 1 and
            // gives B A C D.
            if (i < destination)
                ++insertAt;
            rest.append(m_applied[i]);
        }
    }
    for (int k = 0; k < moved.size(); ++k)
        rest.insert(insertAt + k, moved[k]);
    // A move that ends in the same order is no change, so it sends no signal.
    if (rest == m_applied)
        return;
    m_applied = rest;
    Q_EMIT changed();
}

void AudioCreativeStore::clear()
{
    if (m_applied.isEmpty())
        return;
    m_applied.clear();
    Q_EMIT changed();
}

void AudioCreativeStore::setEnabled(const QString& id, bool enabled)
{
    for (AudioCreativeEffectSettings& s : m_applied) {
        if (s.id == id && s.enabled != enabled) {
            s.enabled = enabled;
            Q_EMIT changed();
            return;
        }
    }
}

void AudioCreativeStore::setIntensity(const QString& id, double intensity)
{
    // Checked before the clamp, which would pass NaN on; NaN also differs from itself, so it would
    // count as a change each time.
    if (!std::isfinite(intensity))
        return;
    intensity = std::clamp(intensity, 0.0, 1.0);
    for (AudioCreativeEffectSettings& s : m_applied) {
        if (s.id == id && s.intensity != intensity) {
            s.intensity = intensity;
            Q_EMIT changed();
            return;
        }
    }
}

// Returns copies, so the caller can keep or alter them without touching the chain.
QList<AudioCreativeEffectSettings> AudioCreativeStore::enabledPart() const
{
    QList<AudioCreativeEffectSettings> out;
    for (const AudioCreativeEffectSettings& s : m_applied)
        if (s.enabled)
            out.append(s);
    return out;
}

} // namespace oryn
