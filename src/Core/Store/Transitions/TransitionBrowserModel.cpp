/*
 * Works out which transition rows the browser shows and which one Apply takes, from a category, a
 * search text and a selected id. Only the id is stored; the row is looked up in
 * TransitionCatalogue on each call. Nothing here signals a change, so a caller has to read again
 * after a setter.
 */
#include "Core/Store/Transitions/TransitionBrowserModel.h"

#include "Core/Models/Effects/TransitionCatalogue.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QList<TransitionEntry> TransitionBrowserModel::filtered() const
{
    if (m_search.isEmpty())
        return TransitionCatalogue::inCategory(m_category);
    QList<TransitionEntry> out;
    for (const TransitionEntry& e : TransitionCatalogue::allTransitions())
        if (e.name.contains(m_search, Qt::CaseInsensitive))
            out.append(e);
    return out;
}

std::optional<TransitionEntry> TransitionBrowserModel::selected() const
{
    return m_selected ? TransitionCatalogue::entry(*m_selected) : std::nullopt;
}

std::optional<TransitionEntry> TransitionBrowserModel::shownSelected() const
{
    if (!m_selected)
        return std::nullopt;
    if (m_search.isEmpty())
        return selected();
    // Reuses the grid's own list, so what Apply takes cannot drift from what a search shows.
    for (const TransitionEntry& row : filtered())
        if (row.id == *m_selected)
            return row;
    return std::nullopt;
}

void TransitionBrowserModel::select(const TransitionEntry& entry)
{
    m_selected = entry.id;
    m_duration = entry.defaultDuration;
}

void TransitionBrowserModel::hover(const QString& id, bool inside)
{
    if (inside)
        m_hovered = id;
    else
        m_hovered.reset();
}

void TransitionBrowserModel::setDuration(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // Rounding comes before the clamp: 1.26 becomes 1.3, and 0.04 rounds to 0 and is raised to
    // 0.1.
    m_duration = std::clamp(std::round(seconds * 10) / 10, kMinimumDuration, kMaximumDuration);
}

} // namespace oryn
