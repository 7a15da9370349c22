/*
 * Holds a working copy of the preset catalogue, the settings tuned from it and a preview driven by
 * the scheduler. Selecting a preset copies its timing into the settings, which the setters then
 * adjust without touching the preset. The preview is a chain of one-shot tasks: preview starts it,
 * and tick measures elapsed time and schedules its successor until progress reaches 1.
 */
#include "Core/Store/Titles/TitleAnimationsStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

TitleAnimationsStore::TitleAnimationsStore(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_presets(TitleAnimationPreset::catalogue())
{
}

TitleAnimationsStore::~TitleAnimationsStore()
{
    // The pending task captures this, so it must not outlive the store.
    if (m_tick)
        m_scheduler.cancel(m_tick);
}

QList<TitleAnimationPreset> TitleAnimationsStore::filteredPresets() const
{
    QList<TitleAnimationPreset> out;
    for (const TitleAnimationPreset& p : m_presets) {
        // An unset category or an empty search lets everything through; when both are set, a
        // preset has to pass both.
        if (m_category && p.category != *m_category)
            continue;
        if (!m_search.isEmpty() && !p.name.contains(m_search, Qt::CaseInsensitive))
            continue;
        out.append(p);
    }
    return out;
}

void TitleAnimationsStore::setCategoryFilter(std::optional<TitleAnimationPreset::AnimCategory> category)
{
    m_category = category;
    Q_EMIT changed();
}

void TitleAnimationsStore::setSearchText(const QString& text)
{
    m_search = text;
    Q_EMIT changed();
}

void TitleAnimationsStore::selectPreset(const QString& id)
{
    // The id is recorded even when no preset carries it; the settings then keep their previous
    // values.
    m_selected = id;
    for (const TitleAnimationPreset& p : m_presets) {
        if (p.id != id)
            continue;
        m_settings.presetID = id;
        m_settings.duration = p.duration;
        m_settings.easing = p.easing;
        m_settings.stagger = p.stagger;
        m_settings.direction = p.direction;
        m_settings.trigger = p.trigger;
        break;
    }
    Q_EMIT changed();
}

void TitleAnimationsStore::toggleFavorite(const QString& id)
{
    for (TitleAnimationPreset& p : m_presets) {
        if (p.id == id) {
            p.isFavorite = !p.isFavorite;
            Q_EMIT changed();
            return;
        }
    }
}

void TitleAnimationsStore::setTrigger(AnimPresetTrigger trigger)
{
    m_settings.trigger = trigger;
    Q_EMIT changed();
}

void TitleAnimationsStore::setDuration(double seconds)
{
    // std::clamp would hand NaN straight through, so non-finite input is dropped and the old
    // duration stays. The signal goes out either way.
    if (std::isfinite(seconds))
        m_settings.duration = std::clamp(seconds, 0.1, 3.0);
    Q_EMIT changed();
}

void TitleAnimationsStore::setStagger(double seconds)
{
    if (std::isfinite(seconds))
        m_settings.stagger = std::clamp(seconds, 0.0, 0.2);
    Q_EMIT changed();
}

void TitleAnimationsStore::setStrength(double strength)
{
    if (std::isfinite(strength))
        m_settings.strength = std::clamp(strength, 0.0, 2.0);
    Q_EMIT changed();
}

double TitleAnimationsStore::previewSeconds() const
{
    // With a duration of 1 s and a stagger of 0.05 s the motion takes 1.5 s; the both trigger
    // doubles it to 3 s, and the hold makes 3.5 s.
    const double motion = m_settings.duration + 10 * m_settings.stagger;
    return (m_settings.trigger == AnimPresetTrigger::both ? 2 * motion : motion) + kPreviewHold;
}

void TitleAnimationsStore::preview()
{
    // Without this, a restart during playback would leave two tick chains running.
    if (m_tick)
        m_scheduler.cancel(m_tick);
    m_playing = true;
    m_progress = 0;
    m_started = m_scheduler.now();
    Q_EMIT changed();
    m_tick = m_scheduler.schedule(kPreviewTickMs, [this] { tick(); });
}

void TitleAnimationsStore::tick()
{
    // This task has already fired, so its id is cleared before anything could try to cancel it.
    m_tick = 0;
    const double elapsed = double(m_scheduler.now() - m_started) / 1000.0;
    // The length is read anew at each tick, so tuning the settings during playback shifts the
    // progress. At 1.75 s of a 3.5 s preview it is 0.5. Once finished, it stays at 1.
    m_progress = std::min(1.0, elapsed / std::max(0.1, previewSeconds()));
    if (m_progress >= 1.0)
        m_playing = false;
    else
        m_tick = m_scheduler.schedule(kPreviewTickMs, [this] { tick(); });
    Q_EMIT changed();
}

} // namespace oryn
