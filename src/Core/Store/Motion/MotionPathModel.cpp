/*
 * Holds a list of keyframes and edits the selected one through its id. Adding and deleting move
 * the selection, and the two update methods look the id up again on each call, so a selection that
 * names no keyframe makes them do nothing. Setters compare before they store, so listeners hear of
 * real changes only.
 */
#include "Core/Store/Motion/MotionPathModel.h"
#include "Core/Store/PanelKeptSettings.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

MotionPathModel::MotionPathModel(QObject* parent)
    : QObject(parent)
{
}

void MotionPathModel::setSelected(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

void MotionPathModel::setLoopPath(bool on)
{
    if (on == m_loopPath)
        return;
    m_loopPath = on;
    Q_EMIT changed();
}

void MotionPathModel::setShowPath(bool on)
{
    if (on == m_showPath)
        return;
    m_showPath = on;
    Q_EMIT changed();
}

// A status is written by adding, deleting and applying and is not cleared afterwards, so the count
// shows only until the first of these.
QString MotionPathModel::statusText() const
{
    return m_status.isEmpty() ? CountText::of(m_keyframes.size(), u"keyframe") : m_status;
}

// Returns a copy: changing it does not reach the list, which is edited through the update methods.
std::optional<MotionKeyframe> MotionPathModel::sel() const
{
    if (!m_selected)
        return std::nullopt;
    for (const MotionKeyframe& k : m_keyframes)
        if (k.id == *m_selected)
            return k;
    return std::nullopt;
}

void MotionPathModel::addKeyframe()
{
    MotionKeyframe k;
    m_keyframes.append(k);
    // Keeps the list in ascending time. The sort is stable, so among equal times the new keyframe,
    // appended last, stays behind the older ones.
    std::stable_sort(m_keyframes.begin(), m_keyframes.end(),
                     [](const MotionKeyframe& a, const MotionKeyframe& b) { return a.timePercent < b.timePercent; });
    m_selected = k.id;
    m_status = QStringLiteral("Added keyframe");
    Q_EMIT changed();
}

void MotionPathModel::deleteSelected()
{
    if (!m_selected)
        return;
    const QString id = *m_selected;
    m_keyframes.removeIf([&](const MotionKeyframe& k) { return k.id == id; });
    m_selected = m_keyframes.isEmpty() ? std::nullopt : std::optional(m_keyframes.first().id);
    m_status = QStringLiteral("Keyframe deleted");
    Q_EMIT changed();
}

// The list is not sorted again here, so `field` must not be the time the order rests on. Writing
// the value already held emits nothing.
void MotionPathModel::updateSelected(double MotionKeyframe::*field, double value)
{
    if (!m_selected || !std::isfinite(value))
        return;
    for (MotionKeyframe& k : m_keyframes) {
        if (k.id != *m_selected)
            continue;
        if (k.*field != value) {
            k.*field = value;
            Q_EMIT changed();
        }
        return;
    }
}

void MotionPathModel::updateSelectedEasing(EasingType easing)
{
    if (!m_selected)
        return;
    for (MotionKeyframe& k : m_keyframes) {
        if (k.id != *m_selected)
            continue;
        if (k.easing != easing) {
            k.easing = easing;
            Q_EMIT changed();
        }
        return;
    }
}

void MotionPathModel::apply()
{
    m_status = PanelKeptSettings::status(QStringLiteral("Motion path (")
                                         + CountText::of(m_keyframes.size(), u"keyframe") + QStringLiteral(")"));
    Q_EMIT changed();
}

} // namespace oryn
