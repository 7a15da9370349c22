/*
 * The two setters are independent: each stores its value as given, then emits changed(), even for
 * an equal value.
 */
#include "Core/Store/TimelineHistory.h"

namespace oryn {

TimelineHistory::TimelineHistory(QObject* parent)
    : QObject(parent)
{
}

void TimelineHistory::setEntries(QList<TimelineHistoryEntry> entries)
{
    m_entries = std::move(entries);
    Q_EMIT changed();
}

void TimelineHistory::setCurrentIndex(qint64 index)
{
    m_currentIndex = index;
    Q_EMIT changed();
}

} // namespace oryn
